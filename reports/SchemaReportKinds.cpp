/*
 * Describes each kind of database object in the schema report as one row of a constant table, so
 * that the code that walks schemas and makes pages needs no branch per kind. A row carries names,
 * stylesheets, content bits and the functions that list, filter, count and write its objects.
 * Callers take the rows from schemaReportKinds, list a schema's objects with a row and hand those
 * same objects back to that row's writers.
 */
#include "reports/SchemaReportKinds.h"

#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/MatView.h"
#include "schema/ObjectCounter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "snapshot/XmlSerialize.h"

namespace orvo {

namespace {

using schema::DdlContentMask;
using schema::DdlGenerator;
using schema::SchemaObject;
using schema::SchemaSwitchCallback;
using schema::XmlSerialize;

// Works for containers whose entries are key and value pairs, and keeps their order. The order
// carries through: SchemaReportIndex gives out file bases and collects the triggers of a table in
// the order of these lists.
template <typename Container> ReportObjects listOf(const Container& container)
{
    ReportObjects objects;
    objects.reserve(container.size());
    for (const auto& entry : container)
        objects.push_back(entry.second);
    return objects;
}

// The triggers row names three content bits together, so each trigger is tested again against the
// bit for what it is attached to. With kSchemaTriggers alone, a trigger on a schema passes and one
// on a table does not. The cast is unchecked: the object must be a trigger.
bool reportsTrigger(const SchemaObject& object, std::uint32_t contentSet)
{
    switch (static_cast<const schema::Trigger&>(object).getBaseObjectType()) {
    case schema::Trigger::kBaseTable:
    case schema::Trigger::kBaseView:
        return (contentSet & XmlSerialize::kObjectTriggers) != 0;
    case schema::Trigger::kBaseSchema:
        return (contentSet & XmlSerialize::kSchemaTriggers) != 0;
    case schema::Trigger::kBaseDatabase:
        return (contentSet & XmlSerialize::kDatabaseTriggers) != 0;
    // A trigger with another kind of base gets no page, whatever the content set.
    default:
        return false;
    }
}

// A package or a type: its specification, then its body, each when it has one.
template <typename Holder>
void writeSpecificationAndBody(std::wostream& out, DdlGenerator& generator, const Holder& holder, DdlContentMask mask,
                               SchemaSwitchCallback callback, void* context)
{
    // A body compiles against its specification, so a script run from top to bottom needs this
    // order.
    if (holder.getDecl() != nullptr)
        schema::writeStoredProgramDdl(out, generator, *holder.getDecl(), mask, callback, context);
    if (holder.getBody() != nullptr)
        schema::writeProgramBodyDdl(out, generator, *holder.getBody(), mask, callback, context);
}

// Turns a count into 0 when its bit is not in the content set, so the counting functions below can
// simply add up their parts.
std::uint64_t countIf(std::uint32_t contentSet, std::uint32_t bit, std::uint64_t count)
{
    return (contentSet & bit) != 0 ? count : 0;
}

using schema::ObjectCounter;

// Public and other links have separate bits and are weighed apart: with 3 public links, 5 others
// and only kDatabaseLinks set, the result is 5.
std::uint64_t countDatabaseLinks(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kPublicDatabaseLinks, counter.getPublicDatabaseLinkCount()) +
           countIf(contentSet, XmlSerialize::kDatabaseLinks, counter.getDatabaseLinkCount());
}

// Split by the same public and other bits as the links. Synonyms count here although they have no
// pages of their own.
std::uint64_t countSynonyms(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kPublicSynonyms, counter.getPublicSynonymCount()) +
           countIf(contentSet, XmlSerialize::kSynonyms, counter.getSynonymCount());
}

std::uint64_t countSequences(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kSequences, counter.getSequenceCount());
}

// Clusters are counted under the tables bit, the same one that their row in kKinds names; the two
// must agree, or the count would not match the selection.
std::uint64_t countClusters(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kTables, counter.getClusterCount());
}

std::uint64_t countTables(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kTables, counter.getTableCount());
}

std::uint64_t countViews(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kViews, counter.getViewCount());
}

// Materialized views go with the tables bit and not with the views bit, as in their row.
std::uint64_t countMatViews(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kTables, counter.getMatViewCount());
}

// Follows the same split as reportsTrigger: system event triggers under the database bit, event
// triggers under the schema bit, those on tables and views under the object bit. The first of the
// two object counts is widened to 64 bits before the addition, so their sum cannot wrap in a
// narrower type.
std::uint64_t countTriggers(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kDatabaseTriggers, counter.getSysEventTriggerCount()) +
           countIf(contentSet, XmlSerialize::kSchemaTriggers, counter.getEventTriggerCount()) +
           countIf(contentSet, XmlSerialize::kObjectTriggers,
                   std::uint64_t{counter.getTableTriggerCount()} + counter.getViewTriggerCount());
}

// Functions, procedures and packages share kProgramUnits, so these three counts are switched on
// and off together.
std::uint64_t countFunctions(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kProgramUnits, counter.getFunctionCount());
}

std::uint64_t countProcedures(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kProgramUnits, counter.getProcedureCount());
}

std::uint64_t countPackages(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kProgramUnits, counter.getPackageCount());
}

// Types are reported whatever the content set holds, but the progress counts them under their own bit.
std::uint64_t countUdts(const ObjectCounter& counter, std::uint32_t contentSet)
{
    return countIf(contentSet, XmlSerialize::kUDTs, counter.getUDTCount());
}

// The triggers row uses this mask for both of its content bits; reportsTrigger then sorts out the
// single triggers.
constexpr std::uint32_t kTriggerBits =
    XmlSerialize::kDatabaseTriggers | XmlSerialize::kSchemaTriggers | XmlSerialize::kObjectTriggers;

// The rows are filled by position, so a new field in the struct must be added at the same place in
// each. The first two texts are the list name and the file name prefix. SchemaReportIndex compares
// list names with "tables", "views" and "triggers" before it casts, so these must not change
// alone, and prefixes must differ to keep file names apart. A null filter means no test per
// object; only triggers have one. Row order is also the order in which file bases are given out.
const SchemaReportKind kKinds[] = {
    {L"database-links", L"database-link", L"dblink.xsl", nullptr, L"lnk", 20, &countDatabaseLinks,
     XmlSerialize::kPublicDatabaseLinks, XmlSerialize::kDatabaseLinks, false, false,
     [](const schema::Schema& schema) { return listOf(schema.getDatabaseLinks()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // The writers of a row cast without a check, so an object passed to them must come from
         // the list function of the same row.
         XmlSerialize::writeDatabaseLink(out, depth, options, static_cast<const schema::DatabaseLink&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         // The DDL writers take the generator, mask and callback from the caller and pass them on
         // unchanged, so the kinds share one signature.
         schema::writeDatabaseLinkDdl(out, generator, static_cast<const schema::DatabaseLink&>(object), mask, callback,
                                      context);
     }},
    {L"synonyms", L"synonym", nullptr, L"syn_summary.xsl", L"syn", 1, &countSynonyms, XmlSerialize::kPublicSynonyms,
     XmlSerialize::kSynonyms, false, true, [](const schema::Schema& schema) { return listOf(schema.getSynonyms()); },
     nullptr, nullptr, nullptr},
    {L"sequences", L"sequence", L"sequence.xsl", nullptr, L"seq", 25, &countSequences, XmlSerialize::kSequences,
     XmlSerialize::kSequences, false, true, [](const schema::Schema& schema) { return listOf(schema.getSequences()); },
     nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         XmlSerialize::writeSequence(out, depth, options, static_cast<const schema::Sequence&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         // writeSequenceDdl takes one more argument than the shared signature has; the lambda
         // fills it with null.
         schema::writeSequenceDdl(out, generator, static_cast<const schema::Sequence&>(object), mask, callback, context,
                                  nullptr);
     }},
    {L"clusters", L"cluster", L"cluster.xsl", nullptr, L"clu", 35, &countClusters, XmlSerialize::kTables,
     XmlSerialize::kTables, false, false, [](const schema::Schema& schema) { return listOf(schema.getClusters()); },
     nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         XmlSerialize::writeCluster(out, depth, options, static_cast<const schema::Cluster&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         schema::writeClusterDdl(out, generator, static_cast<const schema::Cluster&>(object), mask, callback, context);
     }},
    {L"tables", L"table", L"table.xsl", nullptr, L"tab", 100, &countTables, XmlSerialize::kTables,
     XmlSerialize::kTables, false, false, [](const schema::Schema& schema) { return listOf(schema.getTables()); },
     nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // SchemaReportIndex::comment makes the same cast for objects listed as "tables", so the
         // type here and the one there must change together.
         XmlSerialize::writeTable(out, depth, options, static_cast<const schema::Table&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         schema::writeTableDdl(out, generator, static_cast<const schema::Table&>(object), mask, callback, context);
     }},
    {L"views", L"view", L"view.xsl", nullptr, L"vw", 50, &countViews, XmlSerialize::kViews, XmlSerialize::kViews, false,
     false, [](const schema::Schema& schema) { return listOf(schema.getViews()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // The cast for "views" in SchemaReportIndex::comment depends on this row in the same way.
         XmlSerialize::writeView(out, depth, options, static_cast<const schema::View&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         schema::writeViewDdl(out, generator, static_cast<const schema::View&>(object), mask, callback, context);
     }},
    // Materialized views never carry DDL.
    {L"materialized-views", L"materialized-view", L"matview.xsl", nullptr, L"mvw", 50, &countMatViews,
     XmlSerialize::kTables, XmlSerialize::kTables, false, false,
     [](const schema::Schema& schema) { return listOf(schema.getMatViews()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object, const std::wstring*) {
         // writeMaterializedView has no parameter for DDL, so the lambda leaves its own unnamed,
         // and the null after it stands in place of a DDL writer. Code that uses that field must
         // test it first.
         XmlSerialize::writeMaterializedView(out, depth, options, static_cast<const schema::MatView&>(object));
     },
     nullptr},
    {L"triggers", L"trigger", L"trigger.xsl", nullptr, L"trg", 70, &countTriggers, kTriggerBits, kTriggerBits, false,
     false, [](const schema::Schema& schema) { return listOf(schema.getTriggers()); }, &reportsTrigger,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // Gets triggers of all bases alike; those that the content set excludes have to be
         // dropped beforehand with reportsTrigger.
         XmlSerialize::writeTrigger(out, depth, options, static_cast<const schema::Trigger&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         schema::writeTriggerDdl(out, generator, static_cast<const schema::Trigger&>(object), mask, callback, context);
     }},
    {L"functions", L"function", L"proc.xsl", nullptr, L"fnc", 100, &countFunctions, XmlSerialize::kProgramUnits,
     XmlSerialize::kProgramUnits, false, false,
     [](const schema::Schema& schema) { return listOf(schema.getFunctions()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // One writer serves functions and procedures, so the element name has to be passed in to
         // tell them apart.
         XmlSerialize::writeStoredProgram(out, depth, options, L"function",
                                          static_cast<const schema::StoredFunction&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         // No such name is needed for the DDL; the writer is also the one used for the
         // specifications of packages and types.
         schema::writeStoredProgramDdl(out, generator, static_cast<const schema::StoredFunction&>(object), mask,
                                       callback, context);
     }},
    {L"procedures", L"procedure", L"proc.xsl", nullptr, L"prc", 100, &countProcedures, XmlSerialize::kProgramUnits,
     XmlSerialize::kProgramUnits, false, false,
     [](const schema::Schema& schema) { return listOf(schema.getProcedures()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // Differs from the functions row in the element name and the cast; a change to one row
         // usually belongs in the other.
         XmlSerialize::writeStoredProgram(out, depth, options, L"procedure",
                                          static_cast<const schema::StoredProcedure&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         schema::writeStoredProgramDdl(out, generator, static_cast<const schema::StoredProcedure&>(object), mask,
                                       callback, context);
     }},
    {L"packages", L"package", L"package.xsl", nullptr, L"pkg", 300, &countPackages, XmlSerialize::kProgramUnits,
     XmlSerialize::kProgramUnits, false, false,
     [](const schema::Schema& schema) { return listOf(schema.getPackages()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         XmlSerialize::writePackage(out, depth, options, static_cast<const schema::StoredPackage&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         // A package without a body gives its specification alone, and one with neither part
         // writes nothing.
         writeSpecificationAndBody(out, generator, static_cast<const schema::StoredPackage&>(object), mask, callback,
                                   context);
     }},
    {L"udts", L"udt", L"udt.xsl", nullptr, L"udt", 300, &countUdts, 0, 0, true, false,
     [](const schema::Schema& schema) { return listOf(schema.getUDTs()); }, nullptr,
     [](std::wostream& out, unsigned depth, std::uint32_t options, const SchemaObject& object,
        const std::wstring* ddl) {
         // This row has 0 for both content bits, which no content set can match, and is the only
         // one whose first flag is true: types are reported whatever the set holds.
         XmlSerialize::writeUdt(out, depth, options, static_cast<const schema::UDT&>(object), ddl);
     },
     [](std::wostream& out, DdlGenerator& generator, const SchemaObject& object, DdlContentMask mask,
        SchemaSwitchCallback callback, void* context) {
         // Types keep specification and body apart as packages do, so the same template writes
         // both.
         writeSpecificationAndBody(out, generator, static_cast<const schema::UDT&>(object), mask, callback, context);
     }},
};

} // namespace

std::span<const SchemaReportKind> schemaReportKinds()
{
    // The span refers to the static table, so it and pointers to its rows stay valid while the
    // program runs.
    return kKinds;
}

} // namespace orvo
