/*
 * Checks that formatInOrder, which spreads numbered objects in blocks over several threads, gives
 * the text and progress calls that one thread would give. The tests pass lambdas that record which
 * thread calls them or in what order, let the run finish or throw, and compare the result with one
 * rebuilt in a plain loop. The shares are the number of threads and the number of objects in a
 * block. The writer has to be flushed before the sink's text is compared, even after a run that
 * throws.
 */
#include "snapshot/OrderedFormatting.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/xml/Utf8XmlWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvo::schema {
namespace {

class StringSink final : public xml::Utf8XmlWriter::Sink {
public:
    void write(const char* bytes, std::size_t count) override { text.append(bytes, count); }
    std::string text;
};

// The index is part of the text, so an object that is lost, doubled or out of place shows in the
// comparison.
std::string objectText(std::size_t index)
{
    return "<o" + std::to_string(index) + "/>";
}

TEST(OrderedFormattingTest, aFailingObjectStopsTheRunAfterTheTextAndProgressOfThoseBeforeIt)
{
    struct Case {
        FormattingShares shares;
        std::size_t failing;
    };
    // The failing index covers the first object, the last of the 100 and places between, with one
    // thread and with several.
    const Case cases[] = {{{1, 4}, 0}, {{1, 4}, 37}, {{3, 1}, 0}, {{3, 1}, 99}, {{4, 5}, 12}, {{8, 3}, 50}};
    for (const Case& test : cases) {
        StringSink sink;
        xml::Utf8XmlWriter out(sink);
        std::vector<std::size_t> written;
        EXPECT_THROW(formatInOrder(
                         out, 100, test.shares,
                         [&](xml::Utf8XmlWriter& writer, std::size_t index) {
                             if (index == test.failing) {
                                 // Put before the throw to show that what a failing object has
                                 // already written still reaches the output, although its index is
                                 // not reported. When 37 fails, the sink ends in "<o36/><partial"
                                 // and the progress in 36.
                                 writer.put("<partial");
                                 throw std::runtime_error("object fails");
                             }
                             const std::string text = objectText(index);
                             writer.put(text.data(), text.size());
                         },
                         [&](std::size_t index) { written.push_back(index); }),
                     std::runtime_error);
        out.flush();
        std::string expected;
        std::vector<std::size_t> expectedWritten;
        for (std::size_t index = 0; index < test.failing; ++index) {
            expected += objectText(index);
            expectedWritten.push_back(index);
        }
        EXPECT_EQ(sink.text, expected + "<partial") << test.shares.threads << " threads, fails at " << test.failing;
        EXPECT_EQ(written, expectedWritten);
    }
}

TEST(OrderedFormattingTest, aRunOfLessThanTwoBlocksStaysOnTheCallingThread)
{
    StringSink sink;
    xml::Utf8XmlWriter out(sink);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    // Two blocks of 4 would need 8 objects, so 7 is the largest run that still stays on the
    // caller.
    formatInOrder(
        out, 7, {4, 4}, [&](xml::Utf8XmlWriter&, std::size_t) { elsewhere |= std::this_thread::get_id() != caller; },
        [](std::size_t) {});
    EXPECT_FALSE(elsewhere);
}

TEST(OrderedFormattingTest, workersFormatInTheWritersOwnTreatmentOfInvalidCharacters)
{
    // A high surrogate with no low one after it is not a valid character. In the three-byte
    // pattern of UTF-8, 0xD800 becomes ED A0 80.
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    const auto formatLone = [&](xml::Utf8XmlWriter& writer, std::size_t) { writer.text(lone, lone + 3); };
    {
        StringSink sink;
        xml::Utf8XmlWriter out(sink, xml::Utf8XmlWriter::Invalid::Keep);
        formatInOrder(out, 8, {2, 1}, formatLone, [](std::size_t) {});
        out.flush();
        std::string expected;
        // The literal is split because "\x80b" would be read as one longer hexadecimal escape.
        for (int index = 0; index < 8; ++index)
            expected += "a\xED\xA0\x80"
                        "b";
        EXPECT_EQ(sink.text, expected);
    }
    StringSink sink;
    xml::Utf8XmlWriter out(sink, xml::Utf8XmlWriter::Invalid::Raise);
    EXPECT_THROW(formatInOrder(out, 8, {2, 1}, formatLone, [](std::size_t) {}), transcode::TranscodeError);
}

// Workers that cannot go on until the calling thread has formatted a block of its own: the run completes only
// when the writer, waiting for the first block, formats later blocks itself; text and progress stay in order, and
// a failure in a block of the writer's own comes after everything before it.
TEST(OrderedFormattingTest, theWriterFormatsLaterBlocksItselfWhileTheWorkersLag)
{
    for (const bool failing : {false, true}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::mutex mutex;
        std::condition_variable changed;
        bool callerFormatted = false;
        bool gaveUp = false;
        // 100 means "none yet", which the 12 objects never reach. A failing run replaces it with
        // the first index the calling thread formats, which cannot be known beforehand.
        std::size_t failingIndex = 100;
        StringSink sink;
        xml::Utf8XmlWriter out(sink);
        std::vector<std::size_t> written;
        const auto run = [&] {
            formatInOrder(
                out, 12, {2, 1},
                [&](xml::Utf8XmlWriter& writer, std::size_t index) {
                    // The lock guards the flags and is held for the whole callback. A worker gives
                    // it up while it waits in wait_for; otherwise the calling thread could not get
                    // in to set callerFormatted.
                    std::unique_lock lock(mutex);
                    if (std::this_thread::get_id() == caller) {
                        callerFormatted = true;
                        if (failing && failingIndex == 100)
                            failingIndex = index;
                        // This comes before the throw, or the waiting workers would sit out their
                        // full time.
                        changed.notify_all();
                        if (index == failingIndex)
                            throw std::runtime_error("object fails");
                    } else {
                        // Bounded, so that a writer which never helps fails the test rather than hangs it.
                        gaveUp = gaveUp || !changed.wait_for(lock, std::chrono::seconds(10),
                                                             [&] { return callerFormatted || gaveUp; });
                    }
                    const std::string text = objectText(index);
                    writer.put(text.data(), text.size());
                },
                [&](std::size_t index) { written.push_back(index); });
        };
        if (failing)
            EXPECT_THROW(run(), std::runtime_error);
        else
            run();
        out.flush();
        EXPECT_TRUE(callerFormatted);
        std::string expected;
        std::vector<std::size_t> expectedWritten;
        // A complete run still has 100 here and expects min(12, 100) = 12 objects. If the caller's
        // first object is 5, the text ends with object 4; nothing partial follows, as the throw
        // comes before the put.
        for (std::size_t index = 0; index < std::min<std::size_t>(12, failingIndex); ++index) {
            expected += objectText(index);
            expectedWritten.push_back(index);
        }
        EXPECT_EQ(sink.text, expected) << (failing ? "failing" : "complete");
        EXPECT_EQ(written, expectedWritten);
    }
}

// Objects gathered while the first are formatted: every range is gathered once, in order, on the calling thread,
// before any of its objects is formatted; the text is that of one thread. Large runs have smaller first and last
// blocks, so the sizes cover runs with and without them.
TEST(OrderedFormattingTest, gatheredObjectsAreFormattedOnlyOnceGatheredAndInOrder)
{
    struct Case {
        const char* name;
        FormattingShares shares;
        std::size_t count;
    };
    const Case cases[] = {{"twoBlocksOfOne", {2, 1}, 2},
                          {"blocksOfSevenNoSmallerEnds", {3, 7}, 20},
                          {"blocksOfSevenSmallerEnds", {3, 7}, 200},
                          {"fullSizedBlocks", {4, 128}, 5000},
                          {"singleThread", {1, 16}, 100}};
    for (const Case& test : cases) {
        const std::thread::id caller = std::this_thread::get_id();
        // Atomic, because workers may read flags while the calling thread sets others.
        std::vector<std::atomic<bool>> gathered(test.count);
        std::size_t nextToGather = 0;
        bool gatheredElsewhere = false;
        bool gatheredOutOfOrder = false;
        std::atomic<bool> formattedTooEarly{false};
        StringSink sink;
        xml::Utf8XmlWriter out(sink);
        formatInOrder(
            out, test.count, test.shares,
            [&](std::size_t begin, std::size_t end) {
                gatheredElsewhere |= std::this_thread::get_id() != caller;
                // A range has to begin where the last one ended, hold at least one object and stay
                // within the count. Together with the final check that nextToGather equals the
                // count, this shows that each object was gathered once, without gaps.
                gatheredOutOfOrder |= begin != nextToGather || end <= begin || end > test.count;
                // The second bound keeps a range that is too long from writing past the vector;
                // the flag above reports it.
                for (std::size_t index = begin; index < end && index < test.count; ++index)
                    gathered[index] = true;
                nextToGather = end;
            },
            [&](xml::Utf8XmlWriter& writer, std::size_t index) {
                if (!gathered[index])
                    formattedTooEarly = true;
                const std::string text = objectText(index);
                writer.put(text.data(), text.size());
            },
            [](std::size_t) {});
        out.flush();
        std::string expected;
        for (std::size_t index = 0; index < test.count; ++index)
            expected += objectText(index);
        EXPECT_EQ(sink.text, expected) << test.name;
        EXPECT_EQ(nextToGather, test.count) << test.name;
        EXPECT_FALSE(gatheredElsewhere) << test.name;
        EXPECT_FALSE(gatheredOutOfOrder) << test.name;
        EXPECT_FALSE(formattedTooEarly) << test.name;
    }
}

} // namespace
} // namespace orvo::schema
