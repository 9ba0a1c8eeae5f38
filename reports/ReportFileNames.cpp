#include "reports/ReportFileNames.h"

#include "foundation/sql/Identifier.h"
#include "foundation/util/Utf16.h"

namespace orvo {

namespace {

void appendUnit(std::wstring& out, char16_t unit)
{
    if (unit >= u'a' && unit <= u'z') {
        out += L'~';
        out += static_cast<wchar_t>(unit);
        return;
    }
    switch (unit) {
    case u'"':
        out += L"&quote;";
        return;
    case u'&':
        out += L"&amp;";
        return;
    case u'<':
        out += L"&lt;";
        return;
    case u'>':
        out += L"&gt;";
        return;
    case u'*':
    case u'/':
    case u':':
    case u'?':
    case u'\\':
    case u'|':
    case u'~':
        break;
    default:
        if (unit >= 0x20 && unit <= 0x7F) {
            out += static_cast<wchar_t>(unit);
            return;
        }
        break;
    }
    out += L"&#";
    out += std::to_wstring(static_cast<unsigned>(unit));
    out += L';';
}

} // namespace

std::wstring escapeNameForFile(const sql::Identifier& name)
{
    std::wstring out;
    out.reserve(name.size() * 4);
    for (const wchar_t ch : name) {
        const util::Utf16Units units = util::toUtf16Units(ch);
        for (int index = 0; index < units.count; ++index)
            appendUnit(out, units.unit[index]);
    }
    return out;
}

std::wstring makeReportFileName(const std::wstring& folder, const std::wstring& base, const wchar_t* extension)
{
    std::wstring name = folder;
    if (!name.empty() && name.back() != L'/')
        name += L'/';
    name += base;
    name += extension != nullptr ? extension : L".xml";
    return name;
}

} // namespace orvo
