/*
 * Fetches the bytes with the described size and the column's own type, unconverted.
 */
#include "dbi/oracle/ResultSetRAWColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

namespace dbi {

ResultSetRAWColumn::~ResultSetRAWColumn() = default;

void ResultSetRAWColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), getType());
}

} // namespace dbi
