/*
 * Decides once, for a whole report run, which objects get a page and under which file base. The
 * constructor walks the core schemas, gives out bases through take and collects triggers by their
 * table or view; the lookups then rebuild the same whole base from the names and search by it. The
 * scoped class publishes an index to the page functions through a pointer per thread. Database and
 * objects are held by reference and pointer, so the database must outlive the index.
 */
#include "reports/SchemaReportIndex.h"

#include "reports/ReportFileNames.h"
#include "reports/SchemaReportKinds.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"

namespace orvo {

namespace {

// Not owned; each thread has its own, so reports on different threads do not see each other's
// index.
thread_local const SchemaReportIndex* currentIndex = nullptr;

} // namespace

SchemaReportIndex::SchemaReportIndex(const schema::Database& database, std::uint32_t contentSet) : database_(database)
{
    for (const auto& [schemaName, schema] : database.getSchemas()) {
        if (schema->getType() != schema::Schema::kCore)
            continue;
        const bool publicSchema = schemaName == sql::PUBLIC();
        const auto takeSummary = [this, &schemaName](const std::wstring& prefix) {
            const std::wstring whole = summaryFileWhole(prefix, schemaName);
            std::wstring base = take(whole);
            // Only a cut base is stored: for one that fits, summaryBase computes the same text
            // again.
            if (base != whole)
                summaries_.emplace(whole, std::move(base));
        };
        // Summaries take their bases before the objects of this schema, and for each kind,
        // whatever the content set holds.
        takeSummary(L"schema");
        for (const SchemaReportKind& kind : schemaReportKinds())
            takeSummary(kind.prefix);
        for (const SchemaReportKind& kind : schemaReportKinds()) {
            // A kind without a stylesheet for single objects, such as synonyms, gets no object
            // pages.
            if (kind.stylesheet == nullptr || !kind.isSelected(contentSet, publicSchema))
                continue;
            for (const schema::SchemaObject* object : kind.objects(*schema)) {
                if (kind.reports != nullptr && !kind.reports(*object, contentSet))
                    continue;
                std::wstring whole = objectFileWhole(kind.prefix, object->getSchemaName(), object->getName());
                // A whole base must reach take only once: one that fits comes back unchanged for
                // every attempt, so a second call would not end.
                if (pages_.count(whole) == 0) {
                    std::wstring base = take(whole);
                    pages_.emplace(std::move(whole), Page{object, kind.listElement, std::move(base)});
                }
                // Compared as text, since comparing the pointers would not compare the characters.
                if (std::wstring_view(kind.listElement) == L"triggers") {
                    const auto* trigger = static_cast<const schema::Trigger*>(object);
                    const int base = trigger->getBaseObjectType();
                    // Triggers on a schema or the database belong to no table or view and are left
                    // out of this map, though they have pages.
                    if (base == schema::Trigger::kBaseTable || base == schema::Trigger::kBaseView)
                        triggers_[trigger->getBaseObject(nullptr)].push_back(trigger);
                }
            }
        }
    }
}

std::wstring SchemaReportIndex::take(const std::wstring& whole)
{
    // Only a cut name can clash (an escaped name that fits is its whole base), and each attempt gives another.
    for (std::uint64_t attempt = 0;; ++attempt) {
        std::wstring base = fitReportFileBase(whole, attempt);
        // The insertion fails when an earlier page holds the base. Attempt 0 is the plain fitted
        // form.
        if (taken_.insert(base).second)
            return base;
    }
}

std::wstring SchemaReportIndex::objectBase(const std::wstring& prefix, const sql::Identifier& owner,
                                           const sql::Identifier& name) const
{
    const std::wstring whole = objectFileWhole(prefix, owner, name);
    const auto found = pages_.find(whole);
    // An object outside the index still gets a name, the one objectFileBase would give.
    return found == pages_.end() ? fitReportFileBase(whole) : found->second.base;
}

std::wstring SchemaReportIndex::summaryBase(const std::wstring& prefix, const sql::Identifier& schema) const
{
    const std::wstring whole = summaryFileWhole(prefix, schema);
    const auto found = summaries_.find(whole);
    return found == summaries_.end() ? fitReportFileBase(whole) : found->second;
}

const schema::SchemaObject* SchemaReportIndex::object(const std::wstring& prefix, const sql::Identifier& owner,
                                                      const sql::Identifier& name) const
{
    const auto found = pages_.find(objectFileWhole(prefix, owner, name));
    return found == pages_.end() ? nullptr : found->second.object;
}

std::wstring SchemaReportIndex::comment(const std::wstring& prefix, const sql::Identifier& owner,
                                        const sql::Identifier& name) const
{
    const auto found = pages_.find(objectFileWhole(prefix, owner, name));
    if (found == pages_.end())
        return {};
    // The list name tells the real type behind the base pointer, so it must be tested before each
    // cast.
    const std::wstring_view list = found->second.listElement;
    if (list == L"tables")
        return static_cast<const schema::Table*>(found->second.object)->getComment();
    if (list == L"views")
        return static_cast<const schema::View*>(found->second.object)->getComment();
    return {};
}

void SchemaReportIndex::leaveOut(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name)
{
    // From here on object returns null and comment is empty for it, while objectBase falls back to
    // the fitted base.
    pages_.erase(objectFileWhole(prefix, owner, name));
}

const std::vector<const schema::Trigger*>& SchemaReportIndex::triggersOn(const sql::QualifiedName& base) const
{
    // Static, because the function returns a reference that must stay valid when nothing is found.
    static const std::vector<const schema::Trigger*> none;
    const auto found = triggers_.find(base);
    return found == triggers_.end() ? none : found->second;
}

// Scopes may nest on a thread, but each must end on the thread that began it and in reverse order,
// or the wrong index is restored.
ScopedSchemaReportIndex::ScopedSchemaReportIndex(const SchemaReportIndex* index) : previous_(currentIndex)
{
    currentIndex = index;
}

ScopedSchemaReportIndex::~ScopedSchemaReportIndex()
{
    currentIndex = previous_;
}

const SchemaReportIndex* ScopedSchemaReportIndex::current()
{
    return currentIndex;
}

} // namespace orvo
