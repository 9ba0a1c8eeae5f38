// A discarding wide stream and the plain walk over a database delta that the synchronisation benchmarks
// compare with.
#pragma once

#include "delta/CkDelta.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/GeneratedModel.h"

#include <cstddef>
#include <map>
#include <memory>
#include <streambuf>
#include <utility>

namespace orvo::bench {

/// A wide stream buffer that takes every character and keeps none. It has a put area, as a file's buffer
/// has, so that characters cost what they cost on a real stream and not a virtual call each.
class DiscardingBuffer : public std::wstreambuf {
public:
    DiscardingBuffer() { setp(area_, area_ + kSize); }

protected:
    int_type overflow(int_type c) override
    {
        setp(area_, area_ + kSize);
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    static constexpr std::ptrdiff_t kSize = 4096;
    wchar_t area_[kSize];
};

/// A generated model pair and the delta of its comparison, built once per table count and builder.
struct ComparedPair {
    std::unique_ptr<testsupport::DeltaFixture> fixture;
    const delta::DatabaseDelta* delta = nullptr;
};

inline const ComparedPair& comparedPair(int tables, testsupport::GeneratedModelPair (*build)(int))
{
    static std::map<std::pair<int, testsupport::GeneratedModelPair (*)(int)>, ComparedPair> built;
    ComparedPair& slot = built[{tables, build}];
    if (!slot.fixture) {
        testsupport::GeneratedModelPair pair = build(tables);
        slot.fixture = std::make_unique<testsupport::DeltaFixture>(std::move(pair.working), std::move(pair.reference));
        slot.delta = slot.fixture->compare();
    }
    return slot;
}

inline unsigned long flag(const bdt::Boolean& value)
{
    return value.isNull() ? 0 : (value.isTrue() ? 2 : 1);
}

/// The flags of one table delta and of each of its child deltas.
inline unsigned long walkTable(const delta::TableDelta& table)
{
    unsigned long seen = flag(table.getNameDiffers()) + flag(table.getOrganizationTypeDiffers()) +
                         flag(table.getColumnOrderDiffers()) + (table.getOrganizationDelta() != nullptr);
    seen += table.getExtraColumns().size() + table.getAbsentColumns().size();
    for (const auto& column : table.getColumnDeltas())
        seen += flag(column->getNameDiffers()) + (column->getDataTypeDelta() != nullptr) +
                static_cast<unsigned long>(static_cast<int>(column->getNotNullState()) + 1);
    seen += table.getExtraIndexes().size() + table.getAbsentIndexes().size();
    for (const auto& index : table.getIndexDeltas())
        seen += flag(index->getNameDiffers()) + flag(index->getIndexTypeDiffers()) + index->anyDiffers();
    seen += table.getExtraCheckConstraints().size() + table.getAbsentCheckConstraints().size();
    for (const auto& check : table.getCheckConstraintDeltas())
        seen += flag(check->getNameDiffers()) + flag(check->getSearchConditionDiffers());
    seen += table.getAbsentUniqueKeys().size() + table.getEquivalentUniqueKeys().size();
    for (const auto& key : table.getUniqueKeyDeltas())
        seen += flag(key->getNameDiffers()) + flag(key->getEnabledDiffers());
    seen += table.getAbsentForeignKeys().size() + table.getEquivalentForeignKeys().size();
    for (const auto& key : table.getForeignKeyDeltas())
        seen += flag(key->getNameDiffers()) + flag(key->getEnabledDiffers());
    return seen;
}

/// Every table and cluster delta and each of its child deltas, a few flags of each read. Not inlined, so
/// that a profile can single it out.
[[gnu::noinline]] inline unsigned long walkDelta(const delta::DatabaseDelta& delta)
{
    unsigned long seen = 0;
    for (const auto& each : delta.getClusterDeltas()) {
        const auto& cluster = static_cast<const delta::ClusterDelta&>(*each);
        seen += flag(cluster.getNameDiffers()) + cluster.getColumnDeltas().size();
    }
    for (const auto& each : delta.getTableDeltas())
        seen += walkTable(static_cast<const delta::TableDelta&>(*each));
    return seen;
}

} // namespace orvo::bench
