// The positions of a segment's physical attribute columns in a capture query, found by name once before its
// fetch loop.
#pragma once

#include <string>

namespace dbi {
class ResultSet;
}

namespace orvo::schema {

class DbCapture;
class SegmentAttributes;

/// The segment columns, with a prefix such as "DEF_"; a column the query lacks is 0, which
/// DbCapture::readSegmentAttributes leaves unread.
struct SegmentColumns {
    explicit SegmentColumns(dbi::ResultSet* rs, const std::wstring& prefix = {});
    void read(DbCapture& capture, SegmentAttributes& target, dbi::ResultSet* rs) const;

    int iniTrans, maxTrans, pctFree, pctUsed, initial, next, minExtents, maxExtents, pctIncrease, freeLists,
        freeListGroups, bufferPool, tablespace;
};

} // namespace orvo::schema
