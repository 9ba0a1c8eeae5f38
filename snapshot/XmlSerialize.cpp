/*
 * Writes a database model as an XML archive, and single objects as XML fragments.
 * serializeDatabase writes the header, then roles, the partial PUBLIC and SYS schemas, the
 * selected core schemas and the left-out objects. Within a schema, writeSchema sends each kind of
 * object through formatInOrder, which calls back to gather, format and report progress. The option
 * bits decide which kinds are written, counted for progress and searched for granted roles, so
 * these three places must agree. The wide-stream overloads at the end wrap the stream in a UTF-8
 * writer and call the same code.
 */
#include "snapshot/XmlSerialize.h"

#include "dbi/Timestamp.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjGrants.h"
#include "schema/ObjectCounter.h"
#include "schema/PackageDecl.h"
#include "schema/Priv.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/XmlSerializeLayout.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::schema {

using namespace snapshotlayout;

namespace {

// Progress weight of one object of each kind.
constexpr std::uint64_t kDirectoryWeight = 2;
constexpr std::uint64_t kDatabaseLinkWeight = 2;
constexpr std::uint64_t kSynonymWeight = 1;
constexpr std::uint64_t kEventTriggerWeight = 70;
constexpr std::uint64_t kLibraryWeight = 2;
constexpr std::uint64_t kSequenceWeight = 2;
constexpr std::uint64_t kTableWeight = 150;
constexpr std::uint64_t kClusterWeight = 15;
constexpr std::uint64_t kMatViewWeight = 50;
constexpr std::uint64_t kViewWeight = 50;
constexpr std::uint64_t kFunctionWeight = 150;
constexpr std::uint64_t kProcedureWeight = 500;
constexpr std::uint64_t kPackageWeight = 1100;
constexpr std::uint64_t kUDTWeight = 600;
constexpr std::uint64_t kObjectTriggerWeight = 70;

// The header joins the two numbers with a dot, which gives version 3.13.
constexpr unsigned kFormatMajor = 3;
constexpr unsigned kFormatMinor = 13;

// The options that choose object kinds; PUBLIC and a SYS written for its directories and database triggers
// keep only their own.
constexpr std::uint32_t kObjectKindOptions = 0x03FFF;

bool isSys(const Schema& schema)
{
    return schema.getName() == sql::SYS();
}

bool isPublic(const Schema& schema)
{
    return schema.getName() == sql::PUBLIC();
}

// The selection holds exactly the core schemas other than PUBLIC.
bool selectsAllCoreSchemas(const Database& database, const sql::IdentifierSet& selection)
{
    std::size_t cores = 0;
    for (const auto& [name, schema] : database.getSchemas()) {
        if (schema->getType() != Schema::kCore || isPublic(*schema))
            continue;
        // One core schema outside the selection is enough to make the selection partial.
        if (selection.count(name) == 0)
            return false;
        ++cores;
    }
    // At this point each counted schema is known to be in the selection, so equal sizes rule out
    // additional names. With cores A and B and a selection of A, B and C, the count is 2 against 3
    // and the result is false.
    return cores == selection.size();
}

// A null selection means no restriction, whereas an empty set selects nothing.
bool isSelected(const sql::IdentifierSet* selection, const sql::Identifier& name)
{
    return !selection || selection->count(name) != 0;
}

/// The objects of a schema container in its order, gathered into a list on the calling thread while the first of
/// them are formatted: walking a large tree of objects that the formatting has pushed out of the caches is slow.
template <typename Objects> class Gathered {
public:
    using Object = std::remove_pointer_t<typename Objects::mapped_type>;

    // The list gets its full size at once, filled with null pointers, so size() is right before
    // anything is gathered and collect never reallocates it. The container must outlive this
    // object and stay unchanged while next_ walks it.
    explicit Gathered(const Objects& objects) : next_(objects.begin()), list_(objects.size()) {}

    std::size_t size() const noexcept { return list_.size(); }
    // Valid only for an index that collect has already filled; until then the entry is null.
    const Object& operator[](std::size_t index) const noexcept { return *list_[index]; }
    // Ranges must arrive in order and without gaps, starting at 0, because next_ simply moves on
    // from where the last call stopped. After collect(0, 64), the next call has to begin at 64, or
    // objects land at the wrong index.
    void collect(std::size_t begin, std::size_t end)
    {
        for (; begin != end; ++begin, ++next_)
            list_[begin] = next_->second;
    }

private:
    typename Objects::const_iterator next_;
    std::vector<const Object*> list_;
};

/// Objects listed beforehand.
template <typename Object> class Listed {
public:
    explicit Listed(std::vector<const Object*> list) : list_(std::move(list)) {}

    std::size_t size() const noexcept { return list_.size(); }
    const Object& operator[](std::size_t index) const noexcept { return *list_[index]; }
    // The list is complete from the start; this exists so that writeEach can treat both kinds of
    // list alike.
    void collect(std::size_t, std::size_t) {}

private:
    std::vector<const Object*> list_;
};

} // namespace

// Joins a Gathered or Listed list to formatInOrder, which gets one callback to gather a range, one
// to format an object and one to report it. The write callback may run on formatting threads, so
// it should use only the writer it is given and must not change shared state. The weight is that
// of a single object, not of the whole list.
template <typename Objects, typename Write>
void XmlSerialize::writeEach(xml::Utf8XmlWriter& out, Objects&& objects, unsigned weight, const Write& write)
{
    formatInOrder(
        out, objects.size(), shares_, [&](std::size_t begin, std::size_t end) { objects.collect(begin, end); },
        [&](xml::Utf8XmlWriter& writer, std::size_t index) { write(writer, objects[index]); },
        [&](std::size_t) { reportProgress(weight); });
}

// Set this before serializeDatabase, which looks at the callback to decide whether to count the
// objects. The context is handed back unchanged with each report.
void XmlSerialize::setProgressCallback(ProgressCallback callback, void* context)
{
    callback_ = callback;
    context_ = context;
}

// Adds the weight of one finished object and calls back only when the whole percentage changes.
// With a total of 400, going from 150 to 152 moves from 37 to 38 percent and is reported; going
// from 152 to 154 stays at 38 and is not.
void XmlSerialize::reportProgress(unsigned weight)
{
    const std::uint64_t before = doneWeight_;
    // The sum is formed in 64 bits and capped, so the cast back to unsigned cannot wrap round to a
    // small number.
    const std::uint64_t after = std::min<std::uint64_t>(before + weight, std::numeric_limits<unsigned>::max());
    doneWeight_ = static_cast<unsigned>(after);
    // Avoids a division by zero when nothing was counted, be it for lack of a callback or of
    // matching objects.
    if (totalWeight_ == 0)
        return;
    // More may be written than was counted (a referenced SYS, directories outside SYS): never past 100.
    const std::uint64_t oldPercent = std::min<std::uint64_t>(before * 100 / totalWeight_, 100);
    const std::uint64_t newPercent = std::min<std::uint64_t>(after * 100 / totalWeight_, 100);
    if (newPercent != oldPercent && callback_)
        callback_(context_, static_cast<unsigned>(newPercent));
}

// Adds up the weights of the objects that the options select, as the 100 percent mark for
// reportProgress. Two tables and one view, with both kinds chosen, give 2 * 150 + 50 = 350. A new
// kind of object needs a line here as well as in writeSchema, or the percentage drifts.
void XmlSerialize::computeTotalWeight(std::uint32_t options, const Database& database,
                                      const sql::IdentifierSet* selection)
{
    const ObjectCounter counter(&database, selection);
    std::uint64_t total = 0;
    // Several kinds can share one option; each is then added by its own call with its own weight.
    const auto add = [&](std::uint32_t option, std::uint64_t count, std::uint64_t weight) {
        if (options & option)
            total += count * weight;
    };
    add(kDirectories, counter.getDirectoryCount(), kDirectoryWeight);
    add(kPublicDatabaseLinks, counter.getPublicDatabaseLinkCount(), kDatabaseLinkWeight);
    add(kPublicSynonyms, counter.getPublicSynonymCount(), kSynonymWeight);
    add(kDatabaseTriggers, counter.getSysEventTriggerCount(), kEventTriggerWeight);
    add(kDatabaseLinks, counter.getDatabaseLinkCount(), kDatabaseLinkWeight);
    add(kSynonyms, counter.getSynonymCount(), kSynonymWeight);
    add(kLibraries, counter.getLibraryCount(), kLibraryWeight);
    add(kSequences, counter.getSequenceCount(), kSequenceWeight);
    add(kTables, counter.getTableCount(), kTableWeight);
    // Clusters and materialized views have no option of their own here: they follow kTables, as
    // they do in writeSchema.
    add(kTables, counter.getClusterCount(), kClusterWeight);
    add(kTables, counter.getMatViewCount(), kMatViewWeight);
    add(kViews, counter.getViewCount(), kViewWeight);
    add(kProgramUnits, counter.getFunctionCount(), kFunctionWeight);
    add(kProgramUnits, counter.getProcedureCount(), kProcedureWeight);
    add(kProgramUnits, counter.getPackageCount(), kPackageWeight);
    add(kUDTs, counter.getUDTCount(), kUDTWeight);
    add(kSchemaTriggers, counter.getEventTriggerCount(), kEventTriggerWeight);
    // An object trigger is written only if its table or view kind is chosen too, so the count
    // needs both options, just as in writeSchemaTriggers.
    if (options & kTables)
        add(kObjectTriggers, counter.getTableTriggerCount(), kObjectTriggerWeight);
    if (options & kViews)
        add(kObjectTriggers, counter.getViewTriggerCount(), kObjectTriggerWeight);
    // The total is capped to the range of unsigned, like doneWeight_ in reportProgress.
    totalWeight_ = static_cast<unsigned>(std::min<std::uint64_t>(total, std::numeric_limits<unsigned>::max()));
}

// Puts a space between adjacent hyphens. The test looks at the last character already written, not
// at the input, so longer runs are split throughout: "a---b" becomes "a- - -b".
std::wstring XmlSerialize::commentText(const std::wstring& comment)
{
    std::wstring text;
    text.reserve(comment.size());
    for (const wchar_t ch : comment) {
        // "--" may not stand inside a comment.
        if (ch == L'-' && !text.empty() && text.back() == L'-')
            text += L' ';
        text += ch;
    }
    return text;
}

// Writes the whole archive. A null selection takes in each core schema, while an empty one leaves
// only the parts written outside the core loop, such as the header and PUBLIC.
void XmlSerialize::serializeDatabase(xml::Utf8XmlWriter& out, const std::wstring& comment, std::uint32_t options,
                                     const Database& database, const sql::IdentifierSet* selection)
{
    // The total only scales the progress reports: with no one to report to, the counting walk is skipped.
    totalWeight_ = 0;
    if (callback_)
        computeTotalWeight(options, database, selection);

    xml::writeXmlDeclaration(out, 1, 2);
    if (!comment.empty())
        xml::writeComment(out, commentText(comment), 0, 2);
    writeArchiveHeader(out, 0, database);

    // Roles come before the schemas. A full save lists each role of the database; a partial one
    // narrows the list to roles that hold a grant on the chosen kinds of object. A selection that
    // names exactly the core schemas counts as full.
    if (options & kGrants) {
        sql::IdentifierSet roles;
        collectRoleNames(database, roles);
        if (selection && !selectsAllCoreSchemas(database, *selection)) {
            sql::IdentifierSet granted;
            collectGrantedRoles(database, options, roles, granted);
            roles.swap(granted);
        }
        for (const sql::Identifier& role : roles)
            writeRole(out, 1, role);
    }

    // Clears the low 14 bits, which choose object kinds, and keeps the others. The PUBLIC and SYS
    // calls below then add back just the kinds they may write, so that no tables or views of
    // theirs slip in.
    const std::uint32_t otherOptions = options & ~kObjectKindOptions;
    // PUBLIC gets an element only if it holds synonyms or links of a chosen kind. It is written
    // whatever the selection says, since writeSchema filters its synonyms itself.
    if (const Schema* publicSchema = database.getSchema(sql::PUBLIC())) {
        if (((options & kPublicSynonyms) && !publicSchema->getSynonyms().empty()) ||
            ((options & kPublicDatabaseLinks) && !publicSchema->getDatabaseLinks().empty()))
            writeSchema(out, 1, otherOptions | (options & (kPublicSynonyms | kPublicDatabaseLinks)), *publicSchema,
                        selection);
    }
    if (const Schema* sysSchema = database.getSchema(sql::SYS())) {
        // When SYS is a selected core schema, the loop below writes it in full. Writing it here
        // too would put the same schema into the archive twice, so this branch serves only the
        // case where the loop passes it over.
        const bool writtenAsCore = sysSchema->getType() == Schema::kCore && isSelected(selection, sql::SYS());
        if (!writtenAsCore && (((options & kDirectories) && !sysSchema->getDirectories().empty()) ||
                               ((options & kDatabaseTriggers) && !sysSchema->getEventTriggers().empty())))
            writeSchema(out, 1, otherOptions | (options & (kDirectories | kDatabaseTriggers)), *sysSchema, selection);
    }
    for (const auto& [name, schema] : database.getSchemas()) {
        // PUBLIC is skipped even if its type is core, because it was dealt with above.
        if (schema->getType() == Schema::kCore && !isPublic(*schema) && isSelected(selection, name))
            writeSchema(out, 1, options, *schema, selection);
    }
    writeLeftOutObjects(out, 1, database, selection);
    endTag(out, 0, "database-archive");
}

// Opens the root element and leaves it open; serializeDatabase writes the matching end tag after
// everything else.
void XmlSerialize::writeArchiveHeader(xml::Utf8XmlWriter& out, unsigned depth, const Database& database)
{
    openTag(out, depth, "database-archive");
    xml::writeAttribute(out, "version", std::to_wstring(kFormatMajor) + L"." + std::to_wstring(kFormatMinor));
    xml::writeAttribute(out, "server-type", database.getServerType());
    // Optional values are left out when empty, whereas the version, server type and time stamp are
    // written in any case.
    writeWhenNotEmpty(out, "server-version", database.getServerVersion());
    writeWhenNotEmpty(out, "database-name", database.getDatabaseName());
    writeWhenNotEmpty(out, "database-service-name", database.getServiceName());
    writeWhenNotEmpty(out, "user-name", database.getUserName());
    // The reader requires the time stamp; a model that has none is stamped with the save time.
    if (database.getArchiveTimestamp().isNull())
        xml::writeAttribute(out, "archive-timestamp", dbi::Timestamp::now());
    else
        xml::writeAttribute(out, "archive-timestamp", database.getArchiveTimestamp());
    writeWhenNotEmpty(out, "archive-name", database.getArchiveName());
    writeWhenNotEmpty(out, "database-charset", database.getDatabaseCharset());
    writeWhenNotEmpty(out, "national-charset", database.getNationalCharset());
    closeTag(out);
}

void XmlSerialize::writeRole(xml::Utf8XmlWriter& out, unsigned depth, const sql::Identifier& name)
{
    openTag(out, depth, "role");
    xml::writeAttribute(out, "name", name);
    closeEmpty(out);
}

// Lists the left-out objects whose owner is selected. They stand beside the schemas under the root
// element and not inside them, so each entry has to carry its owner.
void XmlSerialize::writeLeftOutObjects(xml::Utf8XmlWriter& out, unsigned depth, const Database& database,
                                       const sql::IdentifierSet* selection)
{
    for (const LeftOutObject& object : database.getLeftOutObjects()) {
        if (!isSelected(selection, object.owner))
            continue;
        openTag(out, depth, "left-out");
        xml::writeAttribute(out, "kind", object.kind);
        xml::writeAttribute(out, "owner", object.owner);
        xml::writeAttribute(out, "name", object.name);
        writeWhenNotEmpty(out, "reason", object.reason);
        closeEmpty(out);
    }
}

// Roles are kept in the same map as schemas and differ only by their type, so the names are picked
// out of that map.
void XmlSerialize::collectRoleNames(const Database& database, sql::IdentifierSet& roles)
{
    for (const auto& [name, schema] : database.getSchemas()) {
        if (schema->getType() == Schema::kRole)
            roles.insert(name);
    }
}

// Adds to the set without clearing it, so calls for many objects build up one result, and a role
// granted several times is held once. Grantees that are not in the role list, such as ordinary
// users, are passed over.
void XmlSerialize::collectRoleGrantees(const ObjGrants& grants, const sql::IdentifierSet& roles,
                                       sql::IdentifierSet& granted)
{
    for (const Priv& grant : grants) {
        const sql::Identifier& grantee = grant.getGrantee();
        if (grantee != sql::PUBLIC() && roles.count(grantee) != 0)
            granted.insert(grantee);
    }
}

// Walks the core schemas under the same option checks as writeSchema, so a role that is granted
// only on a kind not being written is not collected. A new kind of object with grants must be
// added here too, or its roles would be missing from a partial archive.
void XmlSerialize::collectGrantedRoles(const Database& database, std::uint32_t options, const sql::IdentifierSet& roles,
                                       sql::IdentifierSet& granted)
{
    const auto collect = [&](const ObjGrants& grants) { collectRoleGrantees(grants, roles, granted); };
    const auto collectColumns = [&](const ColumnList& columns) {
        // Column ids run from 1 up to and including the count.
        for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
            // Only columns of the VTColumn type have grants to read here; for another type, or a
            // null pointer, the cast gives null and the column is skipped.
            if (const auto* column = dynamic_cast<const VTColumn*>(columns.getColumn(id)))
                collect(column->getGrants());
        }
    };
    for (const auto& [schemaName, schema] : database.getSchemas()) {
        if (schema->getType() != Schema::kCore)
            continue;
        if (options & kDirectories)
            for (const auto& [name, directory] : schema->getDirectories())
                collect(directory->getGrants());
        if (options & kLibraries)
            for (const auto& [name, library] : schema->getLibraries())
                collect(library->getGrants());
        // The grants belong to the declaration, so a type without one has nothing to collect.
        // Packages below work the same way.
        if (options & kUDTs)
            for (const auto& [name, type] : schema->getUDTs())
                if (type->getDecl())
                    collect(type->getDecl()->getGrants());
        if (options & kSequences)
            for (const auto& [name, sequence] : schema->getSequences())
                collect(sequence->getGrants());
        if (options & kTables)
            for (const auto& [name, table] : schema->getTables()) {
                collect(table->getGrants());
                collectColumns(table->getColumns());
            }
        if (options & kViews)
            for (const auto& [name, view] : schema->getViews()) {
                collect(view->getGrants());
                collectColumns(view->getColumns());
            }
        if (options & kProgramUnits) {
            for (const auto& [name, function] : schema->getFunctions())
                collect(function->getGrants());
            for (const auto& [name, procedure] : schema->getProcedures())
                collect(procedure->getGrants());
            for (const auto& [name, package] : schema->getPackages())
                if (package->getDecl())
                    collect(package->getDecl()->getGrants());
        }
    }
}

// Writes event triggers first, then those of tables, then those of views. They are written one
// after another on the calling thread, so progress is reported directly here and not through
// writeEach.
void XmlSerialize::writeSchemaTriggers(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const Schema& schema, const std::vector<const Table*>& triggeredTables)
{
    const bool sys = isSys(schema);
    // The same list of event triggers is governed by a different option in SYS than elsewhere.
    // This lets a SYS that is written only in part bring its database triggers along without
    // kSchemaTriggers.
    if ((options & (sys ? kDatabaseTriggers : kSchemaTriggers)) && !schema.getEventTriggers().empty()) {
        for (const Trigger* trigger : schema.getEventTriggers()) {
            writeTrigger(out, depth, options, *trigger);
            reportProgress(kEventTriggerWeight);
        }
    }
    if (!(options & kObjectTriggers))
        return;
    if (options & kTables) {
        // Only tables noted by writeSchema are visited. The list is empty unless both tables and
        // object triggers were chosen.
        for (const Table* table : triggeredTables) {
            for (const Trigger* trigger : table->getTriggers()) {
                writeTrigger(out, depth, options, *trigger);
                reportProgress(kObjectTriggerWeight);
            }
        }
    }
    if (options & kViews) {
        // Views are not noted beforehand, so all of them are walked to find their triggers.
        for (const auto& [name, view] : schema.getViews()) {
            for (const Trigger* trigger : view->getTriggers()) {
                writeTrigger(out, depth, options, *trigger);
                reportProgress(kObjectTriggerWeight);
            }
        }
    }
}

// Writes one schema element with the kinds named in the options, in a fixed order. The selection
// matters only for the synonyms of PUBLIC; the caller has already decided that the schema itself
// is to be written.
void XmlSerialize::writeSchema(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Schema& schema,
                               const sql::IdentifierSet* selection)
{
    openTag(out, depth, "schema");
    xml::writeAttribute(out, "name", schema.getName());
    closeTag(out);
    const unsigned inner = depth + 1;
    const bool publicSchema = isPublic(schema);
    std::vector<const Table*> triggeredTables;

    if (options & kDirectories)
        writeEach(
            out, Gathered(schema.getDirectories()), kDirectoryWeight,
            [&](xml::Utf8XmlWriter& to, const Directory& directory) { writeDirectory(to, inner, options, directory); });
    if (options & kLibraries)
        writeEach(out, Gathered(schema.getLibraries()), kLibraryWeight,
                  [&](xml::Utf8XmlWriter& to, const Library& library) { writeLibrary(to, inner, options, library); });
    // PUBLIC has its own options for links and synonyms, so they can be saved without the private
    // ones, and the other way round.
    if (options & (publicSchema ? kPublicDatabaseLinks : kDatabaseLinks))
        writeEach(
            out, Gathered(schema.getDatabaseLinks()), kDatabaseLinkWeight,
            [&](xml::Utf8XmlWriter& to, const DatabaseLink& link) { writeDatabaseLink(to, inner, options, link); });
    if (options & kUDTs)
        writeEach(out, Gathered(schema.getUDTs()), kUDTWeight,
                  [&](xml::Utf8XmlWriter& to, const UDT& type) { writeUdt(to, inner, options, type); });
    if (options & (publicSchema ? kPublicSynonyms : kSynonyms)) {
        std::vector<const Synonym*> synonyms;
        // A public synonym is kept only if the owner of the object it names is selected. Synonyms
        // of other schemas are all kept, even when they point outside the selection.
        for (const auto& [name, synonym] : schema.getSynonyms())
            if (!publicSchema || isSelected(selection, synonym->getObjectOwner(nullptr)))
                synonyms.push_back(synonym);
        // The filter must run first, because formatInOrder needs the final number of objects
        // before it starts.
        writeEach(out, Listed(std::move(synonyms)), kSynonymWeight,
                  [&](xml::Utf8XmlWriter& to, const Synonym& synonym) { writeSynonym(to, inner, options, synonym); });
    }
    if (options & kSequences)
        writeEach(
            out, Gathered(schema.getSequences()), kSequenceWeight,
            [&](xml::Utf8XmlWriter& to, const Sequence& sequence) { writeSequence(to, inner, options, sequence); });
    if (options & kTables) {
        writeEach(out, Gathered(schema.getClusters()), kClusterWeight,
                  [&](xml::Utf8XmlWriter& to, const Cluster& cluster) { writeCluster(to, inner, options, cluster); });
        // Which tables have triggers is noted while they are formatted, on the formatting threads, so that the
        // triggers below need no second walk of every table.
        Gathered tables(schema.getTables());
        // One byte per table lets formatting threads set neighbouring entries at the same time. A
        // vector of bool packs its entries into shared words, so the same writes would be a data
        // race. The vector stays empty when object triggers are not wanted, which turns off both
        // the noting and the loop below.
        std::vector<unsigned char> hasTriggers((options & kObjectTriggers) ? tables.size() : 0);
        // Called directly instead of through writeEach, because the formatting step needs the
        // index to set its flag.
        formatInOrder(
            out, tables.size(), shares_, [&](std::size_t begin, std::size_t end) { tables.collect(begin, end); },
            [&](xml::Utf8XmlWriter& to, std::size_t index) {
                writeTable(to, inner, options, tables[index]);
                if (!hasTriggers.empty())
                    hasTriggers[index] = !tables[index].getTriggers().empty();
            },
            [&](std::size_t) { reportProgress(kTableWeight); });
        // Runs after the tables are formatted, when the flags are complete and the list is fully
        // gathered. Going by index keeps the triggers in table order, however the threads were
        // scheduled.
        for (std::size_t index = 0; index < hasTriggers.size(); ++index) {
            if (hasTriggers[index])
                triggeredTables.push_back(&tables[index]);
        }
    }
    if (options & kViews)
        writeEach(out, Gathered(schema.getViews()), kViewWeight,
                  [&](xml::Utf8XmlWriter& to, const View& view) { writeView(to, inner, options, view); });
    // Materialized views share the option of tables but come after the views.
    if (options & kTables)
        writeEach(out, Gathered(schema.getMatViews()), kMatViewWeight,
                  [&](xml::Utf8XmlWriter& to, const MatView& matView) {
                      writeMaterializedView(to, inner, options, matView);
                  });
    // Must follow the table block, which fills triggeredTables; called earlier, it would write no
    // table triggers.
    writeSchemaTriggers(out, inner, options, schema, triggeredTables);
    if (options & kProgramUnits) {
        // Functions and procedures go through the same writer and differ only in the element name
        // passed to it.
        writeEach(out, Gathered(schema.getFunctions()), kFunctionWeight,
                  [&](xml::Utf8XmlWriter& to, const StoredFunction& function) {
                      writeStoredProgram(to, inner, options, "function", function);
                  });
        writeEach(out, Gathered(schema.getProcedures()), kProcedureWeight,
                  [&](xml::Utf8XmlWriter& to, const StoredProcedure& procedure) {
                      writeStoredProgram(to, inner, options, "procedure", procedure);
                  });
        writeEach(
            out, Gathered(schema.getPackages()), kPackageWeight,
            [&](xml::Utf8XmlWriter& to, const StoredPackage& package) { writePackage(to, inner, options, package); });
    }
    endTag(out, depth, "schema");
}

// The wide-stream forms.

namespace {

// Runs a write callback against a temporary UTF-8 writer on top of the wide stream. The writer
// buffers, so its content has to be flushed before this returns. Invalid::Keep is the setting used
// for all the wide-stream forms.
template <typename Write> void onWideStream(std::wostream& out, const Write& write)
{
    xml::WideStreamSink sink(out);
    xml::Utf8XmlWriter writer(sink, xml::Utf8XmlWriter::Invalid::Keep);
    try {
        write(writer);
    } catch (...) {
        // What was written before the failure reaches the stream, as it did piece by piece.
        try {
            writer.flush();
        } catch (...) {
        }
        // A second failure while flushing is swallowed above, so the caller gets the exception
        // that stopped the writing and not a later one.
        throw;
    }
    // Stands outside the try block, so a failure of this last flush reaches the caller and is not
    // followed by another attempt.
    writer.flush();
}

/// An element name given as wide text, in the writer's form.
std::string narrowName(const wchar_t* name)
{
    // The name must end with a null character. Its length in UTF-8 is worked out before
    // converting, because the conversion gets only a pointer to the target and relies on enough
    // room: "table" needs 5 bytes, while a character outside ASCII takes more than one.
    const std::size_t count = std::char_traits<wchar_t>::length(name);
    std::string bytes(transcode::lengthInUtf8OfUft16(name, count), '\0');
    transcode::utf16ToUtf8(bytes.data(), name, count);
    return bytes;
}

} // namespace

// Inside the lambda the writer argument selects the UTF-8 overload; passing the stream on instead
// would call this function again without end. The wide forms below rest on the same choice.
void XmlSerialize::serializeDatabase(std::wostream& out, const std::wstring& comment, std::uint32_t options,
                                     const Database& database, const sql::IdentifierSet* selection)
{
    onWideStream(out,
                 [&](xml::Utf8XmlWriter& writer) { serializeDatabase(writer, comment, options, database, selection); });
}

void XmlSerialize::writeTextElement(std::wostream& out, unsigned depth, const wchar_t* tag, const std::wstring& text)
{
    // The temporary string from narrowName lives until the inner call has returned, so the pointer
    // stays valid while it is used.
    onWideStream(out,
                 [&](xml::Utf8XmlWriter& writer) { writeTextElement(writer, depth, narrowName(tag).c_str(), text); });
}

void XmlSerialize::writeStoredProgram(std::wostream& out, unsigned depth, std::uint32_t options, const wchar_t* tag,
                                      const StoredProgram& program, const std::wstring* ddl)
{
    // Held in a local variable so that the pointer given to the inner call stays valid throughout
    // onWideStream.
    const std::string name = narrowName(tag);
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) {
        writeStoredProgram(writer, depth, options, name.c_str(), program, ddl);
    });
}

// Like the forms after it, this only passes its arguments on, so a change to the XML belongs in
// the UTF-8 overload. Each call flushes before it returns, so successive fragments reach the
// stream in call order.
void XmlSerialize::writeDirectory(std::wostream& out, unsigned depth, std::uint32_t options, const Directory& directory,
                                  const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeDirectory(writer, depth, options, directory, ddl); });
}

void XmlSerialize::writeLibrary(std::wostream& out, unsigned depth, std::uint32_t options, const Library& library,
                                const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeLibrary(writer, depth, options, library, ddl); });
}

void XmlSerialize::writeDatabaseLink(std::wostream& out, unsigned depth, std::uint32_t options,
                                     const DatabaseLink& link, const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeDatabaseLink(writer, depth, options, link, ddl); });
}

void XmlSerialize::writeSynonym(std::wostream& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                                const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeSynonym(writer, depth, options, synonym, ddl); });
}

void XmlSerialize::writeSequence(std::wostream& out, unsigned depth, std::uint32_t options, const Sequence& sequence,
                                 const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeSequence(writer, depth, options, sequence, ddl); });
}

void XmlSerialize::writeCluster(std::wostream& out, unsigned depth, std::uint32_t options, const Cluster& cluster,
                                const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeCluster(writer, depth, options, cluster, ddl); });
}

void XmlSerialize::writeTable(std::wostream& out, unsigned depth, std::uint32_t options, const Table& table,
                              const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeTable(writer, depth, options, table, ddl); });
}

void XmlSerialize::writeView(std::wostream& out, unsigned depth, std::uint32_t options, const View& view,
                             const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeView(writer, depth, options, view, ddl); });
}

void XmlSerialize::writeMaterializedView(std::wostream& out, unsigned depth, std::uint32_t options,
                                         const MatView& matView, const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeMaterializedView(writer, depth, options, matView, ddl); });
}

// writeSchema has no step of its own for indexes; this form lets a caller write a single one.
void XmlSerialize::writeIndex(std::wostream& out, unsigned depth, std::uint32_t options, const Index& index,
                              const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeIndex(writer, depth, options, index, ddl); });
}

// Writes the trigger alone, without the option checks that writeSchemaTriggers makes before it
// calls the UTF-8 overload.
void XmlSerialize::writeTrigger(std::wostream& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                                const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeTrigger(writer, depth, options, trigger, ddl); });
}

void XmlSerialize::writePackage(std::wostream& out, unsigned depth, std::uint32_t options, const StoredPackage& package,
                                const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writePackage(writer, depth, options, package, ddl); });
}

void XmlSerialize::writeUdt(std::wostream& out, unsigned depth, std::uint32_t options, const UDT& type,
                            const std::wstring* ddl)
{
    onWideStream(out, [&](xml::Utf8XmlWriter& writer) { writeUdt(writer, depth, options, type, ddl); });
}

} // namespace orvo::schema
