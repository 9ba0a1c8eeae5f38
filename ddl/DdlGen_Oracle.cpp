// Oracle syntax shared by every Oracle release.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvo::schema {

DdlGen_Oracle::DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap)
{
    plainVerdicts_ = sql::Identifier::Dialect::Oracle;
}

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

// Out of line, so that the path of a kept verdict stays short.
[[gnu::noinline]] bool isPlainOracleName(const sql::Identifier& name)
{
    if (name.empty() || !isUpperInName(*name.begin()))
        return false;
    // An ASCII name, the usual one, is classed in one pass with no branch per character: the classes of its
    // characters are and-ed, and the units or-ed to tell whether the ASCII table applied to all of them.
    std::uint32_t units = 0;
    unsigned classes = kAsciiNameClass[static_cast<std::uint32_t>(*name.begin()) & 0x7F] | 2;
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        const auto unit = static_cast<std::uint32_t>(*ch);
        units |= unit;
        classes &= kAsciiNameClass[unit & 0x7F];
    }
    bool mayBeReserved = false;
    if (units < 0x80 && static_cast<std::uint32_t>(*name.begin()) < 0x80) {
        if ((classes & 2) == 0)
            return false;
        mayBeReserved = (classes & 4) != 0;
    } else {
        mayBeReserved = mayBeInReservedWord(*name.begin());
        for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
            if (!isTailInName(*ch))
                return false;
            mayBeReserved = mayBeReserved && mayBeInReservedWord(*ch);
        }
    }
    // Most names hold a character no reserved word holds, such as '_', and skip the lookup.
    return !mayBeReserved || !isOracleReservedWord(std::wstring_view(name.begin(), name.size()));
}

} // namespace

bool DdlGen_Oracle::isPlainIdentifier(const sql::Identifier& name) const
{
    // Asked at every write of a name: the verdict is kept in the name's shared value.
    const int kept = name.dialectVerdict(sql::Identifier::Dialect::Oracle);
    if (kept >= 0)
        return kept != 0;
    const bool plain = isPlainOracleName(name);
    name.keepDialectVerdict(sql::Identifier::Dialect::Oracle, plain);
    return plain;
}

} // namespace orvo::schema
