// A database error injected into every statement a capture of a rich fixture issues, one statement at a time.
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesTriggers.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>

namespace {

using namespace orvo;
using schema::DbCapture;

/// The capture issues fewer distinct statements than this; the cases past its count skip.
constexpr int kMaxStatements = 48;
/// The statements of one case.
constexpr int kBlock = 8;

/// A login and the catalog mode its capture runs in.
struct FaultMode {
    const char* name;
    const wchar_t* user;
    const wchar_t* password;
    // Handed to setUseBaseTables. The HR entry sets it too, although it is named after the user
    // views.
    bool sysTables;
    bool trace; ///< the login may set SQL trace
};

// The position in this array is the mode number that FaultCase, cleanRun and the suite of patterns
// share. The names end up in test names, so they keep to letters, digits and underscores.
const FaultMode kModes[] = {
    {"baseTables", L"DICT", L"dict", true, true},
    {"dbaViews", L"DICT", L"dict", false, true},
    {"userViews", L"HR", L"hr", true, false},
};

/// A capture of HR on the triggers-and-grants fixture on 10.2.0.4 with SQL trace on.
class FaultRun {
public:
    explicit FaultRun(const FaultMode& mode)
    {
        capture::test::harness();
        session_ = std::make_unique<ora::OraSession>();
        auto connection =
            testsupport::connectFixture(capture::test::harness().driver(), "triggerGrants",
                                        &testsupport::buildTriggerGrantFixture, 13, mode.user, mode.password, 5);
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // The callback is handed the address of a member, so a FaultRun must stay where it was
        // built. The unique_ptr members rule out a copy, and the declared destructor suppresses
        // the implicit move.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setTraceCapture(mode.trace);
        run_->capture.setUseBaseTables(mode.sysTables);
    }
    // The capture works on a raw pointer to the session, so it has to go before the session does.
    ~FaultRun()
    {
        run_.reset();
        session_.reset();
    }

    // The tests expect 0 from a capture that ran to its end and 2 from one that a database error
    // stopped.
    int capture() { return run_->capture.captureSchemas(); }
    std::string log() const { return capture::test::narrow(run_->log.str()); }

    /// Whether the session can write again: no read-only transaction was left open.
    std::string writeFailure()
    {
        dbi::auto_statement statement(session_->getConnection()->createStatement());
        std::string failure;
        try {
            statement->execute(L"CREATE TABLE fault_notes (id NUMBER)");
        } catch (const dbi::SQLException& error) {
            // ORA-00955 says that the name is already in use. CREATE TABLE commits by itself, so
            // the table of an earlier call may still be there, and that does not count as a
            // failure.
            if (error.getErrorCode() != 955)
                failure = "cannot create: " + capture::test::narrow(error.getMessage());
        }
        // Tried even when the CREATE failed, so the answer can hold both messages. An empty answer
        // means that both statements went through.
        try {
            statement->execute(L"INSERT INTO fault_notes (id) VALUES (1)");
        } catch (const dbi::SQLException& error) {
            failure += "cannot write: " + capture::test::narrow(error.getMessage());
        }
        // Takes back the inserted row. The table stays, which is why the CREATE above accepts 955.
        session_->getConnection()->rollback();
        return failure;
    }

    testsupport::RecordingQuestions questions;

private:
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

/// What a clean capture of a mode does: its distinct Oracle texts in their first order (the final trace-off left
/// out, since an error there leaves the trace on by the server's own doing) and the questions it asks (the views
/// hide the hidden column a column grant names).
struct CleanRun {
    std::vector<std::string> texts;
    std::vector<std::wstring> questions;
};

// The first call for a mode runs a whole capture and later calls read the stored result. The
// reference stays valid when another mode is added, because inserting into a std::map moves no
// elements.
const CleanRun& cleanRun(int mode)
{
    static std::map<int, CleanRun> issued;
    const auto known = issued.find(mode);
    if (known != issued.end())
        return known->second;
    // The right side of an assignment is evaluated first since C++17, so a lambda that throws
    // leaves no half-filled entry behind and the next call tries again.
    return issued[mode] = [mode] {
        capture::test::harness();
        auto& hooks = testsupport::EmulatorHooks::get();
        hooks.clearInjectedErrors();
        CleanRun found;
        FaultRun run(kModes[mode]);
        // Recording starts after the FaultRun is built, so the statements of the login stay out of
        // the list.
        hooks.recordStatements(1);
        const int result = run.capture();
        hooks.recordStatements(0);
        if (result != 0)
            throw std::runtime_error("the clean capture answered " + std::to_string(result));
        for (const auto& question : run.questions.asked) {
            // rfind with position 0 looks at the start of the text alone, which makes this a
            // prefix test. A question of another kind means that the fixture or the capture
            // changed, and the comparisons with this run would then mean nothing.
            if (question.text.rfind(L"LOGIC-ERROR-94: ", 0) != 0)
                throw std::runtime_error("the clean capture asked " + capture::test::narrow(question.text));
            found.questions.push_back(question.text);
        }
        for (int index = 0; index < hooks.recordedCount(); ++index) {
            const std::string text = hooks.recorded(index, 0);
            // A statement issued several times gets one index, that of its first appearance.
            if (text.find("sql_trace = FALSE") == std::string::npos &&
                std::find(found.texts.begin(), found.texts.end(), text) == found.texts.end())
                found.texts.push_back(text);
        }
        hooks.recordStatements(0);
        return found;
    }();
}

// Makes a text match itself literally: "v$version" becomes "v\$version" and "count(*)" becomes
// "count\(\*\)". Without it the "$" would be read as the end of the text.
std::string escapeRegex(const std::string& text)
{
    static const std::string special = "^$\\.*+?()[]{}|/";
    std::string out;
    for (const char ch : text) {
        if (special.find(ch) != std::string::npos)
            out += '\\';
        out += ch;
    }
    return out;
}

// Folds the ASCII letters alone and keeps the length, so an offset found in the folded text is
// also right in the original. patternFor depends on that when it cuts its piece.
std::string lowerCase(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return text;
}

/// A pattern of a piece of one statement that no other statement holds (patterns match without case).
std::string patternFor(const std::vector<std::string>& texts, std::size_t index)
{
    const std::string own = lowerCase(texts[index]);
    const auto unique = [&](const std::string& piece) {
        for (std::size_t other = 0; other < texts.size(); ++other)
            if (other != index && lowerCase(texts[other]).find(piece) != std::string::npos)
                return false;
        return true;
    };
    // Tries windows of 48 characters at every eighth offset, then windows of 160. A text of 100
    // characters offers seven short windows, at 0, 8 and so on up to 48, and no long one.
    for (const std::size_t width : {48U, 160U}) {
        for (std::size_t at = 0; at + width <= own.size(); at += 8) {
            if (unique(own.substr(at, width)))
                return escapeRegex(texts[index].substr(at, width));
        }
    }
    // With no window that is unique, the whole text serves. The anchors keep it from matching a
    // longer statement that contains it.
    return "^" + escapeRegex(texts[index]) + "$";
}

/// The statements whose errors the run passes over, with the errors it passes over (0: every one).
struct PassedOver {
    const char* piece;
    int code;
};
// A statement that matches no entry ends the run whatever the error. For "v$version" 942 is passed
// over, while 1031 stops the capture.
const PassedOver kPassedOver[] = {
    {"ALTER SESSION SET optimizer_mode", 0},
    {"SELECT sysdate, user", 0},
    {"product_component_version", 942},
    {"v$version", 942},
    {"session_roles", 0},
    {"_xml_tables", 942},
};

// The search minds the case, unlike the injection patterns, so the pieces must be spelt as the
// capture writes them.
bool passedOver(const std::string& text, int code)
{
    for (const PassedOver& entry : kPassedOver)
        if (text.find(entry.piece) != std::string::npos && (entry.code == 0 || entry.code == code))
            return true;
    return false;
}

struct InjectedError {
    const char* name;
    int code;
    // 0 raises the error at the parse and 1 at the execution. The expected end of the message
    // depends on it too.
    int phase;
    // The help context expected on the error question for this code.
    int helpContext;
};

const InjectedError kErrors[] = {
    {"ora00942AtParse", 942, 0, 725},
    {"ora01031AtParse", 1031, 0, 724},
    {"ora01555AtExecution", 1555, 1, 505},
};

struct FaultCase {
    int mode;
    // In a test parameter this is the first statement of a block. In a call of
    // expectInjectedRunEnds it is the one statement to fail.
    int statement;
    InjectedError error;
};

class FaultInjectionTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // A failed ASSERT leaves expectInjectedRunEnds before its own clean-up, and the hooks are
    // shared, so they are reset here for the next case.
    void TearDown() override
    {
        testsupport::EmulatorHooks::get().clearInjectedErrors();
        testsupport::EmulatorHooks::get().recordStatements(0);
    }
};

// The parameter is an index into kModes.
class FaultInjectionStatements : public ::testing::TestWithParam<int> {};

TEST_P(FaultInjectionStatements, fitTheCasesAndEachPatternMatchesItsOwnStatementAlone)
{
    const auto& texts = cleanRun(GetParam()).texts;
    // Statements past kMaxStatements would have no case, so growth beyond it has to fail here.
    ASSERT_LE(texts.size(), static_cast<std::size_t>(kMaxStatements));
    // With an empty or very short list the loop below would pass without proving much.
    ASSERT_GT(texts.size(), 20U);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const std::regex pattern(patternFor(texts, index), std::regex::ECMAScript | std::regex::icase);
        for (std::size_t other = 0; other < texts.size(); ++other)
            EXPECT_EQ(std::regex_search(texts[other], pattern), other == index) << index << " and " << other;
    }
}

/// Injects the error into one statement of a mode's capture and checks how the run ends.
void expectInjectedRunEnds(const FaultCase& c)
{
    // Has to come before the injection: the first call for a mode runs its own capture and clears
    // the injected errors.
    const CleanRun& clean = cleanRun(c.mode);
    const auto& texts = clean.texts;
    SCOPED_TRACE("statement " + std::to_string(c.statement));
    const std::string& statement = texts[c.statement];
    auto& hooks = testsupport::EmulatorHooks::get();
    FaultRun run(kModes[c.mode]);
    // The last argument is 1 for a parse error, for which the message is expected to say position
    // 2. The FaultRun above is built first, so the error cannot strike its login.
    ASSERT_EQ(hooks.injectError(patternFor(texts, c.statement).c_str(), c.error.code, c.error.phase,
                                c.error.phase == 0 ? 1 : 0),
              0);
    hooks.recordStatements(1);
    const int result = run.capture();
    const int recorded = hooks.recordedCount();
    const std::string last = recorded > 0 ? hooks.recorded(recorded - 1, 0) : std::string();
    hooks.recordStatements(0);
    // Cleared before the checks, since writeFailure issues statements of its own.
    hooks.clearInjectedErrors();

    if (passedOver(statement, c.error.code)) {
        EXPECT_EQ(result, 0) << statement << "\n" << run.log();
        std::vector<std::wstring> asked;
        // The comparison below covers number and order: a passed-over error may neither add a
        // question nor lose one.
        for (const auto& question : run.questions.asked)
            asked.push_back(question.text);
        EXPECT_EQ(asked, clean.questions) << statement;
    } else {
        EXPECT_EQ(result, 2) << statement << "\n" << run.log();
        // back() below needs a question to be there, and the last one must be the error itself.
        ASSERT_FALSE(run.questions.asked.empty()) << statement;
        // The questions before the error are those of the clean run.
        for (std::size_t index = 0; index + 1 < run.questions.asked.size(); ++index)
            EXPECT_NE(std::find(clean.questions.begin(), clean.questions.end(), run.questions.asked[index].text),
                      clean.questions.end())
                << capture::test::narrow(run.questions.asked[index].text);
        const auto& error = run.questions.asked.back();
        const std::string text = capture::test::narrow(error.text);
        char code[16];
        // Pads the code to five digits, so 942 gives "ORA-00942".
        std::snprintf(code, sizeof code, "ORA-%05d", c.error.code);
        EXPECT_EQ(text.rfind(std::string("DATABASE-ERROR: ") + code, 0), 0U) << text;
        const std::string tail =
            c.error.phase == 0 ? "[ at position 2 in: \"" + statement + "\" ]" : "\n[ in: \"" + statement + "\" ]";
        // The length is tested first, because the subtraction would wrap round for a text shorter
        // than the tail.
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << text;
        EXPECT_EQ(error.helpContext, c.error.helpContext);
        EXPECT_FALSE(error.warning);
    }
    // The trace must be switched off as the last statement even after an error stopped the
    // capture.
    if (kModes[c.mode].trace) {
        EXPECT_NE(last.find("sql_trace = FALSE"), std::string::npos) << last;
    }
    EXPECT_EQ(run.writeFailure(), "");
}

TEST_P(FaultInjectionTest, endsTheRunWithTheErrorAndPutsTheSessionBack)
{
    const FaultCase& c = GetParam();
    const std::size_t count = cleanRun(c.mode).texts.size();
    // With 30 statements, for example, the block at 24 runs 24 to 29 and the blocks at 32 and 40
    // skip.
    if (static_cast<std::size_t>(c.statement) >= count)
        GTEST_SKIP() << "the capture issues " << count << " statements";
    for (int statement = c.statement; statement < c.statement + kBlock && statement < static_cast<int>(count);
         ++statement)
        expectInjectedRunEnds({c.mode, statement, c.error});
}

/// Each case injects into a block of statements: one process per statement would spend its time starting up.
std::vector<FaultCase> faultCases()
{
    // Three modes, six blocks of eight and three errors make 54 cases.
    std::vector<FaultCase> cases;
    for (int mode = 0; mode < static_cast<int>(std::size(kModes)); ++mode)
        for (int statement = 0; statement < kMaxStatements; statement += kBlock)
            for (const InjectedError& error : kErrors)
                cases.push_back({mode, statement, error});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, FaultInjectionTest, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Gives names such as "baseTables_statements08to15_ora00942AtParse",
                             // which fit the buffer with room to spare.
                             char name[64];
                             std::snprintf(name, sizeof name, "%s_statements%02dto%02d_%s",
                                           kModes[info.param.mode].name, info.param.statement,
                                           info.param.statement + kBlock - 1, info.param.error.name);
                             return std::string(name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryMode, FaultInjectionStatements, ::testing::Range(0, static_cast<int>(std::size(kModes))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kModes[info.param].name);
                         });

} // namespace
