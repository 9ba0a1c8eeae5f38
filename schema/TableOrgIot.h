// The organisation of an index-organized table.
#pragma once

#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "schema/TableOrg.h"

#include <memory>

namespace orvo::schema {

class Index;
class IotOverflow;
class TablePartitioning;

class TableOrgIot : public TableOrg {
public:
    TableOrgIot();
    /// Copies the fields; the overflow segment and the partitioning are copied deeply.
    TableOrgIot(const TableOrgIot& other);
    ~TableOrgIot() override;

    std::unique_ptr<TableOrg> clone() const override;
    /// "INDEX".
    const wchar_t* getTypeName() const override;

    /// PCTTHRESHOLD; a negative value stores null.
    void setPctThreshold(const bdt::NInteger& threshold);
    /// The 1-based ID of the INCLUDING column; zero or negative stores null.
    void setIncludeColumn(const bdt::NInteger& column);
    /// Deletes the object held before and takes ownership of the new one (null allowed).
    void setOverflow(IotOverflow* overflow);
    void setPartitioning(TablePartitioning* partitioning);
    void setMonitoring(bool monitoring) { monitoring_ = monitoring; }
    /// True when the table has a mapping table.
    void setMapped(bool mapped) { mapped_ = mapped; }
    void setPartitioned(bool partitioned) { partitioned_ = partitioned; }

    const bdt::NInteger& getPctThreshold() const { return pctThreshold_; }
    const bdt::NInteger& getIncludeColumn() const { return includeColumn_; }
    /// Null when the table has no overflow segment.
    IotOverflow* getOverflow() const { return overflow_.get(); }
    bool isMonitoring() const { return monitoring_; }
    bool isMapped() const { return mapped_; }
    bool isPartitioned() const { return partitioned_; }
    /// Null when the table is not partitioned.
    TablePartitioning* getPartitioning() const { return partitioning_.get(); }

    /// The table's name of the include column; the shared empty identifier when unset, without table or
    /// beyond the table's columns.
    const sql::Identifier& getIncludeColumnName() const;
    /// The primary key's supporting index, which holds the rows; null without table or primary key.
    Index* getPrimaryKeyIndex() const;

private:
    bdt::NInteger pctThreshold_;
    bdt::NInteger includeColumn_;
    std::unique_ptr<IotOverflow> overflow_;
    bool monitoring_ = false;
    bool mapped_ = false;
    bool partitioned_ = false;
    std::unique_ptr<TablePartitioning> partitioning_;
};

} // namespace orvo::schema
