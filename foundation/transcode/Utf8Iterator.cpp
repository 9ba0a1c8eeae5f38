/*
 * Reads and steps over UTF-8 sequences through decodeUtf8, turning malformed ones into
 * TranscodeError. Reading and stepping each decode afresh, so a loop that does both decodes a
 * multi-byte sequence twice.
 */
#include "foundation/transcode/Utf8Iterator.h"

#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/Utf8Codec.h"

#include <cstddef>
#include <cstdint>

namespace transcode {

namespace {

[[noreturn]] void incrementError(const wchar_t* reason)
{
    throw TranscodeError(
        std::wstring(L"Corrupt or invalid UTF-8 sequence [ transcode::Utf8Iterator::multibyte_incr(): ") + reason +
        L" ]");
}

/// The sequence at pos: overlong forms, surrogates and values above U+10FFFF read as the value they spell.
Utf8Sequence sequenceAt(const char* pos, const char* end) noexcept
{
    const std::size_t available = end == nullptr ? SIZE_MAX : pos < end ? static_cast<std::size_t>(end - pos) : 0;
    return decodeUtf8(reinterpret_cast<const unsigned char*>(pos), available);
}

// Overlong, AboveMaximum and Surrogate are left out because they still have a value and a full
// length: C0 80 reads as 0 and is stepped over as two bytes.
bool isMalformed(Utf8Fault fault) noexcept
{
    return fault == Utf8Fault::StrayContinuation || fault == Utf8Fault::BadLead || fault == Utf8Fault::Truncated ||
           fault == Utf8Fault::BadContinuation;
}

} // namespace

char32_t Utf8Iterator::operator*() const
{
    if (end_ != nullptr && pos_ >= end_)
        throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
    const Utf8Sequence sequence = sequenceAt(pos_, end_);
    if (isMalformed(sequence.fault))
        throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
    return sequence.codePoint;
}

Utf8Iterator& Utf8Iterator::operator++()
{
    // The byte is read without a look at end_, so callers must compare with the end before
    // stepping.
    if (static_cast<unsigned char>(*pos_) < 0x80)
        ++pos_;
    else
        multibyteIncr();
    return *this;
}

Utf8Iterator Utf8Iterator::operator++(int)
{
    Utf8Iterator before = *this;
    ++*this;
    return before;
}

// The position moves only in the default case, so it is unchanged when an error is thrown.
void Utf8Iterator::multibyteIncr()
{
    const Utf8Sequence sequence = sequenceAt(pos_, end_);
    switch (sequence.fault) {
    case Utf8Fault::BadLead:
        incrementError(L"Bad first byte for multi-byte UTF-8 sequence");
    case Utf8Fault::StrayContinuation:
        incrementError(L"multi-byte UTF-8 sequence must start with 11xxxxxx");
    // For E2 82 41 the length is 2, and 2 + 1 equals the 3 bytes that E2 announces, so the final
    // byte is blamed; for E2 41 it is 1, which gives the other message.
    case Utf8Fault::Truncated:
    case Utf8Fault::BadContinuation:
        // The length is the index of the byte that is missing or wrong.
        incrementError(sequence.length + 1 == utf8SequenceLength(static_cast<unsigned char>(*pos_))
                           ? L"Final byte of multi-byte UTF-8 sequence must be 10xxxxxx"
                           : L"Following bytes of multi-byte UTF-8 sequence must be 10xxxxxx");
    default:
        pos_ += sequence.length;
    }
}

} // namespace transcode
