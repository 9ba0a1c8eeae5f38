/*
 * Implements the parts of a sequence that need more than a plain field access: construction,
 * copying, visitor dispatch and the increment rule.
 */
#include "schema/SequenceImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

SequenceImpl::SequenceImpl() : increment_(1), grants_(this) {}

SequenceImpl::SequenceImpl(const SequenceImpl& other)
    : Sequence(other), minValue_(other.minValue_), maxValue_(other.maxValue_), increment_(other.increment_),
      startWith_(other.startWith_), lastNumber_(other.lastNumber_), cycle_(other.cycle_), order_(other.order_),
      cacheSize_(other.cacheSize_), grants_(this)
{
    // grants_ was built on this object rather than copied from the source, which ties it to the
    // copy; only then is the source's content assigned.
    grants_ = other.grants_;
}

SequenceImpl::~SequenceImpl() = default;

int SequenceImpl::getObjectType() const
{
    return objtype::kSequence;
}

void SequenceImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitSequence(*this);
}

std::unique_ptr<Sequence> SequenceImpl::clone() const
{
    return std::make_unique<SequenceImpl>(*this);
}

void SequenceImpl::setIncrement(const dbi::Number& value)
{
    increment_ = value.isNull() ? dbi::Number(1) : value;
}

} // namespace orvo::schema
