// The capture worker under the progress dialog: its settings, results, errors and questions.
#include "WorkspaceFixture.h"

#include "app/UiException.h"
#include "capture/DbCapture.h"
#include "dbi/SQLException.h"
#include "workspace/DbRetrieve.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvo::test {
namespace {

/// A worker whose capture run is the test's script; the rest of the worker is the real one.
class ScriptedRetrieve : public DbRetrieve {
public:
    // The script is taken by value and moved into the member, so the worker owns the callable for
    // the whole run. Whatever the callable captured by reference still belongs to the test and has
    // to outlive that run.
    ScriptedRetrieve(ora::OraSession* session, const TApplicationSettings& settings,
                     std::function<int(DbRetrieve&)> script)
        : DbRetrieve(session, settings, nullptr), script_(std::move(script))
    {
    }

protected:
    // Passes the worker itself to the script, so a test can call the static callbacks with a real
    // worker as their context. The int returned, or the exception thrown, goes to the real
    // DbRetrieve code, and its translation into a ProgressResult is what the tests check.
    int CaptureSchemas() override { return script_(*this); }

private:
    std::function<int(DbRetrieve&)> script_;
};

class CaptureWorkerRun : public FrameFixture {
protected:
    CaptureWorkerRun() { session = addSession(); }

    // The dialog takes the worker over and gives back the run's result. The tests read locals that
    // their scripts captured by reference right after this call, so it has to return only when the
    // script is done.
    ProgressResult run(std::function<int(DbRetrieve&)> script)
    {
        return context.progressForm->RunThread(
            std::make_unique<ScriptedRetrieve>(session, *context.settings, std::move(script)));
    }

    ora::OraSession* session = nullptr;
};

// One row pairs the two settings with the value the capture must end up with. The version matters
// for setting 1: "9.2" gives 1, while an empty version gives 2, the same as setting 2.
struct BaseTablesCase {
    const char* name;
    int setting;
    const wchar_t* version;
    int baseTableUse;
};

class CaptureWorkerSettings : public CaptureWorkerRun, public testing::WithParamInterface<BaseTablesCase> {};

TEST_P(CaptureWorkerSettings, useBaseTablesReachesTheCapture)
{
    // Both settings are in place before the worker is built, because the test reads the capture
    // straight after construction and runs nothing.
    context.settings->setUseBaseTables(GetParam().setting);
    context.settings->setUseBaseTablesVersion(schema::OraVersion(GetParam().version));
    DbRetrieve worker(session, *context.settings, nullptr);
    EXPECT_EQ(worker.GetCapture()->getBaseTableUse(), GetParam().baseTableUse);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureWorkerSettings,
    testing::Values(BaseTablesCase{"never", 0, L"9.2", 0}, BaseTablesCase{"upToVersion", 1, L"9.2", 1},
                    BaseTablesCase{"emptyVersionMeansAlways", 1, L"", 2}, BaseTablesCase{"always", 2, L"9.2", 2}),
    [](const testing::TestParamInfo<BaseTablesCase>& info) { return std::string(info.param.name); });

// An empty box means that the outcome must show no message, and helpContext is then not compared.
struct ResultCase {
    const char* name;
    std::function<int()> capture;
    ProgressResult code;
    std::wstring box;
    int helpContext;
};

class CaptureWorkerResults : public CaptureWorkerRun, public testing::WithParamInterface<ResultCase> {};

TEST_P(CaptureWorkerResults, captureOutcomeGivesTheDialogsResult)
{
    const ResultCase& c = GetParam();
    // The answer has to be queued before the run, since the box opens while RunThread is still
    // busy. Rows without a box queue nothing.
    if (!c.box.empty())
        messages->expect(mbOK);
    EXPECT_EQ(run([&c](DbRetrieve&) { return c.capture(); }), c.code);
    if (c.box.empty()) {
        EXPECT_TRUE(messages->shown().empty());
        return;
    }
    // An assertion that stops the test, because the lines below index the first message.
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].text, c.box);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned{mbOK | mbHelp});
    EXPECT_EQ(messages->shown()[0].helpContext, c.helpContext);
}

// The int maps to 0 for success and 1 for cancelled, with other values failing: 2 and 7 both give
// prFailed without a box. An exception also gives prFailed but opens an error box, whose help
// context tells a UiException (502) from other standard exceptions (501) and from a thrown
// non-exception such as 42 (500).
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureWorkerResults,
    testing::Values(ResultCase{"done", [] { return 0; }, prSucceeded, L"", 0},
                    ResultCase{"cancelled", [] { return 1; }, prCancelled, L"", 0},
                    ResultCase{"failed", [] { return 2; }, prFailed, L"", 0},
                    ResultCase{"anyOtherValueFailed", [] { return 7; }, prFailed, L"", 0},
                    ResultCase{"databaseError",
                               []() -> int {
                                   // Only the message is expected in the box. The error code and
                                   // the statement passed beside it must not be added to the text.
                                   throw dbi::SQLException(L"ORA-00942: table or view does not exist", 942,
                                                           L"SELECT 1 FROM x");
                               },
                               prFailed, L"SYSTEM-ERROR: ORA-00942: table or view does not exist", 501},
                    ResultCase{"standardException", []() -> int { throw std::runtime_error("bad"); }, prFailed,
                               L"SYSTEM-ERROR: bad", 501},
                    ResultCase{"uiException", []() -> int { throw UiException(L"no way"); }, prFailed,
                               L"SYSTEM-ERROR: no way", 502},
                    ResultCase{"anythingElse", []() -> int { throw 42; }, prFailed,
                               L"Unknown exception raised in catalog retrieval!", 500}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// The press field is the button the fake box answers with, and answer is the int that the capture
// must get back for it.
struct PromptCase {
    const char* name;
    bool warning;
    int mode;
    int helpContext;
    MessageButton press;
    std::wstring tail;
    unsigned buttons;
    int answer;
};

class CaptureWorkerPrompts : public CaptureWorkerRun, public testing::WithParamInterface<PromptCase> {};

TEST_P(CaptureWorkerPrompts, questionsOfTheCaptureAreBoxesWhoseAnswerGoesBack)
{
    const PromptCase& c = GetParam();
    messages->expect(c.press);
    // No row expects -1, so a script that did not run cannot pass by accident.
    int answer = -1;
    run([&c, &answer](DbRetrieve& worker) {
        // Called from inside the run, so that the question travels from a worker under the dialog
        // to the message box and its answer comes back the same way.
        answer = DbRetrieve::captureErrorPrompt(&worker, L"DATABASE-ERROR: ORA-01555", c.warning, c.mode,
                                                HelpContext(c.helpContext));
        return 0;
    });
    EXPECT_EQ(answer, c.answer);
    ASSERT_EQ(messages->shown().size(), 1U);
    // The two line breaks are expected even when the tail is empty, as in the rows with mode 0.
    EXPECT_EQ(messages->shown()[0].text, L"DATABASE-ERROR: ORA-01555\n\n" + c.tail);
    EXPECT_EQ(messages->shown()[0].type, c.warning ? MessageType::Warning : MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, c.buttons);
    EXPECT_EQ(messages->shown()[0].helpContext, c.helpContext);
}

const std::wstring kContinue = L"Continue?\n\nClick \"OK\" to continue, \"Cancel\" to terminate the capture.";
const std::wstring kIgnore =
    L"Ignore this error?\n\nClick \"Yes\" to ignore this error, \"Cancel\" to terminate the capture.";

// OK and Yes give 1, Yes to All gives 2 and Cancel gives 0. The Help button is expected exactly
// where the help context is not 0: 505 and 703 add mbHelp. Mode 5 must ask the same question as
// mode 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureWorkerPrompts,
    testing::Values(
        PromptCase{"informWithHelp", false, 0, 505, mbOK, L"", mbOK | mbHelp, 1},
        PromptCase{"informWarningWithoutHelp", true, 0, 0, mbOK, L"", mbOK, 1},
        PromptCase{"continueOk", false, 1, 0, mbOK, kContinue, mbOK | mbCancel, 1},
        PromptCase{"continueCancel", true, 1, 703, mbCancel, kContinue, mbOK | mbCancel | mbHelp, 0},
        PromptCase{"ignoreYes", false, 2, 703, mbYes, kIgnore, mbYes | mbYesToAll | mbCancel | mbHelp, 1},
        PromptCase{"ignoreYesToAll", false, 2, 703, mbYesToAll, kIgnore, mbYes | mbYesToAll | mbCancel | mbHelp, 2},
        PromptCase{"anyOtherModeAsksToIgnore", true, 5, 0, mbCancel, kIgnore, mbYes | mbYesToAll | mbCancel, 0}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(CaptureWorkerRun, callbacksWithoutAWorkerStopTheCapture)
{
    EXPECT_FALSE(DbRetrieve::captureProgress(nullptr, 5, L"x"));
    // Without a worker there is nobody to ask, so the result is 0, the same value that Cancel
    // gives.
    EXPECT_EQ(DbRetrieve::captureErrorPrompt(nullptr, L"x", false, 2, HelpContext()), 0);
}

TEST_F(CaptureWorkerRun, schemasReachTheCaptureAndItsModelIsHandedOverOnce)
{
    DbRetrieve worker(session, *context.settings, nullptr);
    worker.SetSchemas({sql::Identifier(L"HR"), sql::Identifier(L"SALES")});
    EXPECT_EQ(worker.GetCapture()->getSchemas(),
              (sql::IdentifierSet{sql::Identifier(L"HR"), sql::Identifier(L"SALES")}));
    // Ownership of the model moves to the caller on the first call, so the second one has nothing
    // left and returns null.
    EXPECT_NE(worker.ReleaseDatabase(), nullptr);
    EXPECT_EQ(worker.ReleaseDatabase(), nullptr);
}

} // namespace
} // namespace orvo::test
