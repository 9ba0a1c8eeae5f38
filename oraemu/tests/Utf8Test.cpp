// The UTF-8 case table through the emulator's policy: a bad sequence is one invalid character of one byte.
#include "oraemu/values/Utf8.h"
#include "testsupport/Utf8Cases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvo::testsupport::Utf8Case;
using transcode::Utf8Fault;

class EmulatorUtf8Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(EmulatorUtf8Cases, badSequenceIsOneInvalidByte)
{
    const Utf8Case& c = GetParam();
    std::size_t pos = 0;
    const char32_t cp = oraemu::utf8::decode(c.bytes, pos);
    if (c.decoded.fault == Utf8Fault::None) {
        EXPECT_EQ(cp, c.decoded.codePoint);
        EXPECT_EQ(pos, c.decoded.length);
        EXPECT_TRUE(oraemu::utf8::isValid(c.bytes));
    } else {
        EXPECT_EQ(cp, oraemu::utf8::kInvalid);
        EXPECT_EQ(pos, 1u);
        EXPECT_FALSE(oraemu::utf8::isValid(c.bytes));
    }
    // Counted as the lenient decoding reads it: one character for each bad byte.
    EXPECT_EQ(oraemu::utf8::length(c.bytes), c.lenient.size());
}

class EmulatorUtf8ValueCases : public ::testing::TestWithParam<Utf8Case> {};

// Values are written as they stand, surrogates and values above U+10FFFF included.
TEST_P(EmulatorUtf8ValueCases, appendWritesTheBytesOfEachValue)
{
    const Utf8Case& c = GetParam();
    std::string out;
    oraemu::utf8::append(out, c.decoded.codePoint);
    // Beyond the four-byte forms the bytes are not the value's.
    if (c.bytes.size() <= 4) {
        EXPECT_EQ(out, c.bytes);
    }
}

std::string caseName(const ::testing::TestParamInfo<Utf8Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatorUtf8Cases, ::testing::ValuesIn(orvo::testsupport::utf8Cases()), caseName);
INSTANTIATE_TEST_SUITE_P(Table, EmulatorUtf8ValueCases, ::testing::ValuesIn(orvo::testsupport::utf8ValueCases()),
                         caseName);

} // namespace
