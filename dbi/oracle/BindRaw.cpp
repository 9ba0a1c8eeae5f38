/*
 * Binds a byte buffer of the declared size once and lets setData refill it. It overrides no
 * getter, so reading the parameter raises the incompatibility error.
 */
#include "dbi/oracle/BindRaw.h"

#include "dbi/SQLException.h"
#include "dbi/oracle/Oracle7Statement.h"

#include <cstring>

namespace dbi {

namespace {

// Runs while size_ is initialized, so an oversized request is refused before the buffer is
// allocated and bound.
unsigned checkedSize(Oracle7Statement* statement, int maxSize)
{
    if (maxSize > BindRaw::kMaxBytes)
        throw SQLException(L"DBI: Maximum specified in setData() exceeds absolute limit of " +
                               std::to_wstring(BindRaw::kMaxBytes),
                           0, statement->getSQL());
    return static_cast<unsigned>(maxSize);
}

} // namespace

BindRaw::BindRaw(Oracle7Statement* statement, const std::wstring& name, int maxSize)
    : BindVal(statement, name), size_(checkedSize(statement, maxSize)),
      buffer_(std::make_unique<unsigned char[]>(size_ == 0 ? 1 : size_))
{
    bind(buffer_.get(), static_cast<std::int32_t>(size_), 23, &length_);
}

BindRaw::~BindRaw() = default;

void BindRaw::setData(const unsigned char* bytes, unsigned count)
{
    if (count > size_)
        raise(L"DBI: Length of data passed to Statement::setRaw() exceeds maximum allocated buffer size (" +
              std::to_wstring(size_) + L")");
    indicator_ = 0;
    length_ = static_cast<ub2>(count);
    // Empty data may come with a null pointer, which memcpy must not receive.
    if (count != 0)
        std::memcpy(buffer_.get(), bytes, count);
}

} // namespace dbi
