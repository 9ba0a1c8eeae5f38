/*
 * Holds long text that is bound afresh by each setString, because its length is passed with the
 * binding and there is no length word. The constructor only fixes the byte limit; the memory grows
 * as values need it and is not shrunk. Reading the value back raises an error.
 */
#include "dbi/oracle/BindLong.h"

#include "dbi/SQLException.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "foundation/transcode/UtfConversion.h"

#include <algorithm>

namespace dbi {

namespace {

std::uint32_t bufferSize(Oracle7Statement* statement, int maxSize)
{
    if (static_cast<std::uint32_t>(maxSize) > BindLong::kMaxBytes)
        throw SQLException(L"DBI: Maximum specified in setString() exceeds absolute limit of " +
                               std::to_wstring(BindLong::kMaxBytes),
                           0, statement->getSQL());
    // Multiplied in 64 bits, since 4 * 1073741824 would wrap to 0 in 32. 5000 characters give
    // 20000 bytes; 300000000 are capped at 1073741824.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(4ull * static_cast<std::uint32_t>(maxSize), BindLong::kMaxBytes));
}

} // namespace

BindLong::BindLong(Oracle7Statement* statement, const std::wstring& name, int maxSize)
    : BindVal(statement, name), size_(bufferSize(statement, maxSize))
{
}

BindLong::~BindLong() = default;

void BindLong::setString(const wchar_t* chars, unsigned count)
{
    const auto tooLong = [this] {
        raise(L"DBI: Length of string passed to Statement::setString() exceeds the allocated buffer size (" +
              std::to_wstring(size_) + L")");
    };
    // Each UTF-16 unit takes at least one UTF-8 byte, so this refuses hopeless input without
    // scanning it.
    if (count > size_)
        tooLong();
    const std::size_t length = transcode::lengthInUtf8OfUft16(chars, count);
    if (length > size_)
        tooLong();
    if (buffer_.size() < length + 1)
        buffer_.resize(length + 1);
    transcode::utf16ToUtf8(reinterpret_cast<char*>(buffer_.data()), chars, count);
    length_ = static_cast<std::uint32_t>(length);
    indicator_ = 0;
    // Resizing may have moved the storage, so the address is bound only now.
    bind(buffer_.data(), static_cast<std::int32_t>(length_), 1, nullptr);
}

std::wstring BindLong::getString()
{
    raise(L"DBI: Method Statement::getString() is not supported for parameters >=64K [parameter " + getName() + L"]");
}

} // namespace dbi
