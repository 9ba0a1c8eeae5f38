// The table passes written on several threads give the script and the log of one thread, byte for byte.
#include "ddl/DdlScripter.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/Database.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orvo::schema {
namespace parallel_script_test {
namespace {

// Every kind and statement part but DROP and the physical clauses.
constexpr DdlContentMask kMask = 0xFFFFEFFF | DdlContentFunctionIndexes | DdlContentClusterIndexes |
                                 DdlContentComments | DdlContentSwitchSchema | DdlContentOrReplace;

const std::wstring kTemplate = L"&&%OWNER%_UID.";

// Three schemas of tables with the state a table pass changes: foreign keys into the schema before, triggers,
// grants made by another schema or by one whose name CONNECT cannot hold (a warning), comments holding "&",
// and tables left out for a default that SQL*Plus would run (a warning, also in every later pass).
std::unique_ptr<Database> buildMixedModel(int tablesPerSchema, const std::wstring& throwingTable = L"",
                                          bool outsideTheBmp = false)
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"10.2.0.4.0");
    PrimaryKey* previous = nullptr;
    for (const wchar_t* owner : {L"APP", L"HR", L"SALES"}) {
        builder.schema(owner);
        for (int n = 0; n < tablesPerSchema; ++n) {
            const std::wstring name = std::wstring(owner) + L"_" + std::to_wstring(n);
            Table& table = builder.table(owner, name, {L"ID", L"REF", L"VAL"});
            PrimaryKey& key = builder.primaryKey(table, name + L"_PK", {L"ID"});
            builder.index(table, name + L"_PK", {L"ID"}, Index::kNormal, true);
            if (n % 3 == 0 && previous != nullptr)
                builder.foreignKey(table, name + L"_FK", {L"REF"}, previous);
            if (n % 5 == 0)
                builder.tableTrigger(table, name + L"_TRG");
            if (n % 7 == 0)
                testsupport::ModelBuilder::grant(table.getGrants(), n % 14 == 0 ? L"SALES" : L"lower case", L"PUBLIC",
                                                 L"SELECT");
            if (n % 11 == 0)
                const_cast<TableColumn*>(table.getColumn(3))->setDataDefault(L"1\n/\n");
            if (outsideTheBmp)
                table.setComment(L"\U0001F600 table " + std::to_wstring(n) + L" \U0001F600");
            else if (n % 4 == 0)
                table.setComment(L"R&D table " + std::to_wstring(n));
            previous = &key;
        }
    }
    // A column without a data type stops the script where the CREATE TABLE writes it.
    if (!throwingTable.empty()) {
        Table& table = builder.table(L"HR", throwingTable, {L"ID"});
        builder.column(table, sql::Identifier(L"OBJ"), nullptr, true);
    }
    return builder.release();
}

struct Written {
    std::wstring first;
    std::wstring second;
    std::wstring log;
    std::string error;
};

enum class Form { kSingle, kPair, kIndexCategory, kConstraintCategory };

struct ScriptRun {
    explicit ScriptRun(Form form, std::wstring ownershipTemplate = L"", unsigned cancelAt = 0)
        : form(form), ownershipTemplate(std::move(ownershipTemplate)), cancelAt(cancelAt)
    {
    }

    Form form;
    std::wstring ownershipTemplate;
    /// Throws from the progress callback at this call; 0 for never.
    unsigned cancelAt;
};

Written writeWith(const Database& database, const ScriptRun& run, const DdlTableShares& shares)
{
    const DdlContentMask mask =
        run.form == Form::kIndexCategory ? DdlContentTableIndexes | DdlContentSwitchSchema
        : run.form == Form::kConstraintCategory
            ? DdlContentChecks | DdlContentForeignKeys | DdlContentEnableForeignKeys | DdlContentSwitchSchema
            : kMask;
    DdlScripter scripter(DdlOptions(0, 2), mask, run.ownershipTemplate, nullptr);
    scripter.setUseSubstitution(!run.ownershipTemplate.empty());
    scripter.setClock([] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
    scripter.setTableShares(shares);
    struct Cancel {
        unsigned calls = 0;
        unsigned at = 0;
    } cancel{0, run.cancelAt};
    if (run.cancelAt != 0) {
        scripter.setProgressCallback(
            [](void* context, unsigned) {
                auto& state = *static_cast<Cancel*>(context);
                if (++state.calls == state.at)
                    throw std::runtime_error("cancelled");
            },
            &cancel);
    }
    Written written;
    std::wostringstream first;
    std::wostringstream second;
    std::wostringstream log;
    scripter.setLogStream(&log);
    try {
        switch (run.form) {
        case Form::kSingle:
            scripter.writeScript(first, first, database, nullptr);
            break;
        case Form::kPair:
            scripter.writeScript(first, second, database, nullptr);
            break;
        default:
            scripter.writeCategoryScript(first, database, nullptr);
            break;
        }
    } catch (const std::exception& error) {
        written.error = error.what();
    }
    written.first = first.str();
    written.second = second.str();
    written.log = log.str();
    return written;
}

void expectSame(const Written& parallel, const Written& oneThread)
{
    EXPECT_EQ(parallel.error, oneThread.error);
    EXPECT_TRUE(parallel.first == oneThread.first) << "first script differs";
    EXPECT_TRUE(parallel.second == oneThread.second) << "second script differs";
    EXPECT_EQ(parallel.log, oneThread.log);
}

TEST(ParallelTables, GeneratedModelGivesTheScriptOfOneThread)
{
    const std::unique_ptr<Database> database = testsupport::buildGeneratedModel(300);
    for (const Form form : {Form::kSingle, Form::kPair}) {
        SCOPED_TRACE(form == Form::kSingle ? "single script" : "script pair");
        const Written oneThread = writeWith(*database, ScriptRun(form), DdlTableShares{1});
        const Written parallel = writeWith(*database, ScriptRun(form), DdlTableShares{4, 16});
        expectSame(parallel, oneThread);
        EXPECT_NE(oneThread.first.find(L"TABLE_299"), std::wstring::npos);
    }
}

struct MixedCase {
    const char* name;
    ScriptRun run;
    DdlTableShares shares;
};

void PrintTo(const MixedCase& mixed, std::ostream* out)
{
    *out << mixed.name;
}

class ParallelMixedModel : public ::testing::TestWithParam<MixedCase> {};

TEST_P(ParallelMixedModel, GivesTheScriptAndLogOfOneThread)
{
    const std::unique_ptr<Database> database = buildMixedModel(40);
    const Written oneThread = writeWith(*database, GetParam().run, DdlTableShares{1});
    const Written parallel = writeWith(*database, GetParam().run, GetParam().shares);
    expectSame(parallel, oneThread);
    EXPECT_TRUE(oneThread.error.empty()) << oneThread.error;
    // The grants made by a name that CONNECT cannot hold are logged.
    if (GetParam().run.form == Form::kSingle || GetParam().run.form == Form::kPair) {
        EXPECT_FALSE(oneThread.log.empty());
    }
    const auto result = testsupport::checkSqlPlusScript(parallel.first, {kTemplate});
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

INSTANTIATE_TEST_SUITE_P(Forms, ParallelMixedModel,
                         ::testing::Values(MixedCase{"SingleOneTablePerBlock", ScriptRun(Form::kSingle), {4, 1}},
                                           MixedCase{"SingleThreeTablesPerBlock", ScriptRun(Form::kSingle), {3, 3}},
                                           MixedCase{"PairTwoTablesPerBlock", ScriptRun(Form::kPair), {4, 2}},
                                           MixedCase{"TemplateSingle", ScriptRun(Form::kSingle, kTemplate), {4, 2}},
                                           MixedCase{"TemplatePair", ScriptRun(Form::kPair, kTemplate), {2, 5}},
                                           MixedCase{"IndexCategory", ScriptRun(Form::kIndexCategory), {4, 1}},
                                           MixedCase{
                                               "ConstraintCategory", ScriptRun(Form::kConstraintCategory), {4, 3}}),
                         [](const ::testing::TestParamInfo<MixedCase>& info) { return std::string(info.param.name); });

// A failure in a middle block: the text of every table before it reaches the script, and nothing after it.
TEST(ParallelTables, FailureInAMiddleBlockStopsWhereOneThreadStops)
{
    // Sorted between HR_20 and HR_21; one of its columns has no data type.
    const std::unique_ptr<Database> database = buildMixedModel(40, L"HR_20X");
    for (const Form form : {Form::kSingle, Form::kPair}) {
        SCOPED_TRACE(form == Form::kSingle ? "single script" : "script pair");
        const Written oneThread = writeWith(*database, ScriptRun(form), DdlTableShares{1});
        ASSERT_FALSE(oneThread.error.empty());
        // The column stops the table's CREATE TABLE, which both forms write in the first script.
        EXPECT_NE(oneThread.first.find(L"Create table HR_20\n"), std::wstring::npos);
        EXPECT_EQ(oneThread.first.find(L"Create table HR_21\n"), std::wstring::npos);
        expectSame(writeWith(*database, ScriptRun(form), DdlTableShares{4, 3}), oneThread);
    }
}

// The progress callback runs on the calling thread in table order: an exception from it stops the script at the
// same table.
TEST(ParallelTables, ProgressCallbackThatThrowsStopsAtTheSameTable)
{
    const std::unique_ptr<Database> database = buildMixedModel(40);
    for (const unsigned at : {3U, 17U, 60U}) {
        SCOPED_TRACE(at);
        const ScriptRun run(Form::kPair, L"", at);
        const Written oneThread = writeWith(*database, run, DdlTableShares{1});
        EXPECT_EQ(oneThread.error, "cancelled");
        expectSame(writeWith(*database, run, DdlTableShares{4, 2}), oneThread);
    }
}

// The clones of a generator are kept from one table run to the next; a new target gives new ones.
TEST(ParallelTables, ScriptAfterANewTargetIsThatTargetsScript)
{
    const std::unique_ptr<Database> database = buildMixedModel(40);
    const auto writeTwice = [&](const DdlTableShares& shares) {
        DdlScripter scripter(DdlOptions(0, 2), kMask, L"", nullptr);
        scripter.setClock([] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
        scripter.setTableShares(shares);
        std::wostringstream first;
        std::wostringstream second;
        scripter.writeScript(first, first, *database, nullptr);
        scripter.setTarget(L"ORACLE", L"7.3.4.0.0");
        scripter.writeScript(second, second, *database, nullptr);
        return std::make_pair(first.str(), second.str());
    };
    const auto oneThread = writeTwice(DdlTableShares{1});
    const auto parallel = writeTwice(DdlTableShares{4, 3});
    EXPECT_TRUE(parallel.first == oneThread.first) << "first script differs";
    EXPECT_TRUE(parallel.second == oneThread.second) << "second script differs";
}

/// The script of the file options a user sets: code page, byte order mark, CR LF.
struct FileCase {
    const char* name;
    unsigned codePage;
    bool byteOrderMark;
    bool crLf;
};

void PrintTo(const FileCase& file, std::ostream* out)
{
    *out << file.name;
}

/// A folder of its own for each test's files.
class ScriptFile : public ::testing::Test {
protected:
    std::wstring path(const char* name) const { return (dir_ / name).wstring(); }

    static std::string read(const std::wstring& file)
    {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    /// Writes the script on one and on four threads over a file holding "previous", each time expecting
    /// `Error`; the error, which must be the same both times, while the file keeps what it held.
    template <class Error> std::string failKeepingThePreviousFile(const Database& database)
    {
        const std::wstring file = path("script.sql");
        std::string error;
        for (const DdlTableShares shares : {DdlTableShares{1}, DdlTableShares{4, 3}}) {
            SCOPED_TRACE(shares.threads);
            {
                std::ofstream previous(std::filesystem::path(file), std::ios::binary);
                previous << "previous";
            }
            try {
                writeFile(file, database, FileCase{"Utf8CrLf", 65001, false, true}, shares);
                ADD_FAILURE() << "no error";
            } catch (const Error& failure) {
                if (error.empty())
                    error = failure.what();
                EXPECT_EQ(failure.what(), error);
            }
            EXPECT_EQ(read(file), "previous");
            EXPECT_EQ(entries(), std::vector<std::string>{"script.sql"});
        }
        return error;
    }

    /// The script written as the user's save writes it; its bytes, and whether a character had no mapping.
    static std::pair<std::string, bool> writeFile(const std::wstring& file, const Database& database,
                                                  const FileCase& options, const DdlTableShares& shares)
    {
        bool unmapped = false;
        {
            transcode::utf16_ofstream out;
            out.open(file, options.codePage, options.crLf);
            out.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
            if (options.byteOrderMark)
                out << L'\xFEFF';
            DdlScripter scripter(DdlOptions(0, 2), kMask, L"", nullptr);
            scripter.setClock(
                [] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
            scripter.setTableShares(shares);
            scripter.writeScript(out, out, database, nullptr);
            unmapped = out.hasUnmappedChars();
            out.close();
        }
        return {read(file), unmapped};
    }

    orvo::testsupport::TempFolder folder_{"orvo-parallel"};
    const std::filesystem::path& dir_ = folder_.path();
};

class ParallelScriptFile : public ScriptFile, public ::testing::WithParamInterface<FileCase> {};

// Every table's comment holds characters outside the BMP, so that one starts and ends each block's text.
TEST_P(ParallelScriptFile, GivesTheBytesOfOneThread)
{
    const std::unique_ptr<Database> database = buildMixedModel(40, L"", true);
    const auto oneThread = writeFile(path("one.sql"), *database, GetParam(), DdlTableShares{1});
    for (const DdlTableShares shares : {DdlTableShares{4, 3}, DdlTableShares{3, 1}}) {
        SCOPED_TRACE(shares.tablesPerBlock);
        const auto parallel = writeFile(path("parallel.sql"), *database, GetParam(), shares);
        EXPECT_TRUE(parallel.first == oneThread.first) << "the files differ";
        EXPECT_EQ(parallel.second, oneThread.second);
    }
    EXPECT_EQ(oneThread.second, GetParam().codePage != 65001);
    EXPECT_NE(oneThread.first.find(GetParam().crLf ? "\r\n" : ";\n"), std::string::npos);
    EXPECT_EQ(oneThread.first.rfind("\xEF\xBB\xBF", 0) == 0, GetParam().byteOrderMark);
}

INSTANTIATE_TEST_SUITE_P(Options, ParallelScriptFile,
                         ::testing::Values(FileCase{"Utf8ByteOrderMarkCrLf", 65001, true, true},
                                           FileCase{"Utf8LineFeeds", 65001, false, false},
                                           FileCase{"Cp1252CrLf", 1252, false, true},
                                           FileCase{"Cp1252LineFeeds", 1252, false, false}),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

/// A model one of whose tables fails on the way into a file.
struct FailingCase {
    const char* name;
    std::unique_ptr<Database> (*build)();
};

void PrintTo(const FailingCase& failing, std::ostream* out)
{
    *out << failing.name;
}

class ParallelScriptFileFailure : public ScriptFile, public ::testing::WithParamInterface<FailingCase> {};

// A failure in a middle block, from the generator or from the encoding: the error of one thread, and the
// user's file keeps what it held.
TEST_P(ParallelScriptFileFailure, RaisesTheErrorOfOneThreadAndKeepsThePreviousFile)
{
    const std::unique_ptr<Database> database = GetParam().build();
    failKeepingThePreviousFile<std::exception>(*database);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ParallelScriptFileFailure,
    ::testing::Values(FailingCase{"NameThatCannotBeWritten", [] { return buildMixedModel(40, L"HR_20X"); }},
                      FailingCase{"LoneSurrogateInAComment",
                                  [] {
                                      std::unique_ptr<Database> database = buildMixedModel(40);
                                      database->getSchema(sql::Identifier(L"HR"))
                                          ->findTable(sql::Identifier(L"HR_21"))
                                          ->setComment(L"broken \xD800 text");
                                      return database;
                                  }}),
    [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

/// Files of this process larger than the limit fail to grow, until the guard goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

// A write that fails part way raises the file's error, and the user's file keeps what it held.
TEST_F(ScriptFile, WriteFailureRaisesAndKeepsThePreviousFile)
{
    const std::unique_ptr<Database> database = buildMixedModel(40);
    const FileSizeLimit limit(32768);
    const std::string error = failKeepingThePreviousFile<transcode::IOError>(*database);
    EXPECT_NE(error.find("Error writing to file"), std::string::npos) << error;
}

} // namespace
} // namespace parallel_script_test
} // namespace orvo::schema
