/*
 * Turns SQL identifiers into report file names that stay apart and short enough. Each identifier
 * is escaped one UTF-16 unit at a time into ASCII, the pieces are joined to a prefix with dots as
 * the whole base, and a whole base longer than kMaxReportFileBase is cut and closed with a hash of
 * its full text. The result has no folder or extension until makeReportFileName adds them.
 */
#include "reports/ReportFileNames.h"

#include "foundation/sql/Identifier.h"
#include "foundation/util/Utf16.h"

#include <cstdint>

namespace orvo {

namespace {

// The "~" keeps names apart that differ only in case, even where the file system ignores case:
// "Ab" becomes "A~b" while "AB" stays "AB". A "~" of the name itself goes out as a number, so a
// bare one in the output stands before a lower-case letter.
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
    // The separator of the names in a file name: escaped, so that "A"."B.C" and "A.B"."C" stay apart.
    case u'.':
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
    // The number is decimal: U+00E9 becomes "&#233;" and a line feed "&#10;".
    out += L"&#";
    out += std::to_wstring(static_cast<unsigned>(unit));
    out += L';';
}

// FNV-1a over the base's characters, all ASCII once escaped.
std::uint64_t hashOf(const std::wstring& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t ch : text) {
        hash ^= static_cast<std::uint64_t>(ch);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Where a cut at `at` keeps whole escapes: before a "~" that takes the next letter, before an "&" whose ";"
// lies beyond the cut.
std::size_t cutPosition(const std::wstring& base, std::size_t at)
{
    if (at > 0 && base[at - 1] == L'~')
        return at - 1;
    const std::size_t amp = base.rfind(L'&', at - 1);
    // A ";" at or after the cut, or none at all, means the escape would be split, so the cut moves
    // back to its "&".
    if (amp != std::wstring::npos && base.find(L';', amp) >= at)
        return amp;
    return at;
}

} // namespace

std::wstring fitReportFileBase(std::wstring base, std::uint64_t attempt)
{
    if (base.size() <= kMaxReportFileBase)
        return base;
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    constexpr std::size_t kHashLength = 16;
    // Adding the attempt after hashing gives successive attempts different values for the same
    // base.
    const std::uint64_t hash = hashOf(base) + attempt;
    // At most 179 characters stay; with "~" and 16 digits that makes 196, the limit.
    base.resize(cutPosition(base, kMaxReportFileBase - 1 - kHashLength));
    base += L'~';
    // Goes from the highest four bits down and keeps leading zeros, so the tail has a fixed
    // length.
    for (int shift = 60; shift >= 0; shift -= 4)
        base += kHex[(hash >> shift) & 0xF];
    return base;
}

std::wstring objectFileWhole(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name)
{
    return prefix + L'.' + escapeNameForFile(owner) + L'.' + escapeNameForFile(name);
}

std::wstring summaryFileWhole(const std::wstring& prefix, const sql::Identifier& schema)
{
    return prefix + L"-summary." + escapeNameForFile(schema);
}

std::wstring objectFileBase(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name)
{
    return fitReportFileBase(objectFileWhole(prefix, owner, name));
}

std::wstring summaryFileBase(const std::wstring& prefix, const sql::Identifier& schema)
{
    return fitReportFileBase(summaryFileWhole(prefix, schema));
}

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
