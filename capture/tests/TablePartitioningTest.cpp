// Table partitionings with their key columns, subpartition templates, partitions and subpartitions captured from
// emulated databases.
#include "CaptureTestSupport.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/ColumnObject.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/SegmentAttributes.h"
#include "schema/SubpartTemplate.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;
using Method = Builder::PartitionMethod;
using Compression = Builder::PartitionCompression;

using orvo::capture::test::column;
// Each build function calls this first, since open() logs in as DICT with the password dict and
// captures the schema HR. Renaming either user, or changing DICT's password, breaks the connection
// or leaves the schema filter without a match.
void addBase(Builder& builder)
{
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addTablespace({"PART_TS", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    // DICT has to read the catalog. Server types below 10 get SELECT ANY TABLE for that, and the
    // later ones SELECT ANY DICTIONARY.
    Builder::User dict{
        "DICT",
        "dict",
        "SYSTEM",
        "SYSTEM",
        {builder.profile().serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY", "ALTER SESSION"},
        {"CONNECT"}};
    builder.addUser(dict);
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
}

/// Adds a partitioned heap (or index-organised) table of HR and its partitioning.
void addPartitioned(Builder& builder, const char* name, std::vector<Builder::Column> columns,
                    const Builder::TablePartitioning& partitioning, bool iot = false, bool dropped = false)
{
    Builder::Table table;
    table.owner = "HR";
    table.name = name;
    table.columns = std::move(columns);
    // The flag only marks the table row. The partitioning itself is added separately below by
    // owner and name, so the table has to be in the builder before it.
    table.partitioned = true;
    table.dropped = dropped;
    if (iot)
        table.kind = Builder::TableKind::IndexOrganized;
    builder.addTable(table);
    builder.addTablePartitioning("HR", name, partitioning);
}

// An empty name asks for a generated one: the two unnamed partitions of HASH_T come back as SYS_P
// names. The high value is the bound as SQL text, quotes included, with several key columns
// separated by commas, such as "'EAST', 2000".
Builder::TablePartition partition(const char* name, const char* highValue,
                                  std::vector<Builder::TableSubpartition> subpartitions = {})
{
    Builder::TablePartition entry;
    entry.name = name;
    entry.highValue = highValue;
    entry.subpartitions = std::move(subpartitions);
    return entry;
}

// The bound is left empty for hash subpartitions, which have none. List subpartitions pass their
// value list as SQL text.
Builder::TableSubpartition subpartition(const char* name, const char* highValue = "")
{
    Builder::TableSubpartition entry;
    entry.name = name;
    entry.highValue = highValue;
    return entry;
}

// Fills only the parts that the partitionings here have in common. Callers set the subpartition
// method and keys, templates, defaults, interval or reference constraint on the returned value,
// and have to do so before it goes to addPartitioned, which hands it straight to the builder.
Builder::TablePartitioning partitioning(Method method, std::vector<std::string> keys,
                                        std::vector<Builder::TablePartition> partitions)
{
    Builder::TablePartitioning result;
    result.object.method = method;
    result.object.keyColumns = std::move(keys);
    result.partitions = std::move(partitions);
    return result;
}

/// Range, hash, list, composite, interval, reference, IOT and object-attribute partitionings of HR, as far as the
/// server type has them, and a partitioned table in the recycle bin.
void buildPartitions(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The tests use 8 for the 8.1.7 profile, 9 for 9.0, 13 for 10.2 and 14 for 11.1. The
    // thresholds below decide which tables a profile gets, so a test may look up LIST_T and RL_T
    // only from 9 and INT_T and REF_T only from 14; partitioningOf throws for a table that was not
    // built.
    const int code = profile.serverType();
    Builder builder(file, profile);
    addBase(builder);
    const auto regionYear = std::vector<Builder::Column>{column("ID", "NUMBER"), column("REGION", "VARCHAR2(10)"),
                                                         column("YEAR", "NUMBER")};

    // The names are deliberately out of alphabetical order: a capture that sorted by name would
    // give P_A P_B P_C, while the tests expect the position order P_C P_A P_B.
    auto range = partitioning(
        Method::Range, {"REGION", "YEAR"},
        {partition("P_C", "'EAST', 2000"), partition("P_A", "'EAST', 2010"), partition("P_B", "MAXVALUE, MAXVALUE")});
    range.object.defaults.tablespace = "PART_TS";
    // The partitioning default is set to no logging while the partitions keep their own setting,
    // so a capture that mixed up the two levels would show: the 11.1 model expects false for the
    // default and true for the first partition.
    range.object.defaults.logging = false;
    // The second partition is left without compression although the default is enabled. On type 14
    // the three partitions therefore read 1, 0 and 2, and on type 13 the third reads 1, because
    // compression for all operations is only used from 14.
    if (code >= 10) {
        range.object.defaults.compression = Compression::Enabled;
        range.partitions[0].compression = Compression::Enabled;
        range.partitions[2].compression = code >= 14 ? Compression::ForAllOperations : Compression::Enabled;
    }
    // Only the first partition gets a maximum size, so the second can show that an unset one is
    // captured as null.
    if (code >= 14)
        range.partitions[0].maxSize = 100;
    addPartitioned(builder, "RANGE_T", regionYear, range);

    addPartitioned(builder, "HASH_T", regionYear,
                   partitioning(Method::Hash, {"ID"}, {partition("", ""), partition("", "")}));

    // Two ways to the same four subpartitions. From type 10 the templates produce them, named
    // after partition and template, as in P1_T_B. Below that P1 lists its two by name, and P2 gets
    // the default count of two with generated names, which lets OldServers check both kinds.
    auto rangeHash = partitioning(Method::Range, {"YEAR"}, {partition("P1", "2000"), partition("P2", "MAXVALUE")});
    rangeHash.object.subpartitionMethod = Method::Hash;
    rangeHash.object.subpartitionKeyColumns = {"ID"};
    if (code >= 10) {
        // The first template has a name that looks generated and no tablespace, the second an
        // ordinary name and its own tablespace. The 11.1 checks tell the two apart by exactly
        // these properties.
        rangeHash.templates = {{"SYS_SUBP7", "", "", {}}, {"T_B", "PART_TS", "", {}}};
    } else {
        rangeHash.object.defaultSubpartitionCount = 2;
        rangeHash.partitions[0].subpartitions = {subpartition("P1_S1"), subpartition("P1_S2")};
    }
    addPartitioned(builder, "RH_T", regionYear, rangeHash);

    if (code >= 9) {
        auto list = partitioning(Method::List, {"REGION"},
                                 {partition("P_EAST", "'EAST'"), partition("P_WEST", "'WEST', 'NORTH'")});
        if (code >= 14)
            list.object.defaults.compression = Compression::ForAllOperations;
        addPartitioned(builder, "LIST_T", regionYear, list);

        // The partitions have different numbers of subpartitions, two and one, so a subpartition
        // attached to the wrong partition changes the result of partitionNames.
        auto rangeList =
            partitioning(Method::Range, {"YEAR"},
                         {partition("P1", "2000", {subpartition("P1_E", "'EAST'"), subpartition("P1_W", "'WEST'")}),
                          partition("P2", "MAXVALUE", {subpartition("P2_ALL", "DEFAULT")})});
        rangeList.object.subpartitionMethod = Method::List;
        rangeList.object.subpartitionKeyColumns = {"REGION"};
        addPartitioned(builder, "RL_T", regionYear, rangeList);
    }

    if (code >= 14) {
        auto interval = partitioning(Method::Range, {"YEAR"}, {partition("P0", "2000")});
        // An interval partitioning is still of method Range; only this text sets it apart. The
        // capture likewise reports type 1 for it and gives the interval separately.
        interval.object.interval = "1";
        addPartitioned(builder, "INT_T", regionYear, interval);

        // Reference partitioning needs a chain of objects: a parent with a primary key, a child
        // with a foreign key to that key, and a partitioning that names the foreign key.
        Builder::Table parent;
        parent.owner = "HR";
        parent.name = "PARENT_T";
        parent.columns = {{"ID", "NUMBER", false, {}, false}};
        builder.addTable(parent);
        Builder::Constraint key;
        key.owner = "HR";
        key.table = "PARENT_T";
        key.name = "PARENT_PK";
        key.kind = Builder::ConstraintKind::Primary;
        key.columns = {"ID"};
        builder.addConstraint(key);
        Builder::Table child;
        child.owner = "HR";
        child.name = "REF_T";
        child.columns = {column("ID", "NUMBER"), {"PID", "NUMBER", false, {}, false}};
        child.partitioned = true;
        // The child is added by hand and not through addPartitioned, because the foreign key has
        // to go in between the table and the partitioning that refers to it.
        builder.addTable(child);
        Builder::Constraint foreign;
        foreign.owner = "HR";
        foreign.table = "REF_T";
        foreign.name = "REF_T_FK";
        foreign.kind = Builder::ConstraintKind::Foreign;
        foreign.columns = {"PID"};
        foreign.refOwner = "HR";
        foreign.refName = "PARENT_PK";
        builder.addConstraint(foreign);
        // The key list and the bound are empty because a reference-partitioned table takes its
        // partitioning from the parent through the constraint.
        auto reference = partitioning(Method::Reference, {}, {partition("R1", "")});
        reference.referenceConstraint = "REF_T_FK";
        builder.addTablePartitioning("HR", "REF_T", reference);
    }

    // The trailing true makes this table index-organised, so its partitioning hangs on a different
    // organisation class in the model and is read by a separate branch of partitioningOf.
    addPartitioned(builder, "PIOT_T", {{"K", "NUMBER", false, {}, false}},
                   partitioning(Method::Range, {"K"}, {partition("PI1", "100"), partition("PI2", "MAXVALUE")}), true);

    // The type and its attributes go in before the table whose column uses them. The key ADDR.CITY
    // is a path into the object column, which the capture has to split into the column ADDR and
    // one further segment CITY.
    builder.addObjectType("HR", "ADDR_T");
    builder.addTypeAttributes("HR", "ADDR_T", {"CITY", "STREET"});
    addPartitioned(builder, "ADDR_PT", {column("ID", "NUMBER"), column("ADDR", "ADDR_T")},
                   partitioning(Method::Range, {"ADDR.CITY"}, {partition("PA", "'M'"), partition("PB", "MAXVALUE")}));

    // The dropped table has the same partitions and subpartitions as RH_T, so the catalog holds
    // partition rows whose table must not appear in the captured model.
    if (code >= 12) {
        auto dropped = rangeHash;
        addPartitioned(builder, "BIN$PART==$0", regionYear, dropped, false, true);
    }
    builder.commit();
}

// Holds one capture run at a time. open() connects to a fixture and prepares the run, capture()
// also carries it out and hands over the model, and log() reads what the current run wrote. Tests
// that need a setting before the run, or expect it to fail, call open() and start the capture
// themselves.
class TablePartitioningTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The run was built on the raw pointer of the session, so it has to go first; the other
        // order would leave it with a dangling pointer while it is destroyed.
        run_.reset();
        session_.reset();
    }

    // Returns a reference into run_, which is valid until the next open() or TearDown. A test may
    // call this repeatedly, as the loops over both catalog modes do. The recorded questions are
    // not cleared in between, so questions_.asked adds up over all runs of one test.
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from)
    {
        capture::test::harness();
        // The previous run still points to the previous session, which the next line destroys, so
        // it is dropped beforehand.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType,
                                                      L"DICT", L"dict", from);
        // release() gives up the ownership held here, so the local pointer does not close the
        // connection at the end of this function while the session is still using it.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // Questions go to the recorder, which notes them and gives a preset answer. The callback
        // keeps the address of questions_, which therefore has to outlive the run.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        // Restricts the capture to HR, so objects of the login user DICT do not enter the model.
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // A failed run is reported with its log but does not end the test, since EXPECT_EQ goes on.
    // Callers therefore check the returned pointer for null before they use the model. The run
    // itself stays in run_, so log() still works after this returns.
    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              int from, bool sysTables)
    {
        DbCapture& capture = open(build, name, serverType, from);
        // Chooses between queries on the base tables of SYS and queries on the dictionary views.
        // For older server types the partitioning is read from the views even when this is true,
        // as OldServers checks.
        capture.setUseBaseTables(sysTables);
        const int result = capture.captureSchemas();
        EXPECT_EQ(result, 0) << log();
        return capture.releaseDatabase();
    }

    // The tests search this text for pieces of the queries and for step headings such as "Table
    // Partitioning [" to see which path the capture took.
    std::string log() const { return capture::test::narrow(run_->log.str()); }

    // Members are destroyed in reverse order, so this order keeps the questions and the session
    // alive for as long as the run that points to them.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Throws when the table or its partitioning is missing, which GoogleTest reports as a failure of
// the running test, so callers can use the result without a check. The reference points into the
// model and must not be used after the model is gone.
const schema::TablePartitioning& partitioningOf(const schema::Database& model, const wchar_t* name)
{
    const schema::Table* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(name));
    if (table == nullptr)
        throw std::runtime_error("no table " + capture::test::narrow(name));
    const schema::TablePartitioning* found = nullptr;
    // Heap and index-organised tables keep their partitioning in unrelated organisation classes,
    // so each is tried in turn. A table with some other organisation ends in the second exception.
    if (const auto* heap = dynamic_cast<const schema::TableOrgHeap*>(table->getOrganization()))
        found = heap->getPartitioning();
    else if (const auto* iot = dynamic_cast<const schema::TableOrgIot*>(table->getOrganization()))
        found = iot->getPartitioning();
    if (found == nullptr)
        throw std::runtime_error("no partitioning of " + capture::test::narrow(name));
    return *found;
}

/// Partition names in position order, each with its subpartition names: "P1(S1,S2) P2".
std::string partitionNames(const schema::TablePartitioning& partitioning)
{
    std::string out;
    // Positions in the model start at 1, for partitions, subpartitions, templates and key columns
    // alike.
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
        const schema::TablePartition* entry = partitioning.getTablePartitioning(pos);
        out += (pos > 1 ? " " : "") + capture::test::narrow(entry->getName().toString());
        // The bracket opens before the first subpartition and closes after the last. For S1 and S2
        // the two rounds add "(S1" and ",S2)"; a single one gets both brackets at once, as in
        // "(X1)". With no subpartitions the loop does not run and the bare partition name remains.
        for (unsigned sub = 1; sub <= entry->getSubpartitionCount(); ++sub)
            out += (sub == 1 ? "(" : ",") +
                   capture::test::narrow(entry->getTableSubpartitioning(sub)->getName().toString()) +
                   (sub == entry->getSubpartitionCount() ? ")" : "");
    }
    return out;
}

// Joins the display texts in key order, for example "REGION,YEAR", and gives an empty string for a
// partitioning without keys.
std::string keyNames(const schema::NestedColumnNameList& keys)
{
    std::string out;
    for (unsigned id = 1; id <= keys.getColumnCount(); ++id)
        out += (id > 1 ? "," : "") + capture::test::narrow(keys.getColumn(id)->getDisplayText());
    return out;
}

/// What both catalog modes of the 11.1 profile give.
void expectElevenOneModel(const schema::Database& model)
{
    const auto& range = partitioningOf(model, L"RANGE_T");
    EXPECT_EQ(range.getType(), 1);
    EXPECT_EQ(partitionNames(range), "P_C P_A P_B");
    EXPECT_EQ(keyNames(range.getPartitionKeyColumns()), "REGION,YEAR");
    EXPECT_EQ(range.getPartitioningKeyCount().raw(), 2);
    EXPECT_EQ(range.getDefaultCompression(), 1);
    // Null is ruled out separately, so the check does not depend on how a null Boolean compares
    // with false.
    EXPECT_FALSE(range.getDefaultLogging().isNull());
    EXPECT_EQ(range.getDefaultLogging(), bdt::Boolean(false));
    EXPECT_EQ(range.getSegmentAttributes().getTablespace(), sql::Identifier(L"PART_TS"));
    EXPECT_EQ(range.getValid(), bdt::Boolean(true));
    const schema::TablePartition* first = range.getTablePartitioning(1);
    EXPECT_EQ(first->getHighValue(), L"'EAST', 2000");
    EXPECT_EQ(range.getTablePartitioning(3)->getHighValue(), L"MAXVALUE, MAXVALUE");
    EXPECT_EQ(first->getComposite(), bdt::Boolean(false));
    EXPECT_FALSE(first->isGenerated());
    EXPECT_EQ(first->getCompression(), 1);
    // The second partition reads 0 although the default of the table is 1: a partition reports its
    // own setting and not the default above it.
    EXPECT_EQ(range.getTablePartitioning(2)->getCompression(), 0);
    EXPECT_EQ(range.getTablePartitioning(3)->getCompression(), 2);
    EXPECT_EQ(first->getMaxSize().toString(L'.'), L"100");
    EXPECT_TRUE(range.getTablePartitioning(2)->getMaxSize().isNull());
    // Again the partition's own value, here the opposite of the no-logging default checked above.
    EXPECT_EQ(first->getLogging(), bdt::Boolean(true));

    const auto& hash = partitioningOf(model, L"HASH_T");
    EXPECT_EQ(hash.getType(), 2);
    // The loop below reads both positions, so a wrong count has to end the function here.
    ASSERT_EQ(hash.getPartitionCount(), 2U);
    for (unsigned pos = 1; pos <= 2; ++pos) {
        EXPECT_TRUE(hash.getTablePartitioning(pos)->isGenerated());
        // rfind with start position 0 can match only at the beginning, so the result 0 means that
        // the name starts with SYS_P. The number behind the prefix is left open.
        EXPECT_EQ(hash.getTablePartitioning(pos)->getName().toString().rfind(L"SYS_P", 0), 0U);
    }

    const auto& rangeHash = partitioningOf(model, L"RH_T");
    EXPECT_EQ(rangeHash.getType(), 7);
    EXPECT_EQ(keyNames(rangeHash.getSubpartitionKeyColumns()), "ID");
    ASSERT_EQ(rangeHash.getSubpartTemplateCount(), 2U);
    EXPECT_EQ(rangeHash.getSubpartTemplate(1)->getName(), sql::Identifier(L"SYS_SUBP7"));
    // The flag follows from the form of the name, SYS_SUBP with digits behind it. The second
    // template, T_B, is the counterexample.
    EXPECT_TRUE(rangeHash.getSubpartTemplate(1)->isGenerated());
    EXPECT_TRUE(rangeHash.getSubpartTemplate(1)->getTablespace().empty());
    EXPECT_FALSE(rangeHash.getSubpartTemplate(2)->isGenerated());
    EXPECT_EQ(rangeHash.getSubpartTemplate(2)->getTablespace(), sql::Identifier(L"PART_TS"));
    // No subpartition of RH_T is listed in the fixture on this profile; these four come from two
    // partitions times two templates, each named partition, underscore, template.
    EXPECT_EQ(partitionNames(rangeHash), "P1(P1_SYS_SUBP7,P1_T_B) P2(P2_SYS_SUBP7,P2_T_B)");
    EXPECT_EQ(rangeHash.getTablePartitioning(1)->getComposite(), bdt::Boolean(true));

    const auto& list = partitioningOf(model, L"LIST_T");
    EXPECT_EQ(list.getType(), 4);
    EXPECT_EQ(list.getDefaultCompression(), 2);
    EXPECT_EQ(list.getTablePartitioning(2)->getHighValue(), L"'WEST', 'NORTH'");

    const auto& rangeList = partitioningOf(model, L"RL_T");
    EXPECT_EQ(rangeList.getType(), 8);
    EXPECT_EQ(partitionNames(rangeList), "P1(P1_E,P1_W) P2(P2_ALL)");
    EXPECT_EQ(rangeList.getTablePartitioning(1)->getTableSubpartitioning(2)->getHighValue(), L"'WEST'");

    const auto& interval = partitioningOf(model, L"INT_T");
    EXPECT_EQ(interval.getType(), 1);
    EXPECT_EQ(interval.getInterval(), L"1");
    // RANGE_T and INT_T share type 1, so the empty text here is what separates a plain range
    // partitioning from an interval one.
    EXPECT_TRUE(range.getInterval().empty());

    const auto& reference = partitioningOf(model, L"REF_T");
    EXPECT_EQ(reference.getType(), 5);
    EXPECT_EQ(reference.getRefPtnConstraintName(), sql::Identifier(L"REF_T_FK"));
    EXPECT_TRUE(range.getRefPtnConstraintName().empty());

    const auto& iot = partitioningOf(model, L"PIOT_T");
    EXPECT_EQ(partitionNames(iot), "PI1 PI2");
    EXPECT_EQ(keyNames(iot.getPartitionKeyColumns()), "K");

    const auto& attribute = partitioningOf(model, L"ADDR_PT");
    ASSERT_EQ(attribute.getPartitionKeyColumnCount(), 1U);
    const schema::ColumnObject* key = attribute.getPartitionKeyColumn(1);
    EXPECT_EQ(key->getName(), sql::Identifier(L"ADDR"));
    // The depth counts the segments behind the column name, so ADDR.CITY has depth 1 and its
    // segment 1 is CITY.
    ASSERT_EQ(key->getDepth(), 1);
    EXPECT_EQ(key->getNameSegment(1), sql::Identifier(L"CITY"));

    // The catalog does contain this table with partitions and subpartitions, so the capture has to
    // pass over those rows without creating a table for them.
    EXPECT_EQ(model.findTable(sql::Identifier(L"HR"), sql::Identifier(L"BIN$PART==$0")), nullptr);
}

// Captures the same fixture once from the base tables and once from the views, checks each result
// against the fixed expectations and then compares the two with each other. The comparison also
// covers properties that expectElevenOneModel does not look at.
TEST_F(TablePartitioningTest, baseTablesAndViewsGiveOneModelApartFromTheIotDefaults)
{
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        // Index 0 holds the model from the base tables and index 1 the one from the views. Both
        // have to stay alive until the comparison after the loop.
        models[sysTables ? 0 : 1] = capture(&buildPartitions, "partitions", 14, 6, sysTables);
        const std::string text = log();
        // Shows that the requested mode was really used: the base table query has to be in the log
        // exactly when sysTables is true. Without this, two runs over the same path would agree
        // trivially.
        EXPECT_EQ(text.find("FROM sys.obj$ o, sys.partobj$ po") != std::string::npos, sysTables) << text;
        ASSERT_NE(models[sysTables ? 0 : 1], nullptr);
        expectElevenOneModel(*models[sysTables ? 0 : 1]);
        EXPECT_TRUE(questions_.asked.empty());
    }
    // The index-organised branch of the base tables selects NULL for every default but the logging and the
    // buffer pool; the NULL compression reads as 0.
    EXPECT_EQ(partitioningOf(*models[0], L"PIOT_T").getDefaultCompression(), 0);
    // In the views the missing compression of an index-organised table comes back as -1, the value
    // for not known, and not as 0.
    EXPECT_EQ(partitioningOf(*models[1], L"PIOT_T").getDefaultCompression(), -1);
    // The adjustment gives PIOT_T the -1 of the views and default-constructed segment attributes.
    // compareModels then has to return an empty text, so a difference anywhere else still fails
    // the test.
    const std::vector<testsupport::KnownDifference> differences{
        {"iotDefaultsAreNullInTheBaseTables", [](schema::Database& model) {
             auto* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(L"PIOT_T"));
             auto* iot = dynamic_cast<schema::TableOrgIot*>(table->getOrganization());
             iot->getPartitioning()->setDefaultCompression(-1);
             iot->getPartitioning()->getSegmentAttributes() = schema::SegmentAttributes();
         }}};
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], differences), "");
}

// On the 10.2 profile the queries must not mention def_max_trans, and the model must keep null for
// it while the initial transactions are still read as 1. The interval is empty for the same
// profile.
TEST_F(TablePartitioningTest, tenTwoHasNoIntervalAndNoDefaultMaxTrans)
{
    for (const bool sysTables : {true, false}) {
        auto model = capture(&buildPartitions, "partitions", 13, 6, sysTables);
        ASSERT_NE(model, nullptr);
        const std::string text = log();
        EXPECT_NE(text.find("Table Partitioning ["), std::string::npos) << text;
        EXPECT_EQ(text.find("def_max_trans"), std::string::npos) << text;
        const auto& range = partitioningOf(*model, L"RANGE_T");
        EXPECT_TRUE(range.getInterval().empty());
        EXPECT_TRUE(range.getSegmentAttributes().getBlockAttributes().getMaxTrans().isNull());
        EXPECT_EQ(range.getSegmentAttributes().getBlockAttributes().getIniTrans().raw(), 1);
        // The fixture gives the last partition ordinary compression below type 14, so 1 is
        // expected here where the 11.1 model has 2.
        EXPECT_EQ(range.getTablePartitioning(3)->getCompression(), 1);
        EXPECT_EQ(partitionNames(partitioningOf(*model, L"RH_T")), "P1(P1_SYS_SUBP7,P1_T_B) P2(P2_SYS_SUBP7,P2_T_B)");
    }
}

// The name becomes the suffix of the test name, so it may hold only letters, digits and
// underscores. That holds for the names in the other case structs too.
struct OldServerCase {
    std::string name;
    int serverType;
    bool sysTables;
};

class OldServers : public TablePartitioningTest, public ::testing::WithParamInterface<OldServerCase> {};

// Server types 8 and 9 read the partitioning from the views whichever mode is set. Compression,
// templates and subpartition bounds are not read for them, and the model has to show that by its
// values for unknown, -1 and empty, and not by invented ones.
TEST_P(OldServers, readTheViewsWithoutSubpartitionBoundsCompressionOrTemplates)
{
    auto model = capture(&buildPartitions, "partitions", GetParam().serverType, 6, GetParam().sysTables);
    ASSERT_NE(model, nullptr);
    const std::string text = log();
    EXPECT_NE(text.find("FROM sys.dba_part_tables WHERE owner = 'HR'"), std::string::npos) << text;
    EXPECT_EQ(text.find("partobj$"), std::string::npos);
    EXPECT_EQ(text.find("subpartition_templates"), std::string::npos);
    EXPECT_EQ(text.find("defsubpart$"), std::string::npos);
    // Partitioning queries are the same in both modes here, so this piece of another query proves
    // that the mode setting reached the capture at all.
    EXPECT_EQ(text.find("rtrim(object_type)") != std::string::npos, !GetParam().sysTables);

    const auto& range = partitioningOf(*model, L"RANGE_T");
    EXPECT_EQ(keyNames(range.getPartitionKeyColumns()), "REGION,YEAR");
    EXPECT_EQ(range.getDefaultCompression(), -1);
    EXPECT_EQ(partitionNames(range), "P_C P_A P_B");
    EXPECT_EQ(range.getTablePartitioning(1)->getHighValue(), L"'EAST', 2000");
    const auto& attribute = partitioningOf(*model, L"ADDR_PT");
    ASSERT_EQ(attribute.getPartitionKeyColumnCount(), 1U);
    EXPECT_EQ(attribute.getPartitionKeyColumn(1)->getDisplayText(), L"ADDR.CITY");

    const auto& rangeHash = partitioningOf(*model, L"RH_T");
    EXPECT_EQ(rangeHash.getType(), 7);
    EXPECT_EQ(keyNames(rangeHash.getSubpartitionKeyColumns()), "ID");
    EXPECT_EQ(rangeHash.getSubpartTemplateCount(), 0U);
    // P2 has no subpartitions of its own in the fixture, so its two come from the default count
    // and have generated names, while those of P1 were named explicitly.
    ASSERT_EQ(rangeHash.getTablePartitioning(2)->getSubpartitionCount(), 2U);
    EXPECT_TRUE(rangeHash.getTablePartitioning(2)->getTableSubpartitioning(1)->isGenerated());
    EXPECT_FALSE(rangeHash.getTablePartitioning(1)->getTableSubpartitioning(1)->isGenerated());

    // Counts the subpartitions visited, so that the checks in the inner loop cannot pass merely
    // because there was nothing to visit.
    unsigned subpartitions = 0;
    for (const wchar_t* name : {L"RANGE_T", L"RH_T", L"LIST_T", L"RL_T"}) {
        // Type 8 has neither of the list tables, and partitioningOf would throw for them. The
        // names are wrapped in std::wstring because comparing two wchar_t pointers would compare
        // addresses and not text.
        if (GetParam().serverType < 9 && (name == std::wstring(L"LIST_T") || name == std::wstring(L"RL_T")))
            continue;
        const auto& partitioning = partitioningOf(*model, name);
        for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
            const schema::TablePartition* entry = partitioning.getTablePartitioning(pos);
            EXPECT_EQ(entry->getCompression(), -1);
            for (unsigned sub = 1; sub <= entry->getSubpartitionCount(); ++sub, ++subpartitions) {
                // For RL_T the fixture does have bounds such as 'EAST'; the model is expected to
                // leave them empty on these server types.
                EXPECT_TRUE(entry->getTableSubpartitioning(sub)->getHighValue().empty());
                EXPECT_EQ(entry->getTableSubpartitioning(sub)->getCompression(), -1);
            }
        }
    }
    // RH_T contributes two partitions with two subpartitions each, which makes 4. From type 9 RL_T
    // adds 2 and 1, which makes 7. RANGE_T and LIST_T have none.
    EXPECT_EQ(subpartitions, GetParam().serverType < 9 ? 4U : 7U);
}

INSTANTIATE_TEST_SUITE_P(Profiles, OldServers,
                         ::testing::Values(OldServerCase{"oracle817BaseTables", 8, true},
                                           OldServerCase{"oracle90BaseTables", 9, true},
                                           OldServerCase{"oracle90Views", 9, false}),
                         [](const ::testing::TestParamInfo<OldServerCase>& info) { return info.param.name; });

/// Partitions and subpartitions named like generated ones, and a subpartition row whose partition name differs
/// from its partition's only in case.
void buildNames(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBase(builder);
    // The names cover the prefix with digits, the prefix alone and the prefix followed by a
    // letter. X1 to X3 only give the remaining partitions a subpartition each.
    auto names = partitioning(Method::Range, {"YEAR"},
                              {partition("SYS_P42", "2000", {subpartition("SYS_SUBP7"), subpartition("SYS_SUBP")}),
                               partition("SYS_P", "2001", {subpartition("X1")}),
                               partition("SYS_PX1", "2002", {subpartition("X2")}),
                               partition("P_MIXED", "MAXVALUE", {subpartition("X3")})});
    names.object.subpartitionMethod = Method::Hash;
    names.object.subpartitionKeyColumns = {"ID"};
    addPartitioned(builder, "NAMES_T", {column("ID", "NUMBER"), column("YEAR", "NUMBER")}, names);
    // Adds a second partition object of the same table whose name is p_mixed in lower case. The
    // update then moves X3 from P_MIXED to it, so the catalog names a parent for X3 that matches
    // no partition of the table exactly.
    const int other = builder.addObject("HR", "NAMES_T", 19, true, "p_mixed");
    builder.execute("UPDATE \"ORAEMU_TAB_SUBPARTITIONS$\" SET \"POBJ#\" = " + std::to_string(other) +
                    " WHERE \"OBJ#\" = (SELECT \"OBJ#\" FROM \"OBJ$\" WHERE \"SUBNAME\" = 'X3')");
    builder.commit();
}

struct NameCase {
    std::string name;
    unsigned partition;    ///< position
    unsigned subpartition; ///< position, 0 for the partition itself
    const wchar_t* expectedName;
    bool generated;
};

class GeneratedNames : public TablePartitioningTest, public ::testing::WithParamInterface<NameCase> {};

// SYS_P42 and SYS_SUBP7 count as generated, while SYS_P, SYS_SUBP and SYS_PX1 do not. The name
// itself has to be kept in either case.
TEST_P(GeneratedNames, areTheDigitsAfterTheSystemPrefix)
{
    auto model = capture(&buildNames, "partnames", 14, 14, false);
    ASSERT_NE(model, nullptr);
    const NameCase& c = GetParam();
    const schema::TablePartition* entry = partitioningOf(*model, L"NAMES_T").getTablePartitioning(c.partition);
    if (c.subpartition == 0) {
        EXPECT_EQ(entry->getName(), sql::Identifier(c.expectedName));
        EXPECT_EQ(entry->isGenerated(), c.generated);
    } else {
        EXPECT_EQ(entry->getTableSubpartitioning(c.subpartition)->getName(), sql::Identifier(c.expectedName));
        EXPECT_EQ(entry->getTableSubpartitioning(c.subpartition)->isGenerated(), c.generated);
    }
}

// The two numbers are positions in NAMES_T: 1, 0 is its first partition SYS_P42, and 1, 2 is the
// second subpartition of that partition, SYS_SUBP.
INSTANTIATE_TEST_SUITE_P(Names, GeneratedNames,
                         ::testing::Values(NameCase{"sysPWithDigits", 1, 0, L"SYS_P42", true},
                                           NameCase{"sysPAlone", 2, 0, L"SYS_P", false},
                                           NameCase{"sysPWithLetters", 3, 0, L"SYS_PX1", false},
                                           NameCase{"sysSubpWithDigits", 1, 1, L"SYS_SUBP7", true},
                                           NameCase{"sysSubpAlone", 1, 2, L"SYS_SUBP", false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// X3 belongs to p_mixed in the catalog, so P_MIXED has to come out without brackets. The capture
// drops the subpartition without a question and still ends normally, which means names are
// compared with regard to case.
TEST_F(TablePartitioningTest, aSubpartitionOfAPartitionNamedInAnotherCaseIsNotAttached)
{
    auto model = capture(&buildNames, "partnames", 14, 14, false);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(partitionNames(partitioningOf(*model, L"NAMES_T")),
              "SYS_P42(SYS_SUBP7,SYS_SUBP) SYS_P(X1) SYS_PX1(X2) P_MIXED");
    EXPECT_TRUE(questions_.asked.empty());
}

/// HR with one heap table and no partitioned one.
void buildUnpartitioned(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "PLAIN_T";
    table.columns = {column("ID", "NUMBER")};
    builder.addTable(table);
    builder.commit();
}

struct SilentCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    int from;
    // Selects the object types to capture, one bit each. The second case clears the bit for
    // partitioning.
    std::uint32_t mask;
};

class NoPartitioningQueries : public TablePartitioningTest, public ::testing::WithParamInterface<SilentCase> {};

// The capture has to skip the whole family of partitioning queries both when no table is
// partitioned and when the partitioning bit is off. The statements are taken from the emulator and
// not from the log, so a query that was sent but not logged would be found too.
TEST_P(NoPartitioningQueries, runWithoutPartitionedTablesOrThePartitioningBit)
{
    DbCapture& capture = open(GetParam().build, GetParam().fixture, 14, GetParam().from);
    capture.setUseBaseTables(true);
    capture.setObjectTypeMask(GetParam().mask);
    testsupport::EmulatorHooks& hooks = testsupport::EmulatorHooks::get();
    // Recording starts after open(), so statements sent while connecting are not included.
    hooks.recordStatements(1);
    const int result = capture.captureSchemas();
    const int count = hooks.recordedCount();
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(hooks.recorded(i, 0));
    // Switched off before the first ASSERT, because a failed one leaves the test at once and the
    // shared hooks would go on recording into later tests.
    hooks.recordStatements(0);
    ASSERT_EQ(result, 0) << log();
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        // The view names are given without their prefix, so that _part_tables matches
        // dba_part_tables as well as the same view under another prefix.
        for (const char* name :
             {"partobj$", "partcol$", "defsubpart$", "_part_tables", "_part_key_columns", "_subpart_key_columns",
              "_subpartition_templates", "_tab_partitions", "_tab_subpartitions"})
            EXPECT_EQ(text.find(name), std::string::npos) << text;
    }
}

// The first case has all 21 bits set but no partitioned table. The second has many partitioned
// tables but clears 0x80000, which turns 0x1fffff into 0x17ffff.
INSTANTIATE_TEST_SUITE_P(
    Captures, NoPartitioningQueries,
    ::testing::Values(SilentCase{"noPartitionedTable", &buildUnpartitioned, "unpartitioned", 14, 0x1fffff},
                      SilentCase{"partitioningBitCleared", &buildPartitions, "partitions", 6, 0x1fffff & ~0x80000U}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// ---- High values ----

enum class LongAt { Partition, Subpartition, Template, OutsideModel };

/// A 1200-character bound in one place, beside a small range-partitioned table.
template <LongAt where> void buildLongBound(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The place of the bound is a template argument because a build function receives only the
    // file and the profile. Each instantiation is a function of its own that a test case can point
    // to.
    Builder builder(file, profile);
    addBase(builder);
    const std::vector<Builder::Column> columns{column("REGION", "VARCHAR2(2000)"), column("YEAR", "NUMBER")};
    addPartitioned(builder, "SMALL_T", columns, partitioning(Method::Range, {"YEAR"}, {partition("P1", "2000")}));
    // 1198 letters and two quotes make 1200 characters, above the limit of 1000 and below the
    // limit of 20000 in the cases.
    const std::string bound = "'" + std::string(1198, 'A') + "'";
    // Both cases put the bound on a list partition. For OutsideModel the table is also marked as
    // dropped and has a recycle bin name, so it does not reach the model although its partition
    // row is in the catalog.
    if (where == LongAt::Partition || where == LongAt::OutsideModel) {
        addPartitioned(builder, where == LongAt::Partition ? "LONG_T" : "BIN$LONG==$0", columns,
                       partitioning(Method::List, {"REGION"}, {partition("P_LONG", bound.c_str())}), false,
                       where == LongAt::OutsideModel);
    } else {
        auto composite = partitioning(Method::Range, {"YEAR"}, {partition("P1", "2000")});
        composite.object.subpartitionMethod = Method::List;
        composite.object.subpartitionKeyColumns = {"REGION"};
        if (where == LongAt::Template)
            composite.templates = {{"T_LONG", "", bound, {}}};
        else
            composite.partitions[0].subpartitions = {subpartition("S_LONG", bound.c_str())};
        addPartitioned(builder, "LONG_T", columns, composite);
    }
    builder.commit();
}

struct HighValueCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    // The longest bound the capture accepts, in characters. Zero removes the limit.
    int limit;
    const char* stoppedAt; ///< the quoted partition and table of the message; null when the value is read whole
};

class HighValueLimit : public TablePartitioningTest, public ::testing::WithParamInterface<HighValueCase> {};

/// The longest bound of a partitioning, its templates and subpartitions included.
std::size_t longestBound(const schema::TablePartitioning& partitioning)
{
    // Stays 0 when no bound is set anywhere. All three levels are searched, so one check serves
    // the cases whichever place holds the long bound.
    std::size_t longest = 0;
    for (unsigned pos = 1; pos <= partitioning.getSubpartTemplateCount(); ++pos)
        longest = std::max(longest, partitioning.getSubpartTemplate(pos)->getHighValue().size());
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
        const schema::TablePartition* entry = partitioning.getTablePartitioning(pos);
        longest = std::max(longest, entry->getHighValue().size());
        for (unsigned sub = 1; sub <= entry->getSubpartitionCount(); ++sub)
            longest = std::max(longest, entry->getTableSubpartitioning(sub)->getHighValue().size());
    }
    return longest;
}

// Over the limit the capture ends with 1 after a single warning that names the partition,
// subpartition or template. With a larger limit or with zero the value has to arrive in full.
TEST_P(HighValueLimit, stopsTheCaptureOrReadsTheValueWhole)
{
    const HighValueCase& c = GetParam();
    DbCapture& capture = open(c.build, c.fixture, 14, 14);
    capture.setUseBaseTables(true);
    // The limit applies to the reading of the bounds, so it has to be set before the capture
    // starts.
    capture.setMaxHighValExprLength(c.limit);
    const int result = capture.captureSchemas();
    if (c.stoppedAt == nullptr) {
        ASSERT_EQ(result, 0) << log();
        EXPECT_TRUE(questions_.asked.empty());
        auto model = capture.releaseDatabase();
        // The exact length shows that the value was neither cut off nor padded on its way into the
        // model.
        EXPECT_EQ(longestBound(partitioningOf(*model, L"LONG_T")), 1200U);
        return;
    }
    EXPECT_EQ(result, 1);
    // Guards the access to the first question and also shows that the capture stops at once and
    // does not go on to ask about further bounds.
    ASSERT_EQ(questions_.asked.size(), 1U);
    const testsupport::RecordingQuestions::Question& question = questions_.asked[0];
    EXPECT_EQ(capture::test::narrow(question.text),
              std::string("ORVO-74: Length of the high-value expression for [sub]partition ") + c.stoppedAt +
                  " exceeds the current option value of " + std::to_string(c.limit) +
                  ".\n\nPlease increase the setting for option \"Max Partition High Value Expr Length\". "
                  "Alternatively you can set it to zero.");
    EXPECT_TRUE(question.warning);
    // No choices are offered: the message only informs, and the run ends whatever the recorder
    // answers.
    EXPECT_EQ(question.choices, 0);
    EXPECT_EQ(question.helpContext, 709);
}

// The case outside the model shows that the length is checked as the rows are read: a partition of
// the dropped table stops the capture too, although that table would never be part of the result.
INSTANTIATE_TEST_SUITE_P(
    Limits, HighValueLimit,
    ::testing::Values(
        HighValueCase{"partitionOverTheLimit", &buildLongBound<LongAt::Partition>, "longpart", 1000,
                      "\"P_LONG\" in table/index \"HR\".\"LONG_T\""},
        HighValueCase{"subpartitionOverTheLimit", &buildLongBound<LongAt::Subpartition>, "longsub", 1000,
                      "\"S_LONG\" in table/index \"HR\".\"LONG_T\""},
        HighValueCase{"templateOverTheLimit", &buildLongBound<LongAt::Template>, "longtemplate", 1000,
                      "\"T_LONG\" in table/index \"HR\".\"LONG_T\""},
        HighValueCase{"partitionOfATableOutsideTheModel", &buildLongBound<LongAt::OutsideModel>, "longoutside", 1000,
                      "\"P_LONG\" in table/index \"HR\".\"BIN$LONG==$0\""},
        HighValueCase{"limitZeroReadsThePartitionWhole", &buildLongBound<LongAt::Partition>, "longpart", 0, nullptr},
        HighValueCase{"limitAboveTenThousandReadsTheSubpartitionWhole", &buildLongBound<LongAt::Subpartition>,
                      "longsub", 20000, nullptr},
        HighValueCase{"limitZeroReadsTheTemplateWhole", &buildLongBound<LongAt::Template>, "longtemplate", 0, nullptr}),
    [](const ::testing::TestParamInfo<HighValueCase>& info) { return info.param.name; });

/// Two partitions whose bounds are not valid UTF-8, before a sound one.
void buildCorruptBounds(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBase(builder);
    addPartitioned(builder, "BAD_T", {column("YEAR", "NUMBER")},
                   partitioning(Method::Range, {"YEAR"},
                                {partition("P1", "2000"), partition("P2", "2001"), partition("P3", "MAXVALUE")}));
    // The bytes written end in FF, which cannot occur in valid UTF-8, so decoding the bound has to
    // fail. The damage is done by a direct update after the table was built with ordinary bounds,
    // and P3 is left alone.
    builder.execute("UPDATE \"ORAEMU_TAB_PARTITIONS$\" SET \"HIBOUNDVAL\" = CAST(X'32303030FF' AS TEXT) WHERE \"OBJ#\" "
                    "IN (SELECT \"OBJ#\" FROM \"OBJ$\" WHERE \"SUBNAME\" IN ('P1', 'P2'))");
    builder.commit();
}

// With answer 1 the capture goes on and asks again at the second bad bound, so there are two
// questions. Answer 2 covers the rest of the run and leaves one. Answer 0 stops at the first
// question and makes the result 1.
struct CorruptCase {
    std::string name;
    int answer; ///< to every question
    int result;
    std::size_t asked;
};

class CorruptHighValue : public TablePartitioningTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptHighValue, asksAndLeavesTheBoundEmpty)
{
    DbCapture& capture = open(&buildCorruptBounds, "badbounds", 14, 14);
    capture.setUseBaseTables(true);
    questions_.defaultAnswer = GetParam().answer;
    EXPECT_EQ(capture.captureSchemas(), GetParam().result) << log();
    // An ASSERT, because the checks below read the first question and would go out of range if
    // none had been asked.
    ASSERT_EQ(questions_.asked.size(), GetParam().asked);
    const std::string text = capture::test::narrow(questions_.asked[0].text);
    EXPECT_EQ(text.rfind("DATA-CORRUPTION-ERROR: ", 0), 0U) << text;
    EXPECT_NE(text.find("Query: Retrieve table partitions\n"), std::string::npos) << text;
    // The first question is about P1, the first of the two damaged partitions in position order,
    // and names it with owner and table.
    EXPECT_NE(text.find("Object Type: TABLE PARTITION\nObject Name: \"HR\".\"BAD_T\".\"P1\""), std::string::npos)
        << text;
    EXPECT_EQ(questions_.asked[0].choices, 2);
    EXPECT_EQ(questions_.asked[0].helpContext, 703);
    // After a cancel there is no finished model to look at, so the remaining checks are only for
    // the two answers that continue.
    if (GetParam().result != 0)
        return;
    auto model = capture.releaseDatabase();
    const auto& bad = partitioningOf(*model, L"BAD_T");
    // A bad bound costs only the bound. Both partitions stay in their positions, and the sound one
    // behind them is still read.
    EXPECT_EQ(partitionNames(bad), "P1 P2 P3");
    EXPECT_TRUE(bad.getTablePartitioning(1)->getHighValue().empty());
    EXPECT_TRUE(bad.getTablePartitioning(2)->getHighValue().empty());
    EXPECT_EQ(bad.getTablePartitioning(3)->getHighValue(), L"MAXVALUE");
}

INSTANTIATE_TEST_SUITE_P(Answers, CorruptHighValue,
                         ::testing::Values(CorruptCase{"continue", 1, 0, 2}, CorruptCase{"continueForAll", 2, 0, 1},
                                           CorruptCase{"cancel", 0, 1, 1}),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// ---- Progress and cancel ----

struct EstimateCase {
    std::string name;
    int estimate; ///< of every step of the family
};

class PartitioningProgress : public TablePartitioningTest, public ::testing::WithParamInterface<EstimateCase> {};

// Runs the partitioning step by itself to look at the progress weight. Four of the steps count
// their estimate whatever they find, while partitions and subpartitions count one unit for each
// row, even when the estimate is far too low or too high.
TEST_P(PartitioningProgress, capsTheEstimatedStepsAndCountsEveryPartition)
{
    DbCapture& capture = open(&buildPartitions, "partitions", 14, 6);
    // captureSchemas is not used here, so the preparation it would need is done by hand, and the
    // tables are captured first because the partitionings are attached to them.
    capture::test::setUpAsRun(capture, 14, "DICT", false, {sql::Identifier(L"HR")});
    ASSERT_GT(capture.captureTables(false), 0);
    // The same estimate goes to all steps of the family, so the expected total depends only on
    // that number and on the row counts.
    for (std::size_t step = 39; step <= 44; ++step)
        capture.setEstimatedRows(step, GetParam().estimate);
    // Resets the weight to zero, so that the work already done by captureTables does not count
    // towards the total checked below.
    capture.setDoneWeight(0, 1000000);
    ASSERT_TRUE(capture.fetchTablePartitioning());
    // Takes the row count from the catalog itself, so the expectation follows the fixture when
    // tables are added to buildPartitions.
    const auto count = [&](const wchar_t* view) {
        dbi::ResultSet* rs = capture.getRunStatement()->executeQuery(std::wstring(L"SELECT count(*) AS n FROM ") +
                                                                     view + L" WHERE table_owner = 'HR'");
        return rs->next() ? rs->getUInt(1) : 0U;
    };
    // Each estimated unit and each row weighs 5. With the estimate 1 the four fixed steps give 5 *
    // 4 * 1 = 20, with 1000 they give 20000, and 5 for each partition and subpartition row comes
    // on top in both cases.
    const unsigned partitions = count(L"sys.dba_tab_partitions");
    const unsigned subpartitions = count(L"sys.dba_tab_subpartitions");
    // Partitioning, both key-column steps and the templates weigh their estimate whatever the rows.
    EXPECT_EQ(capture.getDoneWeight(),
              5U * 4U * static_cast<unsigned>(GetParam().estimate) + 5U * (partitions + subpartitions));
}

INSTANTIATE_TEST_SUITE_P(Estimates, PartitioningProgress,
                         ::testing::Values(EstimateCase{"fewerThanTheRows", 1}, EstimateCase{"moreThanTheRows", 1000}),
                         [](const ::testing::TestParamInfo<EstimateCase>& info) { return info.param.name; });

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    const wchar_t* progressText;
};

class PartitioningCancel : public TablePartitioningTest, public ::testing::WithParamInterface<CancelCase> {};

// A false answer from the progress callback has to end the capture with 1, in whichever step of
// the family it comes.
TEST_P(PartitioningCancel, endsTheRunWithOne)
{
    DbCapture& capture = open(&buildPartitions, "partitions", 14, 6);
    capture.setUseBaseTables(true);
    // The callback receives the address of this object, so it has to exist for the whole of
    // captureSchemas.
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1);
    // The heading of the last step must be missing in every case, including the one that cancels
    // in the subpartition step itself.
    EXPECT_EQ(log().find("Table Subpartitions ["), std::string::npos);
}

// The texts have to match the progress messages of the capture exactly. With a text that never
// comes up nothing would be cancelled, and the expected result of 1 would fail.
INSTANTIATE_TEST_SUITE_P(Steps, PartitioningCancel,
                         ::testing::Values(CancelCase{"partitioning", L"Table partitioning..."},
                                           CancelCase{"partitionKeyColumns", L"Table partition key columns..."},
                                           CancelCase{"subpartitionKeyColumns", L"Table subpartition key columns..."},
                                           CancelCase{"subpartitionTemplates", L"Table subpartition templates..."},
                                           CancelCase{"partitions", L"Table partitions..."},
                                           CancelCase{"subpartitions", L"Table subpartitions..."}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace
