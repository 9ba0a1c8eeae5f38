// Oracle syntax shared by every Oracle release.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace orvo::schema {

DdlGen_Oracle::DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap) {}

DdlGen_Oracle::DdlGen_Oracle(const DdlGen_Oracle& other) = default;

DdlGen_Oracle::~DdlGen_Oracle() = default;

namespace {

// For ASCII: 1 an upper-case letter, 2 a character a name may hold after its first, 4 a character some reserved
// word holds.
constexpr std::array<unsigned char, 0x80> kAsciiNameClass = [] {
    std::array<unsigned char, 0x80> classes{};
    for (wchar_t ch = L'A'; ch <= L'Z'; ++ch)
        classes[static_cast<std::size_t>(ch)] = 3;
    for (wchar_t ch = L'0'; ch <= L'9'; ++ch)
        classes[static_cast<std::size_t>(ch)] = 2;
    for (const wchar_t ch : {L'_', L'$', L'#'})
        classes[static_cast<std::size_t>(ch)] = 2;
    for (wchar_t ch = 0; ch < 0x80; ++ch) {
        if (mayBeInOracleReservedWord(ch))
            classes[static_cast<std::size_t>(ch)] |= 4;
    }
    return classes;
}();

bool isUpperInName(wchar_t ch)
{
    return ch < 0x80 ? (kAsciiNameClass[static_cast<std::size_t>(ch)] & 1) != 0 : util::isUpper(ch);
}

bool isTailInName(wchar_t ch)
{
    if (ch < 0x80)
        return (kAsciiNameClass[static_cast<std::size_t>(ch)] & 2) != 0;
    return util::isUpper(ch) || util::isDigit(ch);
}

bool mayBeInReservedWord(wchar_t ch)
{
    return ch < 0x80 && (kAsciiNameClass[static_cast<std::size_t>(ch)] & 4) != 0;
}

} // namespace

bool DdlGen_Oracle::isPlainIdentifier(const sql::Identifier& name) const
{
    if (name.empty() || !isUpperInName(*name.begin()))
        return false;
    // Most names hold a character no reserved word holds, such as '_', and skip the lookup.
    bool mayBeReserved = mayBeInReservedWord(*name.begin());
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        if (!isTailInName(*ch))
            return false;
        mayBeReserved = mayBeReserved && mayBeInReservedWord(*ch);
    }
    return !mayBeReserved || !isOracleReservedWord(std::wstring_view(name.begin(), name.size()));
}

} // namespace orvo::schema
