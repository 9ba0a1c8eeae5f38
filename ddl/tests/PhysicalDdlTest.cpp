// Physical attribute, storage and single-keyword clauses of the Oracle releases, and the segment comparison.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGen_Oracle.h"
#include "ddl/SegmentAttributesDiff.h"
#include "foundation/bdt/Boolean.h"
#include "schema/BlockAttributes.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;

// Checks the Oracle clause writers in two ways. Most tests build a table of cases, each naming a
// release and a lambda that writes clauses through a generator into a stream, and hand it to
// golden::expectCaseTable with the name of a text file. The last test calls diffSegmentAttributes
// directly and reads the result field by field. The lambdas reach the clause writers by a checked
// downcast, which throws std::bad_cast for a generator that is not the Oracle one. They capture
// test locals by reference, so those locals must live until the table has been run.
DdlGen_Oracle& oracle(DdlGenerator& generator)
{
    return dynamic_cast<DdlGen_Oracle&>(generator);
}

dbi::Number number(std::int32_t value)
{
    return dbi::Number(value);
}

// pctfree 10 pctused 40 initrans 1 maxtrans 255, storage ( initial 64K next 1M minextents 1 maxextents
// unlimited pctincrease 0 freelists 1 freelist groups 1 buffer_pool KEEP ), tablespace USERS.
SegmentAttributes fullSegment()
{
    SegmentAttributes attributes;
    // The order is initrans, maxtrans, pctfree, pctused, so it differs from the order in which the
    // clause is usually written.
    attributes.setBlockAttributes(BlockAttributes(1, 255, 10, 40));
    // Sizes are in bytes: 65536 is 64K and 1048576 is 1M. The -1 stands for unlimited maxextents.
    attributes.setStorage(Storage(number(65536), number(1048576), 1, -1, 0, 1, 1, Storage::kBufferPoolKeep));
    attributes.setTablespace(Identifier(L"USERS"));
    return attributes;
}

// Each lambda repeats one writer with changing attribute sets and bit masks, so the output shows
// both which values are set and which ones the mask lets through.
TEST(PhysicalDdl, storageAndBlockAttributes)
{
    const SegmentAttributes full = fullSegment();
    Storage unlimitedOnly;
    unlimitedOnly.setMaxExtents(-1);
    Storage initialOnly;
    initialOnly.setInitial(number(8192));
    initialOnly.setNext(number(16384));
    Storage zeroInitial;
    // Zero is a value that has been set, unlike the unset initial of a default Storage.
    zeroInitial.setInitial(number(0));
    Storage hugeMinExtents;
    // This is two below the largest 32-bit signed integer and far above the maxextents of 100 set
    // next, so the minimum exceeds the maximum.
    hugeMinExtents.setMinExtents(2147483645);
    hugeMinExtents.setMaxExtents(100);
    // Null NIntegers leave the other three attributes unset.
    const BlockAttributes pctFreeOnly(bdt::NInteger(), bdt::NInteger(), 10, bdt::NInteger());

    const auto storages = [&](DdlGenerator& g, std::wostream& out) {
        DdlGen_Oracle& o = oracle(g);
        // The writer puts its text into the stream during the call, and its return value is
        // streamed afterwards. The output therefore records both, in that order.
        out << o.writeStorageClause(out, 2, unlimitedOnly, 0x100, nullptr);
        out << o.writeStorageClause(out, 2, initialOnly, 0x10, nullptr);
        out << o.writeStorageClause(out, 2, zeroInitial, 0x10, nullptr);
        out << o.writeStorageClause(out, 2, hugeMinExtents, 0x180, nullptr);
        out << o.writeStorageClause(out, 2, full.getStorage(), 0xff0, nullptr);
        // 0x2000 shares no bit with the 0xff0 of the call before, so the same full storage is
        // tried under a disjoint mask.
        out << o.writeStorageClause(out, 2, full.getStorage(), 0x2000, nullptr);
        out << o.writeStorageClause(out, 2, Storage(), 0xff0, nullptr);
        out << L"\n";
    };
    const auto blocks = [&](DdlGenerator& g, std::wostream& out) {
        DdlGen_Oracle& o = oracle(g);
        out << o.writeBlockAttributes(out, 2, pctFreeOnly, 0xf);
        out << o.writeBlockAttributes(out, 2, full.getBlockAttributes(), 0xf);
        // The masks 0x6 and 0x8 are parts of the 0xf used above, so the same attributes are
        // written whole and then in selections.
        out << o.writeBlockAttributes(out, 2, full.getBlockAttributes(), 0x6);
        out << o.writeBlockAttributes(out, 2, full.getBlockAttributes(), 0x8);
        out << o.writeTablespaceClause(out, 2, Identifier(L"USERS"), 0x2000);
        // 0x1fff holds every bit below 0x2000 but not that bit itself, which makes this the
        // counterpart of the call before.
        out << o.writeTablespaceClause(out, 2, Identifier(L"USERS"), 0x1fff);
        out << L"\n";
    };
    const auto segment = [&](DdlGenerator& g, std::wostream& out) {
        out << oracle(g).writeSegmentAttributes(out, 2, full, 0x3fff, nullptr);
        // 0x2010 is 0x2000 | 0x10, two of the fourteen bits in the 0x3fff used for the full
        // segment.
        out << oracle(g).writeSegmentAttributes(out, 2, full, 0x2010, nullptr);
        out << oracle(g).writeSegmentAttributes(out, 2, SegmentAttributes(), 0x3fff, nullptr);
        out << L"\n";
    };
    const std::vector<DdlCase> cases = {
        {"storage-9i", L"ORACLE", L"9.0.1", 1, 1, storages},
        {"storage-upper-case", L"ORACLE", L"9.0.1", 0, 0, storages},
        {"blocks-9i", L"ORACLE", L"9.0.1", 1, 1, blocks},
        {"blocks-10g", L"ORACLE", L"10.1.0", 1, 1, blocks},
        {"segment-7.3", L"ORACLE", L"7.3.4", 1, 1, segment},
        {"segment-8.0", L"ORACLE", L"8.0.6", 1, 1, segment},
        {"segment-one-line", L"ORACLE", L"8.0.6", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // The flag has to be changed before the shared lambda runs, since it is the state of
             // this generator that the writers work with.
             g.setPrettyPrint(false);
             segment(g, out);
         }},
    };
    golden::expectCaseTable("physical_clauses.txt", cases);
}

// One list of calls runs against six releases, so differences between the sections come from the
// release alone. Results that the writers may return are not recorded here.
TEST(PhysicalDdl, singleKeywordClausesPerRelease)
{
    const auto clauses = [](DdlGenerator& g, std::wostream& out) {
        DdlGen_Oracle& o = oracle(g);
        o.writeLoggingClause(out, 2, false, false);
        o.writeLoggingClause(out, 2, false, true);
        o.writeLoggingClause(out, 2, true, false);
        o.writeCacheClause(out, 2, false, true);
        o.writeCacheClause(out, 2, true, false);
        o.writeMonitoringClause(out, 2, false, true);
        o.writeMonitoringClause(out, 2, true, false);
        // A default Boolean is null, a third state beside false and true, and is passed separately
        // from Boolean(false).
        o.writeRowDependenciesClause(out, 2, bdt::Boolean(), true);
        o.writeRowDependenciesClause(out, 2, bdt::Boolean(false), false);
        o.writeRowDependenciesClause(out, 2, bdt::Boolean(false), true);
        o.writeRowDependenciesClause(out, 2, bdt::Boolean(true), false);
        o.writeIotMappingClause(out, 2, true);
        o.writeIotMappingClause(out, 2, false);
        o.writeParallelClause(out, 2, ParallelSpec(1, 1), false);
        o.writeParallelClause(out, 2, ParallelSpec(1, 1), true);
        // The specs cover both values null, then each one null while the other is set.
        o.writeParallelClause(out, 2, ParallelSpec(bdt::NInteger(), bdt::NInteger()), false);
        o.writeParallelClause(out, 2, ParallelSpec(4, 1), false);
        o.writeParallelClause(out, 2, ParallelSpec(bdt::NInteger(), 2), false);
        o.writeParallelClause(out, 2, ParallelSpec(4, bdt::NInteger()), false);
        o.writeBooleanCompressionClause(out, 2, bdt::Boolean(), true);
        o.writeBooleanCompressionClause(out, 2, bdt::Boolean(false), false);
        o.writeBooleanCompressionClause(out, 2, bdt::Boolean(false), true);
        o.writeBooleanCompressionClause(out, 2, bdt::Boolean(true), false);
        // Nine calls, from -1 to 7, so a negative code and zero are included.
        for (int code = -1; code <= 7; ++code)
            o.writeCompressionClause(out, 2, code);
        // Null, zero and a positive count are separate inputs; zero must not be taken for null.
        o.writeKeyCompression(out, 2, bdt::NInteger(), false);
        o.writeKeyCompression(out, 2, bdt::NInteger(), true);
        o.writeKeyCompression(out, 2, 0, false);
        o.writeKeyCompression(out, 2, 2, false);
        o.writeBooleanCompression(out, 2, bdt::Boolean(false), true);
        o.writeOptionalKeyword(out, 2, L"logging", false, true, false);
        o.writeOptionalKeyword(out, 2, L"logging", false, false, false);
        o.writeOptionalKeyword(out, 2, L"cache", true, false, true);
        out << L"\n";
    };
    const std::vector<DdlCase> cases = {
        {"clauses-7.3", L"ORACLE", L"7.3.4", 1, 1, clauses},    {"clauses-8.0", L"ORACLE", L"8.0.6", 1, 1, clauses},
        {"clauses-9i", L"ORACLE", L"9.0.1", 1, 1, clauses},     {"clauses-9iR2", L"ORACLE", L"9.2.0", 1, 1, clauses},
        {"clauses-11gR1", L"ORACLE", L"11.1.0", 1, 1, clauses}, {"clauses-11gR2", L"ORACLE", L"11.2.0", 1, 1, clauses},
    };
    golden::expectCaseTable("keyword_clauses.txt", cases);
}

TEST(PhysicalDdl, diffKeepsOnlyWhatDiffersFromTheBase)
{
    const SegmentAttributes base = fullSegment();
    SegmentAttributes actual = fullSegment();
    // Against the base, initrans goes from 1 to 2, maxtrans and pctfree stay equal, and pctused
    // goes from 40 to null.
    actual.setBlockAttributes(BlockAttributes(2, 255, 10, bdt::NInteger()));
    // Only next (1M to 2M) and the buffer pool (KEEP to RECYCLE) differ from the base.
    actual.setStorage(Storage(number(65536), number(2097152), 1, -1, 0, 1, 1, Storage::kBufferPoolRecycle));

    // The base comes first. Values that survive are taken from the second argument, so swapping
    // the two would give 1 instead of 2 for initrans.
    const SegmentAttributes diff = diffSegmentAttributes(base, actual);
    EXPECT_TRUE(diff.getTablespace().empty());
    const BlockAttributes& block = diff.getBlockAttributes();
    EXPECT_EQ(block.getIniTrans(), bdt::NInteger(2));
    EXPECT_TRUE(block.getMaxTrans().isNull());
    EXPECT_TRUE(block.getPctFree().isNull());
    // The base has 40 and the actual side has nothing, yet the result is null. A null in the diff
    // thus means either equal or unset on the actual side.
    EXPECT_TRUE(block.getPctUsed().isNull());
    const Storage& storage = diff.getStorage();
    EXPECT_TRUE(storage.getInitial().isNull());
    EXPECT_EQ(storage.getNext(), number(2097152));
    EXPECT_TRUE(storage.getMinExtents().isNull());
    EXPECT_TRUE(storage.getMaxExtents().isNull());
    EXPECT_TRUE(storage.getPctIncrease().isNull());
    EXPECT_EQ(storage.getBufferPool(), Storage::kBufferPoolRecycle);

    // Everything equal: nothing left, the storage included.
    const SegmentAttributes same = diffSegmentAttributes(base, fullSegment());
    EXPECT_TRUE(same.getBlockAttributes().isNull());
    EXPECT_TRUE(same.getStorage().isEmpty());
    EXPECT_TRUE(same.getTablespace().empty());

    // An unset base keeps every actual value; another tablespace is kept.
    SegmentAttributes moved = fullSegment();
    moved.setTablespace(Identifier(L"DATA2"));
    const SegmentAttributes fromEmpty = diffSegmentAttributes(SegmentAttributes(), moved);
    EXPECT_EQ(fromEmpty.getTablespace(), Identifier(L"DATA2"));
    EXPECT_EQ(fromEmpty.getStorage().getInitial(), number(65536));
    // Base and moved differ in the tablespace alone: USERS against DATA2.
    EXPECT_EQ(diffSegmentAttributes(base, moved).getTablespace(), Identifier(L"DATA2"));
}

} // namespace
} // namespace orvo::schema
