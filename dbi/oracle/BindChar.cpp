/*
 * Binds one UTF-8 buffer at construction and reuses it for every value: setString refills it and
 * sets the length and indicator, which getString reads back.
 */
#include "dbi/oracle/BindChar.h"

#include "dbi/SQLDataCorruption.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"

namespace dbi {

// Ten characters get 40 bytes; 4000, the largest size createBindVal sends here, get 16000, which
// still fits the 16-bit length word.
BindChar::BindChar(Oracle7Statement* statement, const std::wstring& name, int maxSize)
    : BindVal(statement, name), size_(4u * static_cast<unsigned>(maxSize)),
      buffer_(std::make_unique<unsigned char[]>(size_ == 0 ? 1 : size_))
{
    bind(buffer_.get(), static_cast<std::int32_t>(size_), 1, &length_);
}

BindChar::~BindChar() = default;

void BindChar::setString(const wchar_t* chars, unsigned count)
{
    // Measured before anything is written, so a text that is too long leaves the earlier value
    // intact.
    const std::size_t length = transcode::lengthInUtf8OfUft16(chars, count);
    if (length > size_)
        raise(L"DBI: Length of string passed to Statement::setString() exceeds the allocated buffer size (" +
              std::to_wstring(size_) + L")");
    transcode::utf16ToUtf8(reinterpret_cast<char*>(buffer_.get()), chars, count);
    length_ = static_cast<ub2>(length);
    indicator_ = 0;
}

std::wstring BindChar::getString()
{
    if (indicator_ == -1)
        return {};
    try {
        return transcode::toWString(reinterpret_cast<const char*>(buffer_.get()), length_);
    } catch (const transcode::TranscodeError&) {
        throw SQLDataCorruption(L"DBI: Error on retrieval of character bind value. Corrupt or invalid UTF-8 sequence.",
                                0, statement_->getSQL(), 0, getName(), formatDataDump(1, buffer_.get(), length_, true));
    }
}

} // namespace dbi
