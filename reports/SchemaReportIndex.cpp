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

thread_local const SchemaReportIndex* currentIndex = nullptr;

} // namespace

SchemaReportIndex::SchemaReportIndex(const schema::Database& database, std::uint32_t contentSet) : database_(database)
{
    for (const auto& [schemaName, schema] : database.getSchemas()) {
        if (schema->getType() != schema::Schema::kCore)
            continue;
        const bool publicSchema = schemaName == sql::PUBLIC();
        for (const SchemaReportKind& kind : schemaReportKinds()) {
            if (kind.stylesheet == nullptr || !kind.isSelected(contentSet, publicSchema))
                continue;
            for (const schema::SchemaObject* object : kind.objects(*schema)) {
                if (kind.reports != nullptr && !kind.reports(*object, contentSet))
                    continue;
                pages_.emplace(objectFileBase(kind.prefix, object->getSchemaName(), object->getName()),
                               std::make_pair(object, kind.listElement));
                if (std::wstring_view(kind.listElement) == L"triggers") {
                    const auto* trigger = static_cast<const schema::Trigger*>(object);
                    const int base = trigger->getBaseObjectType();
                    if (base == schema::Trigger::kBaseTable || base == schema::Trigger::kBaseView)
                        triggers_[trigger->getBaseObject(nullptr)].push_back(trigger);
                }
            }
        }
    }
}

const schema::SchemaObject* SchemaReportIndex::object(const std::wstring& fileBase) const
{
    const auto found = pages_.find(fileBase);
    return found == pages_.end() ? nullptr : found->second.first;
}

std::wstring SchemaReportIndex::comment(const std::wstring& fileBase) const
{
    const auto found = pages_.find(fileBase);
    if (found == pages_.end())
        return {};
    const std::wstring_view list = found->second.second;
    if (list == L"tables")
        return static_cast<const schema::Table*>(found->second.first)->getComment();
    if (list == L"views")
        return static_cast<const schema::View*>(found->second.first)->getComment();
    return {};
}

const std::vector<const schema::Trigger*>& SchemaReportIndex::triggersOn(const sql::QualifiedName& base) const
{
    static const std::vector<const schema::Trigger*> none;
    const auto found = triggers_.find(base);
    return found == triggers_.end() ? none : found->second;
}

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
