/*
 * Holds the settings of an index-organized table and owns its optional overflow segment and
 * partitioning, which are cloned along with it. The setters turn out-of-range numbers into null,
 * so readers need to test only for null. The include column is stored as an ID, and its name and
 * the primary key index are looked up through the attached table at each call, so they follow
 * later changes to that table.
 */
#include "schema/TableOrgIot.h"

#include "schema/IotOverflow.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TablePartitioning.h"

namespace orvo::schema {

TableOrgIot::TableOrgIot() : TableOrg(tableorg::kIndexOrganized) {}

TableOrgIot::TableOrgIot(const TableOrgIot& other)
    : TableOrg(other), pctThreshold_(other.pctThreshold_), includeColumn_(other.includeColumn_),
      overflow_(other.overflow_ ? other.overflow_->clone() : nullptr), monitoring_(other.monitoring_),
      mapped_(other.mapped_), partitioned_(other.partitioned_),
      partitioning_(other.partitioning_ ? other.partitioning_->clone() : nullptr)
{
}

TableOrgIot::~TableOrgIot() = default;

std::unique_ptr<TableOrg> TableOrgIot::clone() const
{
    return std::make_unique<TableOrgIot>(*this);
}

const wchar_t* TableOrgIot::getTypeName() const
{
    return L"INDEX";
}

void TableOrgIot::setPctThreshold(const bdt::NInteger& threshold)
{
    // Null is tested first, so raw() is read only from a set value. For example, -1 stores null
    // while 0 is kept.
    if (!threshold.isNull() && threshold.raw() < 0)
        pctThreshold_.setNull();
    else
        pctThreshold_ = threshold;
}

void TableOrgIot::setIncludeColumn(const bdt::NInteger& column)
{
    // Stricter than the threshold: 0 becomes null too, because column IDs start at 1.
    if (column.isNull() || column.raw() <= 0)
        includeColumn_.setNull();
    else
        includeColumn_ = column;
}

void TableOrgIot::setOverflow(IotOverflow* overflow)
{
    // Passing the object already held is a no-op; reset() would delete it and keep the dangling
    // pointer.
    if (overflow != overflow_.get())
        overflow_.reset(overflow);
}

void TableOrgIot::setPartitioning(TablePartitioning* partitioning)
{
    if (partitioning != partitioning_.get())
        partitioning_.reset(partitioning);
}

const sql::Identifier& TableOrgIot::getIncludeColumnName() const
{
    const Table* table = getTable();
    if (includeColumn_.isNull() || !table)
        return sql::EMPTY();
    // The cast cannot wrap, because setIncludeColumn() lets only positive values through.
    const auto id = static_cast<unsigned>(includeColumn_.raw());
    // The ID is not checked when it is set, so it may exceed the column count: with three columns,
    // ID 3 yields a name and ID 4 the empty identifier.
    if (id > table->getColumnCount())
        return sql::EMPTY();
    return table->getColumnName(id);
}

Index* TableOrgIot::getPrimaryKeyIndex() const
{
    const Table* table = getTable();
    if (!table)
        return nullptr;
    const PrimaryKey* key = table->getPrimaryKey();
    // The result can also be null when the key exists but has no supporting index.
    return key ? key->getSupportingIndex() : nullptr;
}

} // namespace orvo::schema
