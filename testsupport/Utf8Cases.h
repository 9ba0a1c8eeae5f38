// One table of UTF-8 byte sequences, good and bad, with what the shared decoder says of each. Each caller's
// tests run it through its own policy for bad input.
#pragma once

#include "foundation/transcode/Utf8Codec.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace orvo::testsupport {

struct Utf8Case {
    const char* name;
    /// One sequence; bytes after it only where the sequence is malformed.
    std::string bytes;
    transcode::Utf8Sequence decoded;
    /// The text with each byte of a bad sequence as U+FFFD.
    std::wstring lenient;
};

inline std::vector<Utf8Case> utf8Cases()
{
    using transcode::Utf8Fault;
    const auto bytes = [](std::initializer_list<int> values) {
        std::string out;
        for (const int value : values)
            out.push_back(static_cast<char>(value));
        return out;
    };
    const std::wstring bad = L"\uFFFD";
    return {
        {"Ascii", bytes({0x41}), {0x41, 1, Utf8Fault::None}, L"A"},
        {"TwoBytes", bytes({0xC3, 0xA9}), {0xE9, 2, Utf8Fault::None}, L"\u00E9"},
        {"ThreeBytes", bytes({0xE2, 0x82, 0xAC}), {0x20AC, 3, Utf8Fault::None}, L"\u20AC"},
        {"FourBytes", bytes({0xF0, 0x9F, 0x98, 0x80}), {0x1F600, 4, Utf8Fault::None}, L"\U0001F600"},
        {"HighestCodePoint", bytes({0xF4, 0x8F, 0xBF, 0xBF}), {0x10FFFF, 4, Utf8Fault::None}, L"\U0010FFFF"},
        {"LastBeforeSurrogates", bytes({0xED, 0x9F, 0xBF}), {0xD7FF, 3, Utf8Fault::None}, L"\uD7FF"},
        {"OverlongNul", bytes({0xC0, 0x80}), {0, 2, Utf8Fault::Overlong}, bad + bad},
        {"OverlongTwoBytes", bytes({0xC1, 0xBF}), {0x7F, 2, Utf8Fault::Overlong}, bad + bad},
        {"OverlongThreeBytes", bytes({0xE0, 0x80, 0xAF}), {0x2F, 3, Utf8Fault::Overlong}, bad + bad + bad},
        {"OverlongFourBytes", bytes({0xF0, 0x82, 0x82, 0xAC}), {0x20AC, 4, Utf8Fault::Overlong}, bad + bad + bad + bad},
        {"HighSurrogate", bytes({0xED, 0xA0, 0x80}), {0xD800, 3, Utf8Fault::Surrogate}, bad + bad + bad},
        {"LowSurrogate", bytes({0xED, 0xBF, 0xBF}), {0xDFFF, 3, Utf8Fault::Surrogate}, bad + bad + bad},
        {"AboveHighest",
         bytes({0xF4, 0x90, 0x80, 0x80}),
         {0x110000, 4, Utf8Fault::AboveMaximum},
         bad + bad + bad + bad},
        {"FourBytesLeadF7",
         bytes({0xF7, 0xBF, 0xBF, 0xBF}),
         {0x1FFFFF, 4, Utf8Fault::AboveMaximum},
         bad + bad + bad + bad},
        {"FiveBytes",
         bytes({0xF8, 0x88, 0x80, 0x80, 0x80}),
         {0x200000, 5, Utf8Fault::AboveMaximum},
         bad + bad + bad + bad + bad},
        {"SixBytes",
         bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}),
         {0x4000000, 6, Utf8Fault::AboveMaximum},
         bad + bad + bad + bad + bad + bad},
        {"TruncatedTwoBytes", bytes({0xC3}), {0, 1, Utf8Fault::Truncated}, bad},
        {"TruncatedThreeBytes", bytes({0xE2, 0x82}), {0, 2, Utf8Fault::Truncated}, bad + bad},
        {"TruncatedFourBytes", bytes({0xF0, 0x9F, 0x98}), {0, 3, Utf8Fault::Truncated}, bad + bad + bad},
        {"AsciiAfterLead", bytes({0xC3, 0x41}), {0, 1, Utf8Fault::BadContinuation}, bad + L"A"},
        {"AsciiAsLastByte", bytes({0xE2, 0x82, 0x41}), {0, 2, Utf8Fault::BadContinuation}, bad + bad + L"A"},
        {"NulEndsSequence", bytes({0xE2, 0x00}), {0, 1, Utf8Fault::BadContinuation}, bad + std::wstring(1, L'\0')},
        {"LeadAfterLead", bytes({0xC3, 0xC3, 0xA9}), {0, 1, Utf8Fault::BadContinuation}, bad + L"\u00E9"},
        {"StrayContinuation", bytes({0x80}), {0, 1, Utf8Fault::StrayContinuation}, bad},
        {"LeadFE", bytes({0xFE}), {0, 1, Utf8Fault::BadLead}, bad},
        {"LeadFF", bytes({0xFF}), {0, 1, Utf8Fault::BadLead}, bad},
    };
}

/// Malformed: the bytes spell no value at all (as against an overlong form, a surrogate or a value above U+10FFFF).
inline bool isMalformedUtf8(transcode::Utf8Fault fault)
{
    using transcode::Utf8Fault;
    return fault == Utf8Fault::StrayContinuation || fault == Utf8Fault::BadLead || fault == Utf8Fault::Truncated ||
           fault == Utf8Fault::BadContinuation;
}

/// The cases that spell a value of their own: well-formed, a surrogate or above U+10FFFF.
inline std::vector<Utf8Case> utf8ValueCases()
{
    std::vector<Utf8Case> cases;
    for (Utf8Case& c : utf8Cases()) {
        if (!isMalformedUtf8(c.decoded.fault) && c.decoded.fault != transcode::Utf8Fault::Overlong)
            cases.push_back(std::move(c));
    }
    return cases;
}

} // namespace orvo::testsupport
