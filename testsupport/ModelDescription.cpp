/*
 * Writes a model as indented text, one schema after another, so that two models can be checked or
 * compared as strings. The walk goes from the database line through each schema's collections, and
 * the details of tables, views, indexes and clusters follow on lines below their own. Pointers
 * between objects are not just printed: a target is looked up again by its qualified name in the
 * same database, and it is marked as foreign when the lookup gives another object. Objects,
 * specifications and bodies are also checked for pointing back to their database or owner, so a
 * consistently linked model carries no foreign marks.
 */
#include "testsupport/ModelDescription.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"

#include <locale>
#include <sstream>

namespace orvo::testsupport {

using sql::QualifiedName;

namespace {

class Describer {
public:
    // The classic locale keeps the numbers written to the stream free of digit grouping whatever
    // the global locale is, so 1000 never becomes 1,000.
    explicit Describer(const schema::Database& database) : db_(database) { out_.imbue(std::locale::classic()); }

    // The stream is not cleared, so a second run on the same object would return the first text
    // with the second one appended; describeModel makes a new describer for each call.
    std::wstring run()
    {
        out_ << L"database type=" << db_.getServerType() << L" version=" << db_.getServerVersion() << L" name="
             << db_.getDatabaseName() << L" charset=" << db_.getDatabaseCharset() << L'/' << db_.getNationalCharset()
             << L" service=" << db_.getServiceName() << L" user=" << db_.getUserName() << L" archive="
             << db_.getArchiveName() << L" at="
             << (db_.getArchiveTimestamp().isNull() ? std::wstring(L"-") : db_.getArchiveTimestamp().toString())
             << L'\n';
        // Nothing is sorted here or in the loops below: the lines follow the order in which the
        // model's collections give their entries, so two descriptions match only when those orders
        // match too.
        for (const auto& [name, schema] : db_.getSchemas())
            describe(name, *schema);
        return out_.str();
    }

private:
    static std::wstring text(const QualifiedName& name) { return name.toString(L".", L""); }

    static std::wstring baseSchema(const schema::Trigger& trigger)
    {
        // Other kinds of base object give "-", which keeps the owner= field present on each
        // trigger line.
        const int base = trigger.getBaseObjectType();
        if (base == schema::Trigger::kBaseSchema || base == schema::Trigger::kBaseDatabase)
            return trigger.getTableOwner(nullptr).toString();
        return L"-";
    }

    // Compares addresses, not names. The caller passes as inModel what the database finds under
    // the target's own name, so a separate object with an equal name is marked as foreign, and so
    // is a target for which the lookup gives null. A null target has no name to look up and gives
    // "-"; callers with a pointer that may be null therefore test it before the lookup.
    std::wstring link(const schema::SchemaObject* target, const schema::SchemaObject* inModel)
    {
        if (!target)
            return L"-";
        return text(target->getQualifiedName(nullptr)) + (target == inModel ? L"" : L" (foreign)");
    }

    // The count comes first, then grantee and privilege of each grant, as in "2 A:SELECT
    // B:UPDATE". The grantor and the grant option are not written, so models that differ only in
    // those give the same text.
    std::wstring grants(const schema::ObjGrants& grants)
    {
        std::wstring result = std::to_wstring(grants.getCount());
        for (const schema::Priv& grant : grants)
            result += L" " + grant.getGrantee().toString() + L":" + grant.getPrivTypeName();
        return result;
    }

    // The key under which the database holds the schema is written beside the schema's own name,
    // so a schema filed under a wrong key shows up in the text.
    void describe(const sql::Identifier& key, const schema::Schema& schema)
    {
        out_ << L"schema " << key << L" name=" << schema.getName(nullptr) << L" type=" << schema.getType()
             << (schema.getDatabase() == &db_ ? L"" : L" (foreign database)") << L'\n';
        // The helpers called inside these stream expressions return their text. One that wrote to
        // out_ itself would put its output in the middle of the line being built.
        for (const auto& [name, directory] : schema.getDirectories())
            out_ << L"  directory " << name << L" path=" << directory->getPathName() << L" grants="
                 << grants(directory->getGrants()) << owned(*directory) << L'\n';
        for (const auto& [name, library] : schema.getLibraries())
            out_ << L"  library " << name << L" file=" << library->getFileName() << L" dynamic=" << library->isDynamic()
                 << owned(*library) << L'\n';
        for (const auto& [name, dbLink] : schema.getDatabaseLinks())
            out_ << L"  database link " << name << L" host=" << dbLink->getHost() << L" user=" << dbLink->getUserName()
                 << L" shared=" << dbLink->isShared() << owned(*dbLink) << L'\n';
        for (const auto& [name, synonym] : schema.getSynonyms())
            out_ << L"  synonym " << name << L" for=" << text(synonym->getObject(nullptr)) << L" link="
                 << synonym->getDatabaseLink() << owned(*synonym) << L'\n';
        for (const auto& [name, sequence] : schema.getSequences())
            out_ << L"  sequence " << name << L" increment=" << sequence->getIncrement() << L" start="
                 << sequence->getStartWith() << L" cache=" << sequence->getCacheSize() << L" grants="
                 << grants(sequence->getGrants()) << owned(*sequence) << L'\n';
        for (const auto& [name, cluster] : schema.getClusters())
            describeCluster(name, *cluster);
        for (const auto& [name, table] : schema.getTables())
            describeTable(name, *table);
        for (const auto& [name, view] : schema.getViews())
            describeView(name, *view);
        for (const auto& [name, matView] : schema.getMatViews()) {
            // The container is a pointer to a table, so it is resolved among the database's
            // tables, not among the materialized views.
            const schema::Table* container = matView->getContainerTable();
            out_ << L"  materialized view " << name << L" query=" << matView->getSubquery() << L" container="
                 << link(container, container ? db_.findTable(container->getQualifiedName(nullptr)) : nullptr)
                 << owned(*matView) << L'\n';
        }
        for (const auto& [name, index] : schema.getIndexes())
            describeIndex(name, *index);
        // A trigger on a table or view names its base object's owner in on=; the table owner as the dictionary
        // reported it is not kept by a snapshot, so only a schema trigger's target schema is described.
        for (const auto& [name, trigger] : schema.getTriggers())
            out_ << L"  trigger " << name << L" base=" << trigger->getBaseObjectType() << L" on="
                 << text(trigger->getBaseObject(nullptr)) << L" owner=" << baseSchema(*trigger) << L" events="
                 << trigger->getFiringEventsText(nullptr) << L" body=" << trigger->getBody() << owned(*trigger)
                 << L'\n';
        // An event trigger can be owned by a schema other than the one that lists it, so only a
        // link with its qualified name is written here; its properties appear under the schema
        // whose triggers include it.
        for (const schema::Trigger* trigger : schema.getEventTriggers())
            out_ << L"  event trigger " << link(trigger, db_.findTrigger(trigger->getQualifiedName(nullptr))) << L'\n';
        for (const auto& [name, function] : schema.getFunctions())
            out_ << L"  function " << name << unit(*function) << L" grants=" << grants(function->getGrants())
                 << owned(*function) << L'\n';
        for (const auto& [name, procedure] : schema.getProcedures())
            out_ << L"  procedure " << name << unit(*procedure) << L" grants=" << grants(procedure->getGrants())
                 << owned(*procedure) << L'\n';
        for (const auto& [name, package] : schema.getPackages()) {
            out_ << L"  package " << name << owned(*package) << L'\n';
            // Specification and body are each optional and get a line only when present. A package
            // with neither still has its own line above.
            if (const schema::PackageDecl* decl = package->getDecl())
                out_ << L"    specification" << unit(*decl) << backLink(decl->getPackage(), package) << L'\n';
            if (const schema::PackageBody* body = package->getBody())
                out_ << L"    body" << unit(*body) << backLink(body->getPackage(), package) << L'\n';
        }
        for (const auto& [name, type] : schema.getUDTs()) {
            out_ << L"  type " << name << owned(*type) << L'\n';
            if (const schema::UDTDecl* decl = type->getDecl())
                out_ << L"    specification" << unit(*decl) << backLink(decl->getType(), type) << L'\n';
            if (const schema::UDTBody* body = type->getBody())
                out_ << L"    body" << unit(*body) << backLink(body->getType(), type) << L'\n';
        }
    }

    // Compares the address of the object's database with the one being described, so an object
    // that was moved in from another model without being given its new database is marked. The
    // result is empty in the normal case and can end any line.
    std::wstring owned(const schema::SchemaObject& object)
    {
        return object.getDatabase() == &db_ ? L"" : L" (foreign database)";
    }

    // Untyped pointers let one helper serve both packages and types. Both arguments must point to
    // the same class, since a base and a derived pointer to one object can have different
    // addresses once converted to void.
    static std::wstring backLink(const void* actual, const void* expected)
    {
        return actual == expected ? L"" : L" (foreign owner)";
    }

    // The unit's own qualified name is written although the line already begins with the key or
    // the part, so a unit whose name disagrees with its place is visible. The source goes in
    // unescaped, so a source of several lines spreads over several lines of the description.
    static std::wstring unit(const schema::ProgramUnit& unit)
    {
        return L" " + text(unit.getQualifiedName(nullptr)) + L" valid=" + std::to_wstring(unit.isValid()) +
               L" wrapped=" + std::to_wstring(unit.isWrapped()) + L" source=" + unit.getSource();
    }

    void describeCluster(const sql::Identifier& name, const schema::Cluster& cluster)
    {
        const schema::Index* index = cluster.getIndex();
        out_ << L"  cluster " << name << L" key=" << cluster.getColumns().getText(L",", nullptr) << L" index="
             << link(index, index ? db_.findIndex(index->getQualifiedName(nullptr)) : nullptr) << owned(cluster)
             << L'\n';
        // Each table is resolved by name again, so a table that the cluster still holds but the
        // database no longer finds is marked as foreign.
        for (const schema::Table* table : cluster.getTables())
            out_ << L"    holds " << link(table, db_.findTable(table->getQualifiedName(nullptr))) << L'\n';
    }

    void describeTable(const sql::Identifier& name, const schema::Table& table)
    {
        out_ << L"  table " << name << L" columns=" << table.getColumns().getText(L",", nullptr) << L" kind="
             << table.getContainerTypeText() << L" organization=" << table.getOrganizationTypeName() << L" grants="
             << grants(table.getGrants()) << owned(table) << L'\n';
        if (table.getOrganizationType() == schema::tableorg::kClustered) {
            // The cast is unchecked and relies on the test above: a table that reports the
            // clustered organization type must hold a TableOrgClustered object, and not null.
            const auto* organization = static_cast<const schema::TableOrgClustered*>(table.getOrganization());
            const schema::Cluster* cluster = organization->getCluster();
            // With no cluster set the link is "-", but the cluster columns are still written.
            out_ << L"    in cluster "
                 << link(cluster, cluster ? db_.findCluster(cluster->getQualifiedName(nullptr)) : nullptr)
                 << L" columns=" << organization->getClusterColumns().getText(L",", nullptr) << L'\n';
        }
        // Only the number of back references is written. The other direction appears on the
        // foreign key lines, so a link made on one side only shows as a count that does not agree
        // with them: two foreign keys that name this key should go with "referenced by 2".
        if (const schema::PrimaryKey* key = table.getPrimaryKey())
            out_ << L"    primary key " << key->getName() << L" (" << key->getColumns().getText(L",", nullptr)
                 << L") referenced by " << key->getRefByColl().size() << L'\n';
        for (const schema::UniqueKey* key : table.getUniqueKeys())
            out_ << L"    unique key " << key->getName() << L" (" << key->getColumns().getText(L",", nullptr)
                 << L") referenced by " << key->getRefByColl().size() << L'\n';
        for (const schema::ForeignKey* key : table.getForeignKeys()) {
            const schema::UniqueConstraint* referenced = key->getReferencedKey();
            out_ << L"    foreign key " << key->getName() << L" (" << key->getColumns().getText(L",", nullptr)
                 << L") references ";
            // A foreign key whose referenced key is not set ends its line here, before the pointer
            // is used below.
            if (!referenced) {
                out_ << L"-\n";
                continue;
            }
            const schema::Table* owner = referenced->getTable();
            // The referenced key is judged by its table: it counts as part of the model when that
            // table is the very object the database finds under the table's name. A key without a
            // table counts as foreign.
            const bool inModel = owner && owner == db_.findTable(owner->getQualifiedName(nullptr));
            out_ << text(referenced->getQualifiedName(nullptr)) << (inModel ? L"" : L" (foreign)") << L'\n';
        }
        for (const schema::CheckConstraint* check : table.getCheckConstraints())
            out_ << L"    check " << check->getName() << L" " << check->getSearchCondition() << L'\n';
        for (const schema::NotNullConstraint* notNull : table.getNotNullConstraints())
            out_ << L"    not null " << notNull->getName() << L'\n';
        // Indexes and triggers are only linked from the table. Their properties are written with
        // the schema that lists them, which need not be the table's schema.
        for (const schema::Index* index : table.getIndexes(true))
            out_ << L"    index " << link(index, db_.findIndex(index->getQualifiedName(nullptr))) << L'\n';
        for (const schema::Trigger* trigger : table.getTriggers())
            out_ << L"    trigger " << link(trigger, db_.findTrigger(trigger->getQualifiedName(nullptr))) << L'\n';
    }

    void describeView(const sql::Identifier& name, const schema::View& view)
    {
        out_ << L"  view " << name << L" columns=" << view.getColumns().getText(L",", nullptr) << L" query="
             << view.getSubquery() << L" valid=" << view.isValid() << owned(view) << L'\n';
        for (const schema::Trigger* trigger : view.getTriggers())
            out_ << L"    trigger " << link(trigger, db_.findTrigger(trigger->getQualifiedName(nullptr))) << L'\n';
    }

    void describeIndex(const sql::Identifier& name, const schema::Index& index)
    {
        // The object an index is on can be a table or a cluster, so it is held as a plain schema
        // object and the index type decides where to look it up. A cluster index on C is resolved
        // with findCluster; looking for C among the tables would not find the cluster and would
        // mark a correct link as foreign. With no object set, inModel stays null and the link is
        // "-".
        const schema::SchemaObject* on = index.getTable();
        const schema::SchemaObject* inModel = nullptr;
        if (on && index.getIndexType() == schema::Index::kCluster)
            inModel = db_.findCluster(on->getQualifiedName(nullptr));
        else if (on)
            inModel = db_.findTable(on->getQualifiedName(nullptr));
        out_ << L"  index " << name << L" type=" << index.getIndexTypeName() << L" unique=" << index.isUnique()
             << L" on=" << link(on, inModel) << L" columns=" << index.getColumns().getText(L",", nullptr)
             << owned(index) << L'\n';
        // Each join condition of a bitmap join index gets a line such as "join CUST_ID =
        // S.CUSTOMERS.ID", with the fact table's column on the left. An index without join
        // conditions adds no lines.
        for (unsigned pos = 0; pos < index.getJoinConditionCount(); ++pos) {
            const auto at = static_cast<int>(pos);
            out_ << L"    join " << index.getFactColumnName(at) << L" = " << text(index.getJoinTable(at, nullptr))
                 << L"." << index.getJoinColumnName(at) << L'\n';
        }
    }

    // Held by reference, so the database must outlive the describer. Its address is what the
    // ownership checks compare with, so it must be the object that the schemas themselves point
    // to, not a copy of it.
    const schema::Database& db_;
    std::wostringstream out_;
};

} // namespace

std::wstring describeModel(const schema::Database& database)
{
    return Describer(database).run();
}

} // namespace orvo::testsupport
