// One join condition of a bitmap join index.
#pragma once

#include "foundation/sql/QualifiedName.h"

namespace orvo::schema {

struct JoinCond {
    /// The column of the indexed (fact) table.
    sql::Identifier factColumn;
    /// The column of the joined (dimension) table.
    sql::Identifier joinColumn;
    sql::QualifiedName joinTable;
};

} // namespace orvo::schema
