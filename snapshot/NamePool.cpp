/*
 * Shares equal names through a fixed hash table with linear probing. intern() passes a text to the
 * pool created last on the calling thread, and find() returns the held identifier or adds a new
 * one. Pools nest through a thread-local pointer, so they have to end in reverse order on the
 * thread that made them.
 */
#include "snapshot/NamePool.h"

#include "foundation/util/Fnv1a.h"
#include <cwchar>

namespace orvo::schema {

namespace {

thread_local NamePool* current = nullptr;

// FNV-1a over the code points; the length comes out of the same pass.
std::uint32_t hashName(const wchar_t* text, std::size_t& length) noexcept
{
    util::Fnv1a32 hash;
    const wchar_t* pos = text;
    for (; *pos != L'\0'; ++pos)
        hash.mix(static_cast<std::uint32_t>(*pos));
    length = static_cast<std::size_t>(pos - text);
    return hash.value();
}

} // namespace

NamePool::NamePool() : slots_(std::make_unique<Slot[]>(kSlots)), previous_(current)
{
    current = this;
}

NamePool::~NamePool()
{
    current = previous_;
}

sql::Identifier NamePool::intern(const wchar_t* text)
{
    if (current == nullptr || text == nullptr)
        return sql::Identifier(text);
    return current->find(text);
}

sql::Identifier NamePool::find(const wchar_t* text)
{
    std::size_t length = 0;
    const std::uint32_t hash = hashName(text, length);
    // An empty name is never stored, as its length would mark the slot as free.
    if (length == 0)
        return sql::Identifier();
    constexpr std::size_t kMask = kSlots - 1;
    // Place 8191 wraps to 0. At most 4096 of the 8192 slots fill up, so the probe always meets a
    // free one.
    for (std::size_t place = hash & kMask;; place = (place + 1) & kMask) {
        Slot& slot = slots_[place];
        if (slot.length == 0) {
            sql::Identifier name(text, text + length);
            if (count_ < kMaxNames) {
                slot.hash = hash;
                slot.length = static_cast<std::uint32_t>(length);
                slot.name = name;
                ++count_;
            }
            return name;
        }
        if (slot.hash == hash && slot.length == length && std::wmemcmp(slot.name.data(), text, length) == 0)
            return slot.name;
    }
}

} // namespace orvo::schema
