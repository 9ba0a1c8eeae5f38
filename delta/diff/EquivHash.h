// The table that gives every line of a comparison its equivalence class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace diff {

class LineMatcher;

class EquivHash {
public:
    /// The class of every blank line, and of a blank line that starts inside an SQL literal or quoted identifier.
    static constexpr std::int32_t kBlankClass = 1;
    static constexpr std::int32_t kBlankInLiteralClass = 2;
    static constexpr std::int32_t kFirstRealClass = 3;

    /// A table for `capacity` lines; throws std::logic_error when no bucket count fits.
    explicit EquivHash(std::size_t capacity);

    /// The class of a line (length without its line feed), opening a new class when no earlier line is equal.
    std::int32_t classOf(const wchar_t* line, std::size_t length, std::uint32_t hash, std::int32_t significantLength,
                         int state, LineMatcher& matcher);

    std::size_t bucketCount() const noexcept { return bucketCount_; }
    /// One past the highest class given.
    std::int32_t nextClass() const noexcept { return nextClass_; }

private:
    struct Record {
        std::uint32_t next;
        std::uint32_t hash;
        const wchar_t* line;
        std::uint32_t length;
        std::uint16_t state;
        std::uint16_t significantLength;
    };

    std::vector<std::uint32_t> buckets_;
    std::size_t bucketCount_;
    std::vector<Record> records_;
    std::int32_t nextClass_ = kFirstRealClass;
};

} // namespace diff
