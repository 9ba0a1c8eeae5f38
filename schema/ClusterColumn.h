// A key column of a cluster.
#pragma once

#include "schema/DataColumn.h"

namespace orvo::schema {

class ClusterColumn : public DataColumn {
public:
    /// Takes ownership of the type.
    ClusterColumn(const sql::Identifier& name, DataType* type);
    ClusterColumn(const ClusterColumn& other);
    ~ClusterColumn() override;

    /// 7 (CLUSTER COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;
};

} // namespace orvo::schema
