// Reads a LONG or LONG RAW value beyond its fetched first piece, in pieces at explicit offsets.
#pragma once

#include <cstdint>
#include <string>

namespace dbi {

class Oracle7ResultSetColumn;

/// The read state of one LONG or LONG RAW column. The column's row buffer receives every piece,
/// so it never grows with the value; the first piece is fetched again when a later read needs it.
class LongPieceReader {
public:
    /// Text columns (LONG) may count offsets in characters and end a piece 4 bytes short of the width.
    LongPieceReader(Oracle7ResultSetColumn& column, bool text) noexcept : column_(column), text_(text) {}

    /// The whole LONG value as text (see ResultSetLONGColumn::getString).
    std::wstring readText();
    /// Copies the next bytes of the value into the buffer; a null buffer restarts the read.
    unsigned getn(unsigned char* buffer, unsigned size);

private:
    /// Takes the state of a fresh row when the result set fetched a new batch since the last read.
    void syncWithFetch();
    /// Brings the first piece back into the row buffer when a later piece replaced it.
    void restoreFirstPiece();
    /// oflng into the row buffer at the server offset; returns the bytes received.
    unsigned fetchPiece(std::int64_t offset);
    bool firstPieceComplete() const noexcept;

    Oracle7ResultSetColumn& column_;
    bool text_;
    bool synced_ = false;
    std::uint32_t fetchCount_ = 0;
    unsigned firstLength_ = 0;
    bool overwritten_ = false;
    unsigned readPosition_ = 0;
    std::int64_t serverOffset_ = 0;
    bool lastPiece_ = false;
    unsigned pieceLength_ = 0;
};

} // namespace dbi
