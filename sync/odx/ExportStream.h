// The dump writer: a file in the layout of the classic Export utility, version 07.02.00, text in character set 871.
#pragma once

#include "dbi/Timestamp.h"
#include "sync/odx/ArchiveStream.h"
#include "sync/odx/ByteFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace odx {

/// Failures of the file surface as exceptions from inserts as well: the stream throws on badbit.
class ExportStream : public ArchiveStream {
public:
    static constexpr std::uint16_t kCharacterSet = 871;

    ExportStream(std::size_t bufferSize, std::size_t blockSize, bool padLastBlock);
    /// Closes the file, swallowing a failure; call close to learn of one.
    ~ExportStream() override;

    /// Opens the file and clears the stream's error state.
    void open(const std::wstring& fileName);
    /// Flushes, closes and renames the file into place; a second close does nothing.
    void close();
    void setPadLastBlock(bool padLastBlock) noexcept { file_.setPadLastBlock(padLastBlock); }
    /// See ByteFile::setOwnerOnly.
    void setOwnerOnly(bool ownerOnly) noexcept { file_.setOwnerOnly(ownerOnly); }
    void setUserName(const std::wstring& userName) { userName_ = userName; }
    const std::wstring& getUserName() const noexcept { return userName_; }
    /// 0 ENTIRE, 1 USERS, 2 TABLES; std::invalid_argument for any other.
    void setExportMode(int mode);
    void setUserExport(bool userExport) noexcept { userExport_ = userExport ? 1 : 0; }
    /// The time the header shows; the current time at the first header when never set.
    void setExportTime(const dbi::Timestamp& time) noexcept { exportTime_ = time; }
    const dbi::Timestamp& getExportTime() const noexcept { return exportTime_; }
    ByteFile& getFile() noexcept { return file_; }

    using ArchiveStream::remark;
    /// 129 bytes, the time ending at offset 128; NotSupported, with nothing written, when the fields before
    /// the time leave no room for it.
    void writeHeader() override;
    void writeTrailer() override;
    /// NotSupported for a name holding a double quote or a line feed.
    void connect(const std::wstring& user) override;
    /// NotSupported for a name holding a double quote or a line feed.
    void beginTable(const std::wstring& table) override;
    /// The INSERT statement, the column count and a descriptor per column; NotSupported for a column type the
    /// layout cannot hold, what was written before it staying in the file.
    void beginRows(const std::wstring& table, dbi::ResultSet& rows) override;
    void writeRows(const std::wstring& table, dbi::ResultSet& rows) override;
    void endRows() override;
    void endTable() override;

    void putChar(wchar_t ch);
    /// A counted piece of the zero-terminated text.
    void putString(const wchar_t* text);
    void putString(const std::wstring& text);
    /// A counted piece, then a line feed.
    void putLine(const std::wstring& text);
    /// One counted piece per line, each line feed ending its line.
    void putLines(const std::wstring& text);
    /// 00 00 for an empty text, else a piece sequence of 4000-byte pieces.
    void putText(const std::wstring& text);
    /// The piece-sequence marker; the caller ends the pieces with putString of an empty text.
    void beginPieces();

    void putByte(std::uint8_t value) { file_.putByte(value); }
    void putUInt16LE(std::uint16_t value) { file_.putUInt16LE(value); }
    void putUInt16BE(std::uint16_t value) { file_.putUInt16BE(value); }
    void fill(std::uint8_t value, std::size_t count) { file_.fill(value, count); }
    void writeCounted(const void* data, std::uint16_t count) { file_.writeCounted(data, count); }
    void writeBytes(const void* data, std::size_t count) { file_.writeBytes(data, count); }

private:
    /// Plain text, encoded without checks.
    void text(const std::wstring& text) { file_.putUtf8(text.data(), text.size()); }

    ByteFile file_;
    int userExport_ = 1;
    std::wstring userName_;
    dbi::Timestamp exportTime_;
    std::uint16_t characterSet_ = kCharacterSet;
    int blockSize_;
    int exportMode_ = 2;
};

} // namespace odx
