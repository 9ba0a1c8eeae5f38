/*
 * Translates data-type codes to names and families and back, and counts the holders of each type
 * object. One constant table is the source for the translation: a code is the index of its row,
 * and the name list and the name-to-code map are built from the table on first use, then kept. The
 * virtual defaults serve kinds that add no text or names of their own, and getText() ends in the
 * same name lookup.
 */
#include "schema/DataType.h"

#include <array>
#include <charconv>
#include <map>
#include <string>

namespace orvo::schema {

namespace {

struct TypeInfo {
    const wchar_t* name;
    int family;
};

// Indexed by type code.
constexpr std::array<TypeInfo, 35> kTypes = {{
    {L"UNDEFINED", datatypeclass::kSimple},
    {L"CHAR", datatypeclass::kCharacter},
    {L"NCHAR", datatypeclass::kCharacter},
    {L"CHAR VARYING", datatypeclass::kCharacter},
    {L"VARCHAR2", datatypeclass::kCharacter},
    {L"NCHAR VARYING", datatypeclass::kCharacter},
    {L"NVARCHAR2", datatypeclass::kCharacter},
    {L"NUMBER", datatypeclass::kNumeric},
    {L"INTEGER", datatypeclass::kNumeric},
    {L"FLOAT", datatypeclass::kNumeric},
    {L"BINARY_FLOAT", datatypeclass::kNumeric},
    {L"BINARY_DOUBLE", datatypeclass::kNumeric},
    {L"ROWID", datatypeclass::kSimple},
    {L"UROWID", datatypeclass::kVarLength},
    {L"MLSLABEL", datatypeclass::kSimple},
    {L"RAW", datatypeclass::kVarLength},
    {L"LONG", datatypeclass::kSimple},
    {L"LONG RAW", datatypeclass::kSimple},
    {L"NCLOB", datatypeclass::kSimple},
    {L"CLOB", datatypeclass::kSimple},
    {L"BLOB", datatypeclass::kSimple},
    {L"BFILE", datatypeclass::kSimple},
    {L"CFILE", datatypeclass::kSimple},
    {L"DATE", datatypeclass::kDateTime},
    {L"TIME", datatypeclass::kDateTime},
    {L"TIME WITH TIMEZONE", datatypeclass::kDateTime},
    {L"TIMESTAMP", datatypeclass::kDateTime},
    {L"TIMESTAMP WITH TIMEZONE", datatypeclass::kDateTime},
    {L"TIMESTAMP WITH LOCAL TIMEZONE", datatypeclass::kDateTime},
    {L"INTERVAL YEAR-MONTH", datatypeclass::kInterval},
    {L"INTERVAL DAY-TIME", datatypeclass::kInterval},
    {L"BOOLEAN", datatypeclass::kSimple},
    {L"BIT", datatypeclass::kVarLength},
    {L"BIT VARYING", datatypeclass::kVarLength},
    {L"USER-DEFINED", datatypeclass::kUserDefined},
}};

// The 35 rows make 0 to 34 valid. A code must pass this test before it indexes the table, as the
// array access itself checks nothing.
bool validCode(int code)
{
    return code >= 0 && static_cast<std::size_t>(code) < kTypes.size();
}

const std::array<std::wstring, 35>& typeNames()
{
    static const std::array<std::wstring, 35> names = [] {
        std::array<std::wstring, 35> result;
        for (std::size_t code = 0; code < kTypes.size(); ++code)
            result[code] = kTypes[code].name;
        return result;
    }();
    return names;
}

// std::less<> lets find() take a string view without building a wstring.
const std::map<std::wstring, int, std::less<>>& nameToCode()
{
    static const std::map<std::wstring, int, std::less<>> map = [] {
        std::map<std::wstring, int, std::less<>> result;
        for (std::size_t code = 0; code < kTypes.size(); ++code)
            result[kTypes[code].name] = static_cast<int>(code);
        // An alias without a row of its own: "VARCHAR" gives 3, and 3 reads back as "CHAR
        // VARYING".
        result[L"VARCHAR"] = datatype::kCharVarying;
        return result;
    }();
    return map;
}

} // namespace

std::wstring DataType::getText() const
{
    return getTypeName(getDataType());
}

void DataType::appendText(std::wstring& text) const
{
    text += getText();
}

void DataType::appendDecimal(std::wstring& text, std::int64_t value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 suffice and the
    // conversion result needs no error check.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

const sql::Identifier& DataType::getTypeOwner(const IdentMap*) const
{
    return sql::EMPTY();
}

const sql::Identifier& DataType::getUserTypeName() const
{
    return sql::EMPTY();
}

const std::wstring& DataType::getTypeName(int code)
{
    static const std::wstring empty;
    return validCode(code) ? typeNames()[static_cast<std::size_t>(code)] : empty;
}

int DataType::getTypeCode(std::wstring_view name)
{
    const auto& map = nameToCode();
    const auto found = map.find(name);
    // An unknown name and "UNDEFINED" both give 0, so a caller can't tell them apart.
    return found != map.end() ? found->second : 0;
}

int DataType::getTypeFamily(int code)
{
    return validCode(code) ? kTypes[static_cast<std::size_t>(code)].family : datatypeclass::kNone;
}

std::string DataType::nameForMessage(int code)
{
    // The table's names are ASCII.
    if (validCode(code)) {
        const wchar_t* name = kTypes[static_cast<std::size_t>(code)].name;
        return std::string(name, name + std::char_traits<wchar_t>::length(name));
    }
    return std::to_string(code);
}

const DataType* DataType::share() const noexcept
{
    // Relaxed order is enough, since the caller already keeps the type alive; just the count must
    // be atomic.
    shares_.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void DataType::release(const DataType* type) noexcept
{
    // fetch_sub returns the count before the subtraction: with two holders the first release sees
    // 2, and the second sees 1 and deletes. The acquire-release order makes the other holders' use
    // of the type happen before the delete.
    if (type && type->shares_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete type;
}

} // namespace orvo::schema
