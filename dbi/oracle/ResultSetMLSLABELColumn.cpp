/*
 * Fetches each label into a fixed 2001-byte row buffer, whatever size was described.
 */
#include "dbi/oracle/ResultSetMLSLABELColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

namespace dbi {

ResultSetMLSLABELColumn::~ResultSetMLSLABELColumn() = default;

void ResultSetMLSLABELColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), 2001, 105);
}

} // namespace dbi
