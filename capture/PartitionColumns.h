// The columns that the partition steps' queries share, found by name once before their fetch loops, and the
// steps' fetch loop.
#pragma once

#include "capture/DbCapture.h"
#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"

#include <string>

namespace orvo::schema::partition_columns {

inline bdt::Boolean nullableBoolean(dbi::ResultSet* rs, int column)
{
    return rs->isNull(column) ? bdt::Boolean() : bdt::Boolean(rs->getBoolean(column));
}

inline bdt::NInteger nullableInteger(dbi::ResultSet* rs, int column)
{
    return rs->isNull(column) ? bdt::NInteger() : bdt::NInteger(rs->getLong(column));
}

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

/// The segment columns, with a prefix such as "DEF_"; a column the query lacks is 0, which
/// DbCapture::readSegmentAttributes leaves unread.
struct SegmentColumns {
    explicit SegmentColumns(dbi::ResultSet* rs, const std::wstring& prefix = {})
        : iniTrans(rs->findColumn(prefix + L"INI_TRANS")), maxTrans(rs->findColumn(prefix + L"MAX_TRANS")),
          pctFree(rs->findColumn(prefix + L"PCT_FREE")), pctUsed(rs->findColumn(prefix + L"PCT_USED")),
          initial(rs->findColumn(prefix + L"INITIAL_EXTENT")), next(rs->findColumn(prefix + L"NEXT_EXTENT")),
          minExtents(rs->findColumn(prefix + L"MIN_EXTENTS")), maxExtents(rs->findColumn(prefix + L"MAX_EXTENTS")),
          pctIncrease(rs->findColumn(prefix + L"PCT_INCREASE")), freeLists(rs->findColumn(prefix + L"FREELISTS")),
          freeListGroups(rs->findColumn(prefix + L"FREELIST_GROUPS")),
          bufferPool(rs->findColumn(prefix + L"BUFFER_POOL")), tablespace(rs->findColumn(prefix + L"TABLESPACE_NAME"))
    {
    }
    void read(DbCapture& capture, SegmentAttributes& target, dbi::ResultSet* rs) const
    {
        capture.readSegmentAttributes(target, rs, iniTrans, maxTrans, pctFree, pctUsed, initial, next, minExtents,
                                      maxExtents, pctIncrease, freeLists, freeListGroups, bufferPool, tablespace);
    }
    int iniTrans, maxTrans, pctFree, pctUsed, initial, next, minExtents, maxExtents, pctIncrease, freeLists,
        freeListGroups, bufferPool, tablespace;
};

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

} // namespace orvo::schema
