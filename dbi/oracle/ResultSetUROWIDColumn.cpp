/*
 * Requests type 208 explicitly, with the described size, instead of passing getType().
 */
#include "dbi/oracle/ResultSetUROWIDColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

namespace dbi {

ResultSetUROWIDColumn::~ResultSetUROWIDColumn() = default;

void ResultSetUROWIDColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), 208);
}

} // namespace dbi
