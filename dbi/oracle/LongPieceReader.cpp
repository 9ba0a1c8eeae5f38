#include "dbi/oracle/LongPieceReader.h"

#include "dbi/SQLDataTruncation.h"
#include "dbi/SQLException.h"
#include "dbi/SQLUnhandledDataError.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "dbi/oracle/Oracle7ResultSet.h"
#include "dbi/oracle/Oracle7ResultSetColumn.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "foundation/transcode/Utf8Codec.h"
#include "foundation/util/Utf16.h"

#include <algorithm>
#include <cstring>

namespace dbi {

namespace {

/// A text piece shorter than the width by this much is the last one.
constexpr int kTextPieceMargin = 4;

constexpr const wchar_t* kCorruptLong =
    L"DBI: Error on retrieval of LONG data-type. Corrupt or invalid UTF-8 sequence.";

/// Bytes of the UTF-8 sequence that starts with the byte, at most four: a byte that starts none, and a lead of the
/// old five- and six-byte forms, count 1, which the decoder then refuses.
unsigned sequenceLength(unsigned char lead) noexcept
{
    const std::uint32_t length = transcode::utf8SequenceLength(lead);
    return length == 0 || length > 4 ? 1 : length;
}

/// Bytes at the end that begin a sequence the piece does not complete.
unsigned cutTail(const unsigned char* bytes, unsigned count) noexcept
{
    const unsigned first = count > 3 ? count - 3 : 0;
    for (unsigned idx = count; idx > first; --idx) {
        const unsigned char byte = bytes[idx - 1];
        if ((byte & 0xC0) == 0x80)
            continue;
        const unsigned tail = count - (idx - 1);
        return sequenceLength(byte) > tail ? tail : 0;
    }
    return 0;
}

/// UTF-16 units of UTF-8 text, counted by its lead bytes (a four-byte sequence is two units).
std::int64_t utf16Units(const unsigned char* bytes, unsigned count) noexcept
{
    std::int64_t units = 0;
    for (unsigned idx = 0; idx < count; ++idx) {
        if ((bytes[idx] & 0xC0) != 0x80)
            units += bytes[idx] >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

void LongPieceReader::syncWithFetch()
{
    const Oracle7ResultSet& resultSet = column_.resultSet_;
    if (synced_ && fetchCount_ == resultSet.getFetchCount())
        return;
    synced_ = true;
    fetchCount_ = resultSet.getFetchCount();
    firstLength_ = column_.lengths_[0];
    overwritten_ = false;
    readPosition_ = 0;
    serverOffset_ = 0;
    pieceLength_ = firstLength_;
    lastPiece_ = column_.isNull() || firstPieceComplete();
}

bool LongPieceReader::firstPieceComplete() const noexcept
{
    if (column_.indicators_[0] != 0)
        return false;
    return !text_ || static_cast<int>(firstLength_) <= column_.width_ - kTextPieceMargin;
}

void LongPieceReader::restoreFirstPiece()
{
    if (overwritten_) {
        const unsigned received = fetchPiece(0);
        overwritten_ = false;
        firstLength_ = received;
    }
    column_.lengths_[0] = static_cast<std::uint16_t>(firstLength_);
}

unsigned LongPieceReader::fetchPiece(std::int64_t offset)
{
    Oracle7Statement& statement = *column_.resultSet_.getOracleStatement();
    Cda_Def* cursor = statement.getCursor();
    ub4 received = 0;
    overwritten_ = true;
    if (oci().oflng(cursor, column_.position_, column_.data_.get(), column_.width_, column_.defineType_, &received,
                    static_cast<sb4>(offset)) != 0) {
        const int code = cursor->rc;
        throw SQLException(statement.getConnection()->getErrorText(code), code, statement.getSQL());
    }
    overwritten_ = offset != 0;
    return std::min<unsigned>(received, static_cast<unsigned>(column_.width_));
}

std::wstring LongPieceReader::readText()
{
    if (column_.isNull())
        return {};
    Oracle7ResultSet& resultSet = column_.resultSet_;
    if (column_.rows_ != 1) {
        // Array fetches get no further pieces: a value longer than the buffer is refused.
        const unsigned char* bytes = column_.rowData();
        const unsigned length = column_.rowLength();
        if (column_.rowIndicator() == 0 && static_cast<int>(length) <= column_.width_ - kTextPieceMargin)
            return column_.decodeUtf8(bytes, length, kCorruptLong);
        // Corrupt text is reported before the truncation.
        column_.decodeUtf8(bytes, length - cutTail(bytes, length), kCorruptLong);
        throw SQLDataTruncation(L"DBI: Truncation of LONG datatype (MaxLongSize=" +
                                    std::to_wstring(static_cast<unsigned>(resultSet.getMaxLongSize())) + L")",
                                0, column_.sql(), column_.rowNumber(), column_.getName(), L"");
    }
    syncWithFetch();
    restoreFirstPiece();
    // Reading the whole value restarts a getn read; getn brings the first piece back when a later
    // piece replaced it.
    readPosition_ = 0;
    serverOffset_ = 0;
    pieceLength_ = firstLength_;
    lastPiece_ = firstPieceComplete();
    const unsigned char* buffer = column_.data_.get();
    const unsigned firstLength = firstLength_;
    if (lastPiece_)
        return column_.decodeUtf8(buffer, firstLength, kCorruptLong);

    // A character cut at the end of a piece is completed by the next piece (offsets in bytes) or
    // read again whole (offsets in characters), so that no piece boundary breaks a value.
    std::wstring text;
    unsigned char carry[4];
    unsigned carryLength = 0;
    std::int64_t units = 0;
    const auto appendPiece = [&](const unsigned char* bytes, unsigned count) {
        unsigned start = 0;
        if (carryLength != 0) {
            const unsigned needed = sequenceLength(carry[0]) - carryLength;
            const unsigned taken = std::min(needed, count);
            std::memcpy(carry + carryLength, bytes, taken);
            carryLength += taken;
            start = taken;
            if (taken < needed)
                return;
            const std::size_t before = text.size();
            text += column_.decodeUtf8(carry, carryLength, kCorruptLong);
            units += static_cast<std::int64_t>(orvo::util::utf16Length(text.data() + before, text.size() - before));
            carryLength = 0;
        }
        const unsigned tail = cutTail(bytes + start, count - start);
        const unsigned whole = count - start - tail;
        const std::size_t before = text.size();
        text += column_.decodeUtf8(bytes + start, whole, kCorruptLong);
        units += static_cast<std::int64_t>(orvo::util::utf16Length(text.data() + before, text.size() - before));
        std::memcpy(carry, bytes + start + whole, tail);
        carryLength = tail;
    };
    appendPiece(buffer, firstLength);

    const int charsetClass = resultSet.getCharsetClass();
    if (charsetClass == 0)
        throw SQLUnhandledDataError(
            L"DBI: LONG datatype exceeding 64K is not handled due to unknown or multi-byte server character set", 0,
            column_.sql(), column_.rowNumber(), column_.getName(), L"");

    std::int64_t offset = charsetClass > 0 ? units * charsetClass : firstLength;
    for (;;) {
        const unsigned received = fetchPiece(offset);
        if (charsetClass > 0)
            carryLength = 0;
        appendPiece(buffer, received);
        if (column_.width_ - static_cast<int>(received) >= kTextPieceMargin)
            break;
        offset = charsetClass > 0 ? units * charsetClass : offset + received;
    }
    if (carryLength != 0)
        column_.raiseCorruption(kCorruptLong, carry, carryLength, true);
    return text;
}

unsigned LongPieceReader::getn(unsigned char* buffer, unsigned size)
{
    Oracle7ResultSet& resultSet = column_.resultSet_;
    if (resultSet.getRowIndex() != 0 || column_.rows_ != 1)
        throw SQLUnhandledDataError(L"DBI: Call to getn() without a row being current OR with array fetching enabled",
                                    0, column_.sql(), column_.rowNumber(), column_.getName(), L"");
    syncWithFetch();
    std::uint16_t& remaining = column_.lengths_[0];
    if (buffer == nullptr) {
        restoreFirstPiece();
        readPosition_ = 0;
        serverOffset_ = 0;
        pieceLength_ = firstLength_;
        // A value complete in the first piece needs no further call (and none that its class forbids).
        lastPiece_ = column_.isNull() || firstPieceComplete();
        return remaining;
    }
    if (serverOffset_ == 0 && overwritten_) {
        // getString replaced the first piece in the row buffer.
        firstLength_ = fetchPiece(0);
        pieceLength_ = firstLength_;
        remaining = static_cast<std::uint16_t>(firstLength_ > readPosition_ ? firstLength_ - readPosition_ : 0);
    }
    unsigned copied = 0;
    for (;;) {
        const unsigned available =
            static_cast<unsigned>(column_.width_) - std::min<unsigned>(readPosition_, column_.width_);
        const unsigned count = std::min({static_cast<unsigned>(remaining), size - copied, available});
        std::memcpy(buffer + copied, column_.data_.get() + readPosition_, count);
        readPosition_ += count;
        remaining = static_cast<std::uint16_t>(remaining - count);
        copied += count;
        if (copied == size || lastPiece_)
            break;
        if (text_) {
            const int charsetClass = resultSet.getCharsetClass();
            if (charsetClass == 0)
                throw SQLUnhandledDataError(L"DBI: LONG datatype exceeding 64K is not handled due to unknown or "
                                            L"multi-byte server character set",
                                            0, column_.sql(), column_.rowNumber(), column_.getName(), L"");
            serverOffset_ +=
                charsetClass > 0 ? utf16Units(column_.data_.get(), pieceLength_) * charsetClass : pieceLength_;
        } else {
            serverOffset_ += pieceLength_;
        }
        const unsigned received = fetchPiece(serverOffset_);
        readPosition_ = 0;
        pieceLength_ = received;
        remaining = static_cast<std::uint16_t>(received);
        lastPiece_ = static_cast<int>(received) < column_.width_ - (text_ ? kTextPieceMargin : 0);
    }
    return copied;
}

} // namespace dbi
