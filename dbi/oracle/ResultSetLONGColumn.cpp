/*
 * Sets the row buffer for LONG text and leaves all reading to the LongPieceReader, which getString
 * and getn share.
 */
#include "dbi/oracle/ResultSetLONGColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

#include <algorithm>

namespace dbi {

namespace {

/// The widest row buffer whose returned length a 16-bit length word can report.
constexpr int kPieceWidth = 65534;

} // namespace

ResultSetLONGColumn::ResultSetLONGColumn(Oracle7ResultSet& resultSet, int position, const char* name,
                                         unsigned nameLength, int type, int size)
    : Oracle7ResultSetColumn(resultSet, position, name, nameLength, type, size), reader_(*this, true)
{
}

ResultSetLONGColumn::~ResultSetLONGColumn() = default;

void ResultSetLONGColumn::defineBuffer()
{
    const int rows = resultSet_.getFetchRows();
    // A single-row fetch gets the full piece width. With several rows the LONG limit sets the
    // width per row, and a limit of 0 or less is raised to 1.
    define(rows, rows == 1 ? kPieceWidth : std::clamp(resultSet_.getMaxLongSize(), 1, kPieceWidth), 1);
}

std::wstring ResultSetLONGColumn::getString()
{
    return reader_.readText();
}

unsigned ResultSetLONGColumn::getn(unsigned char* buffer, unsigned size)
{
    return reader_.getn(buffer, size);
}

} // namespace dbi
