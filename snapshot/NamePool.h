// Repeated names of one load shared as one identifier value, so that a model read from a file holds each column
// name, type name and owner once rather than once per use.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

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
    sql::Identifier find(const wchar_t* text);

    // Keys view the text of their own identifier, which the map holds.
    std::unordered_map<std::wstring_view, sql::Identifier> names_;
    NamePool* previous_;
};

} // namespace orvo::schema
