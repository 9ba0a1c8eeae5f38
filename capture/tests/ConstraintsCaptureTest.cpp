// Table constraints captured from emulated databases: NOT NULL and check constraints, keys, foreign keys, their
// columns and how they reach their tables.
#include "CaptureTestSupport.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnObject.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UniqueKey.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesConstraints.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;
using Kind = Builder::ConstraintKind;

sql::Identifier id(const wchar_t* name)
{
    return sql::Identifier(name);
}

std::string text(const std::wstring& wide)
{
    return capture::test::narrow(wide);
}

// Common ground of the end-to-end tests. The method open prepares a capture on a fixture database
// and leaves the start to the test, which can still change options; capture does both and hands
// over the finished model. Questions raised on the way land in questions_, so a test can check
// what was asked as well as what was built.
class ConstraintsCaptureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The capture holds a raw pointer to the session, so it has to go first.
        run_.reset();
        session_.reset();
    }

    // May be called several times in one test. Each call replaces capture and session, so the
    // reference from an earlier call is no longer valid. The recorded questions are not cleared
    // and add up over the calls.
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from, bool sysTables,
                    std::set<sql::Identifier> schemas = {id(L"HR")})
    {
        capture::test::harness();
        // Destroys the previous capture before the next statement replaces the session it points
        // to.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType,
                                                      L"DICT", L"dict", from);
        // Calling release() ends the ownership of the local pointer, so the connection now goes
        // with the session and is not closed at the end of this function.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas(schemas);
        run_->capture.setUseBaseTables(sysTables);
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // Runs a whole capture that is expected to succeed with result 0. The returned model belongs
    // to the caller and outlives the next call of open. A failure is only reported here, since
    // ASSERT cannot be used in a function that returns a value, which is why callers check the
    // pointer themselves.
    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              int from, bool sysTables, std::set<sql::Identifier> schemas = {id(L"HR")})
    {
        DbCapture& capture = open(build, name, serverType, from, sysTables, std::move(schemas));
        EXPECT_EQ(capture.captureSchemas(), 0) << log();
        return capture.releaseDatabase();
    }

    std::string log() const { return text(run_->log.str()); }

    // Gives the texts in the order in which they were asked, narrowed so that they compare with
    // plain string literals.
    std::vector<std::string> askedTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& question : questions_.asked)
            texts.push_back(text(question.text));
        return texts;
    }

    // Declared before run_ and therefore destroyed after it, because the capture keeps a pointer
    // to this object as the context of its question callback.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Throws instead of returning null, so callers can use the reference without a check. GoogleTest
// reports the exception as a failure of the running test, with the table name in its message.
const schema::Table& tableOf(const schema::Database& model, const wchar_t* owner, const wchar_t* name)
{
    const schema::Table* table = model.findTable(id(owner), id(name));
    if (table == nullptr)
        throw std::runtime_error("no table " + text(name));
    return *table;
}

// Joins the names in the order the constraint holds them, so comparing with "A,B" checks the order
// too.
std::string columnsOf(const schema::TableConstraint& constraint)
{
    return text(constraint.getColumns().getNamesText(L","));
}

// Joins the names in list order, "NN_QUO,NN_UNQ" for two constraints, and gives an empty text for
// an empty list. The overload below does the same for check constraints.
std::string namesOf(const std::vector<schema::NotNullConstraint*>& list)
{
    std::string out;
    for (const auto* c : list)
        out += (out.empty() ? "" : ",") + text(c->getName().toString());
    return out;
}

std::string namesOf(const std::vector<schema::CheckConstraint*>& list)
{
    std::string out;
    for (const auto* c : list)
        out += (out.empty() ? "" : ",") + text(c->getName().toString());
    return out;
}

const schema::ForeignKey& foreignKeyOf(const schema::Table& table, const wchar_t* name)
{
    const schema::ForeignKey* fk = table.findForeignKey(id(name));
    if (fk == nullptr)
        throw std::runtime_error("no foreign key " + text(name));
    return *fk;
}

// Looks for the very same object by address; another foreign key of equal name would not count.
// The parameter type lets it serve primary and unique keys alike.
bool lists(const schema::UniqueConstraint& key, const schema::ForeignKey& fk)
{
    const auto& refs = key.getRefByColl();
    return std::find(refs.begin(), refs.end(), &fk) != refs.end();
}

/// Every foreign key of every table references nothing or a key that sits on a table and lists it.
void expectSoundLinks(const schema::Database& model)
{
    for (const auto& [schemaName, schema] : model.getSchemas()) {
        for (const auto& [tableName, table] : schema->getTables()) {
            for (const schema::ForeignKey* fk : table->getForeignKeys()) {
                const schema::UniqueConstraint* key = fk->getReferencedKey();
                // Having no referenced key is a legal state: a foreign key stays on its table when
                // its key could not be found or was dropped, as T_GONE_FK does in the lifecycle
                // test.
                if (key == nullptr)
                    continue;
                EXPECT_NE(key->getTable(), nullptr) << text(fk->getName().toString());
                EXPECT_TRUE(lists(*key, *fk)) << text(fk->getName().toString());
            }
        }
    }
}

/// What both catalog modes of the 10.2 profile give for the constraint fixture.
void expectConstraintModel(const schema::Database& model)
{
    const schema::Table& emp = tableOf(model, L"HR", L"EMP");
    const schema::NotNullConstraint* idNotNull = emp.getColumn(id(L"ID"))->getNotNullConstraint();
    ASSERT_NE(idNotNull, nullptr);
    EXPECT_TRUE(idNotNull->isGenerated());
    // Only the prefix is checked, since the number in a generated name is up to the fixture.
    EXPECT_EQ(idNotNull->getName().toString().rfind(L"SYS_C", 0), 0U);
    EXPECT_EQ(idNotNull->getTable(), &emp);
    const schema::NotNullConstraint* nameNotNull = emp.getColumn(id(L"NAME"))->getNotNullConstraint();
    ASSERT_NE(nameNotNull, nullptr);
    EXPECT_EQ(nameNotNull->getName(), id(L"EMP_NAME_NN"));
    EXPECT_FALSE(nameNotNull->isGenerated());
    // Together with the checks above this says that ID and NAME carry the only NOT NULL
    // constraints, so no other column got one by mistake.
    EXPECT_EQ(emp.getNotNullConstraints().size(), 2U);

    ASSERT_EQ(emp.getCheckConstraints().size(), 1U);
    const schema::CheckConstraint& check = *emp.getCheckConstraints().front();
    EXPECT_EQ(check.getName(), id(L"EMP_AB_CK"));
    EXPECT_EQ(check.getSearchCondition(), L"A < B");
    EXPECT_EQ(columnsOf(check), "A,B");

    const schema::PrimaryKey* pk = emp.getPrimaryKey();
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->getName(), id(L"EMP_PK"));
    EXPECT_TRUE(pk->isEnabled());
    ASSERT_NE(pk->getSupportingIndex(), nullptr);
    EXPECT_EQ(pk->getSupportingIndex()->getName(), id(L"EMP_PK"));
    EXPECT_EQ(columnsOf(*pk), "ID");
    const schema::UniqueKey* email = emp.findUniqueKey(id(L"EMP_EMAIL_UK"));
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isEnabled());
    ASSERT_NE(email->getSupportingIndex(), nullptr);
    EXPECT_TRUE(email->getSupportingIndex()->isUnique());
    const schema::UniqueKey* code = emp.findUniqueKey(id(L"EMP_CODE_UK"));
    ASSERT_NE(code, nullptr);
    // Oracle enforces a deferrable key with a non-unique index, because duplicates may exist until
    // the check is made. The key is therefore enabled although its index is not unique, unlike
    // that of EMP_EMAIL_UK.
    EXPECT_TRUE(code->isInitiallyDeferred());
    EXPECT_TRUE(code->isEnabled());
    ASSERT_NE(code->getSupportingIndex(), nullptr);
    EXPECT_FALSE(code->getSupportingIndex()->isUnique());

    const schema::PrimaryKey* old = tableOf(model, L"HR", L"OLD_T").getPrimaryKey();
    ASSERT_NE(old, nullptr);
    // A disabled key has no index to rely on, and the model must say so with a null pointer.
    EXPECT_FALSE(old->isEnabled());
    EXPECT_EQ(old->getSupportingIndex(), nullptr);

    const schema::ForeignKey& mgr = foreignKeyOf(emp, L"EMP_MGR_FK");
    // The numbers are those of the decode in the foreign key query: 2 stands for CASCADE, 3 for
    // SET NULL, and 0 for a rule that the decode does not list.
    EXPECT_EQ(mgr.getDeleteAction(), 2);
    // A reference within one table: the key must be the same object that EMP itself holds, not a
    // copy.
    EXPECT_EQ(mgr.getReferencedKey(), pk);
    const schema::PrimaryKey* dept = tableOf(model, L"HR", L"DEPT").getPrimaryKey();
    const schema::ForeignKey& deptFk = foreignKeyOf(emp, L"EMP_DEPT_FK");
    EXPECT_EQ(deptFk.getDeleteAction(), 3);
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(deptFk.getReferencedKey(), dept);
    EXPECT_TRUE(lists(*dept, deptFk));

    // A key of an uncaptured schema referenced from a captured table.
    const schema::ForeignKey& refFk = foreignKeyOf(emp, L"EMP_REF_FK");
    EXPECT_EQ(refFk.getDeleteAction(), 0);
    const schema::Table& codes = tableOf(model, L"REF", L"CODES");
    EXPECT_EQ(model.getSchema(id(L"REF"))->getType(), schema::Schema::kReferenced);
    EXPECT_EQ(codes.getPrimaryKey(), nullptr);
    ASSERT_EQ(codes.getUniqueKeys().size(), 1U);
    EXPECT_EQ(refFk.getReferencedKey(), codes.getUniqueKeys().front());
    EXPECT_TRUE(lists(*codes.getUniqueKeys().front(), refFk));
    // The referenced table is only a holder for the key. Its columns are not read, because its
    // schema was not asked for.
    EXPECT_EQ(codes.getColumnCount(), 0U);

    // A foreign key of an uncaptured schema to a captured key.
    const schema::Table& orders = tableOf(model, L"SALES", L"ORDERS");
    EXPECT_EQ(model.getSchema(id(L"SALES"))->getType(), schema::Schema::kReferenced);
    const schema::ForeignKey& ordFk = foreignKeyOf(orders, L"ORD_EMP_FK");
    EXPECT_EQ(ordFk.getReferencedKey(), pk);
    EXPECT_EQ(columnsOf(ordFk), "EMP_ID");
    // A size of two, with the two lookups below, means that the key lists ORD_EMP_FK and
    // EMP_MGR_FK once each and nothing else.
    EXPECT_EQ(pk->getRefByColl().size(), 2U);
    EXPECT_TRUE(lists(*pk, ordFk));
    EXPECT_TRUE(lists(*pk, mgr));
    expectSoundLinks(model);
}

TEST_F(ConstraintsCaptureTest, baseTablesAndViewsGiveOneModelOnTenTwo)
{
    // Index 0 holds the model from the base tables and index 1 the one from the views. Both stay
    // alive after the loop, since each is released from its capture before the next one replaces
    // it.
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        SCOPED_TRACE(sysTables ? "base tables" : "views");
        models[sysTables ? 0 : 1] = capture(&testsupport::buildConstraintFixture, "constraints", 13, 13, sysTables);
        ASSERT_NE(models[sysTables ? 0 : 1], nullptr);
        // The message reads element 0 without a check. That works because GoogleTest evaluates the
        // streamed part only on failure, and failure here means that the list is not empty.
        EXPECT_TRUE(questions_.asked.empty()) << text(questions_.asked[0].text);
        expectConstraintModel(*models[sysTables ? 0 : 1]);
    }
    // Beyond the checks on each model, the two are compared with each other; an empty text means
    // that no difference was found.
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], {}), "");
}

struct InferenceCase {
    std::string name;
    int serverType;
    bool sysTables;
    // Two lists with a bar between them, HR first: "NN_QUO|SYS_QUO,SYS_UNQ" is one name for HR and
    // two for SYS. A bare "|" means none on either side.
    const char* notNulls; ///< of HR.NN_T and SYS.NN_S
    const char* checks;
};

class NotNullInference : public ConstraintsCaptureTest, public ::testing::WithParamInterface<InferenceCase> {};

TEST_P(NotNullInference, followsTheQuotingOfTheServerAndOwner)
{
    const InferenceCase& c = GetParam();
    auto model = capture(&testsupport::buildNotNullInferenceFixture, "nninfer", c.serverType, 4, c.sysTables,
                         {id(L"HR"), id(L"SYS")});
    ASSERT_NE(model, nullptr);
    const schema::Table& hr = tableOf(*model, L"HR", L"NN_T");
    const schema::Table& sys = tableOf(*model, L"SYS", L"NN_S");
    EXPECT_EQ(namesOf(hr.getNotNullConstraints()) + "|" + namesOf(sys.getNotNullConstraints()), c.notNulls);
    EXPECT_EQ(namesOf(hr.getCheckConstraints()) + "|" + namesOf(sys.getCheckConstraints()), c.checks);
    // Each NOT NULL constraint in the table's list must also be the one its column points to.
    // Column positions start at 1.
    for (const schema::NotNullConstraint* notNull : hr.getNotNullConstraints())
        EXPECT_EQ(hr.getColumn(notNull->getColumns().getColumnName(1))->getNotNullConstraint(), notNull);
}

// Through the views a NOT NULL is known only by its condition, and which spelling counts depends
// on server and owner. For HR, type 13 takes the quoted name, type 4 the unquoted one and type 5
// both, while for SYS both count in each of these cases. NN_DEF stays a check throughout. With
// base tables the condition text is not used for this, so all of them remain checks.
INSTANTIATE_TEST_SUITE_P(
    Servers, NotNullInference,
    ::testing::Values(
        InferenceCase{"viewsOnTenTwoTakeQuotedNames", 13, false, "NN_QUO|SYS_QUO,SYS_UNQ", "NN_DEF,NN_UNQ|"},
        InferenceCase{"viewsOnEightZeroTakeBoth", 5, false, "NN_QUO,NN_UNQ|SYS_QUO,SYS_UNQ", "NN_DEF|"},
        InferenceCase{"viewsOnSevenThreeTakeUnquotedNames", 4, false, "NN_UNQ|SYS_QUO,SYS_UNQ", "NN_DEF,NN_QUO|"},
        InferenceCase{"baseTablesKeepEveryCheck", 13, true, "|", "NN_DEF,NN_QUO,NN_UNQ|SYS_QUO,SYS_UNQ"}),
    [](const ::testing::TestParamInfo<InferenceCase>& info) { return info.param.name; });

// The two estimates are set against the rows really read, and weight is the progress expected
// after the constraint step.
struct WeightCase {
    std::string name;
    bool sysTables;
    int notNullEstimate;
    int checkEstimate;
    std::uint32_t weight;
};

class CheckStepWeights : public ConstraintsCaptureTest, public ::testing::WithParamInterface<WeightCase> {};

// HR.NN_T gives one NOT NULL row (views only) and two or three check rows.
TEST_P(CheckStepWeights, countNotNullRowsAgainstTheirOwnEstimate)
{
    const WeightCase& c = GetParam();
    DbCapture& capture = open(&testsupport::buildNotNullInferenceFixture, "nninfer", 13, 4, c.sysTables);
    capture::test::setUpAsRun(capture, 13, "DICT", c.sysTables, {id(L"HR")});
    // In base table mode the owner conditions hold user numbers. The number of HR is read from the
    // fixture and put in place of what the setup left in the map; the conditions are rebuilt
    // afterwards, since they are made from it.
    if (c.sysTables) {
        dbi::ResultSet* rs = capture.getRunStatement()->executeQuery(L"SELECT user# FROM sys.user$ WHERE name = 'HR'");
        ASSERT_TRUE(rs->next());
        capture.userNames().clear();
        capture.userNames()[rs->getNumber(1)] = id(L"HR");
        capture.buildOwnerIdPredicates();
    }
    // Sets all five constraint steps to zero first, so that only the two estimates given next can
    // add to the weight.
    for (std::size_t step = 21; step <= 25; ++step)
        capture.setEstimatedRows(step, 0);
    capture.setEstimatedRows(21, c.notNullEstimate);
    capture.setEstimatedRows(22, c.checkEstimate);
    capture.setDoneWeight(0, 100000);
    // Calls the constraint step directly, without a full capture, so the weight counted from 0
    // comes from this step alone.
    ASSERT_TRUE(capture.fetchConstraints()) << log();
    EXPECT_EQ(capture.getDoneWeight(), c.weight);
}

// In the views case one NOT NULL row meets an estimate of 0 and two check rows meet an estimate of
// 2. In the base table case no NOT NULL row meets an estimate of 5 and three check rows meet 3, so
// the five missing rows have to be made up for, but just once.
INSTANTIATE_TEST_SUITE_P(Modes, CheckStepWeights,
                         ::testing::Values(WeightCase{"viewsPassTheCheckEstimateOnlyWithChecks", false, 0, 2, 20},
                                           WeightCase{"baseTablesAddTheNotNullShortfallOnce", true, 5, 3, 60}),
                         [](const ::testing::TestParamInfo<WeightCase>& info) { return info.param.name; });

// For type 8 the key query selects NULL for the index names, so the capture has to search the
// indexes of the table by the key's columns. Whether a key counts as enabled follows from that
// search: K_AB_UK finds an index, and the four keys of the loop find none and come out disabled.
TEST_F(ConstraintsCaptureTest, keysWithoutIndexNamesFindAPlainIndexByTheirColumnsOnEightOneSeven)
{
    auto model = capture(&testsupport::buildKeySearchFixture, "keysearch", 8, 8, false);
    ASSERT_NE(model, nullptr);
    // The return type is written out because a lambda with a deduced type would return a copy of
    // the key instead of a reference.
    const auto keyOf = [&](const wchar_t* table, const wchar_t* name) -> const schema::UniqueKey& {
        const schema::UniqueKey* key = tableOf(*model, L"HR", table).findUniqueKey(id(name));
        if (key == nullptr)
            throw std::runtime_error("no key " + text(name));
        return *key;
    };
    const schema::UniqueKey& k = keyOf(L"K", L"K_AB_UK");
    EXPECT_TRUE(k.isEnabled());
    ASSERT_NE(k.getSupportingIndex(), nullptr);
    // The index does not share the key's name, so it cannot have been found by name. The next
    // check makes sure that the key keeps its own column order.
    EXPECT_EQ(k.getSupportingIndex()->getName(), id(L"K_BAC_UX"));
    EXPECT_EQ(columnsOf(k), "A,B");
    // std::pair deduces pointers from the literals, so pairs with names of different length still
    // have one type and fit into one list.
    for (const auto& [table, name] : {std::pair{L"KD", L"KD_AB_UK"}, std::pair{L"KX", L"KX_UK"},
                                      std::pair{L"KF", L"KF_UK"}, std::pair{L"KN", L"KN_UK"}}) {
        const schema::UniqueKey& key = keyOf(table, name);
        EXPECT_FALSE(key.isEnabled()) << text(name);
        EXPECT_EQ(key.getSupportingIndex(), nullptr) << text(name);
    }
}

/// Fixtures of the questions, each on the constraint base.
enum class Fault { Clash, MissingColumn, LongCheck, Keys, LostForeignKey, Lifecycle };

// Adds a table whose columns are all of type NUMBER, which is enough for fixtures that are about
// constraints only.
void table(Builder& builder, const char* owner, const char* name, const std::vector<const char*>& columns)
{
    Builder::Table entry;
    entry.owner = owner;
    entry.name = name;
    for (const char* column : columns)
        entry.columns.push_back({column, "NUMBER", true, {}, false});
    builder.addTable(entry);
}

// Only fills in the description; nothing reaches the dictionary until it is passed to
// addConstraint. That call returns the constraint number, which some fixtures use to alter the
// stored row.
Builder::Constraint constraint(const char* tableName, const char* name, Kind kind, std::vector<std::string> columns,
                               const char* condition = "", const char* owner = "HR")
{
    Builder::Constraint entry;
    entry.owner = owner;
    entry.table = tableName;
    entry.name = name;
    entry.kind = kind;
    entry.columns = std::move(columns);
    entry.condition = condition;
    return entry;
}

// The target is always named within HR. Fixtures that need a wrong target first add a foreign key
// to an existing one and then redirect RCON#.
Builder::Constraint foreignKey(const char* tableName, const char* name, std::vector<std::string> columns,
                               const char* refName)
{
    Builder::Constraint entry = constraint(tableName, name, Kind::Foreign, std::move(columns));
    entry.refOwner = "HR";
    entry.refName = refName;
    return entry;
}

// Overwrites one column of a constraint's definition row directly, to reach states in which the
// dictionary contradicts itself.
void setColumn(Builder& builder, int constraintNo, const char* column, int value)
{
    builder.execute("UPDATE \"CDEF$\" SET \"" + std::string(column) + "\" = " + std::to_string(value) +
                    " WHERE \"CON#\" = " + std::to_string(constraintNo));
}

template <Fault F> void buildFault(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    testsupport::addConstraintFixtureBase(builder);
    table(builder, "HR", "T", {"X", "Y"});
    switch (F) {
    case Fault::Clash:
        builder.addConstraint(constraint("T", "SYS_C001", Kind::NotNull, {"X"}));
        // Stored as a check, but its quoted condition reads as NOT NULL through the views on type
        // 13. X thus gets a second candidate next to SYS_C001.
        builder.addConstraint(constraint("T", "X_NN", Kind::Check, {"X"}, "\"X\" IS NOT NULL"));
        break;
    case Fault::MissingColumn: {
        table(builder, "HR", "OTHER", {"ZZ"});
        const int nn = builder.addConstraint(constraint("T", "T_NN", Kind::Check, {"X"}, "\"ZZ\" IS NOT NULL"));
        // Moves only the constraint's column row to OTHER.ZZ while its definition stays on T. The
        // capture then meets a NOT NULL of table T on a column that T does not have.
        builder.execute("UPDATE \"CCOL$\" SET \"OBJ#\" = " + std::to_string(builder.objectNumber("HR", "OTHER", 2)) +
                        ", \"COL#\" = 1, \"INTCOL#\" = 1 WHERE \"CON#\" = " + std::to_string(nn));
        break;
    }
    case Fault::LongCheck: {
        // The condition is 7 + 1191 + 2 = 1200 characters long, above the limit of 1000 used in
        // the question test.
        const std::string condition = "X IN ('" + std::string(1191, 'a') + "')";
        builder.addConstraint(constraint("T", "T_LONG_CK", Kind::Check, {"X"}, condition.c_str()));
        break;
    }
    case Fault::Keys: {
        const int x = builder.addConstraint(constraint("T", "T_X_UK", Kind::Unique, {"X"}));
        const int y = builder.addConstraint(constraint("T", "T_Y_UK", Kind::Unique, {"Y"}));
        // The enforcing index numbers now name the table itself, which is no index of the model.
        const int tableNo = builder.objectNumber("HR", "T", 2);
        setColumn(builder, x, "ENABLED", tableNo);
        setColumn(builder, y, "ENABLED", tableNo);
        const int check = builder.addConstraint(constraint("T", "T_CK", Kind::Check, {"X"}, "X > 0"));
        table(builder, "REF", "R", {"Z"});
        const int refNotNull = builder.addConstraint(constraint("R", "R_NN", Kind::NotNull, {"Z"}, "", "REF"));
        // The foreign key is redirected to a NOT NULL constraint of REF, a schema that is not
        // captured, so the capture cannot find the referenced key at all. T_CK_FK below points to
        // a check constraint of T instead, which is found but is no key.
        setColumn(builder, builder.addConstraint(foreignKey("T", "T_BAD_FK", {"Y"}, "T_X_UK")), "RCON#", refNotNull);
        setColumn(builder, builder.addConstraint(foreignKey("T", "T_CK_FK", {"X"}, "T_X_UK")), "RCON#", check);
        break;
    }
    case Fault::LostForeignKey:
        builder.addConstraint(constraint("T", "T_X_UK", Kind::Unique, {"X"}));
        // No constraint has this number, so the foreign key query returns no row for T_LOST_FK.
        // Its column row is still read and then belongs to a constraint the capture does not know.
        setColumn(builder, builder.addConstraint(foreignKey("T", "T_LOST_FK", {"Y"}, "T_X_UK")), "RCON#", 999999);
        break;
    case Fault::Lifecycle: {
        // A key moved onto a view, so that its table is absent from the captured schema.
        builder.addView("HR", "V", "SELECT 1 X FROM DUAL");
        const int gone = builder.addConstraint(constraint("T", "T_GONE_UK", Kind::Unique, {"X"}));
        setColumn(builder, gone, "OBJ#", builder.objectNumber("HR", "V", 4));
        // References the key that has just been moved, so it must end up without a referenced key.
        builder.addConstraint(foreignKey("T", "T_GONE_FK", {"Y"}, "T_GONE_UK"));
        // Two primary-key rows of one table; the first is referenced.
        table(builder, "HR", "P", {"X", "Y"});
        builder.addConstraint(constraint("P", "P_A_PK", Kind::Primary, {"X"}));
        builder.addConstraint(constraint("P", "P_B_PK", Kind::Primary, {"Y"}));
        table(builder, "HR", "C", {"X"});
        builder.addConstraint(foreignKey("C", "C_FK", {"X"}, "P_A_PK"));
        // One name twice in a schema: the later row is dropped.
        builder.addConstraint(constraint("T", "DUP_CK", Kind::Check, {"X"}, "X > 1"));
        builder.addConstraint(constraint("P", "DUP_CK", Kind::Check, {"X"}, "X > 2"));
        // Added as a valid check first, after which the stored condition is replaced by bytes that
        // are not valid UTF-8. The lifecycle test expects this constraint to be missing from its
        // table.
        const int corrupt = builder.addConstraint(constraint("T", "T_BAD_CK", Kind::Check, {"X"}, "X > 0"));
        builder.execute("UPDATE \"CDEF$\" SET \"CONDITION\" = CAST(X'58203EFFFE30' AS TEXT) WHERE \"CON#\" = " +
                        std::to_string(corrupt));
        break;
    }
    }
    builder.commit();
}

struct QuestionCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    bool sysTables;
    int limit; ///< MaxCheckExprLength
    // The return value of captureSchemas. In these cases a warning comes with no choices and ends
    // the capture with 1, while a question with two choices lets it finish with 0.
    int result;
    const char* text;
    bool warning;
    int choices;
    int helpContext;
};

class ConstraintQuestions : public ConstraintsCaptureTest, public ::testing::WithParamInterface<QuestionCase> {};

// Exactly one question may be asked, so a fault that sets off a second message fails the case even
// if the first text is right.
TEST_P(ConstraintQuestions, askWithTheirTextAndHelpContext)
{
    const QuestionCase& c = GetParam();
    DbCapture& capture = open(c.build, c.fixture, 13, 13, c.sysTables);
    // Set between open and the start of the capture, because open creates a new capture each time.
    capture.setMaxCheckExprLength(c.limit);
    EXPECT_EQ(capture.captureSchemas(), c.result) << log();
    // Unlike in the model comparison above, the list can be empty when this fails, so the message
    // checks before it takes the last element.
    ASSERT_EQ(questions_.asked.size(), 1U) << (questions_.asked.empty() ? "" : text(questions_.asked.back().text));
    EXPECT_EQ(text(questions_.asked[0].text), c.text);
    EXPECT_EQ(questions_.asked[0].warning, c.warning);
    EXPECT_EQ(questions_.asked[0].choices, c.choices);
    EXPECT_EQ(questions_.asked[0].helpContext, c.helpContext);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConstraintQuestions,
    ::testing::Values(
        QuestionCase{"secondNotNullOfAColumn", &buildFault<Fault::Clash>, "cons_clash", false, 1000, 0,
                     "ORVO-101: Attempt to add second not-null constraint \"X_NN\" to column \"X\" in table "
                     "\"HR\".\"T\".  Existing not null constraint is \"SYS_C001\".\n\nConstraint \"X_NN\" handled as "
                     "a CHECK constraint.",
                     false, 2, 705},
        QuestionCase{"notNullColumnMissingFromItsTable", &buildFault<Fault::MissingColumn>, "cons_column", false, 1000,
                     1, "ORVO-102: Column \"ZZ\" not found in table \"HR\".\"T\" for not null constraint \"T_NN\"",
                     true, 0, 711},
        QuestionCase{"conditionLongerThanTheLimit", &buildFault<Fault::LongCheck>, "cons_long", true, 1000, 1,
                     "ORVO-71: Length of the search condition for check constraint \"T_LONG_CK\" in table "
                     "\"HR\".\"T\" exceeds the current option value of 1000.\n\nPlease increase the setting for "
                     "option \"Max Check Expr Length\". Alternatively you can set it to zero.",
                     true, 0, 707},
        QuestionCase{"columnOfAnUnreadConstraint", &buildFault<Fault::LostForeignKey>, "cons_lost", true, 1000, 0,
                     "LOGIC-ERROR-27: Could not find Constraint \"HR\".\"T_LOST_FK\" for retrieved column \"Y\"", false,
                     2, 503}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// The first NOT NULL keeps the column, and the later one must not get lost: it turns into a check
// with its condition as stored, its column and its table, and it no longer appears among the NOT
// NULL constraints.
TEST_F(ConstraintsCaptureTest, theLaterNotNullOfAColumnBecomesACheckOnIt)
{
    auto model = capture(&buildFault<Fault::Clash>, "cons_clash", 13, 13, false);
    ASSERT_NE(model, nullptr);
    const schema::Table& t = tableOf(*model, L"HR", L"T");
    EXPECT_EQ(t.getColumn(id(L"X"))->getNotNullConstraint()->getName(), id(L"SYS_C001"));
    const schema::CheckConstraint* check = t.findCheckConstraint(id(L"X_NN"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->getSearchCondition(), L"\"X\" IS NOT NULL");
    EXPECT_EQ(columnsOf(*check), "X");
    EXPECT_EQ(check->getTable(), &t);
    EXPECT_EQ(t.findNotNullConstraint(id(L"X_NN")), nullptr);
}

// Zero switches the limit off. The same condition that stops the capture at 1000 is read with all
// its 1200 characters and no question is asked.
TEST_F(ConstraintsCaptureTest, aLimitOfZeroReadsTheLongConditionWhole)
{
    DbCapture& capture = open(&buildFault<Fault::LongCheck>, "cons_long", 13, 13, true);
    capture.setMaxCheckExprLength(0);
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_TRUE(questions_.asked.empty());
    auto model = capture.releaseDatabase();
    const schema::CheckConstraint* check = tableOf(*model, L"HR", L"T").findCheckConstraint(id(L"T_LONG_CK"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->getSearchCondition().size(), 1200U);
}

TEST_F(ConstraintsCaptureTest, continueForAllSilencesMissingIndexesButNotTheLogicErrorsOnNineTwo)
{
    // Answer 2 is meant to silence further questions of the same kind. The fixture has two keys
    // without index and two bad foreign keys; the index question comes once instead of twice and
    // both logic errors still come, which makes three.
    questions_.defaultAnswer = 2;
    auto model = capture(&buildFault<Fault::Keys>, "cons_keys", 10, 10, true);
    ASSERT_NE(model, nullptr);
    const std::vector<std::string> asked = askedTexts();
    ASSERT_EQ(asked.size(), 3U);
    // Either key may be read first, so both texts are accepted.
    EXPECT_TRUE(asked[0] == "ORVO-97: Could not find supporting index \"HR\".\"T\" for primary/unique key "
                            "\"HR\".\"T_X_UK\"" ||
                asked[0] == "ORVO-97: Could not find supporting index \"HR\".\"T\" for primary/unique key "
                            "\"HR\".\"T_Y_UK\"")
        << asked[0];
    EXPECT_EQ(questions_.asked[0].helpContext, 701);
    EXPECT_FALSE(questions_.asked[0].warning);
    // Collected in a set because the order of the two foreign keys is not fixed either.
    const std::set<std::string> logicErrors(asked.begin() + 1, asked.end());
    EXPECT_EQ(logicErrors, (std::set<std::string>{
                               "LOGIC-ERROR-25: Could not find PK/UK \"REF\".\"R_NN\" for FK \"HR\".\"T_BAD_FK\"",
                               "LOGIC-ERROR-26: FK \"HR\".\"T_CK_FK\" references a constraint which is not a UK"}));
    EXPECT_EQ(questions_.asked[1].helpContext, 503);
    EXPECT_EQ(questions_.asked[2].helpContext, 503);
    const schema::Table& t = tableOf(*model, L"HR", L"T");
    // A key whose index is not in the model is treated as disabled, even though ENABLED in its row
    // is not zero.
    for (const wchar_t* name : {L"T_X_UK", L"T_Y_UK"})
        EXPECT_FALSE(t.findUniqueKey(id(name))->isEnabled()) << text(name);
    EXPECT_EQ(foreignKeyOf(t, L"T_BAD_FK").getReferencedKey(), nullptr);
    EXPECT_EQ(foreignKeyOf(t, L"T_CK_FK").getReferencedKey(), nullptr);
}

// The same fixture as on 9.2, but for type 12 a missing index raises no question. Only the two
// logic errors about the foreign keys remain, and both match the shared prefix.
TEST_F(ConstraintsCaptureTest, aMissingSupportingIndexAsksNothingOnTenOne)
{
    auto model = capture(&buildFault<Fault::Keys>, "cons_keys", 12, 10, true);
    ASSERT_NE(model, nullptr);
    for (const std::string& asked : askedTexts())
        EXPECT_EQ(asked.rfind("LOGIC-ERROR-2", 0), 0U) << asked;
    EXPECT_EQ(questions_.asked.size(), 2U);
}

// The parameter chooses base tables when true and views when false.
class ConstraintLifecycle : public ConstraintsCaptureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConstraintLifecycle, droppedAndReplacedKeysLeaveNoDanglingLinks)
{
    auto model = capture(&buildFault<Fault::Lifecycle>, "cons_life", 13, 13, GetParam());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(questions_.asked[0].helpContext, 703);
    const schema::Table& t = tableOf(*model, L"HR", L"T");
    EXPECT_EQ(t.findCheckConstraint(id(L"T_BAD_CK")), nullptr);
    EXPECT_EQ(t.findUniqueKey(id(L"T_GONE_UK")), nullptr);
    EXPECT_EQ(foreignKeyOf(t, L"T_GONE_FK").getReferencedKey(), nullptr);
    const schema::PrimaryKey* pk = tableOf(*model, L"HR", L"P").getPrimaryKey();
    ASSERT_NE(pk, nullptr);
    // The later primary key row replaces the earlier one. C_FK referenced the replaced P_A_PK, so
    // its link must be cleared and not moved over to P_B_PK.
    EXPECT_EQ(pk->getName(), id(L"P_B_PK"));
    EXPECT_EQ(foreignKeyOf(tableOf(*model, L"HR", L"C"), L"C_FK").getReferencedKey(), nullptr);
    const schema::Table& p = tableOf(*model, L"HR", L"P");
    // Adding the two comparisons demands that exactly one table keeps the name, without saying
    // which, since that depends on the order of the rows.
    EXPECT_EQ((t.findCheckConstraint(id(L"DUP_CK")) != nullptr) + (p.findCheckConstraint(id(L"DUP_CK")) != nullptr), 1);
    expectSoundLinks(*model);
    // Walking the whole model and then destroying it inside the test gives a link to an already
    // deleted key a chance to show itself here.
    EXPECT_FALSE(testsupport::snapshotDocument(*model).empty());
    model.reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, ConstraintLifecycle, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "baseTables" : "views");
});

/// Stops the capture at one progress text and records every text that comes.
struct CancelAt {
    // A static function, because the capture takes a plain function pointer and passes the object
    // back as context. Returning false stops the capture.
    static bool callback(void* context, int, const wchar_t* text)
    {
        auto* self = static_cast<CancelAt*>(context);
        // A call without text is neither recorded nor a reason to stop.
        if (text == nullptr)
            return true;
        // Recorded before the comparison, so the text that stops the capture is the last one in
        // the list.
        self->seen.emplace_back(text);
        return self->text != text;
    }
    std::wstring text;
    std::vector<std::wstring> seen;
};

struct CancelCase {
    std::string name;
    const wchar_t* progressText;
    bool sysTables;
};

class ConstraintStepCancel : public ConstraintsCaptureTest, public ::testing::WithParamInterface<CancelCase> {};

// Constraints are linked to their tables only after the last sub-step. A stop at any of the five
// texts, even at the constraint columns, must therefore leave those already read in the map
// without a table.
TEST_P(ConstraintStepCancel, stopsBeforeTheNextSubStepAndAttachesNothing)
{
    const CancelCase& c = GetParam();
    DbCapture& capture = open(&testsupport::buildConstraintFixture, "constraints", 13, 13, c.sysTables);
    CancelAt cancel{c.progressText, {}};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1) << log();
    ASSERT_FALSE(cancel.seen.empty());
    // No further progress text came after the stop, so the next sub-step was not started.
    EXPECT_EQ(cancel.seen.back(), c.progressText);
    for (const auto& [key, item] : capture.getConstraintMap()) {
        ASSERT_NE(item->constraint, nullptr);
        EXPECT_EQ(item->constraint->getTable(), nullptr);
    }
    // The model can be released after a stopped capture as well. EMP is in it because tables are
    // read before constraints, which makes the empty lists below meaningful.
    auto model = capture.releaseDatabase();
    const schema::Table& emp = tableOf(*model, L"HR", L"EMP");
    EXPECT_EQ(emp.getPrimaryKey(), nullptr);
    EXPECT_TRUE(emp.getNotNullConstraints().empty());
    EXPECT_TRUE(emp.getCheckConstraints().empty());
    EXPECT_TRUE(emp.getForeignKeys().empty());
}

// One case for each sub-step, divided between base tables and views so that both ways of reading
// are stopped at some point.
INSTANTIATE_TEST_SUITE_P(SubSteps, ConstraintStepCancel,
                         ::testing::Values(CancelCase{"notNulls", L"Not Null Constraints...", true},
                                           CancelCase{"checks", L"Check Constraints...", false},
                                           CancelCase{"keys", L"Unique Constraints...", true},
                                           CancelCase{"foreignKeys", L"Foreign Key Constraints...", false},
                                           CancelCase{"columns", L"Constraint Columns...", true}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace
