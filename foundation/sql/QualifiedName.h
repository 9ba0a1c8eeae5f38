// Qualified names: a schema identifier and an object identifier.
#pragma once

#include "foundation/sql/Identifier.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orvo::sql {

class QualifiedName {
public:
    struct QualNameValue {
        std::atomic<std::uint32_t> refCount;
        Identifier schema;
        Identifier name;
    };

    QualifiedName() noexcept : value_(emptyValue()) {}
    QualifiedName(const Identifier& schema, const Identifier& name);
    QualifiedName(const QualifiedName& other) noexcept : value_(other.value_) { retain(value_); }
    ~QualifiedName() { release(value_); }
    QualifiedName& operator=(const QualifiedName& other) noexcept;

    const Identifier& getSchema() const noexcept { return value_->schema; }
    const Identifier& getName() const noexcept { return value_->name; }
    bool isSchemaEmpty() const noexcept { return value_->schema.empty(); }

    bool operator==(const QualifiedName& other) const noexcept;
    bool operator!=(const QualifiedName& other) const noexcept { return !(*this == other); }
    /// Schema first, then name, each by the identifier ordering.
    bool operator<(const QualifiedName& other) const noexcept;

    /// quote schema quote separator quote name quote; null quote means '"', null separator ".".
    std::wstring toString(const wchar_t* separator = nullptr, const wchar_t* quote = nullptr) const;

private:
    /// The empty value is never counted: every thread shares it, and a count would bounce its cache line
    /// between them.
    static QualNameValue emptyValue_;
    static QualNameValue* emptyValue() noexcept { return &emptyValue_; }
    static void retain(QualNameValue* value) noexcept
    {
        if (value != emptyValue())
            value->refCount.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(QualNameValue* value) noexcept
    {
        if (value != emptyValue())
            releaseCounted(value);
    }
    static void releaseCounted(QualNameValue* value) noexcept;

    QualNameValue* value_;
};

/// Writes "schema"."name".
std::wostream& operator<<(std::wostream& os, const QualifiedName& name);

} // namespace orvo::sql
