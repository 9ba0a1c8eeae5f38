#include "snapshot/OrderedFormatting.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/xml/Utf8XmlWriter.h"

#include <gtest/gtest.h>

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
    const Case cases[] = {{{1, 4}, 0}, {{1, 4}, 37}, {{3, 1}, 0}, {{3, 1}, 99}, {{4, 5}, 12}, {{8, 3}, 50}};
    for (const Case& test : cases) {
        StringSink sink;
        xml::Utf8XmlWriter out(sink);
        std::vector<std::size_t> written;
        EXPECT_THROW(formatInOrder(
                         out, 100, test.shares,
                         [&](xml::Utf8XmlWriter& writer, std::size_t index) {
                             if (index == test.failing) {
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
    formatInOrder(
        out, 7, {4, 4}, [&](xml::Utf8XmlWriter&, std::size_t) { elsewhere |= std::this_thread::get_id() != caller; },
        [](std::size_t) {});
    EXPECT_FALSE(elsewhere);
}

TEST(OrderedFormattingTest, workersFormatInTheWritersOwnTreatmentOfInvalidCharacters)
{
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    const auto formatLone = [&](xml::Utf8XmlWriter& writer, std::size_t) { writer.text(lone, lone + 3); };
    {
        StringSink sink;
        xml::Utf8XmlWriter out(sink, xml::Utf8XmlWriter::Invalid::Keep);
        formatInOrder(out, 8, {2, 1}, formatLone, [](std::size_t) {});
        out.flush();
        std::string expected;
        for (int index = 0; index < 8; ++index)
            expected += "a\xED\xA0\x80"
                        "b";
        EXPECT_EQ(sink.text, expected);
    }
    StringSink sink;
    xml::Utf8XmlWriter out(sink, xml::Utf8XmlWriter::Invalid::Raise);
    EXPECT_THROW(formatInOrder(out, 8, {2, 1}, formatLone, [](std::size_t) {}), transcode::TranscodeError);
}

} // namespace
} // namespace orvo::schema
