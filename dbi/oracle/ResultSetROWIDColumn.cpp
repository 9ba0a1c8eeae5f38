/*
 * Fetches row ids as text into a fixed 30 bytes per row.
 */
#include "dbi/oracle/ResultSetROWIDColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

namespace dbi {

ResultSetROWIDColumn::~ResultSetROWIDColumn() = default;

void ResultSetROWIDColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), 30, 1);
}

} // namespace dbi
