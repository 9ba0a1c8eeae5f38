/*
 * Copies a subpartition member by member, with clone() built on the defaulted copy constructor,
 * and takes its compression text from the lookup shared with partitions and partitioning defaults.
 */
#include "schema/TableSubpartition.h"

#include "schema/TablePartitioning.h"

namespace orvo::schema {

TableSubpartition::TableSubpartition() = default;

TableSubpartition::TableSubpartition(const TableSubpartition& other) = default;

TableSubpartition::~TableSubpartition() = default;

std::unique_ptr<TableSubpartition> TableSubpartition::clone() const
{
    return std::make_unique<TableSubpartition>(*this);
}

const wchar_t* TableSubpartition::getCompressionText() const
{
    return compressionTypeText(compression_);
}

} // namespace orvo::schema
