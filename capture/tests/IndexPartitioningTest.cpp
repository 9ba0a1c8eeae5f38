// Index partitionings with their key columns, partitions and subpartitions, and LOB partitionings with their
// partitions, captured from emulated databases.
#include "CaptureTestSupport.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/NestedColumnNameObject.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesIndexPartitions.h"
#include "testsupport/FixtureDatabasesIndexes.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

using Variant = testsupport::IndexPartitionVariant;

// The variant is a template argument so that each instantiation is a plain function of file and
// profile. Its address can then be passed as a FixtureBuild, like &buildNames below, with no need
// to carry the variant separately.
template <Variant variant> void buildFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    testsupport::buildIndexPartitionFixture(file, profile, variant);
}

// Owns the session and the capture run of one test. open() connects and configures but does not
// run, for tests that still have settings to make or that start the run themselves; capture() does
// the whole run and hands back the model. The log stays readable through log() until the next
// open() or TearDown().
class IndexPartitioningTest : public ::testing::Test {
protected:
    // The run was built on the raw session pointer, so it has to go before the session does.
    void TearDown() override
    {
        run_.reset();
        session_.reset();
    }

    // The returned reference points into run_ and is valid only until the next open() or
    // TearDown(). With the default DICT user the capture is limited to schema HR; with another
    // user no schema list is set here, which is how the user mode tests get their different
    // queries.
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, const wchar_t* user = L"DICT",
                    const wchar_t* password = L"dict")
    {
        capture::test::harness();
        // When a test opens twice, the old run must be gone before the assignment below destroys
        // the session it points to.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection =
            testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType, user, password, 6);
        // release() gives up ownership here, so from this point the session holds the connection
        // as a raw pointer.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // The recorder is a member that open() does not clear, so questions from several runs in
        // one test add up in the same list.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        // The wstring makes this a comparison of text; comparing the two pointers would depend on
        // where the literals are stored.
        if (std::wstring(user) == L"DICT")
            run_->capture.setSchemas({sql::Identifier(L"HR")});
        // Several tests search the log for step titles followed by a bracket, such as "LOB
        // Subpartitions [". Those are timing lines, so the tests depend on this setting.
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // Selects the base tables or the views before the run starts. A failed run is reported with
    // its log but does not stop the test, so callers check the returned pointer before using it.
    // The model is released from the run and therefore outlives a later open().
    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              bool sysTables)
    {
        DbCapture& capture = open(build, name, serverType);
        capture.setUseBaseTables(sysTables);
        EXPECT_EQ(capture.captureSchemas(), 0) << log();
        return capture.releaseDatabase();
    }

    std::string log() const { return capture::test::narrow(run_->log.str()); }

    // Declared before the run and therefore destroyed after it, so the address given to the
    // question callback stays valid for as long as the run exists.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Throws instead of returning null so that tests can chain calls on the result; GoogleTest reports
// the exception as a failure of that test. The reference points into the model, which must be kept
// alive while it is used.
const schema::IndexPartitioning& partitioningOf(const schema::Database& model, const wchar_t* index,
                                                const wchar_t* owner = L"HR")
{
    const schema::Index* found = model.findIndex(sql::Identifier(owner), sql::Identifier(index));
    if (found == nullptr || found->getPartitioning() == nullptr)
        throw std::runtime_error("no partitioning of " + capture::test::narrow(index));
    return *found->getPartitioning();
}

/// Partition names in position order, each with its subpartition names: "P1(S1,S2) P2".
std::string partitionNames(const schema::IndexPartitioning& partitioning)
{
    // Positions count from 1 up to and including the count. A partition without subpartitions
    // never enters the inner loop and so gets no brackets.
    std::string out;
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
        const schema::IndexPartition* entry = partitioning.getIndexPartitioning(pos);
        out += (out.empty() ? "" : " ") + capture::test::narrow(entry->getName().toString());
        // The first subpartition writes the opening bracket and the last one the closing bracket,
        // so a single one gets both. Names are cut to eight characters: a generated SYS_SUBP name
        // loses its number, which the expected texts then need not know, while O2009_S1 is exactly
        // eight long and stays whole.
        for (unsigned sub = 1; sub <= entry->getSubpartitionCount(); ++sub)
            out += (sub == 1 ? "(" : ",") +
                   capture::test::narrow(entry->getIndexSubpartition(sub)->getName().toString().substr(0, 8)) +
                   (sub == entry->getSubpartitionCount() ? ")" : "");
    }
    return out;
}

// Joins the display texts in key order. For attributes of an object column the text includes the
// column, as in "ADDR.ZIP,ADDR.CITY".
std::string keyNames(const schema::IndexPartitioning& partitioning)
{
    std::string out;
    for (unsigned pos = 1; pos <= partitioning.getPartitionKeyCount(); ++pos)
        out +=
            (pos == 1 ? "" : ",") + capture::test::narrow(partitioning.getPartitioningKeyColumn(pos)->getDisplayText());
    return out;
}

// Searches the HR table by segment name. Null means either that the table is missing or that it
// has no LOB with that segment, so a caller cannot tell the two apart.
const schema::LOBStorage* lobOf(const schema::Database& model, const wchar_t* table, const wchar_t* segment)
{
    const schema::Table* found = model.findTable(sql::Identifier(L"HR"), sql::Identifier(table));
    if (found == nullptr)
        return nullptr;
    for (const schema::LOBStorage* storage : found->getLOBStorages())
        if (storage->getSegmentName() == sql::Identifier(segment))
            return storage;
    return nullptr;
}

// Lists by position without sorting, so "NOTE_B NOTE_A" in the expectations also checks that the
// partitions keep their order instead of being arranged by name.
std::string lobPartitionNames(const schema::LOBPartitioning& partitioning)
{
    std::string out;
    for (unsigned pos = 1; pos <= partitioning.getLobPartitionCount(); ++pos)
        out += (pos == 1 ? "" : " ") + capture::test::narrow(partitioning.getLobPartition(pos)->getName().toString());
    return out;
}

/// What both catalog forms of 10.1 give.
void expectTenOneModel(const schema::Database& model)
{
    // Checks the partitioning's own values first and then those of its partitions. Locality 1 here
    // contrasts with 0 for SALES_GX, and alignment 2 with 1 for SALES_LNX, so a field left at one
    // constant value would fail somewhere.
    const auto& local = partitioningOf(model, L"SALES_LX");
    EXPECT_EQ(local.getPartitioningType(), 1);
    EXPECT_EQ(local.getLocality(), 1);
    EXPECT_EQ(local.getAlignment(), 2);
    EXPECT_EQ(local.getLogging(), bdt::Boolean(false));
    EXPECT_EQ(local.getSegmentAttributes().getTablespace(), sql::Identifier(L"IDX_TS"));
    EXPECT_EQ(keyNames(local), "SALE_DATE");
    EXPECT_EQ(partitionNames(local), "P2009 P2010");
    // The two partitions differ in status (3 and 1) and in logging (false and true). That shows
    // the values are taken per partition and not copied from the partitioning, whose logging is
    // false.
    const schema::IndexPartition* p2009 = local.getIndexPartitioning(1);
    EXPECT_EQ(p2009->getStatus(), 3);
    EXPECT_EQ(p2009->getLogging(), bdt::Boolean(false));
    EXPECT_EQ(p2009->getCompression(), bdt::Boolean(true));
    EXPECT_EQ(p2009->getComposite(), bdt::Boolean(false));
    EXPECT_EQ(p2009->getHighValue(), L"TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')");
    EXPECT_EQ(p2009->getSegmentAttributes().getTablespace(), sql::Identifier(L"IDX_TS"));
    EXPECT_EQ(p2009->getSegmentAttributes().getBlockAttributes().getPctFree().raw(), 5);
    EXPECT_EQ(local.getIndexPartitioning(2)->getStatus(), 1);
    EXPECT_EQ(local.getIndexPartitioning(2)->getLogging(), bdt::Boolean(true));

    EXPECT_EQ(partitioningOf(model, L"SALES_LNX").getAlignment(), 1);
    const auto& global = partitioningOf(model, L"SALES_GX");
    EXPECT_EQ(global.getLocality(), 0);
    // Positions 1 and 2 are read next, so a wrong count has to stop here. A failed ASSERT leaves
    // only this helper; the calling test goes on after it.
    ASSERT_EQ(global.getPartitionCount(), 2U);
    EXPECT_FALSE(global.getIndexPartitioning(1)->isGenerated());
    EXPECT_TRUE(global.getIndexPartitioning(2)->isGenerated());

    // Usability is checked on the subpartitions, false for the first and true for the second,
    // while the partition above them reports status 0.
    const auto& composite = partitioningOf(model, L"ORDERS_LX");
    EXPECT_EQ(composite.getSubpartitioningType(), 1);
    EXPECT_EQ(composite.getDefaultSubpartitionCount().raw(), 2);
    EXPECT_EQ(composite.getSubpartitionKeyCount(), 1U);
    EXPECT_EQ(partitionNames(composite), "O2009(O2009_S1,SYS_SUBP) O2010(SYS_SUBP,SYS_SUBP)");
    const schema::IndexPartition* o2009 = composite.getIndexPartitioning(1);
    EXPECT_EQ(o2009->getComposite(), bdt::Boolean(true));
    EXPECT_EQ(o2009->getStatus(), 0);
    EXPECT_EQ(o2009->getSegmentAttributes().getTablespace(), sql::Identifier(L"IDX_TS"));
    EXPECT_EQ(o2009->getIndexSubpartition(1)->getUsable(), bdt::Boolean(false));
    EXPECT_EQ(o2009->getIndexSubpartition(2)->getUsable(), bdt::Boolean(true));
    EXPECT_TRUE(o2009->getIndexSubpartition(2)->isGenerated());

    EXPECT_EQ(keyNames(partitioningOf(model, L"ADDR_GX")), "ADDR.ZIP,ADDR.CITY");

    const schema::LOBStorage* note = lobOf(model, L"SALES", L"SALES_NOTE_LOB");
    // Each pointer is checked before it is followed, because lobOf() can return null and a LOB
    // storage need not have a partitioning.
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->getLobPartitioning(), nullptr);
    const schema::LOBPartitioning& notes = *note->getLobPartitioning();
    // The chunk is held in blocks, not bytes: 2 blocks of 8192 bytes make 16384 bytes.
    EXPECT_EQ(notes.getChunk().raw(), 2); // blocks of 8192 bytes
    EXPECT_EQ(notes.getCacheMode(), 2);
    EXPECT_EQ(notes.getSegmentAttributes().getTablespace(), sql::Identifier(L"IDX_TS"));
    EXPECT_EQ(lobPartitionNames(notes), "NOTE_B NOTE_A");
    EXPECT_EQ(notes.getLobPartition(1)->getComposite(), bdt::Boolean(false));
    // As with the index partitions, the two LOB partitions differ in logging, so a value taken
    // from the wrong position would show.
    EXPECT_EQ(notes.getLobPartition(1)->getPctVersion().raw(), 20);
    EXPECT_EQ(notes.getLobPartition(1)->getLogging(), bdt::Boolean(false));
    EXPECT_EQ(notes.getLobPartition(1)->getInRow(), bdt::Boolean(false));
    EXPECT_EQ(notes.getLobPartition(2)->getLogging(), bdt::Boolean(true));
}

TEST_F(IndexPartitioningTest, baseTablesAndViewsGiveOneModel)
{
    // Slot 0 holds the model read from the base tables and slot 1 the one read from the views.
    // Both outlive the loop because they are compared with each other at the end.
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        auto& model = models[sysTables ? 0 : 1];
        model = capture(&buildFixture<Variant::Plain>, "ipart", 12, sysTables);
        const std::string text = log();
        // The log contains the query texts, so a name found in it shows which source was read.
        // Comparing with sysTables checks both directions: present with base tables, absent with
        // views.
        EXPECT_EQ(text.find("sys.indcompartv$") != std::string::npos, sysTables) << text;
        EXPECT_EQ(text.find("sys.lobfragv$") != std::string::npos, sysTables) << text;
        // These two steps must have run with either source, though their rows leave no trace in
        // the model. The titles have to match the log letter for letter.
        EXPECT_NE(text.find("LOB Partionion Templates ["), std::string::npos) << text;
        EXPECT_NE(text.find("LOB Subpartitions ["), std::string::npos) << text;
        ASSERT_NE(model, nullptr);
        expectTenOneModel(*model);
        EXPECT_TRUE(questions_.asked.empty());
        // The templates and LOB subpartitions are read, not recorded.
        const schema::LOBStorage* doc = nullptr;
        // Keeps the last LOB storage of ORDERS without looking at its segment name. If the table
        // has none, doc stays null and the check below stops the test.
        for (const schema::LOBStorage* storage :
             model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"ORDERS"))->getLOBStorages())
            doc = storage;
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->getLobPartitioning(), nullptr);
        const schema::LOBPartitioning& docs = *doc->getLobPartitioning();
        EXPECT_EQ(docs.getLobPartitionTemplateCount(), 0U);
        ASSERT_EQ(docs.getLobPartitionCount(), 2U);
        // The partition is marked composite although its subpartition count is 0, so the flag
        // cannot be derived from the recorded subpartitions.
        EXPECT_EQ(docs.getLobPartition(1)->getComposite(), bdt::Boolean(true));
        EXPECT_EQ(docs.getLobPartition(1)->getLobSubpartitionCount(), 0U);
    }
    // The LOB storage of a partitioned LOB takes its chunk and cache from the partitioning defaults in the base
    // tables and from the LOB itself in the views.
    const std::vector<testsupport::KnownDifference> differences{
        {"partitionedLobStorageDefaults", [](schema::Database& model) {
             // The edit receives one model and cannot copy from the other, so it writes fixed
             // values to the two fields that are known to differ. Only chunk and cache type of the
             // LOB storages of these two tables are touched.
             for (const wchar_t* table : {L"SALES", L"ORDERS"})
                 for (schema::LOBStorage* storage :
                      model.findTable(sql::Identifier(L"HR"), sql::Identifier(table))->getLOBStorages()) {
                     storage->setChunk(0);
                     storage->setCacheType(0);
                 }
         }}};
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], differences), "");
}

// One server type with the source and the domain index parameters expected for it. The test
// requests base tables in each case, so baseTables tells whether the server type lets that request
// take effect for index partitions: it does for 8 and 10, and for 13 the views are read.
struct ProfileCase {
    std::string name;
    int serverType;
    const char* domainParameters; ///< of T2009; null when the domain index has no partitioning
    bool baseTables;              ///< index partitions read from the SYS tables
};

class IndexPartitionProfiles : public IndexPartitioningTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(IndexPartitionProfiles, readTheirQueryFormsInModeZero)
{
    const ProfileCase& c = GetParam();
    auto model = capture(&buildFixture<Variant::Plain>, "ipart", c.serverType, true);
    ASSERT_NE(model, nullptr);
    const std::string text = log();
    EXPECT_EQ(text.find("sys.indpart") != std::string::npos, c.baseTables) << text;
    // The view names are searched without their prefix, so a user_, all_ or dba_ form would match
    // alike. The alias p belongs to the searched text.
    EXPECT_EQ(text.find("_ind_partitions p") != std::string::npos, !c.baseTables) << text;
    EXPECT_EQ(text.find("_part_indexes p") != std::string::npos, !c.baseTables) << text;
    // The column is queried below server type 12 only. The value follows from that: with 8 and 10
    // the maximum transactions are set, with 13 they are null.
    EXPECT_EQ(text.find("def_max_trans") != std::string::npos, c.serverType < 12) << text;
    const auto& local = partitioningOf(*model, L"SALES_LX");
    EXPECT_EQ(local.getSegmentAttributes().getBlockAttributes().getMaxTrans().isNull(), c.serverType >= 12);
    EXPECT_TRUE(local.getParameters().empty());
    EXPECT_EQ(partitionNames(local), "P2009 P2010");
    const schema::Index* domain = model->findIndex(sql::Identifier(L"HR"), sql::Identifier(L"SALES_TX"));
    // Without expected parameters there are two acceptable outcomes: the domain index is not in
    // the model, or it is there without a partitioning. Nothing further can be checked then.
    if (c.domainParameters == nullptr) {
        EXPECT_TRUE(domain == nullptr || domain->getPartitioning() == nullptr);
        return;
    }
    const auto& text2009 = partitioningOf(*model, L"SALES_TX");
    // Parameters exist at two levels. The index as a whole has the lexer text, and partition T2009
    // has its own memory text, so neither may overwrite the other.
    EXPECT_EQ(text2009.getParameters(), L"LEXER sales_lexer");
    ASSERT_EQ(text2009.getPartitionCount(), 2U);
    const schema::IndexPartition* t2009 = text2009.getIndexPartitioning(1);
    EXPECT_EQ(capture::test::narrow(t2009->getParameters()), c.domainParameters);
    EXPECT_EQ(t2009->getStatus(), 2);
    EXPECT_TRUE(t2009->getSegmentAttributes().getTablespace().empty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, IndexPartitionProfiles,
                         ::testing::Values(ProfileCase{"eightOneSeven", 8, nullptr, true},
                                           ProfileCase{"nineTwo", 10, "MEMORY 10M", true},
                                           ProfileCase{"tenTwo", 13, "MEMORY 10M", false}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

TEST_F(IndexPartitioningTest, userModeReadsAForeignIndexThroughTheAllViews)
{
    // Logs in as HR instead of DICT, so open() sets no schema list, and the choice between base
    // tables and views is left at its default.
    DbCapture& capture = open(&buildFixture<Variant::ForeignIndex>, "ipart_foreign", 12, L"HR", L"pw");
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    // The foreign index count goes with the choice of view: here it is above zero and the all_
    // views are read, while the next test has 0 and reads the user_ subpartition view.
    EXPECT_NE(capture.getForeignIndexCount(), 0U);
    const std::string text = log();
    // The filter is on the owner of the table, not of the index. That is what lets SALES.ORDERS_SX
    // come in along with the indexes HR owns itself.
    EXPECT_NE(text.find("FROM all_ind_partitions p, all_indexes i WHERE i.table_owner"), std::string::npos) << text;
    EXPECT_NE(text.find("FROM all_ind_subpartitions p, all_indexes i WHERE i.table_owner"), std::string::npos) << text;
    auto model = capture.releaseDatabase();
    // The subpartitions of the other user's index are kept.
    EXPECT_EQ(partitionNames(partitioningOf(*model, L"ORDERS_SX", L"SALES")),
              "O2009(O2009_S1,SYS_SUBP) O2010(SYS_SUBP,SYS_SUBP)");
    // The index of HR itself must come out just as complete when it is read through the wider
    // views.
    EXPECT_EQ(partitionNames(partitioningOf(*model, L"ORDERS_LX")),
              "O2009(O2009_S1,SYS_SUBP) O2010(SYS_SUBP,SYS_SUBP)");
}

TEST_F(IndexPartitioningTest, userModeWithoutForeignIndexesReadsTheUserSubpartitionView)
{
    DbCapture& capture = open(&buildFixture<Variant::Plain>, "ipart", 12, L"HR", L"pw");
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_EQ(capture.getForeignIndexCount(), 0U);
    const std::string text = log();
    // The user_ views have no owner column, so the query supplies the current user under the name
    // index_owner.
    EXPECT_NE(text.find("SELECT /*+CHOOSE*/ user AS index_owner"), std::string::npos) << text;
    EXPECT_NE(text.find("FROM user_ind_subpartitions p ORDER BY user,"), std::string::npos) << text;
    auto model = capture.releaseDatabase();
    // The same expectations as for the DICT user, so reading as the schema's own user may not lose
    // or change any of the checked values.
    expectTenOneModel(*model);
}

/// A global index whose partitions are named like generated ones, and a composite index with one such
/// subpartition.
void buildNames(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // Builds the table, then the index, then the partitioning that refers to the index by owner
    // and name. Each partition gets exactly one subpartition, which the test below relies on.
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "N_T";
    table.columns = {{"ID", "NUMBER", true, {}, false}};
    builder.addTable(table);
    Builder::Index index;
    index.owner = "HR";
    index.name = "N_GX";
    index.tableOwner = "HR";
    index.table = "N_T";
    index.columns = {{"ID", {}, false, {}}};
    index.partitioned = true;
    builder.addIndex(index);
    Builder::PartitioningObject object;
    object.keyColumns = {"ID"};
    object.subpartitionMethod = Builder::PartitionMethod::Hash;
    object.subpartitionKeyColumns = {"ID"};
    std::vector<Builder::IndexPartition> partitions;
    int bound = 0;
    // The order of this list fixes the positions used in NameCase: SYS_P123 is 1, SYS_IL_P7 is 2,
    // SYS_PA1 is 3 and SYS_P is 4.
    for (const char* name : {"SYS_P123", "SYS_IL_P7", "SYS_PA1", "SYS_P"}) {
        Builder::IndexPartition partition;
        partition.name = name;
        // The increment happens inside the argument, so bound already has its new value when the
        // subpartition is named. The first round gives high value 10 and SYS_IL_SUBP9; the others
        // give 20, 30 and 40 with S20, S30 and S40.
        partition.highValue = std::to_string(bound += 10);
        Builder::IndexSubpartition sub;
        sub.name = bound == 10 ? "SYS_IL_SUBP9" : std::string("S") + std::to_string(bound);
        partition.subpartitions = {sub};
        partitions.push_back(partition);
    }
    builder.addIndexPartitioning("HR", "N_GX", object, partitions);
    builder.commit();
}

// With subpartition set, the expectation is about the single subpartition at that partition
// position, not the partition itself. SYS_P123 and SYS_IL_P7 count as generated. SYS_PA1 does not,
// because a letter follows the prefix, and neither does SYS_P, because no digit follows it.
struct NameCase {
    std::string name;
    unsigned position;
    bool subpartition;
    bool generated;
};

class IndexPartitionNames : public IndexPartitioningTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(IndexPartitionNames, areThePrefixFollowedByDigitsInTheViews)
{
    // Captured from the views, where the name decides whether an entry counts as generated.
    auto model = capture(&buildNames, "ipart_names", 12, false);
    ASSERT_NE(model, nullptr);
    const schema::IndexPartition* partition = partitioningOf(*model, L"N_GX").getIndexPartitioning(GetParam().position);
    ASSERT_NE(partition, nullptr);
    if (GetParam().subpartition) {
        ASSERT_EQ(partition->getSubpartitionCount(), 1U);
        EXPECT_EQ(partition->getIndexSubpartition(1)->isGenerated(), GetParam().generated);
    } else {
        EXPECT_EQ(partition->isGenerated(), GetParam().generated);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, IndexPartitionNames,
                         ::testing::Values(NameCase{"sysP123", 1, false, true}, NameCase{"sysIlP7", 2, false, true},
                                           NameCase{"sysPa1", 3, false, false}, NameCase{"sysPAlone", 4, false, false},
                                           NameCase{"sysIlSubp9", 1, true, true},
                                           NameCase{"plainSubpartition", 2, true, false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(IndexPartitioningTest, aLobTheTableLacksIsLoggedInBothStepsAndGetsNothing)
{
    auto model = capture(&buildFixture<Variant::LostLob>, "ipart_lostlob", 12, true);
    ASSERT_NE(model, nullptr);
    const std::string text = log();
    // The leading newline ties the match to the start of a log line, so the same words inside
    // another message are not counted.
    const std::string line = "\nLOB not found for LOB_NAME=\"";
    const std::size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // Once for the partitioning, once for each of its two partitions.
    std::size_t lines = 0;
    for (std::size_t at = first; at != std::string::npos; at = text.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 3U) << text;
    // The search starts one past the match because the match itself begins with a newline. It
    // therefore finds the end of that log line, and the two characters before it must be the
    // closing quote and the full stop.
    const std::size_t end = text.find('\n', first + 1);
    EXPECT_EQ(text.substr(end - 2, 2), "\".");
    // The only question is the indexes step's about the LOB index whose storage is missing.
    ASSERT_EQ(questions_.asked.size(), 1U);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text).rfind("LOGIC-ERROR-82: ", 0), 0U);
    // The lost LOB leaves ORDERS without any LOB storage, while the LOB of SALES keeps its storage
    // and both partitions. One missing LOB must not stop the others from being processed.
    EXPECT_TRUE(model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"ORDERS"))->getLOBStorages().empty());
    ASSERT_NE(lobOf(*model, L"SALES", L"SALES_NOTE_LOB"), nullptr);
    EXPECT_EQ(lobOf(*model, L"SALES", L"SALES_NOTE_LOB")->getLobPartitioning()->getLobPartitionCount(), 2U);
}

/// A partitioned table without LOBs or partitioned indexes.
void buildWithoutLobs(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // Serves the case in which no LOB or index partition query may appear. The table is
    // partitioned on purpose, so a partitioned table alone must not be enough to start those
    // queries.
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "P_T";
    table.columns = {{"ID", "NUMBER", true, {}, false}};
    table.partitioned = true;
    builder.addTable(table);
    Builder::TablePartitioning parts;
    parts.object.keyColumns = {"ID"};
    Builder::TablePartition only;
    only.name = "P1";
    only.highValue = "MAXVALUE";
    parts.partitions = {only};
    builder.addTablePartitioning("HR", "P_T", parts);
    builder.commit();
}

/// A global partitioned index on a table that is not partitioned.
void buildGlobalOnly(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The reverse of the fixture above: the index is marked partitioned and the table is not. The
    // index steps must therefore not depend on finding a partitioned table.
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "G_T";
    table.columns = {{"ID", "NUMBER", true, {}, false}};
    builder.addTable(table);
    Builder::Index index;
    index.owner = "HR";
    index.name = "G_GX";
    index.tableOwner = "HR";
    index.table = "G_T";
    index.columns = {{"ID", {}, false, {}}};
    index.partitioned = true;
    builder.addIndex(index);
    Builder::PartitioningObject object;
    object.keyColumns = {"ID"};
    object.prefixed = true;
    Builder::IndexPartition low;
    low.name = "G_LOW";
    low.highValue = "100";
    Builder::IndexPartition rest;
    rest.name = "G_REST";
    rest.highValue = "MAXVALUE";
    // The order of the list is the order of the positions, which the test reads back as "G_LOW
    // G_REST".
    builder.addIndexPartitioning("HR", "G_GX", object, {low, rest});
    builder.commit();
}

TEST_F(IndexPartitioningTest, aGlobalIndexOfATableWithoutPartitionsIsPartitioned)
{
    for (const bool sysTables : {true, false}) {
        auto model = capture(&buildGlobalOnly, "ipart_global", 12, sysTables);
        ASSERT_NE(model, nullptr);
        const auto& global = partitioningOf(*model, L"G_GX");
        EXPECT_EQ(global.getLocality(), 0);
        EXPECT_EQ(keyNames(global), "ID");
        EXPECT_EQ(partitionNames(global), "G_LOW G_REST");
    }
}

// A null partitioningForm turns the test round: instead of looking for two query texts it checks
// that none of the partition queries ran, and partitionsForm is not used.
struct LobFormCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    int serverType;
    const char* partitioningForm; ///< a text of the LOB partitioning query; null when no LOB query runs
    const char* partitionsForm;
};

class LobQueryForms : public IndexPartitioningTest, public ::testing::WithParamInterface<LobFormCase> {};

TEST_P(LobQueryForms, followTheServerInModeZero)
{
    const LobFormCase& c = GetParam();
    auto model = capture(c.build, c.fixture, c.serverType, true);
    ASSERT_NE(model, nullptr);
    const std::string text = log();
    if (c.partitioningForm == nullptr) {
        // The fragments are kept short to match several forms: "lobfrag" finds both sys.lobfrag$
        // and sys.lobfragv$. Base table and view names need separate entries, since "indpart" does
        // not occur in "_ind_partitions".
        for (const char* name :
             {"partlob$", "_part_lobs", "lobfrag", "_lob_partitions", "_lob_templates", "defsubpartlob$",
              "_lob_subpartitions", "_part_indexes", "indpart", "indcompart", "_ind_partitions", "_ind_subpartitions"})
            EXPECT_EQ(text.find(name), std::string::npos) << text;
        return;
    }
    EXPECT_NE(text.find(c.partitioningForm), std::string::npos) << text;
    EXPECT_NE(text.find(c.partitionsForm), std::string::npos) << text;
    // The template step does not run for server types 8 and 9, unlike type 12 in the first test,
    // where its timing line is required.
    EXPECT_EQ(text.find("LOB Partionion Templates ["), std::string::npos) << text;
    const schema::LOBStorage* note = lobOf(*model, L"SALES", L"SALES_NOTE_LOB");
    ASSERT_TRUE(note != nullptr && note->getLobPartitioning() != nullptr);
    EXPECT_EQ(lobPartitionNames(*note->getLobPartitioning()), "NOTE_B NOTE_A");
}

// Type 9 takes both LOB queries from base tables. Type 8 mixes the sources: the partitioning comes
// from sys.partlob$ and the partitions from the dba_ view.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LobQueryForms,
    ::testing::Values(LobFormCase{"noLobOrIndexPartitions", &buildWithoutLobs, "ipart_nolob", 12, nullptr, nullptr},
                      LobFormCase{"nineZeroReadsTheBaseTables", &buildFixture<Variant::Plain>, "ipart", 9,
                                  "sys.partlob$ plob", "sys.lobfrag$ lf"},
                      LobFormCase{"eightOneReadsTheLobPartitionView", &buildFixture<Variant::Plain>, "ipart", 8,
                                  "sys.partlob$ plob", "FROM sys.dba_lob_partitions WHERE table_owner"}),
    [](const ::testing::TestParamInfo<LobFormCase>& info) { return info.param.name; });

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    // The progress text and the timing title of a step are worded differently, so both are given
    // and neither can be derived from the other.
    const wchar_t* progressText;
    const char* closingLine; ///< the timing line of the cancelled step
};

class PartitionStepCancel : public IndexPartitioningTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PartitionStepCancel, endsTheRunWithOne)
{
    DbCapture& capture = open(&buildFixture<Variant::Plain>, "ipart", 12);
    capture.setUseBaseTables(true);
    // The callback receives the address of this local, which therefore has to live until
    // captureSchemas() has returned.
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    // A cancelled run returns 1, where a complete one returns 0. The missing timing line then
    // shows that the step named in the case did not finish.
    EXPECT_EQ(capture.captureSchemas(), 1);
    EXPECT_EQ(log().find(GetParam().closingLine), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PartitionStepCancel,
    ::testing::Values(
        CancelCase{"indexPartitioning", L"Index partitioning...", "Index Partitioning ["},
        CancelCase{"indexPartitionKeyColumns", L"Index partition key columns...", "Index Partion Key Columns ["},
        CancelCase{"indexSubpartitionKeyColumns", L"Index subpartition key columns...", "Index Subpart Key Columns ["},
        CancelCase{"indexPartitions", L"Index partitions...", "Index Partitions ["},
        CancelCase{"indexSubpartitions", L"Index subpartitions...", "Index Subpartitions ["},
        CancelCase{"lobPartitioning", L"LOB partitioning...", "LOB Partitioning ["},
        CancelCase{"lobPartitions", L"LOB partitions...", "LOB Partitions ["},
        CancelCase{"lobPartitionTemplates", L"LOB partition templates...", "LOB Partionion Templates ["},
        CancelCase{"lobSubpartitions", L"LOB subpartitions...", "LOB Subpartitions ["}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace

namespace {

// Two partitions raise a question. Answer 1 goes on but asks again, giving 2 questions and result
// 0. Answer 2 goes on and covers the rest, giving 1 question and result 0. Answer 0 ends the run
// at the first question with result 1.
struct CorruptCase {
    std::string name;
    int answer; ///< to every question
    int result;
    std::size_t asked;
};

class CorruptParameters : public IndexPartitioningTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptParameters, askAndLeaveTheParametersEmpty)
{
    DbCapture& capture = open(&buildFixture<Variant::CorruptParameters>, "ipart_badparams", 10);
    capture.setUseBaseTables(true);
    // Has to be set before the run starts, because the questions are answered while
    // captureSchemas() is working.
    questions_.defaultAnswer = GetParam().answer;
    EXPECT_EQ(capture.captureSchemas(), GetParam().result) << log();
    ASSERT_EQ(questions_.asked.size(), GetParam().asked);
    const std::string text = capture::test::narrow(questions_.asked[0].text);
    EXPECT_EQ(text.rfind("DATA-CORRUPTION-ERROR: ", 0), 0U) << text;
    EXPECT_NE(text.find("Query: Retrieve index partitions\n"), std::string::npos) << text;
    // The first question concerns T2009, the partition at position 1, and names it by owner, index
    // and partition.
    EXPECT_NE(text.find("Object Type: INDEX PARTITION\nObject Name: \"HR\".\"SALES_TX\".\"T2009\""), std::string::npos)
        << text;
    // After a cancelled run only the question is checked; the model is not taken from the capture.
    if (GetParam().result != 0)
        return;
    auto model = capture.releaseDatabase();
    const auto& domain = partitioningOf(*model, L"SALES_TX");
    EXPECT_EQ(partitionNames(domain), "T2009 T2010");
    // Both stay empty even when the second partition was never asked about. The partitions
    // themselves and the parameters of the index are kept.
    EXPECT_TRUE(domain.getIndexPartitioning(1)->getParameters().empty());
    EXPECT_TRUE(domain.getIndexPartitioning(2)->getParameters().empty());
    EXPECT_EQ(domain.getParameters(), L"LEXER sales_lexer");
}

INSTANTIATE_TEST_SUITE_P(Answers, CorruptParameters,
                         ::testing::Values(CorruptCase{"continue", 1, 0, 2}, CorruptCase{"continueForAll", 2, 0, 1},
                                           CorruptCase{"cancel", 0, 1, 1}),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

struct EstimateCase {
    std::string name;
    int estimate; ///< of every step of both families
};

class PartitioningFamilyProgress : public IndexPartitioningTest, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(PartitioningFamilyProgress, capsTheEstimatedStepsAndCountsEveryIndexPartition)
{
    // Calls the steps one by one instead of captureSchemas(), so that the progress weight can be
    // read after each family. The tables, columns, LOB storages and indexes are fetched first
    // because the partitionings attach to them.
    DbCapture& capture = open(&buildFixture<Variant::Plain>, "ipart", 12);
    capture::test::setUpAsRun(capture, 12, "DICT", false, {sql::Identifier(L"HR")});
    ASSERT_TRUE(capture.fetchTablespaces());
    ASSERT_GT(capture.captureTables(false), 0);
    ASSERT_TRUE(capture.captureColumns(false));
    ASSERT_TRUE(capture.fetchLobStorage());
    ASSERT_TRUE(capture.fetchIndexes());
    // Steps 45 to 53 are nine, as many as the cancel cases above: five for indexes and four for
    // LOBs.
    for (std::size_t step = 45; step <= 53; ++step)
        capture.setEstimatedRows(step, GetParam().estimate);
    // Takes the expected row counts from the same emulated database, so the test need not change
    // when the fixture gains partitions. No row counts as 0.
    const auto count = [&](const wchar_t* view) {
        dbi::ResultSet* rs = capture.getRunStatement()->executeQuery(std::wstring(L"SELECT count(*) AS n FROM ") +
                                                                     view + L" WHERE index_owner = 'HR'");
        return rs->next() ? rs->getUInt(1) : 0U;
    };
    const unsigned partitions = count(L"sys.dba_ind_partitions");
    const unsigned subpartitions = count(L"sys.dba_ind_subpartitions");
    const auto estimate = static_cast<unsigned>(GetParam().estimate);
    // Puts the done weight back to 0 so that the next reading contains this family alone.
    capture.setDoneWeight(0, 1000000);
    // With estimate 1 the three estimated steps give 15, with 1000 they give 15000. The partition
    // and subpartition steps add 5 for each row in both cases, even when there are more rows than
    // the estimate.
    ASSERT_TRUE(capture.fetchIndexPartitioning());
    // The partitioning and both key-column steps weigh their estimate whatever the rows.
    EXPECT_EQ(capture.getDoneWeight(), 5U * 3U * estimate + 5U * (partitions + subpartitions));
    capture.setDoneWeight(0, 1000000);
    // Three of the four LOB steps add to the weight, again 15 or 15000 in total. The subpartition
    // step adds nothing, and the number of LOB partitions has no influence.
    ASSERT_TRUE(capture.fetchLobPartitioning());
    // The partitioning, its partitions and the templates.
    EXPECT_EQ(capture.getDoneWeight(), 5U * 3U * estimate);
}

// One estimate lies below the row counts and one above, so the expected sums must hold whether the
// rows exceed the estimate or fall short of it.
INSTANTIATE_TEST_SUITE_P(Estimates, PartitioningFamilyProgress,
                         ::testing::Values(EstimateCase{"fewerThanTheRows", 1}, EstimateCase{"moreThanTheRows", 1000}),
                         [](const ::testing::TestParamInfo<EstimateCase>& info) { return info.param.name; });

} // namespace
