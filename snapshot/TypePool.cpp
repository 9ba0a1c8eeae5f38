/*
 * Shares equal data types among the columns filled on one thread, using a hash table with linear
 * probing. A pool makes itself current for its thread while it lives, and the static functions
 * work on that pool or, without one, give each column its own type. find() chooses a place and
 * keep() fills it.
 */
#include "snapshot/TypePool.h"

#include "foundation/util/Fnv1a.h"
#include "schema/DataColumn.h"
#include "schema/DataType.h"

namespace orvo::schema {

namespace {

thread_local TypePool* current = nullptr;

// The attributes that the kinds have in common; equals() tells the rest (class, character semantics, fields).
std::uint32_t hashType(const DataType& type) noexcept
{
    // Types that equals() accepts as equal must hash alike, so nothing may be mixed in that
    // equals() ignores.
    util::Fnv1a32 hash;
    hash.mix(static_cast<std::uint32_t>(type.getDataType()));
    hash.mix(static_cast<std::uint32_t>(type.getLength().raw()));
    hash.mix(static_cast<std::uint32_t>(type.getPrecision().raw()));
    hash.mix(static_cast<std::uint32_t>(type.getScale().raw()));
    return hash.value();
}

} // namespace

TypePool::TypePool() : slots_(std::make_unique<Slot[]>(kSlots)), previous_(current)
{
    current = this;
}

TypePool::~TypePool()
{
    // Pools nest like a stack: they must end on the thread that created them, in reverse order, or
    // current would point to the wrong pool.
    current = previous_;
    for (std::size_t place = 0; place < kSlots; ++place)
        DataType::release(slots_[place].type);
}

void TypePool::setDataType(DataColumn& column, std::unique_ptr<DataType> type)
{
    // The pool may take the type over as the first of its kind; an equal one met before leaves it to be deleted.
    Slot* slot = current && type ? current->find(*type) : nullptr;
    if (!slot)
        column.setDataType(type.release());
    else
        column.setSharedDataType(slot->type ? *slot->type : *current->keep(*slot, type.release()));
}

void TypePool::setDataType(DataColumn& column, const DataType& candidate)
{
    Slot* slot = current ? current->find(candidate) : nullptr;
    if (!slot)
        column.setDataType(candidate.clone().release());
    else
        column.setSharedDataType(slot->type ? *slot->type : *current->keep(*slot, candidate.clone().release()));
}

int TypePool::getTypeCode(const wchar_t* name)
{
    if (!current)
        return DataType::getTypeCode(name);
    // A negative code marks an empty cache, so a name whose lookup gave a negative code is looked
    // up again each time.
    if (current->lastTypeCode_ < 0 || current->lastTypeName_ != name) {
        const int code = DataType::getTypeCode(name);
        current->lastTypeName_ = name;
        current->lastTypeCode_ = code;
    }
    return current->lastTypeCode_;
}

TypePool::Slot* TypePool::find(const DataType& type)
{
    const std::uint32_t hash = hashType(type);
    constexpr std::size_t kMask = kSlots - 1;
    // The mask wraps the probe: with 2048 places, a start at 2047 goes on to 0, then 1. The loop
    // ends because at most 1024 places are filled.
    for (std::size_t place = hash & kMask;; place = (place + 1) & kMask) {
        Slot& slot = slots_[place];
        if (!slot.type) {
            if (count_ == kMaxTypes)
                return nullptr;
            // The place still counts as free until keep() sets its type.
            slot.hash = hash;
            return &slot;
        }
        if (slot.hash == hash && slot.type->equals(&type))
            return &slot;
    }
}

const DataType* TypePool::keep(Slot& slot, const DataType* type) noexcept
{
    slot.type = type;
    ++count_;
    return type;
}

} // namespace orvo::schema
