// Table partitionings with their key columns, subpartition templates, partitions and subpartitions captured from
// emulated databases.
#include "CaptureTestSupport.h"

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

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;
using Method = Builder::PartitionMethod;
using Compression = Builder::PartitionCompression;

Builder::Column column(const char* name, const char* type)
{
    return {name, type, true, {}, false};
}

void addBase(Builder& builder)
{
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addTablespace({"PART_TS", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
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
    table.partitioned = true;
    table.dropped = dropped;
    if (iot)
        table.kind = Builder::TableKind::IndexOrganized;
    builder.addTable(table);
    builder.addTablePartitioning("HR", name, partitioning);
}

Builder::TablePartition partition(const char* name, const char* highValue,
                                  std::vector<Builder::TableSubpartition> subpartitions = {})
{
    Builder::TablePartition entry;
    entry.name = name;
    entry.highValue = highValue;
    entry.subpartitions = std::move(subpartitions);
    return entry;
}

Builder::TableSubpartition subpartition(const char* name, const char* highValue = "")
{
    Builder::TableSubpartition entry;
    entry.name = name;
    entry.highValue = highValue;
    return entry;
}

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
    const int code = profile.serverType();
    Builder builder(file, profile);
    addBase(builder);
    const auto regionYear = std::vector<Builder::Column>{column("ID", "NUMBER"), column("REGION", "VARCHAR2(10)"),
                                                         column("YEAR", "NUMBER")};

    auto range = partitioning(
        Method::Range, {"REGION", "YEAR"},
        {partition("P_C", "'EAST', 2000"), partition("P_A", "'EAST', 2010"), partition("P_B", "MAXVALUE, MAXVALUE")});
    range.object.defaults.tablespace = "PART_TS";
    range.object.defaults.logging = false;
    if (code >= 10) {
        range.object.defaults.compression = Compression::Enabled;
        range.partitions[0].compression = Compression::Enabled;
        range.partitions[2].compression = code >= 14 ? Compression::ForAllOperations : Compression::Enabled;
    }
    if (code >= 14)
        range.partitions[0].maxSize = 100;
    addPartitioned(builder, "RANGE_T", regionYear, range);

    addPartitioned(builder, "HASH_T", regionYear,
                   partitioning(Method::Hash, {"ID"}, {partition("", ""), partition("", "")}));

    auto rangeHash = partitioning(Method::Range, {"YEAR"}, {partition("P1", "2000"), partition("P2", "MAXVALUE")});
    rangeHash.object.subpartitionMethod = Method::Hash;
    rangeHash.object.subpartitionKeyColumns = {"ID"};
    if (code >= 10) {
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
        interval.object.interval = "1";
        addPartitioned(builder, "INT_T", regionYear, interval);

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
        auto reference = partitioning(Method::Reference, {}, {partition("R1", "")});
        reference.referenceConstraint = "REF_T_FK";
        builder.addTablePartitioning("HR", "REF_T", reference);
    }

    addPartitioned(builder, "PIOT_T", {{"K", "NUMBER", false, {}, false}},
                   partitioning(Method::Range, {"K"}, {partition("PI1", "100"), partition("PI2", "MAXVALUE")}), true);

    builder.addObjectType("HR", "ADDR_T");
    builder.addTypeAttributes("HR", "ADDR_T", {"CITY", "STREET"});
    addPartitioned(builder, "ADDR_PT", {column("ID", "NUMBER"), column("ADDR", "ADDR_T")},
                   partitioning(Method::Range, {"ADDR.CITY"}, {partition("PA", "'M'"), partition("PB", "MAXVALUE")}));

    if (code >= 12) {
        auto dropped = rangeHash;
        addPartitioned(builder, "BIN$PART==$0", regionYear, dropped, false, true);
    }
    builder.commit();
}

class TablePartitioningTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        run_.reset();
        session_.reset();
    }

    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from)
    {
        capture::test::harness();
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType,
                                                      L"DICT", L"dict", from);
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              int from, bool sysTables)
    {
        DbCapture& capture = open(build, name, serverType, from);
        capture.setUseBaseTables(sysTables);
        const int result = capture.captureSchemas();
        EXPECT_EQ(result, 0) << log();
        return capture.releaseDatabase();
    }

    std::string log() const { return capture::test::narrow(run_->log.str()); }

    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

const schema::TablePartitioning& partitioningOf(const schema::Database& model, const wchar_t* name)
{
    const schema::Table* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(name));
    if (table == nullptr)
        throw std::runtime_error("no table " + capture::test::narrow(name));
    const schema::TablePartitioning* found = nullptr;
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
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
        const schema::TablePartition* entry = partitioning.getTablePartitioning(pos);
        out += (pos > 1 ? " " : "") + capture::test::narrow(entry->getName().toString());
        for (unsigned sub = 1; sub <= entry->getSubpartitionCount(); ++sub)
            out += (sub == 1 ? "(" : ",") +
                   capture::test::narrow(entry->getTableSubpartitioning(sub)->getName().toString()) +
                   (sub == entry->getSubpartitionCount() ? ")" : "");
    }
    return out;
}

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
    EXPECT_EQ(range.getTablePartitioning(2)->getCompression(), 0);
    EXPECT_EQ(range.getTablePartitioning(3)->getCompression(), 2);
    EXPECT_EQ(first->getMaxSize().toString(L'.'), L"100");
    EXPECT_TRUE(range.getTablePartitioning(2)->getMaxSize().isNull());
    EXPECT_EQ(first->getLogging(), bdt::Boolean(true));

    const auto& hash = partitioningOf(model, L"HASH_T");
    EXPECT_EQ(hash.getType(), 2);
    ASSERT_EQ(hash.getPartitionCount(), 2U);
    for (unsigned pos = 1; pos <= 2; ++pos) {
        EXPECT_TRUE(hash.getTablePartitioning(pos)->isGenerated());
        EXPECT_EQ(hash.getTablePartitioning(pos)->getName().toString().rfind(L"SYS_P", 0), 0U);
    }

    const auto& rangeHash = partitioningOf(model, L"RH_T");
    EXPECT_EQ(rangeHash.getType(), 7);
    EXPECT_EQ(keyNames(rangeHash.getSubpartitionKeyColumns()), "ID");
    ASSERT_EQ(rangeHash.getSubpartTemplateCount(), 2U);
    EXPECT_EQ(rangeHash.getSubpartTemplate(1)->getName(), sql::Identifier(L"SYS_SUBP7"));
    EXPECT_TRUE(rangeHash.getSubpartTemplate(1)->isGenerated());
    EXPECT_TRUE(rangeHash.getSubpartTemplate(1)->getTablespace().empty());
    EXPECT_FALSE(rangeHash.getSubpartTemplate(2)->isGenerated());
    EXPECT_EQ(rangeHash.getSubpartTemplate(2)->getTablespace(), sql::Identifier(L"PART_TS"));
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
    ASSERT_EQ(key->getDepth(), 1);
    EXPECT_EQ(key->getNameSegment(1), sql::Identifier(L"CITY"));

    EXPECT_EQ(model.findTable(sql::Identifier(L"HR"), sql::Identifier(L"BIN$PART==$0")), nullptr);
}

TEST_F(TablePartitioningTest, baseTablesAndViewsGiveOneModelApartFromTheIotDefaults)
{
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        models[sysTables ? 0 : 1] = capture(&buildPartitions, "partitions", 14, 6, sysTables);
        const std::string text = log();
        EXPECT_EQ(text.find("FROM sys.obj$ o, sys.partobj$ po") != std::string::npos, sysTables) << text;
        ASSERT_NE(models[sysTables ? 0 : 1], nullptr);
        expectElevenOneModel(*models[sysTables ? 0 : 1]);
        EXPECT_TRUE(questions_.asked.empty());
    }
    // The index-organised branch of the base tables selects NULL for every default but the logging and the
    // buffer pool; the NULL compression reads as 0.
    EXPECT_EQ(partitioningOf(*models[0], L"PIOT_T").getDefaultCompression(), 0);
    EXPECT_EQ(partitioningOf(*models[1], L"PIOT_T").getDefaultCompression(), -1);
    const std::vector<testsupport::KnownDifference> differences{
        {"iotDefaultsAreNullInTheBaseTables", [](schema::Database& model) {
             auto* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(L"PIOT_T"));
             auto* iot = dynamic_cast<schema::TableOrgIot*>(table->getOrganization());
             iot->getPartitioning()->setDefaultCompression(-1);
             iot->getPartitioning()->getSegmentAttributes() = schema::SegmentAttributes();
         }}};
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], differences), "");
}

} // namespace
