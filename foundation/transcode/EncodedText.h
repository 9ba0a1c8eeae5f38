// Wide text encoded on another thread with a stream buffer's settings, for that stream to write later.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace transcode {

class utf16_ofstreambuf;

/// Pieces of wide text in one stream buffer's encoding, made by that buffer's TextEncoder and written by
/// utf16_ofstreambuf::writeEncodedPieces. Each piece is encoded as the buffer would encode it after the pieces
/// before it; what the first piece depends on (a CR ending the text before it) is settled when it is written.
class EncodedText {
public:
    EncodedText() = default;
    EncodedText(const EncodedText&) = delete;
    EncodedText& operator=(const EncodedText&) = delete;
    EncodedText(EncodedText&&) noexcept = default;
    EncodedText& operator=(EncodedText&&) noexcept = default;

    /// Drops every piece; the capacity stays.
    void clear() noexcept;
    std::size_t pieceCount() const noexcept { return ends_.size(); }
    /// False once a piece could not be encoded apart from its stream: the wide text must be written instead.
    bool usable() const noexcept { return usable_; }

private:
    friend class TextEncoder;
    friend class utf16_ofstreambuf;

    struct PieceEnd {
        std::size_t byteEnd;
        /// Whether the pieces up to this one hold any character.
        bool anyText;
        /// Whether the last character up to here is a CR.
        bool endsWithCr;
        /// Whether a character up to here had no mapping in the code page.
        bool unmappable;
    };

    /// Room for `count` more bytes after the bytes so far.
    char* room(std::size_t count);

    const utf16_ofstreambuf* owner_ = nullptr;
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<PieceEnd> ends_;
    /// The bytes of the CR that line-feed translation put before a line feed starting the text; left out when
    /// the text is written after a CR.
    std::size_t leadingCr_ = 0;
    bool usable_ = true;
};

/// Encodes wide text with one stream buffer's code page and line-feed translation without touching the buffer,
/// so that another thread can do it: one encoder per thread. Made by utf16_ofstreambuf::makeEncoder; what it
/// makes is written by that buffer while its file stays open.
class TextEncoder {
public:
    virtual ~TextEncoder() = default;
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    /// Appends [begin, end) to `text` as one piece. Never throws: a piece that cannot be encoded apart (a
    /// character the encoding refuses, a surrogate pair split at the piece's edge, no memory) makes the text
    /// unusable, so that the stream meets the wide text itself.
    void append(EncodedText& text, const wchar_t* begin, const wchar_t* end) noexcept;

protected:
    TextEncoder(const utf16_ofstreambuf& owner, bool translateLineFeeds, std::size_t crBytes);

    /// Appends the encoding of [begin, end) to `text` (through `room`); when translating, a CR before each LF
    /// that does not follow a CR, lastWasCr carrying the state. Returns whether a character had no mapping.
    /// Throws on a character the encoding refuses.
    virtual bool encode(EncodedText& text, const wchar_t* begin, const wchar_t* end, bool& lastWasCr) = 0;

    bool translatesLineFeeds() const noexcept { return translate_; }
    static char* room(EncodedText& text, std::size_t count) { return text.room(count); }
    static void bytesAdded(EncodedText& text, std::size_t count) noexcept { text.size_ += count; }

private:
    const utf16_ofstreambuf& owner_;
    const bool translate_;
    /// Bytes of a CR in the encoding.
    const std::size_t crBytes_;
};

} // namespace transcode
