// The columns that the partition steps' queries share, found by name once before their fetch loops, the steps'
// fetch loop, and the one fetcher of the partitions, subpartitions and subpartition-templates steps.
#pragma once

#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/SegmentColumns.h"
#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/IdentifierText.h"

#include <cwctype>
#include <string>
#include <string_view>

namespace orvo::schema::partition_columns {

/// The owner and name of the partitioned object ("TABLE" gives TABLE_OWNER and TABLE_NAME); the base tables give
/// the owner as a user number.
struct ObjectColumns {
    ObjectColumns(dbi::ResultSet* rs, const std::wstring& kind)
        : owner(rs->findColumn(kind + L"_OWNER")), name(rs->findColumn(kind + L"_NAME")),
          byNumber(rs->getColumnType(owner) == dbi::column_type::kNumber)
    {
    }
    int owner, name;
    bool byNumber;
};

using schema::SegmentColumns;

/// A partitions, subpartitions or subpartition-templates step of tables or indexes: its number, its texts and the
/// columns that name its rows.
struct PartitionStep {
    std::size_t step;
    const wchar_t* progress;
    /// "TABLE" or "INDEX": the prefix of the owner and name columns.
    const wchar_t* objectKind;
    /// The column of the partition a subpartition belongs to; null where the entry hangs on the partitioning.
    const wchar_t* parentColumn;
    const wchar_t* nameColumn;
    const wchar_t* boundColumn;
    /// What a corrupt value's message names.
    const wchar_t* queryText;
    const wchar_t* objectType;
    /// Rows weigh up to the step's estimate only (else each row its cost).
    bool estimated;
    const wchar_t* logLabel;
};

/// One row's names and bound, read before the step's reader gets the row.
struct PartitionRow {
    sql::Identifier owner;
    sql::Identifier object;
    /// Empty where the step has no parent column.
    sql::Identifier parent;
    sql::Identifier name;
    std::wstring bound;
    /// The user's answer to corrupt values, for the step's further reads.
    bool* ignoreCorrupt;
};

/// The columns of every partition and subpartition beside its names and bound: GENERATED, LOGGING and the segment.
struct EntryColumns {
    explicit EntryColumns(dbi::ResultSet* rs)
        : generated(rs->findColumn(L"GENERATED")), logging(rs->findColumn(L"LOGGING")), segment(rs)
    {
    }
    /// A new entry added to its owner, then given the row's name, generated flag, bound, logging and segment
    /// attributes; null, and nothing added, without an owner (a row of an object outside the model).
    template <class Entry, class Owner>
    Entry* add(DbCapture& capture, Owner* owner, void (Owner::*addTo)(Entry*), dbi::ResultSet* rs,
               const PartitionRow& row) const
    {
        if (owner == nullptr)
            return nullptr;
        auto* entry = new Entry();
        (owner->*addTo)(entry);
        entry->setName(row.name);
        entry->setGenerated(rs->getBoolean(generated));
        entry->setHighValue(row.bound);
        entry->setLogging(nullableBoolean(rs, logging));
        segment.read(capture, entry->getSegmentAttributes(), rs);
        return entry;
    }
    int generated, logging;
    SegmentColumns segment;
};

/// The first partition of that name, or null (also without a partitioning); at gives the partition at a position
/// counted from 1.
template <class Partitioning, class Partition>
Partition* partitionNamed(Partitioning* partitioning, const sql::Identifier& name,
                          Partition* (Partitioning::*at)(unsigned))
{
    if (partitioning == nullptr)
        return nullptr;
    for (unsigned pos = 1; pos <= partitioning->getPartitionCount(); ++pos) {
        Partition* candidate = (partitioning->*at)(pos);
        if (candidate != nullptr && candidate->getName() == name)
            return candidate;
    }
    return nullptr;
}

} // namespace orvo::schema::partition_columns

namespace orvo::schema {

template <class Row>
bool DbCapture::eachRow(dbi::ResultSet* rs, std::size_t step, RowCost cost, unsigned progressEvery, unsigned& rows,
                        Row&& row)
{
    const std::uint32_t weight = captureStepWeights()[step].cost;
    for (;;) {
        if (cancelled_)
            return false;
        if (!rs->next())
            return true;
        if (cost == RowCost::EachRow)
            countRow(rows, weight, progressEvery);
        else
            countEstimatedRow(rows, step, progressEvery);
        if (!row())
            return false;
    }
}

template <class Prepare>
bool DbCapture::fetchPartitionStep(const partition_columns::PartitionStep& shape, const std::wstring& query,
                                   Prepare&& prepare)
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(shape.progress, query, 0);
    applyHighValueLimit(rs);
    const partition_columns::ObjectColumns object(rs, shape.objectKind);
    const int parentName = shape.parentColumn != nullptr ? rs->findColumn(shape.parentColumn) : 0;
    const int entryName = rs->findColumn(shape.nameColumn);
    const int bound = rs->findColumn(shape.boundColumn);
    auto read = prepare(rs);
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    const bool done =
        eachRow(rs, shape.step, shape.estimated ? RowCost::UpToEstimate : RowCost::EachRow, 100, rows, [&] {
            partition_columns::PartitionRow row{readOwner(rs, object.owner, object.byNumber),
                                                sql::Identifier(rs->getString(object.name)),
                                                {},
                                                {},
                                                {},
                                                &ignoreCorrupt};
            if (shape.parentColumn != nullptr)
                row.parent = sql::Identifier(rs->getString(parentName));
            row.name = sql::Identifier(rs->getString(entryName));
            if (!sql::isValidIdentifierText(row.name)) {
                // "TABLE PARTITION" names the part "partition".
                std::wstring part(shape.objectType);
                part = part.substr(part.find(L' ') + 1);
                for (wchar_t& ch : part)
                    ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
                const bool index = std::wstring_view(shape.objectKind) == L"INDEX";
                leaveOutForPart(index ? L"Index" : L"Table", row.owner, row.object, part, row.name, index);
                return true;
            }
            // Read before the reader's lookup: the limit holds for objects outside the model
            // as well.
            return readHighValue(row.owner, row.object, row.name, shape.queryText, shape.objectType, rs, bound,
                                 row.bound, &ignoreCorrupt) &&
                   read(row);
        });
    if (!done)
        return false;
    if (shape.estimated)
        addMissingWeight(shape.step, rows);
    if (logQueryTimings_)
        logStep(start, shape.logLabel, rows);
    return true;
}

} // namespace orvo::schema
