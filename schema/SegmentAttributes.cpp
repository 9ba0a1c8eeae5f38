/*
 * Keeps segment attributes in a reference-counted value that handles share until one of them
 * writes. Copying a handle adds a count, release() drops one and deletes at zero, and the setters
 * call makePrivate() before they touch the value. Default handles start on one static value.
 */
#include "schema/SegmentAttributes.h"

namespace orvo::schema {

namespace {

// Holds one count on the default value for the life of the program, so it is never written.
struct DefaultValueHolder {
    SegmentAttributes::SegAttrValue* value = new SegmentAttributes::SegAttrValue;
    // Drops only the holder's own count, so a handle destroyed after this static still finds the
    // value alive and deletes it as the last owner.
    ~DefaultValueHolder()
    {
        if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete value;
    }
};

SegmentAttributes::SegAttrValue* retainDefault()
{
    static DefaultValueHolder holder;
    holder.value->refCount.fetch_add(1, std::memory_order_relaxed);
    return holder.value;
}

} // namespace

SegmentAttributes::SegAttrValue::SegAttrValue(const SegAttrValue& other)
    : blockAttributes(other.blockAttributes), storage(other.storage), tablespace(other.tablespace)
{
}

SegmentAttributes::SegmentAttributes() : value_(retainDefault()) {}

SegmentAttributes::SegmentAttributes(const SegmentAttributes& other) noexcept : value_(other.value_)
{
    value_->refCount.fetch_add(1, std::memory_order_relaxed);
}

SegmentAttributes& SegmentAttributes::operator=(const SegmentAttributes& other) noexcept
{
    if (value_ != other.value_) {
        // The new value is retained before the old one is released, so the count of the value
        // being taken cannot reach zero in between.
        other.value_->refCount.fetch_add(1, std::memory_order_relaxed);
        release(value_);
        value_ = other.value_;
    }
    return *this;
}

SegmentAttributes::~SegmentAttributes()
{
    release(value_);
}

void SegmentAttributes::release(SegAttrValue* value) noexcept
{
    if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete value;
}

void SegmentAttributes::makePrivate()
{
    // A count of 1 means this handle is the sole owner. The default value never passes this test
    // through a handle while the holder lives, as two counts are then the least it has.
    if (value_->refCount.load(std::memory_order_acquire) == 1)
        return;
    // Copying comes before the release: if the allocation throws, the handle still holds its old
    // value and count.
    auto* copy = new SegAttrValue(*value_);
    release(value_);
    value_ = copy;
}

void SegmentAttributes::setBlockAttributes(const BlockAttributes& attributes)
{
    makePrivate();
    value_->blockAttributes = attributes;
}

void SegmentAttributes::setStorage(const Storage& storage)
{
    makePrivate();
    value_->storage = storage;
}

void SegmentAttributes::setTablespace(const sql::Identifier& tablespace)
{
    makePrivate();
    value_->tablespace = tablespace;
}

} // namespace orvo::schema
