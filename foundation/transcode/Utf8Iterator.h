// A position in UTF-8 bytes that steps over whole sequences.
#pragma once

namespace transcode {

class Utf8Iterator {
public:
    /// A null end leaves the sequence unbounded; a NUL byte then stops a multi-byte sequence
    /// as a bad continuation byte, so NUL-terminated text is never read past its end.
    explicit Utf8Iterator(const char* position, const char* end = nullptr) noexcept : pos_(position), end_(end) {}

    /// The code point at the position, overlong forms included. A malformed or cut-off sequence
    /// raises TranscodeError "Corrupt or invalid UTF-8 sequence".
    char32_t operator*() const;
    /// Moves past the whole sequence at the position; a malformed one raises TranscodeError.
    Utf8Iterator& operator++();
    Utf8Iterator operator++(int);

    const char* position() const noexcept { return pos_; }

    bool operator==(const Utf8Iterator& other) const noexcept { return pos_ == other.pos_; }
    bool operator<(const Utf8Iterator& other) const noexcept { return pos_ < other.pos_; }

private:
    void multibyteIncr();

    const char* pos_;
    const char* end_;
};

} // namespace transcode
