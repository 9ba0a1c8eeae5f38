// What the pages of one schema report can look up beyond their own document: which objects have a page,
// their comments, and the triggers of each table.
#pragma once

#include "foundation/sql/QualifiedName.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    /// The file base of the object's page, unique within the run: objectFileBase, or for a cut name that a page
    /// indexed before holds already, a free one. An object without a page gets objectFileBase.
    std::wstring objectBase(const std::wstring& prefix, const sql::Identifier& owner,
                            const sql::Identifier& name) const;
    /// The file base of a summary page, unique within the run in the same way.
    std::wstring summaryBase(const std::wstring& prefix, const sql::Identifier& schema) const;
    /// The object if the report makes its page, else null.
    const schema::SchemaObject* object(const std::wstring& prefix, const sql::Identifier& owner,
                                       const sql::Identifier& name) const;
    /// The comment of a table or a view with a page; empty for any other.
    std::wstring comment(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name) const;
    /// Takes the object's page out of the index, for an object left out of the report: no page links to it.
    void leaveOut(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name);
    /// The reported triggers on the table or view, in the order of their owners and names.
    const std::vector<const schema::Trigger*>& triggersOn(const sql::QualifiedName& base) const;

private:
    struct Page {
        const schema::SchemaObject* object;
        const wchar_t* listElement;
        std::wstring base;
    };
    /// Gives the whole base its fitted form, or the first later attempt that no page holds yet.
    std::wstring take(const std::wstring& whole);

    const schema::Database& database_;
    /// By the whole base (objectFileWhole), which tells every object of a prefix apart.
    std::unordered_map<std::wstring, Page> pages_;
    /// The summary bases that differ from their fitted form, by whole base.
    std::unordered_map<std::wstring, std::wstring> summaries_;
    std::unordered_set<std::wstring> taken_;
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
