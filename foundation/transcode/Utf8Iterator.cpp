#include "foundation/transcode/Utf8Iterator.h"

#include "foundation/transcode/TranscodeError.h"

namespace transcode {

namespace {

/// Bytes of the sequence that a lead byte from 0xC0 to 0xFD starts.
int sequenceLength(unsigned char lead) noexcept
{
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

bool isContinuation(unsigned char byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

[[noreturn]] void incrementError(const wchar_t* reason)
{
    throw TranscodeError(std::wstring(L"Corrupt or invalid UTF-8 sequence [ transcode::Utf8Iterator::multibyte_incr(): ") +
                         reason + L" ]");
}

} // namespace

char32_t Utf8Iterator::operator*() const
{
    if (end_ != nullptr && pos_ >= end_)
        throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
    const auto lead = static_cast<unsigned char>(*pos_);
    if (lead < 0x80)
        return lead;
    if (lead < 0xC0 || lead >= 0xFE)
        throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
    const int length = sequenceLength(lead);
    char32_t cp = lead & (0x7F >> length);
    for (int idx = 1; idx < length; ++idx) {
        // Checked one by one, so that a NUL or the end stops the walk.
        if (end_ != nullptr && pos_ + idx >= end_)
            throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
        const auto next = static_cast<unsigned char>(pos_[idx]);
        if (!isContinuation(next))
            throw TranscodeError(L"Corrupt or invalid UTF-8 sequence");
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

Utf8Iterator& Utf8Iterator::operator++()
{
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

void Utf8Iterator::multibyteIncr()
{
    const auto lead = static_cast<unsigned char>(*pos_);
    if (lead >= 0xFE)
        incrementError(L"Bad first byte for multi-byte UTF-8 sequence");
    if (lead < 0xC0)
        incrementError(L"multi-byte UTF-8 sequence must start with 11xxxxxx");
    const int length = sequenceLength(lead);
    for (int idx = 1; idx < length; ++idx) {
        const bool present = end_ == nullptr || pos_ + idx < end_;
        if (!present || !isContinuation(static_cast<unsigned char>(pos_[idx])))
            incrementError(idx + 1 == length ? L"Final byte of multi-byte UTF-8 sequence must be 10xxxxxx"
                                             : L"Following bytes of multi-byte UTF-8 sequence must be 10xxxxxx");
    }
    pos_ += length;
}

} // namespace transcode
