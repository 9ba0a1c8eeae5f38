/*
 * Pairs a schema and an object name in one shared, counted value. Copies share the pair, and the
 * last holder deletes it; the default name uses a static pair that is not counted. Comparisons try
 * the pointers first and then the contents.
 */
#include "foundation/sql/QualifiedName.h"

#include <ostream>

namespace orvo::sql {

// Constant initialisation makes the empty pair ready before any static constructor runs that might
// use it.
constinit QualifiedName::QualNameValue QualifiedName::emptyValue_{{1}, Identifier(), Identifier()};

void QualifiedName::releaseCounted(QualNameValue* value) noexcept
{
    if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete value;
}

// Two empty identifiers get a pair of their own here, so emptiness shows in the contents and not
// in the pointer.
QualifiedName::QualifiedName(const Identifier& schema, const Identifier& name)
    : value_(new QualNameValue{{1}, schema, name})
{
}

QualifiedName& QualifiedName::operator=(const QualifiedName& other) noexcept
{
    if (value_ != other.value_) {
        retain(other.value_);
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
    // Four quotes and a dot take 5 characters, so 6 is enough for the defaults; longer marks make
    // the string grow.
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
