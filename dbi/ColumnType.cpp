/*
 * Tests for NUMBER columns; the result set is not asked about column 0.
 */
#include "dbi/ColumnType.h"

#include "dbi/ResultSet.h"

namespace dbi {

bool isNumberColumn(ResultSet* rs, int column)
{
    return column != 0 && rs->getColumnType(column) == column_type::kNumber;
}

} // namespace dbi
