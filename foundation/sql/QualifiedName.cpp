#include "foundation/sql/QualifiedName.h"

#include <ostream>

namespace orvo::sql {

namespace {

struct EmptyHolder {
    QualifiedName::QualNameValue* value = new QualifiedName::QualNameValue{{1}, Identifier(), Identifier()};
    ~EmptyHolder()
    {
        if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete value;
    }
};

} // namespace

QualifiedName::QualNameValue* QualifiedName::emptyValue() noexcept
{
    static EmptyHolder holder;
    holder.value->refCount.fetch_add(1, std::memory_order_relaxed);
    return holder.value;
}

void QualifiedName::release(QualNameValue* value) noexcept
{
    if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete value;
}

QualifiedName::QualifiedName() noexcept : value_(emptyValue()) {}

QualifiedName::QualifiedName(const Identifier& schema, const Identifier& name)
    : value_(new QualNameValue{{1}, schema, name})
{
}

QualifiedName::QualifiedName(const QualifiedName& other) noexcept : value_(other.value_)
{
    value_->refCount.fetch_add(1, std::memory_order_relaxed);
}

QualifiedName::~QualifiedName()
{
    release(value_);
}

QualifiedName& QualifiedName::operator=(const QualifiedName& other) noexcept
{
    if (value_ != other.value_) {
        other.value_->refCount.fetch_add(1, std::memory_order_relaxed);
        release(value_);
        value_ = other.value_;
    }
    return *this;
}

bool QualifiedName::operator==(const QualifiedName& other) const noexcept
{
    return value_ == other.value_ || (value_->schema == other.value_->schema && value_->name == other.value_->name);
}

bool QualifiedName::operator<(const QualifiedName& other) const noexcept
{
    if (value_ == other.value_)
        return false;
    if (value_->schema < other.value_->schema)
        return true;
    if (value_->schema == other.value_->schema)
        return value_->name < other.value_->name;
    return false;
}

std::wstring QualifiedName::toString(const wchar_t* separator, const wchar_t* quote) const
{
    const wchar_t* q = quote ? quote : L"\"";
    const wchar_t* sep = separator ? separator : L".";
    std::wstring result;
    result.reserve(value_->schema.size() + value_->name.size() + 6);
    result.append(q).append(value_->schema.begin(), value_->schema.end()).append(q);
    result.append(sep);
    result.append(q).append(value_->name.begin(), value_->name.end()).append(q);
    return result;
}

std::wostream& operator<<(std::wostream& os, const QualifiedName& name)
{
    return os << L'"' << name.getSchema() << L"\".\"" << name.getName() << L'"';
}

} // namespace orvo::sql
