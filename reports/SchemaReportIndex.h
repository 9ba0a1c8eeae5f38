// What the pages of one schema report can look up beyond their own document: which objects have a page,
// their comments, and the triggers of each table.
#pragma once

#include "foundation/sql/QualifiedName.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::schema {
class Database;
class SchemaObject;
class Trigger;
} // namespace orvo::schema

namespace orvo {

class SchemaReportIndex {
public:
    /// Every object of the core schemas that the content set gives a page.
    SchemaReportIndex(const schema::Database& database, std::uint32_t contentSet);

    const schema::Database& database() const { return database_; }
    /// The object whose page has that file base (objectFileBase), or null when no page is made for it.
    const schema::SchemaObject* object(const std::wstring& fileBase) const;
    /// The comment of a table or a view with a page; empty for any other.
    std::wstring comment(const std::wstring& fileBase) const;
    /// The reported triggers on the table or view, in the order of their owners and names.
    const std::vector<const schema::Trigger*>& triggersOn(const sql::QualifiedName& base) const;

private:
    const schema::Database& database_;
    std::unordered_map<std::wstring, std::pair<const schema::SchemaObject*, const wchar_t*>> pages_;
    std::map<sql::QualifiedName, std::vector<const schema::Trigger*>> triggers_;
};

/// Makes the index the page functions read on this thread while it lives (the report's worker transforms
/// its pages on its own thread); the one before is restored after it.
class ScopedSchemaReportIndex {
public:
    explicit ScopedSchemaReportIndex(const SchemaReportIndex* index);
    ~ScopedSchemaReportIndex();
    ScopedSchemaReportIndex(const ScopedSchemaReportIndex&) = delete;
    ScopedSchemaReportIndex& operator=(const ScopedSchemaReportIndex&) = delete;

    /// The index of this thread, or null.
    static const SchemaReportIndex* current();

private:
    const SchemaReportIndex* previous_;
};

} // namespace orvo
