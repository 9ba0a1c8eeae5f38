// The rich fixture captured on every server profile in every catalog mode its logins allow.
#include "CaptureTestSupport.h"

#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/Schema.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/FixtureDatabasesRich.h"
#include "testsupport/ModelDescription.h"
#include "testsupport/RecordingProgress.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using namespace orvo;
using schema::CatalogMode;

constexpr unsigned kBase = 1;
constexpr unsigned kDba = 2;
constexpr unsigned kUser = 4;
constexpr unsigned kAll = kBase | kDba | kUser;

/// A login and the catalog mode the run chooses for it.
struct MatrixMode {
    const char* name;
    unsigned bit;
    bool dict; ///< DICT capturing HR; else HR capturing its own schema
    bool sysTables;
    CatalogMode expected;
};

const MatrixMode kModes[] = {
    {"baseTables", kBase, true, true, CatalogMode::SysTables},
    {"dbaViews", kDba, true, false, CatalogMode::DbaViews},
    {"userViews", kUser, false, true, CatalogMode::UserViews},
};

/// The model of a part captured on the server types from..until in the modes: objects per kind.
struct FactRule {
    const char* part;
    int from;
    int until;
    unsigned modes;
    const char* facts;
};

const FactRule kFacts[] = {
    {"indexes", 5, 8, kAll, "table=5 cluster=1 index=11 type=1 not null=2 partitioned index=0"},
    // From 9.0 the dimension table SALES.DIM_T of the bitmap-join index, in every mode.
    {"indexes", 9, 15, kAll, "table=6 cluster=1 index=12 type=1 join=1 not null=2 partitioned index=0"},
    {"constraints", 4, 15, kBase | kDba,
     "table=5 index=4 primary key=3 unique key=3 foreign key=4 check=1 not null=2 partitioned index=0"},
    // HR sees neither REF's key nor SALES's foreign key.
    {"constraints", 4, 15, kUser,
     "table=3 index=4 primary key=3 unique key=2 foreign key=3 check=1 not null=2 partitioned index=0"},
    {"keySearch", 4, 15, kAll, "table=5 index=5 unique key=5 partitioned index=0"},
    {"triggerGrants", 5, 5, kAll,
     "table=5 view=2 trigger=4 package=1 procedure=1 type=2 directory=1 not null=2 partitioned index=0"},
    {"triggerGrants", 6, 15, kAll,
     "table=5 view=2 materialized view=2 trigger=6 event trigger=2 package=1 procedure=1 type=2 directory=1 not null=2 "
     "partitioned index=0"},
    {"indexPartitions", 6, 8, kAll, "table=3 index=5 type=1 partitioned index=5"},
    {"indexPartitions", 9, 15, kAll, "table=3 index=6 type=1 partitioned index=6"},
};

/// A question a part's capture asks on the server types from..until in the modes, `times` in a row.
struct QuestionRule {
    const char* part;
    int from;
    int until;
    unsigned modes;
    const wchar_t* text;
    int times;
};

const wchar_t kMissingKey[] = L"LOGIC-ERROR-25: Could not find PK/UK \"REF\".\"CODES_UK\" for FK \"HR\".\"EMP_REF_FK\"";
const wchar_t kHiddenColumn[] =
    L"LOGIC-ERROR-94: Column \"SECRET\" not found in table \"HR\".\"EMP\" for column privilege";

const QuestionRule kQuestions[] = {
    {"constraints", 4, 15, kUser, kMissingKey, 1},
    // The views show the grants on the hidden column; the base tables read from 8.1 to 11.1 leave them out.
    {"triggerGrants", 5, 15, kDba | kUser, kHiddenColumn, 2},
    {"triggerGrants", 5, 5, kBase, kHiddenColumn, 2},
    {"triggerGrants", 15, 15, kBase, kHiddenColumn, 2},
};

struct Asked {
    std::wstring text;
    bool warning;
    int choices;
    int helpContext;
    bool operator==(const Asked&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Asked& asked)
{
    return out << capture::test::narrow(asked.text) << " (warning " << asked.warning << ", choices " << asked.choices
               << ", help " << asked.helpContext << ")";
}

/// The run's warning about a version outside the supported range comes first.
std::vector<Asked> expectedQuestions(const char* part, int serverType, unsigned mode)
{
    std::vector<Asked> expected;
    const std::string version = oraemu::ServerProfile::forServerType(serverType).version();
    const std::wstring shown(version.begin(), version.end());
    if (serverType < 6)
        expected.push_back({L"Oracle version is " + shown +
                                L" which is earlier than the earliest supported [ Oracle 8i ].\n\nYou will likely "
                                L"get incorrect results!",
                            true, 0, 722});
    if (serverType > 14)
        expected.push_back({L"Oracle version is " + shown +
                                L" which is later than the latest supported [ Oracle 11.1 ].\n\nYou may get "
                                L"incorrect results!",
                            true, 0, 721});
    for (const QuestionRule& rule : kQuestions)
        if (std::strcmp(rule.part, part) == 0 && serverType >= rule.from && serverType <= rule.until &&
            (rule.modes & mode) != 0)
            for (int time = 0; time < rule.times; ++time)
                expected.push_back({rule.text, false, 2, 503});
    return expected;
}

std::string expectedFacts(const char* part, int serverType, unsigned mode)
{
    for (const FactRule& rule : kFacts)
        if (std::strcmp(rule.part, part) == 0 && serverType >= rule.from && serverType <= rule.until &&
            (rule.modes & mode) != 0)
            return rule.facts;
    return "no rule";
}

/// The objects of each kind the model holds, as "kind=count" in this order, kinds without objects left out, and
/// the partitioned indexes.
std::string factsOf(const schema::Database& model)
{
    static const char* const kKinds[] = {"  table ",         "  view ",          "  materialized view ",
                                         "  cluster ",       "  index ",         "  trigger ",
                                         "  event trigger ", "  package ",       "  procedure ",
                                         "  function ",      "  type ",          "  directory ",
                                         "    join ",        "    primary key ", "    unique key ",
                                         "    foreign key ", "    check ",       "    not null "};
    std::map<std::string, int> counts;
    std::istringstream lines(capture::test::narrow(testsupport::describeModel(model)));
    for (std::string line; std::getline(lines, line);)
        for (const char* kind : kKinds)
            if (line.rfind(kind, 0) == 0)
                ++counts[kind];
    int partitioned = 0;
    for (const auto& [name, schema] : model.getSchemas())
        for (const auto& [indexName, index] : schema->getIndexes())
            partitioned += index->isPartitioned() ? 1 : 0;
    std::string out;
    for (const char* kind : kKinds) {
        const auto found = counts.find(kind);
        if (found == counts.end())
            continue;
        std::string name(kind);
        name = name.substr(name.find_first_not_of(' '));
        name.pop_back();
        out += name + "=" + std::to_string(found->second) + " ";
    }
    return out + "partitioned index=" + std::to_string(partitioned);
}

/// One capture of a part: its answer, the catalog mode it ran in, its questions, its progress and its model.
struct PartRun {
    int result = -1;
    CatalogMode mode = CatalogMode::UserViews;
    std::vector<Asked> questions;
    std::vector<testsupport::RecordingProgress::Call> progress;
    std::unique_ptr<schema::Database> model;
    std::string log;
};

/// A driver of its own: the shared harness would first write every profile's dictionary database, which the matrix
/// does not use. Kept to the end of the process, as the harness is.
dbi::Oracle7Driver& matrixDriver(int serverType)
{
    static dbi::Oracle7Driver* driver = [serverType] {
        testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, testsupport::richFixtureHome(serverType));
        return new dbi::Oracle7Driver();
    }();
    return *driver;
}

PartRun capturePart(const testsupport::RichFixturePart& part, int serverType, const MatrixMode& mode)
{
    PartRun run;
    testsupport::RecordingQuestions questions;
    testsupport::RecordingProgress progress;
    auto session = std::make_unique<ora::OraSession>();
    session->setConnection(testsupport::connectRichFixture(matrixDriver(serverType), part, serverType,
                                                           mode.dict ? L"DICT" : L"HR",
                                                           mode.dict ? L"dict" : part.hrPassword)
                               .release());
    {
        capture::test::CaptureWithLog capture(session.get());
        capture.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
        capture.capture.setProgressCallback(&testsupport::RecordingProgress::callback, &progress);
        if (mode.dict)
            capture.capture.setSchemas({sql::Identifier(L"HR")});
        capture.capture.setUseBaseTables(mode.sysTables);
        run.result = capture.capture.captureSchemas();
        run.mode = capture.capture.getCatalogMode();
        run.model = capture.capture.releaseDatabase();
        run.log = capture::test::narrow(capture.log.str());
    }
    for (const auto& question : questions.asked)
        run.questions.push_back({question.text, question.warning, question.choices, question.helpContext});
    run.progress = progress.calls;
    return run;
}

struct MatrixCase {
    int serverType;
    int mode;
};

class ProfileMatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ProfileMatrixTest, capturesEveryPartWithOnlyTheExpectedQuestions)
{
    const MatrixCase& c = GetParam();
    const MatrixMode& mode = kModes[c.mode];
    int parts = 0;
    for (const testsupport::RichFixturePart& part : testsupport::richFixtureParts()) {
        if (c.serverType < part.from)
            continue;
        SCOPED_TRACE(part.name);
        ++parts;
        const PartRun run = capturePart(part, c.serverType, mode);
        EXPECT_EQ(run.result, 0) << run.log;
        EXPECT_EQ(run.mode, mode.expected);
        EXPECT_EQ(run.questions, expectedQuestions(part.name, c.serverType, mode.bit));
        ASSERT_NE(run.model, nullptr);
        EXPECT_EQ(factsOf(*run.model), expectedFacts(part.name, c.serverType, mode.bit));
        ASSERT_FALSE(run.progress.empty());
        for (std::size_t at = 1; at < run.progress.size(); ++at)
            EXPECT_GE(run.progress[at].percent, run.progress[at - 1].percent)
                << "after " << capture::test::narrow(run.progress[at - 1].text);
    }
    EXPECT_GE(parts, 2);
}

std::vector<MatrixCase> matrixCases()
{
    std::vector<MatrixCase> cases;
    for (int serverType = oraemu::ServerProfile::kFirstServerType; serverType <= oraemu::ServerProfile::kLastServerType;
         ++serverType)
        for (int mode = 0; mode < static_cast<int>(std::size(kModes)); ++mode)
            cases.push_back({serverType, mode});
    return cases;
}

/// "v10_2_0_4_dbaViews"
std::string caseName(const ::testing::TestParamInfo<MatrixCase>& info)
{
    std::string version = oraemu::ServerProfile::forServerType(info.param.serverType).version();
    version = version.substr(0, version.rfind('.'));
    for (char& ch : version)
        ch = ch == '.' ? '_' : ch;
    return "v" + version + "_" + kModes[info.param.mode].name;
}

INSTANTIATE_TEST_SUITE_P(EveryProfileAndMode, ProfileMatrixTest, ::testing::ValuesIn(matrixCases()), caseName);

// The user views name no owner of an index column's table: a bitmap-join index on HR.EMP keyed on the dimension
// table SALES.DIM_T must not invent a table HR.DIM_T.
TEST(ProfileMatrixUserViews, placesABitmapJoinIndexColumnInItsDimensionTable)
{
    const auto& parts = testsupport::richFixtureParts();
    const auto indexes = std::find_if(parts.begin(), parts.end(),
                                      [](const auto& part) { return std::strcmp(part.name, "indexes") == 0; });
    ASSERT_NE(indexes, parts.end());
    const PartRun run = capturePart(*indexes, 13, kModes[2]);
    ASSERT_EQ(run.result, 0) << run.log;
    const schema::Index* join = run.model->findIndex(sql::Identifier(L"HR"), sql::Identifier(L"EMP_BJ_IX"));
    ASSERT_NE(join, nullptr);
    ASSERT_EQ(join->getColumnCount(), 1U);
    EXPECT_EQ(join->getColumn(1)->getQualifiedTableName(nullptr),
              sql::QualifiedName(sql::Identifier(L"SALES"), sql::Identifier(L"DIM_T")));
    EXPECT_EQ(run.model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"DIM_T")), nullptr);
}

} // namespace
