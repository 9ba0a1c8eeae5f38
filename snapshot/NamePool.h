// Repeated names of one load shared as one identifier value, so that a model read from a file holds each column
// name, type name and owner once rather than once per use.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvo::schema {

class NamePool {
public:
    /// Distinct names a pool keeps; past that, names not yet held are made as they come.
    static constexpr std::size_t kMaxNames = 4096;

    /// The pool of the calling thread while it lives; the previous one comes back when it ends.
    NamePool();
    ~NamePool();
    NamePool(const NamePool&) = delete;
    NamePool& operator=(const NamePool&) = delete;

    /// The identifier of the text, sharing the value of an equal name met before on this thread's pool; a new
    /// identifier when no pool lives.
    static sql::Identifier intern(const wchar_t* text);

private:
    /// One place of the open-addressed table: the name's hash and length beside it, so that a probe reads the
    /// name's value only when both agree. A length of 0 marks a free place.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        sql::Identifier name;
    };
    /// Twice the names kept, a power of two: the table is never more than half full, so probes stay short.
    static constexpr std::size_t kSlots = 2 * kMaxNames;

    sql::Identifier find(const wchar_t* text);

    std::unique_ptr<Slot[]> slots_;
    std::size_t count_ = 0;
    NamePool* previous_;
};

} // namespace orvo::schema
