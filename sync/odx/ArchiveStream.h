// The output stream of a synchronized archive: wide text plus the records of its format.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace dbi {
class ResultSet;
} // namespace dbi

namespace odx {

/// Constructed without a buffer (bad until an implementation attaches one) and imbued with the classic locale.
/// Every operation has an empty default; declaration order is the slot order.
class ArchiveStream : public std::basic_ostream<wchar_t> {
public:
    ArchiveStream();
    ArchiveStream(const ArchiveStream&) = delete;
    ArchiveStream& operator=(const ArchiveStream&) = delete;

    ~ArchiveStream() override;
    virtual void writeHeader();
    virtual void writeTrailer();
    /// The objects that follow belong to this user.
    virtual void connect(const std::wstring& user);
    virtual void beginTable(const std::wstring& table);
    virtual void beginRows(const std::wstring& table, dbi::ResultSet& rows);
    virtual void writeRows(const std::wstring& table, dbi::ResultSet& rows);
    virtual void endRows();
    /// Kept for the slot order; never called.
    virtual void reserved();
    virtual void endTable();
    /// A length of 0 means the whole zero-terminated text.
    virtual void remark(const wchar_t* text, std::size_t length);
    virtual void remark(const std::wstring& text);
    /// The error action for what follows.
    virtual void setExitOnError(bool exitOnError);
};

} // namespace odx
