/*
 * Checks the small value types that describe how a segment is stored: block settings, extent
 * settings, segment attributes and the degree and instances of parallel work. SegmentAttributes
 * objects share one value until one of them is written, and sharesWith lets the tests see when a
 * write separates them; one test repeats the copying on several threads. The other tests compare
 * getters and texts with literal values, above all where null, zero, -1 and unknown codes must be
 * told apart.
 */
#include "schema/Storage.h"
#include "schema/BlockAttributes.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace orvo::schema {
namespace storage_test {
namespace {

using bdt::NInteger;

// Default construction gives the null number, which differs from 0 and from 1 in the tests below.
const NInteger null;

TEST(SegmentAttributesTest, defaultsShareOneValueUntilWritten)
{
    SegmentAttributes first;
    SegmentAttributes second;
    EXPECT_TRUE(first.sharesWith(second));
    EXPECT_TRUE(first.getBlockAttributes().isNull());
    EXPECT_TRUE(first.getStorage().isEmpty());
    EXPECT_TRUE(first.getTablespace().empty());

    // The write has to give first a value of its own; written in place, USERS would also appear in
    // second and in each object constructed by default later.
    first.setTablespace(L"USERS");
    EXPECT_FALSE(first.sharesWith(second));
    EXPECT_EQ(first.getTablespace(), L"USERS");
    EXPECT_TRUE(second.getTablespace().empty());
    EXPECT_TRUE(SegmentAttributes().getTablespace().empty()) << "the default value is never written";

    SegmentAttributes copy(first);
    EXPECT_TRUE(copy.sharesWith(first));
    Storage storage;
    storage.setInitial(dbi::Number(65536));
    // The copy still shares with first here, so this write must separate them and carry the other
    // fields along: copy keeps USERS, while the storage of first stays empty.
    copy.setStorage(storage);
    EXPECT_TRUE(first.getStorage().isEmpty());
    EXPECT_EQ(copy.getStorage().getInitial(), dbi::Number(65536));
    EXPECT_EQ(copy.getTablespace(), L"USERS");
}

TEST(SegmentAttributesTest, privateValueIsWrittenInPlaceAndAssignmentShares)
{
    SegmentAttributes attributes;
    attributes.setBlockAttributes(BlockAttributes(2, 255, 10, 40));
    // The second write must keep the block attributes set by the first one.
    attributes.setTablespace(L"DATA");
    EXPECT_EQ(attributes.getBlockAttributes().getPctFree(), NInteger(10));
    EXPECT_EQ(attributes.getTablespace(), L"DATA");

    SegmentAttributes other;
    other = attributes;
    EXPECT_TRUE(other.sharesWith(attributes));
    // Self-assignment must not drop the value before taking it again, so the sharing with
    // attributes has to survive.
    other = other;
    EXPECT_TRUE(other.sharesWith(attributes));
    other.setBlockAttributes(BlockAttributes());
    EXPECT_EQ(attributes.getBlockAttributes().getIniTrans(), NInteger(2));
    EXPECT_TRUE(other.getBlockAttributes().isNull());
}

TEST(SegmentAttributesTest, sharedValueSurvivesCopiesFromSeveralThreads)
{
    SegmentAttributes shared;
    shared.setTablespace(L"T");
    std::vector<std::thread> threads;
    // Four threads with 5000 rounds each make 20000 rounds of copying, default construction and
    // assignment. The threads only read shared, so they compete for the bookkeeping behind the
    // shared values and not for the fields.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 5000; ++i) {
                SegmentAttributes copy(shared);
                SegmentAttributes fresh;
                fresh = copy;
            }
        });
    }
    // The lambdas hold shared by reference, so each thread must end before it goes out of scope.
    for (auto& thread : threads)
        thread.join();
    SegmentAttributes copy(shared);
    // If the threads had left the value looking unshared, this write would go in place and shared
    // would read U.
    copy.setTablespace(L"U");
    EXPECT_EQ(shared.getTablespace(), L"T");
}

TEST(BlockAttributesTest, constructorOrderDiffersFromTheFields)
{
    // The arguments are initial transactions, maximum transactions, percent free and percent used.
    // Four different numbers make any mix-up show.
    const BlockAttributes attributes(2, 255, 10, 40);
    EXPECT_EQ(attributes.getIniTrans(), NInteger(2));
    EXPECT_EQ(attributes.getMaxTrans(), NInteger(255));
    EXPECT_EQ(attributes.getPctFree(), NInteger(10));
    EXPECT_EQ(attributes.getPctUsed(), NInteger(40));
    EXPECT_FALSE(attributes.isNull());
    // One field set to 0 is enough to make the attributes non-null, because 0 is a value.
    EXPECT_FALSE(BlockAttributes(null, null, null, 0).isNull());
    EXPECT_TRUE(BlockAttributes().isNull());
}

TEST(StorageTest, emptinessUnlimitedExtentsAndBufferPools)
{
    Storage storage;
    EXPECT_TRUE(storage.isEmpty());
    EXPECT_FALSE(storage.isMaxExtentsUnlimited());
    EXPECT_STREQ(storage.getBufferPoolText(), L"");

    // -1 means unlimited and counts as a setting, so the storage is no longer empty; writing null
    // takes the setting away again.
    storage.setMaxExtents(-1);
    EXPECT_TRUE(storage.isMaxExtentsUnlimited());
    EXPECT_FALSE(storage.isEmpty());
    storage.setMaxExtents(bdt::Long());
    EXPECT_TRUE(storage.isEmpty());

    storage.setBufferPool(1);
    EXPECT_STREQ(storage.getBufferPoolText(), L"KEEP");
    EXPECT_FALSE(storage.isEmpty());
    // A code without a name gives an empty text, the same as no buffer pool at all.
    storage.setBufferPool(7);
    EXPECT_STREQ(storage.getBufferPoolText(), L"");

    // The array is indexed by the pool code and ends with a null pointer after code 2.
    const wchar_t* const* names = Storage::bufferPoolNames();
    EXPECT_STREQ(names[0], L"DEFAULT");
    EXPECT_STREQ(names[2], L"RECYCLE");
    EXPECT_EQ(names[3], nullptr);

    const Storage full(dbi::Number(1), dbi::Number(2), 3, 4, 5, 6, 7, 2);
    EXPECT_EQ(full.getNext(), dbi::Number(2));
    EXPECT_EQ(full.getMinExtents(), bdt::Long(3));
    EXPECT_EQ(full.getFreeListGroups(), NInteger(7));
    EXPECT_STREQ(full.getBufferPoolText(), L"RECYCLE");
}

TEST(ParallelSpecTest, texts)
{
    // Only 1 and 1 is serial. The short text with the bare degree needs a given degree and exactly
    // one instance, as in 4 and 1; a null on either side is written as DEFAULT, and two nulls
    // leave just PARALLEL.
    const struct {
        NInteger degree;
        NInteger instances;
        bool parallel;
        const wchar_t* text;
    } cases[] = {
        {1, 1, false, L"NOT PARALLEL"},
        {4, 1, true, L"PARALLEL: 4"},
        {null, 2, true, L"PARALLEL: DEGREE=DEFAULT, INSTANCES=2"},
        {4, null, true, L"PARALLEL: DEGREE=4, INSTANCES=DEFAULT"},
        {2, 3, true, L"PARALLEL: DEGREE=2, INSTANCES=3"},
        {null, null, true, L"PARALLEL"},
        {null, 1, true, L"PARALLEL: DEGREE=DEFAULT, INSTANCES=1"},
    };
    for (const auto& c : cases) {
        const ParallelSpec spec(c.degree, c.instances);
        EXPECT_EQ(spec.isParallel(), c.parallel) << c.text;
        EXPECT_EQ(spec.toString(), c.text);
        std::wostringstream stream;
        stream << spec;
        EXPECT_EQ(stream.str(), c.text);
    }
    EXPECT_FALSE(ParallelSpec().isParallel());
    EXPECT_EQ(ParallelSpec(), ParallelSpec(1, 1));
    // A null degree means the default degree, so it must not compare equal to 1.
    EXPECT_FALSE(ParallelSpec(null, 1) == ParallelSpec(1, 1));
}

} // namespace
} // namespace storage_test
} // namespace orvo::schema
