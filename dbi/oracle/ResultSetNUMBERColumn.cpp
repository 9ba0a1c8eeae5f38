/*
 * Fetches NUMBER values in Oracle's internal form, without conversion to text or a C type. Number
 * interprets the bytes for getNumber and getString, while getBoolean decides from the length and
 * first byte alone.
 */
#include "dbi/oracle/ResultSetNUMBERColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

#include <stdexcept>

namespace dbi {

namespace {

constexpr unsigned char kZero = 0x80;
constexpr unsigned char kNegativeInfinity = 0x00;

} // namespace

ResultSetNUMBERColumn::ResultSetNUMBERColumn(Oracle7ResultSet& resultSet, int position, const char* name,
                                             unsigned nameLength, int type, int size, int precision, int scale)
    : Oracle7ResultSetColumn(resultSet, position, name, nameLength, type, size),
      precision_(static_cast<std::int16_t>(precision)), scale_(static_cast<std::int16_t>(scale))
{
}

ResultSetNUMBERColumn::~ResultSetNUMBERColumn() = default;

void ResultSetNUMBERColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), 2);
}

int ResultSetNUMBERColumn::getPrecision() const
{
    return precision_;
}

int ResultSetNUMBERColumn::getScale() const
{
    return scale_;
}

bool ResultSetNUMBERColumn::getBoolean()
{
    if (isNull())
        return false;
    const unsigned length = rowLength();
    const unsigned char* bytes = rowData();
    if (length == 0)
        return false;
    // Zero and negative infinity are the one-byte forms accepted here; any other single byte is
    // corrupt. Longer values count as true without a further look: the number 1 is stored as C1
    // 02.
    if (length == 1) {
        if (bytes[0] == kZero)
            return false;
        if (bytes[0] != kNegativeInfinity)
            throw std::runtime_error("Number object contains corrupt data.");
    }
    return true;
}

std::wstring ResultSetNUMBERColumn::getString()
{
    return getNumber().toString(L'.');
}

Number ResultSetNUMBERColumn::getNumber()
{
    // For NULL the number is returned as constructed.
    Number number;
    if (!isNull())
        number.setData(rowData(), rowLength());
    return number;
}

} // namespace dbi
