/*
 * Sets the row buffer for LONG RAW bytes and passes getn on to its LongPieceReader, created with
 * false where the LONG column passes true.
 */
#include "dbi/oracle/ResultSetLONGRAWColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

#include <algorithm>

namespace dbi {

namespace {

/// The widest row buffer whose returned length a 16-bit length word can report.
constexpr int kPieceWidth = 65534;

} // namespace

ResultSetLONGRAWColumn::ResultSetLONGRAWColumn(Oracle7ResultSet& resultSet, int position, const char* name,
                                               unsigned nameLength, int type, int size)
    : Oracle7ResultSetColumn(resultSet, position, name, nameLength, type, size), reader_(*this, false)
{
}

ResultSetLONGRAWColumn::~ResultSetLONGRAWColumn() = default;

void ResultSetLONGRAWColumn::defineBuffer()
{
    const int rows = resultSet_.getFetchRows();
    // Several rows share the LONG limit as their width: a limit of 100000 is cut to 65534, and 0
    // is raised to 1.
    define(rows, rows == 1 ? kPieceWidth : std::clamp(resultSet_.getMaxLongSize(), 1, kPieceWidth), getType());
}

unsigned ResultSetLONGRAWColumn::getn(unsigned char* buffer, unsigned size)
{
    return reader_.getn(buffer, size);
}

} // namespace dbi
