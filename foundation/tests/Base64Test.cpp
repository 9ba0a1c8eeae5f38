#include "foundation/util/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvo::util::Base64Decode;
using orvo::util::Base64Encode;

TEST(Base64, encodesRfc4648Vectors)
{
    const struct {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"", L""}, {"a", L"YQ=="}, {"ab", L"YWI="}, {"abc", L"YWJj"}, {"foobar", L"Zm9vYmFy"}, {"\xFF\xFE", L"//4="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, encodesLongInputInPieces)
{
    std::string bytes;
    for (int idx = 0; idx < 3073; ++idx)
        bytes += static_cast<char>(idx * 7);
    const std::wstring text = Base64Encode(bytes);
    ASSERT_EQ(text.size(), 4100u);
    EXPECT_EQ(text.substr(4096), Base64Encode(bytes.substr(3072)));
    EXPECT_EQ(Base64Decode(text), bytes);
}

TEST(Base64, decodesLikeRfc4648)
{
    const struct {
        const wchar_t* text;
        std::string bytes;
    } cases[] = {
        {L"YQ", "a"},         // a final group of two symbols is one byte
        {L"YWI", "ab"},       // three symbols are two bytes
        {L"YQ==YWJj", "a"},   // padding ends the data
        {L"YW\r\nJj", "abc"}, // line breaks and blanks are skipped
        {L" Y W J j ", "abc"},
        {L"YWJjZ", "abc"}, // a lone final symbol holds no byte
        {L"AAAA", std::string(3, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

} // namespace
