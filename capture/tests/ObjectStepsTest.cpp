// Directories, libraries, database links, synonyms, sequences and views captured from emulated databases.
#include "CaptureTestSupport.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/View.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingProgress.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

// Both passwords are repeated as wide literals in the tests' expected values, and the log checks
// search for these constants. Change a value here and the literals must change with it.
constexpr const char* kLinkPassword = "Tiger-Secret-7731";
constexpr const char* kAuthPassword = "Auth-Secret-5519";

// Writes the "objects" database that open() connects to. The tests below compare names, flags and
// row counts with what is added here, so an extra link, synonym, sequence, library or view changes
// the expected "[ n rows" labels.
void buildObjects(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    // The privilege that opens the dictionary depends on the server: type 4 gets SELECT ANY TABLE,
    // type 13 gets SELECT ANY DICTIONARY.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    // Each user's password is the lower-case form of its name. open() derives the password by that
    // rule, so a user with another password could not be opened through it.
    Builder::User dict{"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}};
    dict.sysdba = true;
    builder.addUser(dict);
    builder.addUser({"PLAIN", "plain", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // ARCHIVE is not among the schemas chosen for capture. It is here as the owner that synonym
    // OLD_EMP points to, and the modes test expects it in the model for that reason.
    builder.addUser({"ARCHIVE", "archive", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // Below server type 5 the database gets no directory and no library, which is what the test
    // with type 4 relies on.
    if (profile.serverType() >= 5) {
        builder.addDirectory("DATA_DIR", "/u01/app/data");
        // The two flags are dynamic and valid, in that order. The three libraries differ in one
        // flag at a time from DYN_LIB, so swapped or ignored flags show up in the modes test.
        builder.addLibrary("HR", "DYN_LIB", "/u01/lib/libdyn.so", true, true);
        builder.addLibrary("HR", "STATIC_LIB", "/u01/lib/libstat.so", false, true);
        builder.addLibrary("HR", "BROKEN_LIB", "/u01/lib/libbroken.so", true, false);
    }
    // The shared flag and the authentication user are set for every server type, also for type 4,
    // where the capture is still expected to report neither.
    Builder::DatabaseLink own{"HR", "REMOTE.WORLD", "SCOTT", kLinkPassword, "remote_tns", false, "", ""};
    own.shared = true;
    own.authUser = "AUTHU";
    own.authPassword = kAuthPassword;
    builder.addDatabaseLink(own);
    // A public link without user and password: its password must come back empty in both catalog
    // modes, in contrast to the link of HR.
    builder.addDatabaseLink({"PUBLIC", "PUB.WORLD", "", "", "pub_tns", false, "", ""});
    // The synonyms cover three cases: a private one within its own schema, a public one that goes
    // over a link, and a private one into a schema that is not captured. EMP itself is not
    // created, as only the names matter.
    builder.addSynonym("HR", "EMP_S", "HR", "EMP");
    builder.addSynonym("PUBLIC", "REMOTE_EMP", "HR", "EMP", "REMOTE.WORLD");
    builder.addSynonym("HR", "OLD_EMP", "ARCHIVE", "EMP");
    // The bounds are passed as text because they do not fit into 64 bits. The last numbers lie on
    // each sequence's own path: 1 + 2 * 20 = 41 for two caches of EMP_SEQ, and -1, -6, -11, -16
    // for DOWN_SEQ.
    builder.addSequence({"HR", "EMP_SEQ", "1", "999999999999999999999999999", "1", false, false, 20, "41"});
    builder.addSequence({"HR", "DOWN_SEQ", "-999999999999999999999999999", "-1", "-5", true, true, 0, "-16"});
    // This text has no line end while that of BAD_V has one. Both are expected back with exactly
    // one, so the pair shows that a line end is added only where it is lacking.
    builder.addView("HR", "EMP_V", "SELECT id FROM hr.emp");
    builder.addView("HR", "BAD_V", "SELECT x FROM hr.gone\n", false);
    // An index of the view's name: the view still comes back once, with its own status.
    builder.addObject("HR", "BAD_V", 1, true);
    builder.commit();
}

// Holds one capture run against the "objects" database. A test calls open(), sets what it needs on
// the returned capture, runs it and takes the model out with releaseDatabase().
class ObjectStepsTest : public ::testing::Test {
protected:
    // The hooks are shared by all tests of the process, so statement recording is switched back
    // here, even after a test that left early through an ASSERT. The run goes before the session
    // it works on.
    void TearDown() override
    {
        testsupport::EmulatorHooks::get().recordStatements(0);
        run_.reset();
        session_.reset();
    }

    // Starts a fresh session and capture for a server type and login. The returned reference
    // points into run_, so it ends with the next open() or with TearDown(); a model that is still
    // needed must be released before that.
    DbCapture& open(int serverType, const char* user = "DICT")
    {
        capture::test::harness();
        run_.reset(); // a capture closes its statements on its session's connection
        session_ = std::make_unique<ora::OraSession>();
        // Lower-cases the ASCII letters of the user name, so "DICT" logs in with "dict", the
        // password that buildObjects gave it.
        std::string password = user;
        for (char& ch : password)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        auto connection =
            testsupport::connectFixture(capture::test::harness().driver(), "objects", &buildObjects, serverType,
                                        std::wstring(user, user + std::char_traits<char>::length(user)),
                                        std::wstring(password.begin(), password.end()), 4);
        // release() gives up the local ownership, so from here on the connection is in the hands
        // of the session alone.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        // Only HR is chosen, yet the tests also find SYS, PUBLIC and ARCHIVE in the model:
        // directories, public links and synonyms, and synonym targets need a schema to belong to.
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // Reads through run_, so it may be called only after open(), and it gives the log of the
    // latest run only.
    std::wstring log() const { return run_->log.str(); }

    // The capture keeps the address of this member. It is declared before run_ and therefore
    // outlives it.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    // Declared after session_ so that the default destruction order also ends the capture first,
    // while its connection still exists.
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

/// The object of a schema container, null when absent.
template <typename Map> const typename Map::mapped_type findIn(const Map& map, const wchar_t* name)
{
    // The mapped type must be a pointer, since nullptr stands for a missing name. The result
    // points to an object of the model and is good only as long as the model lives.
    const auto found = map.find(sql::Identifier(name));
    return found == map.end() ? nullptr : found->second;
}

// Throws instead of returning null, so the callers can use a reference without a check. GoogleTest
// reports the exception as a failure of the running test, with the schema name in its text.
const schema::Schema& schemaOf(const schema::Database& model, const wchar_t* name)
{
    const schema::Schema* found = model.getSchema(sql::Identifier(name));
    if (found == nullptr)
        throw std::runtime_error("no schema " + capture::test::narrow(name));
    return *found;
}

// sysTables is what the test asks for, mode is the catalog the capture must then report. Both are
// kept because the request alone does not show which catalog was really read.
struct ModeCase {
    std::string name;
    bool sysTables;
    CatalogMode mode;
};

class ObjectStepsModes : public ObjectStepsTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs one capture of the whole fixture per mode and compares it value by value with buildObjects.
// The two modes differ only in what they know about a link's secrets and sharing.
TEST_P(ObjectStepsModes, capturesTheFixtureObjectsWithTheirValues)
{
    DbCapture& capture = open(13);
    capture.setUseBaseTables(GetParam().sysTables);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    // Checked before any object: the expectations below follow the mode of the test case, so a
    // capture that used another catalog would otherwise fail later with misleading link
    // differences.
    ASSERT_EQ(capture.getCatalogMode(), GetParam().mode);
    const bool baseTables = GetParam().mode == CatalogMode::SysTables;
    auto model = capture.releaseDatabase();

    // Directories have no owner in the fixture and are expected under SYS, although SYS was not
    // chosen for capture.
    const auto& sys = schemaOf(*model, L"SYS");
    EXPECT_EQ(sys.getType(), schema::Schema::kCore);
    const schema::Directory* directory = findIn(sys.getDirectories(), L"DATA_DIR");
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory->getPathName(), L"/u01/app/data");

    const auto& hr = schemaOf(*model, L"HR");
    struct LibraryFact {
        const wchar_t* name;
        const wchar_t* file;
        bool dynamic;
        bool valid;
    };
    for (const LibraryFact& fact : {LibraryFact{L"DYN_LIB", L"/u01/lib/libdyn.so", true, true},
                                    LibraryFact{L"STATIC_LIB", L"/u01/lib/libstat.so", false, true},
                                    LibraryFact{L"BROKEN_LIB", L"/u01/lib/libbroken.so", true, false}}) {
        const schema::Library* library = findIn(hr.getLibraries(), fact.name);
        ASSERT_NE(library, nullptr) << capture::test::narrow(fact.name);
        EXPECT_EQ(library->getFileName(), fact.file);
        EXPECT_EQ(library->isDynamic(), fact.dynamic) << capture::test::narrow(fact.name);
        EXPECT_EQ(library->isValid(), fact.valid) << capture::test::narrow(fact.name);
    }

    const schema::DatabaseLink* link = findIn(hr.getDatabaseLinks(), L"REMOTE.WORLD");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getUserName(), sql::Identifier(L"SCOTT"));
    EXPECT_EQ(link->getHost(), L"remote_tns");
    // Password, shared flag and authentication user are known to the base tables only.
    EXPECT_EQ(link->getPassword(), baseTables ? L"Tiger-Secret-7731" : L"");
    EXPECT_EQ(link->isShared(), baseTables);
    // Outside the base tables the expected user is an empty identifier, not a missing link.
    EXPECT_EQ(link->getAuthUserName(), sql::Identifier(baseTables ? L"AUTHU" : L""));
    EXPECT_EQ(link->getAuthPassword(), baseTables ? L"Auth-Secret-5519" : L"");
    const auto& pub = schemaOf(*model, L"PUBLIC");
    EXPECT_EQ(pub.getType(), schema::Schema::kCore);
    const schema::DatabaseLink* publicLink = findIn(pub.getDatabaseLinks(), L"PUB.WORLD");
    ASSERT_NE(publicLink, nullptr);
    EXPECT_EQ(publicLink->getPassword(), L"");
    EXPECT_EQ(publicLink->getHost(), L"pub_tns");

    // The schema pointer says where the synonym itself must hang, the owner what it points to. For
    // REMOTE_EMP these are PUBLIC and HR.
    struct SynonymFact {
        const schema::Schema* schema;
        const wchar_t* name;
        const wchar_t* owner;
        const wchar_t* target;
        const wchar_t* link;
    };
    for (const SynonymFact& fact : {SynonymFact{&hr, L"EMP_S", L"HR", L"EMP", L""},
                                    SynonymFact{&pub, L"REMOTE_EMP", L"HR", L"EMP", L"REMOTE.WORLD"},
                                    SynonymFact{&hr, L"OLD_EMP", L"ARCHIVE", L"EMP", L""}}) {
        const schema::Synonym* synonym = findIn(fact.schema->getSynonyms(), fact.name);
        ASSERT_NE(synonym, nullptr) << capture::test::narrow(fact.name);
        EXPECT_EQ(synonym->getObjectOwner(nullptr), sql::Identifier(fact.owner));
        EXPECT_EQ(synonym->getObjectName(), sql::Identifier(fact.target));
        EXPECT_EQ(synonym->getDatabaseLink(), sql::Identifier(fact.link));
    }
    // ARCHIVE enters the model through OLD_EMP. Unlike SYS and PUBLIC it must not be marked as a
    // core schema.
    const schema::Schema* archive = model->getSchema(sql::Identifier(L"ARCHIVE"));
    ASSERT_NE(archive, nullptr);
    EXPECT_NE(archive->getType(), schema::Schema::kCore);

    // Numbers are held as text and compared through toString, because 999999999999999999999999999
    // would overflow any 64-bit field.
    struct SequenceFact {
        const wchar_t* name;
        const wchar_t* min;
        const wchar_t* max;
        const wchar_t* increment;
        const wchar_t* last;
        bool cycle;
        bool order;
        int cache;
    };
    for (const SequenceFact& fact :
         {SequenceFact{L"EMP_SEQ", L"1", L"999999999999999999999999999", L"1", L"41", false, false, 20},
          SequenceFact{L"DOWN_SEQ", L"-999999999999999999999999999", L"-1", L"-5", L"-16", true, true, 0}}) {
        const schema::Sequence* sequence = findIn(hr.getSequences(), fact.name);
        ASSERT_NE(sequence, nullptr) << capture::test::narrow(fact.name);
        EXPECT_EQ(sequence->getMinValue().toString(L'.'), fact.min);
        EXPECT_EQ(sequence->getMaxValue().toString(L'.'), fact.max);
        EXPECT_EQ(sequence->getIncrement().toString(L'.'), fact.increment);
        EXPECT_EQ(sequence->getLastNumber().toString(L'.'), fact.last);
        EXPECT_EQ(sequence->isCycle(), fact.cycle);
        EXPECT_EQ(sequence->isOrder(), fact.order);
        EXPECT_EQ(sequence->getCacheSize(), fact.cache);
    }

    const schema::View* view = findIn(hr.getViews(), L"EMP_V");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isValid());
    EXPECT_EQ(view->getSubquery(), L"SELECT id FROM hr.emp\n");
    const schema::View* invalid = findIn(hr.getViews(), L"BAD_V");
    ASSERT_NE(invalid, nullptr);
    EXPECT_FALSE(invalid->isValid());
    EXPECT_EQ(invalid->getSubquery(), L"SELECT x FROM hr.gone\n");

    // Secrets stay in the model.
    const std::string text = capture::test::narrow(log());
    EXPECT_EQ(text.find(kLinkPassword), std::string::npos);
    EXPECT_EQ(text.find(kAuthPassword), std::string::npos);
    for (const auto& question : questions_.asked)
        EXPECT_EQ(capture::test::narrow(question.text).find(kLinkPassword), std::string::npos);
    // The counts are rows read, not objects kept. "Views [ 2 rows" thus also proves that the
    // additional object named BAD_V does not multiply the view's row, which a look at the finished
    // model could not show.
    for (const wchar_t* label : {L"Directories [ 1 rows", L"Libraries [ 3 rows", L"Database Links [ 2 rows",
                                 L"Synonyms [ 3 rows", L"Sequences [ 2 rows", L"Views [ 2 rows"})
        EXPECT_NE(log().find(label), std::wstring::npos) << capture::test::narrow(label) << "\n" << text;
}

// Both cases log in as DICT, which has SYSDBA in the fixture. Only the request differs, so the
// second case shows that the base tables are left alone when they are not asked for.
INSTANTIATE_TEST_SUITE_P(Modes, ObjectStepsModes,
                         ::testing::Values(ModeCase{"baseTablesWithSysdba", true, CatalogMode::SysTables},
                                           ModeCase{"dbaViews", false, CatalogMode::DbaViews}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Captures the same database through both catalogs and compares the two models as a whole. This
// also catches differences in properties that the value-by-value test does not look at.
TEST_F(ObjectStepsTest, baseTablesAndDbaViewsGiveOneModelApartFromTheLinkSecrets)
{
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        DbCapture& capture = open(13);
        capture.setUseBaseTables(sysTables);
        ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
        // Index 0 holds the base table model, index 1 the one from the views. The model must leave
        // the capture here, as the next open() destroys that capture.
        models[sysTables ? 0 : 1] = capture.releaseDatabase();
    }
    // The views know neither the password nor the shared flag and the authentication user of a link.
    const std::vector<testsupport::KnownDifference> differences{
        {"linkSecretsAndSharing", [](schema::Database& model) {
             // Goes through every schema, so public links are levelled too. Only these four
             // properties are blanked; any other difference between the links still fails the
             // comparison.
             for (auto& schemaEntry : model.getSchemas())
                 for (auto& linkEntry : schemaEntry.second->getDatabaseLinks()) {
                     schema::DatabaseLink* link = linkEntry.second;
                     link->setPassword(L"");
                     link->setShared(false);
                     link->setAuthUserName(sql::Identifier());
                     link->setAuthPassword(L"");
                 }
         }}};
    // An empty string means no difference. Comparing with it makes a failure print the differing
    // text.
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], differences), "");
    // Without the neutralisation the comparison shows where the documents part.
    EXPECT_FALSE(testsupport::firstDifferingLines("a\nb\nc\n", "a\nx\nc\n").empty());
}

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    // Must equal the progress text of the step letter for letter; otherwise nothing is cancelled
    // and the run ends with 0 instead of 1.
    const wchar_t* progressText;
    bool (*keptBefore)(const schema::Database& model); ///< an object of an earlier step survives
};

class ObjectStepCancel : public ObjectStepsTest, public ::testing::WithParamInterface<CancelCase> {};

// A cancelled run returns 1, apart from 0 for a complete one and 2 for the failed one in
// DatabaseLinkPassword. The model can still be released and holds what the earlier steps read.
TEST_P(ObjectStepCancel, endsTheRunWithOneAndKeepsEarlierObjects)
{
    DbCapture& capture = open(13);
    capture.setUseBaseTables(true);
    // The capture gets the address of this local, so it has to stay in place until
    // captureSchemas() has returned.
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1);
    auto model = capture.releaseDatabase();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(GetParam().keptBefore(*model));
}

bool hasSchemaHr(const schema::Database& model)
{
    return model.getSchema(sql::Identifier(L"HR")) != nullptr;
}

// Looks SYS up without schemaOf, so a model without SYS gives a plain false. The predicates that
// follow use schemaOf and throw if HR is missing.
bool hasDirectory(const schema::Database& model)
{
    const schema::Schema* sys = model.getSchema(sql::SYS());
    return sys != nullptr && !sys->getDirectories().empty();
}

bool hasLibraries(const schema::Database& model)
{
    return !schemaOf(model, L"HR").getLibraries().empty();
}

// Looks at HR only; the public link alone would not satisfy it.
bool hasLinks(const schema::Database& model)
{
    return !schemaOf(model, L"HR").getDatabaseLinks().empty();
}

bool hasSynonyms(const schema::Database& model)
{
    return !schemaOf(model, L"HR").getSynonyms().empty();
}

bool hasSequences(const schema::Database& model)
{
    return !schemaOf(model, L"HR").getSequences().empty();
}

// Each row stops one step and asks for an object of the step just before it, so the table also
// fixes the step order: directories, libraries, links, synonyms, sequences, views. For example,
// stopping at "Views..." requires the sequences. A step put in between needs its own row and a new
// predicate in the row after it.
INSTANTIATE_TEST_SUITE_P(Steps, ObjectStepCancel,
                         ::testing::Values(CancelCase{"directories", L"Directories...", &hasSchemaHr},
                                           CancelCase{"libraries", L"Libraries...", &hasDirectory},
                                           CancelCase{"databaseLinks", L"Database links...", &hasLibraries},
                                           CancelCase{"synonyms", L"Synonyms...", &hasLinks},
                                           CancelCase{"sequences", L"Sequences...", &hasSynonyms},
                                           CancelCase{"views", L"Views...", &hasSequences}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

/// A link whose password the driver cannot decode.
void buildCorruptPassword(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    Builder::User dict{"DICT", "dict", "SYSTEM", "SYSTEM", {"SELECT ANY DICTIONARY", "ALTER SESSION"}, {"CONNECT"}};
    dict.sysdba = true;
    builder.addUser(dict);
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // The row is written straight into LINK$ because the password has to contain raw bytes. 0xff
    // and 0xfe never occur in valid UTF-8, while the readable "Tig" before them is what the test
    // searches for. HR must already be added, since its number goes into OWNER#. The letter after
    // \xfe must not be a hex digit, or it would become part of the escape.
    builder.insertRow("LINK$", {{"OWNER#", Builder::Value(std::int64_t{builder.userNumber("HR")})},
                                {"NAME", Builder::Value(std::string("BAD.WORLD"))},
                                {"HOST", Builder::Value(std::string("bad_tns"))},
                                {"USERID", Builder::Value(std::string("SCOTT"))},
                                {"PASSWORD", Builder::Value(Builder::RawText{"Tig\xff\xfer-77"})},
                                {"CTIME", Builder::Value(std::string("2024-01-01 00:00:00"))}});
    builder.commit();
}

// Checks that a value which cannot be decoded stops the run with 2 and is reported by column name,
// without any part of the value in the question or the log.
TEST(DatabaseLinkPassword, aCorruptPasswordEndsTheCaptureWithItsDataHidden)
{
    capture::test::harness();
    ora::OraSession session;
    auto connection = testsupport::connectFixture(capture::test::harness().driver(), "badlink", &buildCorruptPassword,
                                                  13, L"DICT", L"dict", 13);
    session.setConnection(connection.release());
    // Declared after the session, so it is destroyed first and can still use the connection.
    capture::test::CaptureWithLog run(&session);
    testsupport::RecordingQuestions questions;
    run.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    // The password is expected from the base tables only, so the broken value has to be read
    // through them.
    run.capture.setUseBaseTables(true);
    run.capture.setLogQueryTimings(true);
    EXPECT_EQ(run.capture.captureSchemas(), 2);
    ASSERT_EQ(questions.asked.size(), 1U);
    const std::string text = capture::test::narrow(questions.asked[0].text);
    // The message must still name the column, so that the user can find the bad value, while the
    // data is replaced by a placeholder.
    EXPECT_NE(text.find("Column: \"PASSWORD\"\nData: <hidden>\n"), std::string::npos) << text;
    // Searching for the readable beginning finds a leak even if the broken bytes were replaced or
    // cut off.
    EXPECT_EQ(text.find("Tig"), std::string::npos) << text;
    EXPECT_EQ(capture::test::narrow(run.log.str()).find("Tig"), std::string::npos);
}

// Checks the statements sent to server type 4 as well as the model: an empty library list alone
// would not show whether a query for it was run.
TEST_F(ObjectStepsTest, oracle73RunsNoDirectoryOrLibraryQueryButReadsLinks)
{
    DbCapture& capture = open(4);
    auto& hooks = testsupport::EmulatorHooks::get();
    // Recording starts after open(), so the joined text is about the capture and not about the
    // connecting.
    hooks.recordStatements(1);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    ASSERT_EQ(capture.getCatalogMode(), CatalogMode::SysTables);
    std::string all;
    for (int i = 0; i < hooks.recordedCount(); ++i)
        all += hooks.recorded(i, 0) + "\n";
    EXPECT_EQ(all.find("dir$"), std::string::npos) << all;
    EXPECT_EQ(all.find("library$"), std::string::npos) << all;
    EXPECT_NE(all.find("FROM sys.link$ l WHERE "), std::string::npos) << all;
    // Here the columns are o.type and s.cycle, without a trailing #. Together with the two absent
    // tables this ties the queries to the dictionary of this server type.
    EXPECT_NE(all.find("o.type = 5"), std::string::npos) << all;
    EXPECT_NE(all.find("s.cycle AS cycle_flag"), std::string::npos) << all;
    auto model = capture.releaseDatabase();
    const auto& hr = schemaOf(*model, L"HR");
    EXPECT_TRUE(hr.getLibraries().empty());
    const schema::DatabaseLink* link = findIn(hr.getDatabaseLinks(), L"REMOTE.WORLD");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getPassword(), L"Tiger-Secret-7731");
    // Shared links and authentication users came with 8.1.
    EXPECT_FALSE(link->isShared());
    EXPECT_TRUE(link->getAuthUserName().empty());
    const schema::Sequence* sequence = findIn(hr.getSequences(), L"DOWN_SEQ");
    ASSERT_NE(sequence, nullptr);
    // DOWN_SEQ is the fixture's cycling sequence, so a true value shows that the differently named
    // column really reaches the model.
    EXPECT_TRUE(sequence->isCycle());
}

// One query text for a login, a requested catalog and a mask of object types. build points to the
// const builder method of DbCapture that is to be called, which lets one test serve both links and
// synonyms.
struct TextCase {
    std::string name;
    const char* login;
    bool sysTables;
    std::uint32_t mask;
    std::wstring (DbCapture::*build)() const;
    std::wstring expected;
    bool whole; ///< else the text must end with expected
};

class ObjectStepTexts : public ::testing::TestWithParam<TextCase> {};

// Builds query texts without running them, on a session made from a server profile. The login
// under test is c.login, handed to setUpAsRun.
TEST_P(ObjectStepTexts, followMaskAndMode)
{
    const TextCase& c = GetParam();
    auto session = capture::test::profileSession(13, testsupport::DictionaryFixture::logins()[0]);
    DbCapture capture(nullptr, session.get());
    capture::test::setUpAsRun(capture, 13, c.login, c.sysTables, {sql::Identifier(L"HR")});
    // The SYSDBA bit is added to the listed privileges for DICT only. That is why the PLAIN rows
    // expect the user and all views even though they ask for the base tables.
    if (std::string(c.login) == "DICT")
        capture.setSessionPrivileges(capture::test::factsOf(13, "DICT").privileges | ora::OraSession::kSysdba);
    capture.setObjectTypeMask(c.mask);
    // The parentheses are required, because a call binds tighter than the .* operator.
    const std::wstring text = (capture.*c.build)();
    if (c.whole)
        EXPECT_EQ(text, c.expected);
    else
        EXPECT_TRUE(text.size() >= c.expected.size() && text.substr(text.size() - c.expected.size()) == c.expected)
            << capture::test::narrow(text);
}

// In the masks, 0x8 selects public links and 0xc adds those of the schemas; 0x20 and 0x30 do the
// same for synonyms. Where a catalog lacks a link column, the query selects NULL or 0 under the
// same alias, so both halves of a UNION ALL have equal columns in equal order. Rows marked false
// fix only the end of the text and leave the select list free to change.
INSTANTIATE_TEST_SUITE_P(
    Texts, ObjectStepTexts,
    ::testing::Values(
        TextCase{"publicLinksOnlyInBaseTables", "DICT", true, 0x8, &DbCapture::buildDatabaseLinkQuery,
                 L"FROM sys.link$ l WHERE (l.owner# = 1)", false},
        TextCase{"bothLinksInUserViews", "PLAIN", true, 0xc, &DbCapture::buildDatabaseLinkQuery,
                 L"SELECT /*+CHOOSE*/ user AS owner, db_link, username, password AS password, 0 AS shared_link, NULL "
                 L"AS auth_username, NULL AS auth_password, host FROM user_db_links UNION ALL SELECT /*+CHOOSE*/ "
                 L"owner, db_link, username, NULL AS password, 0 AS shared_link, NULL AS auth_username, NULL AS "
                 L"auth_password, host FROM all_db_links WHERE owner = 'PUBLIC'",
                 true},
        TextCase{"publicLinksOnlyInUserViews", "PLAIN", true, 0x8, &DbCapture::buildDatabaseLinkQuery,
                 L"SELECT /*+CHOOSE*/ owner, db_link, username, NULL AS password, 0 AS shared_link, NULL AS "
                 L"auth_username, NULL AS auth_password, host FROM all_db_links WHERE owner = 'PUBLIC'",
                 true},
        TextCase{"bothLinksInDbaViews", "DICT", false, 0xc, &DbCapture::buildDatabaseLinkQuery,
                 L"FROM sys.dba_db_links WHERE ( owner = 'HR' ) OR ( owner = 'PUBLIC' )", false},
        TextCase{"publicSynonymsInDbaViews", "DICT", false, 0x20, &DbCapture::buildSynonymQuery,
                 L"SELECT /*+ALL_ROWS*/ owner AS owner, synonym_name, table_owner, table_name, db_link FROM "
                 L"sys.dba_synonyms WHERE owner = 'PUBLIC' AND table_owner = 'HR'",
                 true},
        TextCase{"bothSynonymsInUserViews", "PLAIN", true, 0x30, &DbCapture::buildSynonymQuery,
                 L" FROM all_synonyms WHERE (owner = user OR (owner = 'PUBLIC' AND table_owner = user))", false},
        TextCase{"publicSynonymBranchHasNoHint", "DICT", true, 0x30, &DbCapture::buildSynonymQuery,
                 L" UNION ALL SELECT o.owner# AS owner, o.name AS synonym_name, s.owner AS table_owner, s.name AS "
                 L"table_name, s.node AS db_link FROM sys.syn$ s, sys.obj$ o WHERE o.obj# = s.obj#+0 AND o.owner# = "
                 L"1 AND s.owner = 'HR'",
                 false}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Tests both sides of the limit in both catalogs. Of the four combinations only 64 schemas with
// base tables may ask for FIRST_ROWS; 65 schemas, or the views, give ALL_ROWS.
TEST(ViewQueryHint, isAllRowsAboveSixtyFourSchemasOrOutsideTheBaseTables)
{
    auto session = capture::test::profileSession(13, testsupport::DictionaryFixture::logins()[0]);
    for (const std::size_t count : {std::size_t{64}, std::size_t{65}}) {
        std::set<sql::Identifier> schemas;
        // The names S0, S1 and so on are distinct, so the set really reaches the wanted size.
        for (std::size_t i = 0; i < count; ++i)
            schemas.insert(sql::Identifier(L"S" + std::to_wstring(i)));
        for (const bool sysTables : {true, false}) {
            DbCapture capture(nullptr, session.get());
            capture::test::setUpAsRun(capture, 13, "DICT", sysTables, schemas);
            const bool firstRows = count == 64 && sysTables;
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the query begins with the hint; a hint further inside the text does not count.
            EXPECT_EQ(
                capture.buildViewQuery().rfind(firstRows ? L"SELECT /*+FIRST_ROWS*/ " : L"SELECT /*+ALL_ROWS*/ ", 0),
                0U)
                << count << " schemas, base tables " << sysTables;
        }
    }
}

} // namespace
