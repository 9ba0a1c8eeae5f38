// One object of a line-feed name per kind, beside a plain object of the kind, on an emulated database: the capture
// ends, its log names the object as left out, the model (its snapshot read back) holds the plain object and not
// the other, and the whole-schema DDL script and a synchronisation script written from it are clean.
#include "CaptureTestSupport.h"

#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "schema/Database.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using Builder = oraemu::DictionaryBuilder;
using schema::CatalogMode;

/// The hostile name: its second line is a SQL*Plus command.
const std::string kBad = "X\n#host touch pwned";
/// The name as the warnings show it.
const std::wstring kShown = L"X<U+000A>#host touch pwned";
/// The hostile name in upper case, for a column's type, which the builder reads folded to upper case.
const std::string kBadUpper = "X\n#HOST TOUCH PWNED";
// How the log writes kBadUpper: the line feed turns into its code in angle brackets and the rest
// stays as it is.
const wchar_t* const kShownUpper = L"X<U+000A>#HOST TOUCH PWNED";
/// What no text written from the model may hold, raw or escaped.
const std::string kCommand = "#host touch pwned";

// A plain HR table. Callers that need a cluster, a tablespace or partitions set those fields on
// the result before they add it.
Builder::Table table(const std::string& name, std::vector<Builder::Column> columns)
{
    Builder::Table result;
    result.owner = "HR";
    result.name = name;
    result.columns = std::move(columns);
    return result;
}

// Not used for primary key columns: those are written out in full with false in the third place.
Builder::Column number(const std::string& name)
{
    return {name, "NUMBER", true, {}, false};
}

// Fills in what the kinds share. The caller adds refOwner and refName for a foreign key and the
// condition for a check or not-null constraint.
Builder::Constraint constraint(const std::string& tableName, const std::string& name, Builder::ConstraintKind kind,
                               std::vector<std::string> columns)
{
    Builder::Constraint result;
    result.owner = "HR";
    result.table = tableName;
    result.name = name;
    result.kind = kind;
    result.columns = std::move(columns);
    return result;
}

// A one-column index on an HR table. The cases that need partitions, a tablespace or another kind
// change the result before adding it.
Builder::Index index(const std::string& tableName, const std::string& name, const std::string& column)
{
    Builder::Index result;
    result.owner = "HR";
    result.tableOwner = "HR";
    result.table = tableName;
    result.name = name;
    result.columns = {{column, {}, false, {}}};
    return result;
}

// The body does nothing, so the trigger's name is the only thing that differs between two triggers
// on one table.
Builder::Trigger trigger(const std::string& tableName, const std::string& name)
{
    Builder::Trigger result;
    result.owner = "HR";
    result.name = name;
    result.baseName = tableName;
    result.events = {"INSERT"};
    result.body = "BEGIN NULL; END;";
    return result;
}

// A SELECT grant on HR's table T. The Column case points the result at another table by changing
// its name.
Builder::ObjectGrant grant(const std::string& grantee, const std::string& grantor)
{
    Builder::ObjectGrant result;
    result.grantee = grantee;
    result.owner = "HR";
    result.name = "T";
    result.privilege = "SELECT";
    result.grantor = grantor;
    return result;
}

/// A range-partitioned table of the partitions given, each with the subpartitions given (hash).
void partitionedTable(Builder& builder, const std::string& name, const std::vector<std::string>& partitions,
                      const std::vector<std::string>& subpartitions = {})
{
    // The table is flagged as partitioned and added first, and its partitions are attached by name
    // at the end.
    Builder::Table partitioned = table(name, {number("ID")});
    partitioned.partitioned = true;
    builder.addTable(partitioned);
    Builder::TablePartitioning partitioning;
    partitioning.object.keyColumns = {"ID"};
    if (!subpartitions.empty()) {
        partitioning.object.subpartitionMethod = Builder::PartitionMethod::Hash;
        partitioning.object.subpartitionKeyColumns = {"ID"};
    }
    int bound = 0;
    for (const std::string& partitionName : partitions) {
        Builder::TablePartition partition;
        partition.name = partitionName;
        // The bound grows by 10 before it is used, so the partitions end at 10, 20 and so on, in
        // the ascending order that range partitions need.
        partition.highValue = std::to_string(bound += 10);
        for (const std::string& subpartitionName : subpartitions) {
            Builder::TableSubpartition subpartition;
            // The bound keeps the names apart between partitions: "PLAIN_SP" in the first one
            // becomes "PLAIN_SP_10", the name the TableSubpartition case looks for. A hostile name
            // still contains its whole original text, so searches for it work unchanged.
            subpartition.name = subpartitionName + "_" + std::to_string(bound);
            partition.subpartitions.push_back(subpartition);
        }
        partitioning.partitions.push_back(partition);
    }
    builder.addTablePartitioning("HR", name, partitioning);
}

// A local index has one partition for each partition of its table, so the caller passes as many
// names as the table has partitions. The bounds count up by 10 just as in partitionedTable, which
// makes the two line up.
void localIndex(Builder& builder, const std::string& tableName, const std::string& name,
                const std::vector<std::string>& partitions)
{
    Builder::Index partitioned = index(tableName, name, "ID");
    partitioned.partitioned = true;
    builder.addIndex(partitioned);
    Builder::PartitioningObject object;
    object.keyColumns = {"ID"};
    object.local = true;
    object.prefixed = true;
    std::vector<Builder::IndexPartition> entries;
    int bound = 0;
    for (const std::string& partitionName : partitions) {
        Builder::IndexPartition partition;
        partition.name = partitionName;
        partition.highValue = std::to_string(bound += 10);
        entries.push_back(partition);
    }
    builder.addIndexPartitioning("HR", name, object, entries);
}

// A table with a CLOB column DOC whose LOB segment bears the given name. No tablespace is set, so
// the case about LOB tablespaces builds its LOB by hand.
void lobTable(Builder& builder, const std::string& name, const std::string& segment)
{
    builder.addTable(table(name, {number("ID"), {"DOC", "CLOB", true, {}, false}}));
    Builder::Lob lob;
    lob.owner = "HR";
    lob.table = name;
    lob.column = "DOC";
    lob.segmentName = segment;
    builder.addLob(lob);
}

// Builds the three objects that belong together: the cluster, its cluster index named after the
// table with "_CX" added, and one table stored in it. keyColumn names the key of the cluster and
// of the index alone; the table joins through its own column ID whatever the key is called.
void cluster(Builder& builder, const std::string& name, const std::string& tableName,
             const std::string& keyColumn = "ID")
{
    Builder::Cluster keyed;
    keyed.owner = "HR";
    keyed.name = name;
    keyed.columns = {number(keyColumn)};
    builder.addCluster(keyed);
    Builder::Index clusterIndex;
    clusterIndex.owner = "HR";
    clusterIndex.tableOwner = "HR";
    clusterIndex.table = name;
    clusterIndex.name = tableName + "_CX";
    clusterIndex.kind = Builder::IndexKind::Cluster;
    clusterIndex.columns = {{keyColumn, {}, false, {}}};
    builder.addIndex(clusterIndex);
    Builder::Table clustered = table(tableName, {number("ID"), number("V")});
    clustered.cluster = name;
    clustered.clusterColumns = {"ID"};
    builder.addTable(clustered);
}

// The whole source goes in as a single piece of text.
void programUnit(Builder& builder, const std::string& name, Builder::UnitKind kind, const std::string& text)
{
    builder.addProgramUnit("HR", name, kind, {text});
}

struct NameCase {
    // Serves as test name, database file name and session name at once, so it must be unique and
    // made of letters and digits.
    const char* name;
    /// Adds the object of the line-feed name and a plain object of its kind beside it.
    std::function<void(Builder&)> add;
    /// Names the model's snapshot holds: the plain object's.
    std::vector<std::wstring> kept;
    /// Plain names that leave with the hostile object, which the model's snapshot does not hold.
    std::vector<std::wstring> gone = {};
    /// Plain names that the log names as left out as well.
    std::vector<std::wstring> namedGone = {};
    /// The hostile name as the warnings show it, when not kShown.
    const wchar_t* shown = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name,
// instead of dumping the bytes of the structure.
void PrintTo(const NameCase& nameCase, std::ostream* out)
{
    *out << nameCase.name;
}

// The values follow the field order of NameCase: name, add, kept, gone, namedGone, shown. PLAIN_
// marks objects that must survive. WHOLE_ marks objects with a plain name that carry the hostile
// name in some part, such as a column or a tablespace; where such an object is listed as gone, it
// must leave as a whole and not merely lose that part. A new case needs at least one kept name, or
// nothing shows that its kind is still captured.
std::vector<NameCase> nameCases()
{
    using Kind = Builder::ConstraintKind;
    return {
        {"Table",
         [](Builder& b) {
             b.addTable(table(kBad, {number("ID")}));
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"}},
        {"View",
         [](Builder& b) {
             b.addView("HR", kBad, "SELECT id FROM t");
             b.addView("HR", "PLAIN_V", "SELECT id FROM t");
         },
         {L"PLAIN_V"}},
        {"ViewColumn",
         [](Builder& b) {
             b.addView("HR", "WHOLE_V", "SELECT id FROM t");
             // The view's own name is plain and only its column is hostile. The view is expected
             // to leave the model, but the log is checked for the column's name alone.
             b.addViewColumns("HR", "WHOLE_V", {number(kBad)});
             b.addView("HR", "PLAIN_V", "SELECT id FROM t");
             b.addViewColumns("HR", "PLAIN_V", {number("ID")});
         },
         {L"PLAIN_V"},
         {L"WHOLE_V"}},
        {"Sequence",
         [](Builder& b) {
             Builder::Sequence sequence;
             sequence.owner = "HR";
             sequence.name = kBad;
             b.addSequence(sequence);
             // Not PLAIN_SEQ, because buildDatabase puts a sequence of that name into the database
             // of each case.
             sequence.name = "PLAIN_SEQ2";
             b.addSequence(sequence);
         },
         {L"PLAIN_SEQ2"}},
        {"Synonym",
         [](Builder& b) {
             b.addSynonym("HR", kBad, "HR", "T");
             b.addSynonym("HR", "PLAIN_SYN", "HR", "T");
         },
         {L"PLAIN_SYN"}},
        {"SynonymTarget",
         [](Builder& b) {
             // The synonym has a plain name and points at a hostile one. Keeping it would carry
             // the target's name into the scripts.
             b.addSynonym("HR", "TARGET_SYN", "HR", kBad);
             b.addSynonym("HR", "PLAIN_SYN", "HR", "T");
         },
         {L"PLAIN_SYN"},
         {L"TARGET_SYN"}},
        {"Procedure",
         [](Builder& b) {
             // The source calls the unit p, so the line feed sits in the dictionary name alone and
             // not in the program text.
             programUnit(b, kBad, Builder::UnitKind::Procedure, "PROCEDURE p IS BEGIN NULL; END;");
             programUnit(b, "PLAIN_P", Builder::UnitKind::Procedure, "PROCEDURE plain_p IS BEGIN NULL; END;");
         },
         {L"PLAIN_P"}},
        {"Function",
         [](Builder& b) {
             programUnit(b, kBad, Builder::UnitKind::Function, "FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;");
             programUnit(b, "PLAIN_F", Builder::UnitKind::Function,
                         "FUNCTION plain_f RETURN NUMBER IS BEGIN RETURN 1; END;");
         },
         {L"PLAIN_F"}},
        {"Package",
         [](Builder& b) {
             programUnit(b, kBad, Builder::UnitKind::Package, "PACKAGE k IS c CONSTANT NUMBER := 1; END;");
             // Specification and body share the hostile name, and both have to leave.
             programUnit(b, kBad, Builder::UnitKind::PackageBody, "PACKAGE BODY k IS END;");
             programUnit(b, "PLAIN_K", Builder::UnitKind::Package, "PACKAGE plain_k IS c CONSTANT NUMBER := 1; END;");
         },
         {L"PLAIN_K"}},
        {"Type",
         [](Builder& b) {
             programUnit(b, kBad, Builder::UnitKind::Type, "TYPE y AS OBJECT (a NUMBER);");
             programUnit(b, "PLAIN_Y", Builder::UnitKind::Type, "TYPE plain_y AS OBJECT (a NUMBER);");
         },
         {L"PLAIN_Y"}},
        {"Trigger",
         [](Builder& b) {
             b.addTrigger(trigger("T", kBad));
             b.addTrigger(trigger("T", "PLAIN_TRG"));
         },
         {L"PLAIN_TRG"}},
        {"Index",
         [](Builder& b) {
             // The two indexes take different columns, V and REF, because Oracle refuses a second
             // index on the same column list (ORA-01408).
             b.addIndex(index("T", kBad, "V"));
             b.addIndex(index("T", "PLAIN_IX", "REF"));
         },
         {L"PLAIN_IX"}},
        {"Cluster",
         [](Builder& b) {
             // A clustered table cannot be created without its cluster, so GONE_CT leaves along
             // with it although its own name is plain, and the log must say so.
             cluster(b, kBad, "GONE_CT");
             cluster(b, "PLAIN_C", "PLAIN_CT");
         },
         {L"PLAIN_C", L"PLAIN_CT"},
         {L"GONE_CT"},
         {L"GONE_CT"}},
        {"ClusterColumn",
         [](Builder& b) {
             // The hostile name is the cluster's key column, which its index repeats. Cluster,
             // table and index must all be gone, while the log has to name just the cluster and
             // the table.
             cluster(b, "WHOLE_C", "WHOLE_CT", kBad);
             cluster(b, "PLAIN_C", "PLAIN_CT");
         },
         {L"PLAIN_C", L"PLAIN_CT"},
         {L"WHOLE_C", L"WHOLE_CT", L"WHOLE_CT_CX"},
         {L"WHOLE_C", L"WHOLE_CT"}},
        {"DatabaseLink",
         [](Builder& b) {
             // The two links differ in nothing but the name, so the name alone decides which one
             // stays.
             b.addDatabaseLink({"HR", kBad, "SCOTT", "tiger", "remote", false, "", ""});
             b.addDatabaseLink({"HR", "PLAIN_LINK", "SCOTT", "tiger", "remote", false, "", ""});
         },
         {L"PLAIN_LINK"}},
        {"MaterializedView",
         [](Builder& b) {
             // The explicit std::string gives both list elements one type, which the range-based
             // loop needs to deduce its list. A materialized view also exists as a table of the
             // same name, so the hostile name enters the dictionary twice.
             for (const std::string& name : {kBad, std::string("PLAIN_MV")}) {
                 b.addTable(table(name, {number("ID")}));
                 Builder::MaterializedView view;
                 view.owner = "HR";
                 view.name = name;
                 view.query = "SELECT id FROM t";
                 b.addMaterializedView(view);
             }
         },
         {L"PLAIN_MV"}},
        {"PrimaryKey",
         [](Builder& b) {
             // The table is expected to stay although its key leaves. A constraint can be dropped
             // without changing the columns, unlike the hostile column in the Column case.
             b.addTable(table("KEYED_T", {{"ID", "NUMBER", false, {}, false}}));
             b.addConstraint(constraint("KEYED_T", kBad, Kind::Primary, {"ID"}));
             b.addTable(table("PLAIN_T", {{"ID", "NUMBER", false, {}, false}}));
             b.addConstraint(constraint("PLAIN_T", "PLAIN_PK", Kind::Primary, {"ID"}));
         },
         {L"KEYED_T", L"PLAIN_PK"}},
        {"UniqueKey",
         [](Builder& b) {
             // The keys lie on different columns because Oracle allows one unique or primary key
             // per column list.
             b.addConstraint(constraint("T", kBad, Kind::Unique, {"V"}));
             b.addConstraint(constraint("T", "PLAIN_UK", Kind::Unique, {"REF"}));
         },
         {L"PLAIN_UK"}},
        {"ForeignKey",
         [](Builder& b) {
             // The key points back at T itself through T_PK, so the referenced side is present and
             // plain, and the key's own name is the only reason for it to leave.
             Builder::Constraint key = constraint("T", kBad, Kind::Foreign, {"REF"});
             key.refOwner = "HR";
             key.refName = "T_PK";
             b.addConstraint(key);
             key.name = "PLAIN_FK";
             key.columns = {"V"};
             b.addConstraint(key);
         },
         {L"PLAIN_FK"}},
        {"CheckConstraint",
         [](Builder& b) {
             Builder::Constraint check = constraint("T", kBad, Kind::Check, {"V"});
             check.condition = "V > 0";
             b.addConstraint(check);
             check.name = "PLAIN_CK";
             check.condition = "V < 100";
             b.addConstraint(check);
         },
         {L"PLAIN_CK"}},
        {"NotNullConstraint",
         [](Builder& b) {
             Builder::Constraint notNull = constraint("T", kBad, Kind::NotNull, {"V"});
             // The condition repeats the column as a quoted name, so it has to change together
             // with the columns when the object is reused for the plain constraint.
             notNull.condition = "\"V\" IS NOT NULL";
             b.addConstraint(notNull);
             notNull.name = "PLAIN_NN";
             notNull.columns = {"REF"};
             notNull.condition = "\"REF\" IS NOT NULL";
             b.addConstraint(notNull);
         },
         {L"PLAIN_NN"}},
        {"Column",
         [](Builder& b) {
             // The table goes with its key, index, trigger and grant, and the foreign key that references it.
             b.addTable(table("WHOLE_T", {{"ID", "NUMBER", false, {}, false}, number(kBad)}));
             b.addConstraint(constraint("WHOLE_T", "WHOLE_PK", Kind::Primary, {"ID"}));
             // This index has the hostile column as its key, so it could not be scripted even if
             // the table were kept without that column.
             b.addIndex(index("WHOLE_T", "WHOLE_IX", kBad));
             b.addTrigger(trigger("WHOLE_T", "WHOLE_TRG"));
             Builder::ObjectGrant onWhole = grant("SCOTT", "");
             onWhole.name = "WHOLE_T";
             b.grantObject(onWhole);
             // The key belongs to T, which is not itself hostile, but it references WHOLE_PK. With
             // that key gone it would point at nothing, so it must leave and be named in the log.
             // The primary key, index and trigger of WHOLE_T are checked for absence only.
             Builder::Constraint key = constraint("T", "REFS_WHOLE_FK", Kind::Foreign, {"REF"});
             key.refOwner = "HR";
             key.refName = "WHOLE_PK";
             b.addConstraint(key);
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_T", L"WHOLE_PK", L"WHOLE_IX", L"WHOLE_TRG", L"REFS_WHOLE_FK"},
         {L"WHOLE_T", L"REFS_WHOLE_FK"}},
        {"TablePartition",
         [](Builder& b) {
             // One hostile partition beside the plain P1 is enough to take the table out. Leaving
             // out just the partition would describe a table with other bounds than the real one.
             partitionedTable(b, "WHOLE_PT", {"P1", kBad});
             partitionedTable(b, "PLAIN_PT", {"PLAIN_P1", "PLAIN_P2"});
         },
         {L"PLAIN_PT", L"PLAIN_P2"},
         {L"WHOLE_PT"},
         {L"WHOLE_PT"}},
        {"TableSubpartition",
         [](Builder& b) {
             // The helper adds the bound to the names, which is why the kept name is PLAIN_SP_10.
             partitionedTable(b, "WHOLE_PT", {"P1"}, {kBad});
             partitionedTable(b, "PLAIN_PT", {"PLAIN_P1"}, {"PLAIN_SP"});
         },
         {L"PLAIN_PT", L"PLAIN_SP_10"},
         {L"WHOLE_PT"},
         {L"WHOLE_PT"}},
        {"IndexPartition",
         [](Builder& b) {
             // The table is kept and only the index leaves. "PT" is looked for with its quotes,
             // because two bare letters could turn up inside another name.
             partitionedTable(b, "PT", {"P1", "P2"});
             localIndex(b, "PT", "WHOLE_PX", {"IP1", kBad});
             localIndex(b, "PT", "PLAIN_PX", {"PLAIN_IP1", "PLAIN_IP2"});
         },
         {L"PLAIN_PX", L"PLAIN_IP2", L"\"PT\""},
         {L"WHOLE_PX"},
         {L"WHOLE_PX"}},
        {"LobSegment",
         [](Builder& b) {
             // The table and its column are plain and the LOB segment carries the name. The table
             // is expected to leave as a whole.
             lobTable(b, "WHOLE_LT", kBad);
             lobTable(b, "PLAIN_LT", "PLAIN_SEG");
         },
         {L"PLAIN_LT", L"PLAIN_SEG"},
         {L"WHOLE_LT"},
         {L"WHOLE_LT"}},
        {"LobOfATypeAttribute",
         [](Builder& b) {
             // The attribute's name reaches the LOB's column path; the table keeps a plain table beside it.
             b.addObjectType("HR", "ADDR_T");
             b.addTypeAttributes("HR", "ADDR_T", {"CITY", kBad});
             b.addTable(table("WHOLE_AT", {number("ID"), {"ADDR", "ADDR_T", true, {}, false}}));
             Builder::Lob lob;
             lob.owner = "HR";
             lob.table = "WHOLE_AT";
             lob.column = "ADDR";
             // The column ADDR is plain and no segment name is set, so the attribute is the one
             // hostile part of this LOB.
             lob.attribute = kBad;
             b.addLob(lob);
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_AT"},
         {L"WHOLE_AT"}},
        {"TableTablespace",
         [](Builder& b) {
             // The tablespace is registered before the table that is placed in it.
             b.addTablespace({kBad});
             Builder::Table placed = table("WHOLE_T", {number("ID")});
             placed.segment.tablespace = kBad;
             b.addTable(placed);
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_T"},
         {L"WHOLE_T"}},
        {"TablePartitionTablespace",
         [](Builder& b) {
             b.addTablespace({kBad});
             // Built by hand because partitionedTable has no way to set a partition's tablespace.
             // The table's own segment names none, so the name comes from the partition alone.
             Builder::Table partitioned = table("WHOLE_PT", {number("ID")});
             partitioned.partitioned = true;
             b.addTable(partitioned);
             Builder::TablePartitioning partitioning;
             partitioning.object.keyColumns = {"ID"};
             Builder::TablePartition partition;
             partition.name = "P1";
             partition.highValue = "10";
             partition.segment.tablespace = kBad;
             partitioning.partitions.push_back(partition);
             b.addTablePartitioning("HR", "WHOLE_PT", partitioning);
             partitionedTable(b, "PLAIN_PT", {"PLAIN_P1"});
         },
         {L"PLAIN_PT", L"PLAIN_P1"},
         {L"WHOLE_PT"},
         {L"WHOLE_PT"}},
        {"LobSegmentTablespace",
         [](Builder& b) {
             b.addTablespace({kBad});
             b.addTable(table("WHOLE_LT", {number("ID"), {"DOC", "CLOB", true, {}, false}}));
             Builder::Lob lob;
             lob.owner = "HR";
             lob.table = "WHOLE_LT";
             lob.column = "DOC";
             // The segment name is plain here, which leaves the tablespace as the only cause for
             // the table to go.
             lob.segmentName = "WHOLE_SEG";
             lob.tablespace = kBad;
             b.addLob(lob);
             lobTable(b, "PLAIN_LT", "PLAIN_SEG");
         },
         {L"PLAIN_LT", L"PLAIN_SEG"},
         {L"WHOLE_LT"},
         {L"WHOLE_LT"}},
        {"IndexTablespace",
         [](Builder& b) {
             b.addTablespace({kBad});
             // Only the index is placed in the hostile tablespace. Its table T is not expected in
             // the log.
             Builder::Index placed = index("T", "WHOLE_IX", "V");
             placed.segment.tablespace = kBad;
             b.addIndex(placed);
             b.addIndex(index("T", "PLAIN_IX", "REF"));
         },
         {L"PLAIN_IX"},
         {L"WHOLE_IX"},
         {L"WHOLE_IX"}},
        {"ClusterTablespace",
         [](Builder& b) {
             b.addTablespace({kBad});
             // No table or index is put into this cluster, so WHOLE_C is the single object that
             // must leave.
             Builder::Cluster placed;
             placed.owner = "HR";
             placed.name = "WHOLE_C";
             placed.columns = {number("ID")};
             placed.segment.tablespace = kBad;
             b.addCluster(placed);
             cluster(b, "PLAIN_C", "PLAIN_CT");
         },
         {L"PLAIN_C", L"PLAIN_CT"},
         {L"WHOLE_C"},
         {L"WHOLE_C"}},
        {"MaterializedViewTablespace",
         [](Builder& b) {
             b.addTablespace({kBad});
             for (const std::string& name : {std::string("WHOLE_MV"), std::string("PLAIN_MV")}) {
                 // The tablespace is set on the table that holds the view's rows, and not on the
                 // view entry, yet the view is what must leave.
                 Builder::Table container = table(name, {number("ID")});
                 if (name == "WHOLE_MV")
                     container.segment.tablespace = kBad;
                 b.addTable(container);
                 Builder::MaterializedView view;
                 view.owner = "HR";
                 view.name = name;
                 view.query = "SELECT id FROM t";
                 b.addMaterializedView(view);
             }
         },
         {L"PLAIN_MV"},
         {L"WHOLE_MV"},
         {L"WHOLE_MV"}},
        {"ColumnType",
         [](Builder& b) {
             // The type name is given in upper case from the start, because the column's type is
             // folded and would otherwise not match the type registered here. The log is therefore
             // searched for kShownUpper.
             b.addObjectType("HR", kBadUpper);
             b.addTable(table("WHOLE_T", {number("ID"), {"A", kBadUpper, true, {}, false}}));
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_T"},
         {L"WHOLE_T"},
         kShownUpper},
        {"ColumnTypeOwner",
         [](Builder& b) {
             b.addUser({kBadUpper, "x", "SYSTEM", "SYSTEM", {}, {}});
             b.addObjectType(kBadUpper, "ADDRESS_T");
             // The column's type is written as owner, dot and type name. The type has a plain name
             // and its owner is the hostile part.
             b.addTable(table("WHOLE_T", {number("ID"), {"A", kBadUpper + ".ADDRESS_T", true, {}, false}}));
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_T"},
         {L"WHOLE_T"},
         kShownUpper},
        {"DomainIndexType",
         [](Builder& b) {
             b.addObject("HR", kBad, 32);
             Builder::Index domain = index("T", "WHOLE_DX", "V");
             domain.kind = Builder::IndexKind::Domain;
             // A domain index names its indextype by owner and name. The owner HR is plain, the
             // name is not, and T stays without the index.
             domain.indextypeOwner = "HR";
             domain.indextype = kBad;
             b.addIndex(domain);
             b.addIndex(index("T", "PLAIN_IX", "REF"));
         },
         {L"PLAIN_IX"},
         {L"WHOLE_DX"},
         {L"WHOLE_DX"}},
        {"XmlSchemaOwner",
         [](Builder& b) {
             b.addUser({kBad, "x", "SYSTEM", "SYSTEM", {}, {}});
             Builder::Table document = table("WHOLE_XT", {});
             // The table itself has a plain name. It refers to an XML schema whose owner is the
             // user added above.
             document.xml = Builder::Table::Xml{true, "http://example.com/a.xsd", kBad, "doc"};
             b.addTable(document);
             b.addTable(table("PLAIN_T", {number("ID")}));
         },
         {L"PLAIN_T"},
         {L"WHOLE_XT"},
         {L"WHOLE_XT"}},
        {"Grantee",
         [](Builder& b) {
             b.addUser({kBad, "x", "SYSTEM", "SYSTEM", {}, {}});
             // Both grants are on T and differ in the grantee. The one to SCOTT must survive,
             // which the search for the grantee attribute in the snapshot proves.
             b.grantObject(grant(kBad, ""));
             b.grantObject(grant("SCOTT", ""));
         },
         {L"grantee=\"SCOTT\""}},
        {"Grantor",
         [](Builder& b) {
             b.addUser({kBad, "x", "SYSTEM", "SYSTEM", {}, {}});
             // Both grants give SCOTT the same privilege, and the first names a hostile grantor.
             // The kept text shows that a grant to SCOTT is left, and the search for the command
             // text shows that the grantor is not.
             b.grantObject(grant("SCOTT", kBad));
             b.grantObject(grant("SCOTT", ""));
         },
         {L"grantee=\"SCOTT\""}},
    };
}

/// A database of the case: HR owns T (ID, V, REF) with the primary key T_PK and the sequence PLAIN_SEQ; SYSTEM
/// reads the dictionary.
std::filesystem::path buildDatabase(const NameCase& nameCase)
{
    const std::filesystem::path home = testsupport::DictionaryFixture::home() / "hostile-names";
    std::filesystem::create_directories(home);
    // One file per case in a shared directory. The capture later opens it by the same case name.
    Builder builder(home / (std::string(nameCase.name) + ".db"), oraemu::ServerProfile::forServerType(13));
    builder.addTablespace({"SYSTEM"});
    builder.addUser({"SYSTEM", "manager", "SYSTEM", "SYSTEM", {"CREATE SESSION", "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {"CREATE SESSION"}, {}});
    builder.addUser({"SCOTT", "tiger", "SYSTEM", "SYSTEM", {"CREATE SESSION"}, {}});
    builder.addTable(table("T", {{"ID", "NUMBER", false, {}, false}, number("V"), number("REF")}));
    builder.addConstraint(constraint("T", "T_PK", Builder::ConstraintKind::Primary, {"ID"}));
    Builder::Sequence sequence;
    sequence.owner = "HR";
    sequence.name = "PLAIN_SEQ";
    builder.addSequence(sequence);
    // Runs after the common objects, because many cases refer to T, T_PK or SCOTT.
    nameCase.add(builder);
    // The capture reads the file through a session of its own, so the content has to be committed
    // first.
    builder.commit();
    return home;
}

// The log is taken out as text because the stream behind it ends with the capture.
struct Captured {
    std::unique_ptr<schema::Database> model;
    std::wstring log;
};

// Runs one capture of HR in the catalog mode asked for and checks that it ended without an error
// or a question. The hostile object must be left out silently apart from the log.
Captured capture(const NameCase& nameCase, const std::filesystem::path& home, bool sysTables)
{
    testsupport::EmulatorHooks::get().setHome(home.c_str());
    auto session = capture::test::openSession(nameCase.name, "SYSTEM", "manager");
    // Works on a raw pointer to the session. Being declared after it, it is destroyed before it.
    capture::test::CaptureWithLog run(session.get());
    testsupport::RecordingQuestions questions;
    run.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    run.capture.setUseBaseTables(sysTables);
    // Stays at -1 when captureSchemas throws, so the check for 0 fails as well and prints the log.
    int answer = -1;
    EXPECT_NO_THROW(answer = run.capture.captureSchemas());
    EXPECT_EQ(answer, 0) << capture::test::narrow(run.log.str());
    // Without this check a capture that switched to the other catalog mode would pass, and one of
    // the two modes would go untested.
    EXPECT_EQ(run.capture.getCatalogMode(), sysTables ? CatalogMode::SysTables : CatalogMode::DbaViews);
    EXPECT_TRUE(questions.asked.empty()) << capture::test::narrow(run.log.str());
    return {run.capture.releaseDatabase(), run.log.str()};
}

/// A line of the text that names the object escaped and says it is left out.
bool namesLeftOut(const std::wstring& text, const std::wstring& name)
{
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
        // Both pieces must be on the same line, so that a name in one message and "left out" in
        // another do not add up to a match.
        if (line.find(name) != std::wstring::npos && line.find(L"left out") != std::wstring::npos)
            return true;
    }
    return false;
}

/// Some line, its leading blanks removed, starts with "#": SQL*Plus would run it as a command.
bool holdsCommandLine(const std::wstring& script)
{
    std::wistringstream in(script);
    for (std::wstring line; std::getline(in, line);) {
        // Blank lines give npos and are passed by. Leading blanks are removed because an indented
        // "#" counts as well: for "  #host" the character looked at is the one at position 2.
        const std::size_t first = line.find_first_not_of(L" \t\r");
        if (first != std::wstring::npos && line[first] == L'#')
            return true;
    }
    return false;
}

// Three checks of growing strictness: the script checker finds no problem, no line begins with
// "#", and the command text is nowhere at all, not even inside a quoted name or a comment.
void expectClean(const std::wstring& script, const testsupport::SqlPlusCheckOptions& options)
{
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script, options);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result) << capture::test::narrow(script);
    EXPECT_FALSE(holdsCommandLine(script)) << capture::test::narrow(script);
    EXPECT_EQ(script.find(transcode::fromUtf8Lenient(kCommand)), std::wstring::npos) << capture::test::narrow(script);
}

std::wstring wholeSchemaScript(schema::Database& model)
{
    // Grants, comments, partitioning and LOB storage are switched on so that the names of
    // grantees, partitions and segments have a way into the script. With less content the test
    // would prove less.
    constexpr schema::DdlContentMask kMask =
        0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
        schema::DdlContentClusterIndexes | schema::DdlContentEnableChecks | schema::DdlContentEnableUniqueKeys |
        schema::DdlContentEnableForeignKeys | schema::DdlContentOrReplace | schema::DdlContentComments |
        schema::DdlContentSwitchSchema | schema::DdlContentGrants | schema::DdlContentPartitioning |
        schema::DdlContentLobStorage;
    schema::DdlScripter scripter(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), kMask, L"",
        nullptr);
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"});
    std::wostringstream log;
    scripter.setLogStream(&log);
    std::wostringstream out;
    // The same stream is passed for both outputs, so the text that is checked holds whatever goes
    // to either of them.
    EXPECT_NO_THROW(scripter.writeScript(out, out, model, nullptr));
    return out.str();
}

/// The script that brings the captured model to a reference that adds the sequence PLAIN_CHANGE.
std::wstring synchronisationScript(const schema::Database& model)
{
    // The added sequence is the one difference between the two models. It gives the
    // synchronisation something to write, and the test looks for its name in the result.
    std::unique_ptr<schema::Database> reference = model.clone();
    reference->createSequence(sql::Identifier(L"HR"), sql::Identifier(L"PLAIN_CHANGE"));
    testsupport::DeltaFixture fixture(model.clone(), std::move(reference));
    const delta::DatabaseDelta* changes = fixture.compare();
    EXPECT_NE(changes, nullptr);
    // The failure is already recorded. The empty script makes the caller's search for PLAIN_CHANGE
    // fail too, and the null pointer is not followed.
    if (changes == nullptr)
        return {};
    std::wostringstream log;
    std::wostringstream out;
    // The analysis is built inside the macro's block, so an exception from its constructor is
    // reported like one from writing the script.
    EXPECT_NO_THROW({
        delta::DbBrenix analysis(log, 2, *changes, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                                 delta::SyncAnalysisOptions());
        analysis.writeSyncScript(out, delta::SyncScriptOptions());
    });
    return out.str();
}

class HostileNameCapture : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostileNameCapture, leavesTheObjectOutOfTheModelAndItsScripts)
{
    const NameCase& nameCase = GetParam();
    capture::test::harness();
    const std::filesystem::path home = buildDatabase(nameCase);
    // The database is built once and captured twice, because the two catalog modes read the names
    // from different dictionary objects.
    for (const bool sysTables : {false, true}) {
        SCOPED_TRACE(sysTables ? "base tables" : "DBA views");
        Captured captured = capture(nameCase, home, sysTables);
        // An assertion that ends the test, as the model is dereferenced from here on.
        ASSERT_NE(captured.model, nullptr);
        EXPECT_TRUE(namesLeftOut(captured.log, nameCase.shown != nullptr ? nameCase.shown : kShown))
            << capture::test::narrow(captured.log);
        // The quotes make the name match as a whole, so WHOLE_C is not found in a line about
        // WHOLE_CT.
        for (const std::wstring& name : nameCase.namedGone)
            EXPECT_TRUE(namesLeftOut(captured.log, L"\"" + name + L"\"")) << capture::test::narrow(name);

        // The snapshot reader refuses the name: the document reads back only when the model holds none.
        const std::string document = testsupport::snapshotDocument(*captured.model);
        EXPECT_NO_THROW(testsupport::readSnapshot(document));
        // The command text leaves out the line feed and holds no character that XML escapes, so it
        // is found even where the name was written in escaped form.
        EXPECT_EQ(document.find(kCommand), std::string::npos) << document;
        // The model lists the objects left out after its schemas: known, so that no comparison takes them for
        // absent, but not held.
        const std::wstring whole = transcode::fromUtf8Lenient(document);
        // npos is the largest value, so min picks the closing tag when nothing is listed as left
        // out. The text is thus cut into the objects the model holds and the ones it merely lists.
        const std::size_t listed = std::min(whole.find(L"<left-out "), whole.find(L"</database-archive>"));
        const std::wstring text = whole.substr(0, listed);
        const std::wstring leftOut = whole.substr(listed);
        // Searched without added quotes, because some entries are pieces such as grantee="SCOTT"
        // and bring their own.
        for (const std::wstring& name : nameCase.kept)
            EXPECT_NE(text.find(name), std::wstring::npos) << capture::test::narrow(name) << "\n" << document;
        // Searched with quotes: WHOLE_CT must not be found inside a longer name. Only the held
        // part is searched, since the list behind it may well contain the name.
        for (const std::wstring& name : nameCase.gone)
            EXPECT_EQ(text.find(L"\"" + name + L"\""), std::wstring::npos) << capture::test::narrow(name);
        for (const std::wstring& name : nameCase.namedGone)
            EXPECT_NE(leftOut.find(L" name=\"" + name + L"\""), std::wstring::npos) << capture::test::narrow(name);
        EXPECT_NE(text.find(L"PLAIN_SEQ"), std::wstring::npos);

        const std::wstring ddl = wholeSchemaScript(*captured.model);
        expectClean(ddl, {});
        // An empty script would pass as clean, so the sequence that belongs to each database must
        // appear in it.
        EXPECT_NE(ddl.find(L"PLAIN_SEQ"), std::wstring::npos) << capture::test::narrow(ddl);

        const std::wstring sync = synchronisationScript(*captured.model);
        testsupport::SqlPlusCheckOptions rules;
        // The synchronisation script is checked under two more rules than the DDL script, which
        // uses the default options.
        rules.frameRules = true;
        rules.wholeScript = true;
        expectClean(sync, rules);
        EXPECT_NE(sync.find(L"PLAIN_CHANGE"), std::wstring::npos) << capture::test::narrow(sync);
    }
}

// The case names become the test names, so GoogleTest needs them to be unique.
INSTANTIATE_TEST_SUITE_P(EveryKind, HostileNameCapture, ::testing::ValuesIn(nameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

} // namespace
