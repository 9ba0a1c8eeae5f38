// One subpartition template entry of a LOB's partitioning.
#pragma once

#include "foundation/sql/Identifier.h"

#include <memory>

namespace orvo::schema {

class LOBPartitionTemplate {
public:
    LOBPartitionTemplate();
    LOBPartitionTemplate(const LOBPartitionTemplate& other);
    LOBPartitionTemplate& operator=(const LOBPartitionTemplate&) = delete;
    ~LOBPartitionTemplate();

    std::unique_ptr<LOBPartitionTemplate> clone() const;

    /// The subpartition name of the template.
    const sql::Identifier& getName() const { return name_; }
    bool isGenerated() const { return generated_; }
    /// Empty when none.
    const sql::Identifier& getTablespace() const { return tablespace_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setTablespace(const sql::Identifier& tablespace) { tablespace_ = tablespace; }

private:
    sql::Identifier name_;
    bool generated_ = false;
    sql::Identifier tablespace_;
};

} // namespace orvo::schema
