// A lookup of declared names (tags, attribute names) for the lookups of every start tag: an open-addressed table,
// kept at most half full, hashed on the length and three characters of a name rather than on all of it. The names
// of one element differ early, late or in length, so a probe nearly always compares one name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace XmlSaxParser {

template <typename Value> class NameIndex {
public:
    /// Indexes the items afresh: nameOf(item) gives a name that lives as long as the index is used, and the
    /// names are distinct.
    template <typename Items, typename NameOf> void rebuild(const Items& items, NameOf nameOf)
    {
        std::size_t size = 4;
        while (size < 2 * items.size())
            size *= 2;
        std::vector<Slot> slots(size);
        for (const auto& item : items) {
            const wchar_t* name = nameOf(item);
            const std::size_t length = std::wcslen(name);
            std::size_t place = hash(name, length) & (size - 1);
            while (slots[place].value)
                place = (place + 1) & (size - 1);
            slots[place] = Slot{name, length, &*item};
        }
        slots_.swap(slots);
    }

    /// Null when the name is not indexed.
    const Value* find(const wchar_t* name) const noexcept
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t length = std::wcslen(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t place = hash(name, length) & mask;; place = (place + 1) & mask) {
            const Slot& slot = slots_[place];
            if (!slot.value)
                return nullptr;
            if (slot.length == length && std::wmemcmp(slot.name, name, length) == 0)
                return slot.value;
        }
    }

private:
    struct Slot {
        const wchar_t* name = nullptr;
        std::size_t length = 0;
        const Value* value = nullptr;
    };

    static std::size_t hash(const wchar_t* name, std::size_t length) noexcept
    {
        std::uint32_t key = static_cast<std::uint32_t>(length) * 0x9E3779B1u;
        if (length > 0) {
            key ^= static_cast<std::uint32_t>(name[0]) * 0x85EBCA77u;
            key ^= static_cast<std::uint32_t>(name[length / 2]) * 0xC2B2AE3Du;
            key ^= static_cast<std::uint32_t>(name[length - 1]) * 0x27D4EB2Fu;
        }
        return key ^ (key >> 15);
    }

    std::vector<Slot> slots_;
};

} // namespace XmlSaxParser
