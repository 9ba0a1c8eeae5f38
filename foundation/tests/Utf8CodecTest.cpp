// The UTF-8 case table through the shared codec and through each converter's policy for bad input.
#include "foundation/transcode/Utf8Codec.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/Win32Text.h"
#include "testsupport/Utf8Cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvo::testsupport::isMalformedUtf8;
using orvo::testsupport::Utf8Case;
using transcode::Utf8Fault;

const std::string kReplacementBytes = "\xEF\xBF\xBD";

class Utf8CodecCases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8CodecCases, decoderNamesTheValueLengthAndFault)
{
    const Utf8Case& c = GetParam();
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const transcode::Utf8Sequence sequence = transcode::decodeUtf8(bytes, c.bytes.size());
    EXPECT_EQ(sequence.codePoint, c.decoded.codePoint);
    EXPECT_EQ(sequence.length, c.decoded.length);
    EXPECT_EQ(sequence.fault, c.decoded.fault);
}

// The parser decodes Expat's texts through the same buffer form.
TEST_P(Utf8CodecCases, lenientDecodingReplacesEachBadByte)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(transcode::fromUtf8Lenient(c.bytes), c.lenient);
    std::vector<wchar_t> buffer(c.bytes.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    wchar_t* end = transcode::fromUtf8Lenient(bytes, bytes + c.bytes.size(), buffer.data());
    EXPECT_EQ(std::wstring(buffer.data(), end), c.lenient);
}

TEST_P(Utf8CodecCases, ansiCodePageRefusesEveryFault)
{
    const Utf8Case& c = GetParam();
    const char* begin = c.bytes.data();
    if (c.decoded.fault == Utf8Fault::None) {
        EXPECT_EQ(Win32::MultiByteToWideChar(begin, begin + c.bytes.size()),
                  std::wstring(1, static_cast<wchar_t>(c.decoded.codePoint)));
    } else {
        EXPECT_THROW(Win32::MultiByteToWideChar(begin, begin + c.bytes.size()), transcode::TranscodeError);
    }
}

// Only malformed bytes raise; the values of overlong forms are kept, surrogates and values above U+10FFFF read
// as U+FFFD.
TEST_P(Utf8CodecCases, conversionRaisesOnlyForMalformedBytes)
{
    const Utf8Case& c = GetParam();
    if (isMalformedUtf8(c.decoded.fault)) {
        EXPECT_THROW(transcode::toWString(c.bytes.data(), c.bytes.size()), transcode::TranscodeError);
        EXPECT_THROW(transcode::lengthInUtf16OfUtf8(c.bytes.data(), c.bytes.size()), transcode::TranscodeError);
        return;
    }
    const bool replaced = c.decoded.fault == Utf8Fault::Surrogate || c.decoded.fault == Utf8Fault::AboveMaximum;
    const auto expected = static_cast<wchar_t>(replaced ? 0xFFFD : c.decoded.codePoint);
    EXPECT_EQ(transcode::toWString(c.bytes.data(), c.bytes.size()), std::wstring(1, expected));
    EXPECT_EQ(transcode::lengthInUtf16OfUtf8(c.bytes.data(), c.bytes.size()), 1u);
}

// Writing wide text: valid values as their bytes; a surrogate or a value above U+10FFFF becomes U+FFFD in the
// lenient and ANSI forms and raises in the conversion.
class Utf8EncoderCases : public ::testing::TestWithParam<Utf8Case> {};

// A surrogate or a value above U+10FFFF is written as it stands: refusing or replacing it is the caller's.
TEST_P(Utf8EncoderCases, encoderWritesTheBytesOfEachValue)
{
    const Utf8Case& c = GetParam();
    char out[4];
    const std::uint32_t length = transcode::encodeUtf8(c.decoded.codePoint, out);
    EXPECT_EQ(length, transcode::utf8Length(c.decoded.codePoint));
    // Beyond the four-byte forms the bytes are not the value's.
    if (c.bytes.size() <= 4) {
        EXPECT_EQ(std::string(out, length), c.bytes);
    }
}

// The extended form writes every value in its own bytes, the five- and six-byte forms included, and the decoder
// reads back the value with its fault.
TEST_P(Utf8EncoderCases, extendedEncoderWritesTheBytesOfEveryValue)
{
    const Utf8Case& c = GetParam();
    char out[6];
    const std::uint32_t length = transcode::encodeUtf8Extended(c.decoded.codePoint, out);
    EXPECT_EQ(length, transcode::utf8LengthExtended(c.decoded.codePoint));
    EXPECT_EQ(std::string(out, length), c.bytes);
    const transcode::Utf8Sequence back =
        transcode::decodeUtf8(reinterpret_cast<const unsigned char*>(out), static_cast<std::size_t>(length));
    EXPECT_EQ(back.codePoint, c.decoded.codePoint);
    EXPECT_EQ(back.length, length);
    EXPECT_EQ(back.fault, c.decoded.fault);
}

TEST_P(Utf8EncoderCases, encodersApplyTheirPolicyToEachValue)
{
    const Utf8Case& c = GetParam();
    const std::wstring text(1, static_cast<wchar_t>(c.decoded.codePoint));
    if (c.decoded.fault == Utf8Fault::None) {
        EXPECT_EQ(transcode::toUtf8Lenient(text), c.bytes);
        EXPECT_EQ(Win32::WideCharToMultiByte(text), c.bytes);
        std::string out(transcode::lengthInUtf8OfUft16(text.data(), text.size()), '\0');
        EXPECT_EQ(transcode::utf16ToUtf8(out.data(), text.data(), text.size()), out.size());
        EXPECT_EQ(out, c.bytes);
    } else {
        EXPECT_EQ(transcode::toUtf8Lenient(text), kReplacementBytes);
        EXPECT_EQ(Win32::WideCharToMultiByte(text), kReplacementBytes);
        EXPECT_THROW(transcode::lengthInUtf8OfUft16(text.data(), text.size()), transcode::TranscodeError);
    }
}

std::string caseName(const ::testing::TestParamInfo<Utf8Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8CodecCases, ::testing::ValuesIn(orvo::testsupport::utf8Cases()), caseName);
INSTANTIATE_TEST_SUITE_P(Table, Utf8EncoderCases, ::testing::ValuesIn(orvo::testsupport::utf8ValueCases()), caseName);

} // namespace
