// The tablespaces step and the reader of a segment's physical attributes.
#include "capture/DbCapture.h"
#include "capture/SegmentColumns.h"

#include "dbi/ResultSet.h"
#include "schema/BlockAttributes.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"

namespace orvo::schema {

namespace {

// Loads tablespace definitions from the catalog and turns the segment columns of a catalog row
// into the block and storage attributes of a schema object. The tablespaces step stores a
// TablespaceDef per row, and the segment reader looks definitions up by name, so that step has to
// run before segments are read. SegmentColumns resolves column positions once and reuses them for
// every row. A position of 0 stands for an absent attribute, and the reader zeroes positions
// itself to drop attributes that the tablespace's management makes meaningless.
constexpr std::int32_t kUnlimitedExtents = 2147483645;

bdt::NInteger readNInteger(dbi::ResultSet* rs, int column)
{
    // Callers zero a position to suppress an attribute, so 0 yields a null value without touching
    // the result set.
    if (column == 0 || rs->isNull(column))
        return {};
    return bdt::NInteger(rs->getLong(column));
}

bdt::Long readLong(dbi::ResultSet* rs, int column)
{
    // There is no test for position 0 here, so the caller has to make it first.
    if (rs->isNull(column))
        return {};
    return bdt::Long(rs->getLong(column));
}

} // namespace

// The prefix lets one class serve several queries: DEF_ looks for DEF_INI_TRANS and
// DEF_TABLESPACE_NAME, an empty prefix for the plain names.
SegmentColumns::SegmentColumns(dbi::ResultSet* rs, const std::wstring& prefix)
    : iniTrans(rs->findColumn(prefix + L"INI_TRANS")), maxTrans(rs->findColumn(prefix + L"MAX_TRANS")),
      pctFree(rs->findColumn(prefix + L"PCT_FREE")), pctUsed(rs->findColumn(prefix + L"PCT_USED")),
      initial(rs->findColumn(prefix + L"INITIAL_EXTENT")), next(rs->findColumn(prefix + L"NEXT_EXTENT")),
      minExtents(rs->findColumn(prefix + L"MIN_EXTENTS")), maxExtents(rs->findColumn(prefix + L"MAX_EXTENTS")),
      pctIncrease(rs->findColumn(prefix + L"PCT_INCREASE")), freeLists(rs->findColumn(prefix + L"FREELISTS")),
      freeListGroups(rs->findColumn(prefix + L"FREELIST_GROUPS")), bufferPool(rs->findColumn(prefix + L"BUFFER_POOL")),
      tablespace(rs->findColumn(prefix + L"TABLESPACE_NAME"))
{
}

void SegmentColumns::read(DbCapture& capture, SegmentAttributes& target, dbi::ResultSet* rs) const
{
    // The positions are all plain ints, so the compiler accepts a swapped pair; the order has to
    // match the parameter list exactly.
    capture.readSegmentAttributes(target, rs, iniTrans, maxTrans, pctFree, pctUsed, initial, next, minExtents,
                                  maxExtents, pctIncrease, freeLists, freeListGroups, bufferPool, tablespace);
}

void DbCapture::readSegmentAttributes(SegmentAttributes& target, dbi::ResultSet* rs, int iniTrans, int maxTrans,
                                      int pctFree, int pctUsed, int initial, int next, int minExtents, int maxExtents,
                                      int pctIncrease, int freeLists, int freeListGroups, int bufferPool,
                                      int tablespace)
{
    // These values hold when the row names no tablespace or an unknown one: free lists are then
    // dropped, while the extent settings stay.
    bool locallyManaged = true;
    int allocationType = 0;
    bool autoSegmentSpace = false;
    if (tablespace != 0) {
        const sql::Identifier name(rs->getString(tablespace));
        if (!name.empty()) {
            if (const TablespaceDef* found = findTablespace(name)) {
                locallyManaged = found->locallyManaged;
                allocationType = found->allocationType;
                autoSegmentSpace = found->autoSegmentSpaceManagement;
                target.setTablespace(found->name);
            } else {
                target.setTablespace(name);
            }
        }
    }
    // Has to come before the block attributes are built, so that PCTUSED arrives there as null.
    if (autoSegmentSpace)
        pctUsed = 0;

    if (iniTrans != 0 || maxTrans != 0 || pctFree != 0 || pctUsed != 0) {
        const BlockAttributes block(readNInteger(rs, iniTrans), readNInteger(rs, maxTrans), readNInteger(rs, pctFree),
                                    readNInteger(rs, pctUsed));
        if (!block.isNull())
            target.setBlockAttributes(block);
    }

    if (autoSegmentSpace) {
        initial = next = minExtents = maxExtents = pctIncrease = freeLists = freeListGroups = 0;
    } else if (locallyManaged) {
        freeLists = freeListGroups = 0;
        // Type 3 is UNIFORM in the tablespaces query. Such a tablespace keeps just INITIAL and the
        // buffer pool; other locally managed ones lose the free lists alone.
        if (allocationType == 3)
            next = minExtents = maxExtents = pctIncrease = 0;
    }
    if (initial == 0 && next == 0 && minExtents == 0 && maxExtents == 0 && pctIncrease == 0 && freeLists == 0 &&
        freeListGroups == 0 && bufferPool == 0)
        return;

    Storage storage;
    if (initial != 0)
        storage.setInitial(rs->getNumber(initial));
    if (next != 0)
        storage.setNext(rs->getNumber(next));
    if (minExtents != 0)
        storage.setMinExtents(readLong(rs, minExtents));
    if (maxExtents != 0 && !rs->isNull(maxExtents)) {
        // Compared as a number: a dictionary value beyond 32 bits still means UNLIMITED.
        const dbi::Number value = rs->getNumber(maxExtents);
        // 2147483645 and 4294967296 both become -1, while 500 stays 500. The 32-bit read is used
        // just for values below the constant.
        storage.setMaxExtents(dbi::Number(kUnlimitedExtents) <= value ? bdt::Long(-1)
                                                                      : bdt::Long(rs->getLong(maxExtents)));
    }
    if (pctIncrease != 0)
        storage.setPctIncrease(readNInteger(rs, pctIncrease));
    if (freeLists != 0 && freeListGroups != 0) {
        const bdt::NInteger lists = readNInteger(rs, freeLists);
        const bdt::NInteger groups = readNInteger(rs, freeListGroups);
        const auto valueOf = [](const bdt::NInteger& value) { return value.isNull() ? 0 : value.raw(); };
        // The pair 1 and 1 is not stored, while 4 and 1 stores both values. Null counts as 0 in
        // this test, so a null pair is passed on as nulls.
        if (valueOf(lists) != 1 || valueOf(groups) != 1) {
            storage.setFreeLists(lists);
            storage.setFreeListGroups(groups);
        }
    }
    if (bufferPool != 0) {
        const std::int32_t pool = rs->isNull(bufferPool) ? 0 : rs->getLong(bufferPool);
        // Null and 0 both end as -1; other codes are kept, so 2 stays 2.
        storage.setBufferPool(pool == 0 ? -1 : pool);
    }
    if (!storage.isEmpty())
        target.setStorage(storage);
}

std::wstring DbCapture::buildTablespaceQuery() const
{
    util::paramMap params{{L"CatType", catType()}};
    // Types below 4 filter on status and do not look at contents. Type 5 needs both tests, and the
    // remaining types filter on contents alone.
    params[L"FilterPreds"] = serverType_ < 4    ? L" WHERE status != 'UNDEFINED'"
                             : serverType_ == 5 ? L" WHERE contents = 'PERMANENT' AND status != 'INVALID'"
                                                : L" WHERE contents = 'PERMANENT'";
    params[L"BlockSizeExpr"] = serverType_ < 9 ? L"0" : L"block_size";
    params[L"ExtentMgmtExpr"] = serverType_ < 6 ? L"0" : L"decode(extent_management,'LOCAL',1,0)";
    // Below type 6 the constants describe a tablespace that is not locally managed, with the code
    // that USER has.
    params[L"AllocTypeExpr"] = serverType_ < 6 ? L"1" : L"decode(allocation_type,'USER',1,'SYSTEM',2,'UNIFORM',3,0)";
    params[L"SegSpaceMgmtExpr"] = serverType_ < 9 ? L"0" : L"decode(segment_space_management,'AUTO',1,0)";
    return util::expandTemplate(
        L"SELECT /*+ALL_ROWS*/ tablespace_name, %BlockSizeExpr% AS block_size, %ExtentMgmtExpr% AS locally_managed, "
        L"%AllocTypeExpr% AS allocation_type, %SegSpaceMgmtExpr% AS auto_segment_space_management FROM "
        L"%CatType%_tablespaces%FilterPreds%",
        params);
}

bool DbCapture::fetchTablespaces()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Tablespaces...", buildTablespaceQuery(), 50);
    const int name = rs->findColumn(L"TABLESPACE_NAME");
    const int blockSize = rs->findColumn(L"BLOCK_SIZE");
    const int local = rs->findColumn(L"LOCALLY_MANAGED");
    const int allocation = rs->findColumn(L"ALLOCATION_TYPE");
    const int autoSegment = rs->findColumn(L"AUTO_SEGMENT_SPACE_MANAGEMENT");
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier tablespace(rs->getString(name));
        // Keyed by name, so a repeated name replaces the earlier definition.
        tablespaces_[tablespace] =
            std::make_unique<TablespaceDef>(tablespace, rs->getUInt(blockSize), rs->getBoolean(local),
                                            rs->getLong(allocation), rs->getBoolean(autoSegment));
    }
    return endStep(start, L"Tablespaces", rows);
}

} // namespace orvo::schema
