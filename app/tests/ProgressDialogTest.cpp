// Workers under the progress dialog: results and errors, progress, Cancel and questions.
#include "app/TProgressForm.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeWorker.h"
#include "testsupport/Screenshot.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using orvo::test::FakeWorker;
using orvo::test::FakeWorkerEnding;
using orvo::test::FakeWorkerRecord;
using orvo::test::FakeWorkerStep;
using Ending = FakeWorkerEnding::Kind;

/// Runs the action from the dialog's loop once the worker waits, then lets the worker go on.
class WhenWaiting {
public:
    // The record and everything the action captures must outlive this object, as both are used
    // from timer ticks. Ticks arrive only while an event loop runs, so a driver built before
    // RunThread stays idle until the dialog's loop starts.
    WhenWaiting(FakeWorkerRecord& record, std::function<void()> action) : record_(record), action_(std::move(action))
    {
        // The lambda holds this object's address, so the object has to stay where it was built.
        // The connection ends with timer_, its sender.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!record_.waiting())
                return;
            // The timer stops before the action because the action may run events itself, through
            // processEvents or qWait. The worker is still waiting then, so a further tick would
            // start the action a second time inside the first.
            timer_.stop();
            action_();
            // The release comes last, so the worker stays parked while the action reads and
            // operates the form.
            record_.release();
        });
        timer_.start(2);
    }

private:
    FakeWorkerRecord& record_;
    std::function<void()> action_;
    // Declared last and so destroyed first: no tick can reach an action_ that is already gone.
    QTimer timer_;
};

struct CallbackLog {
    int calls = 0;
    int code = 0;
    bool workerGiven = false;
};

// The callback keeps a reference to the log, so the log has to live until RunThread has returned.
orvo::ThreadDoneCallback recordingCallback(CallbackLog& log)
{
    return [&log](orvo::ProgressThread* worker, orvo::ProgressResult code, void*) {
        ++log.calls;
        // The cast is explicit because ProgressResult neither converts to a number nor compares
        // with one.
        log.code = static_cast<int>(code);
        log.workerGiven = worker != nullptr;
    };
}

// One way for a worker to end and what the dialog makes of it. An empty box means that no message
// may appear at all.
struct ResultCase {
    const char* name;
    FakeWorkerEnding ending;
    int code;
    /// The error box's text and help context, when one is shown.
    std::optional<std::wstring> box;
    // Compared only when box is set; the cases without a box carry 0.
    int helpContext;
};

// Inside this namespace the plain name means this fixture, which is why the tests write
// orvo::ProgressResult for the result type.
class ProgressResult : public testing::TestWithParam<ResultCase> {};

TEST_P(ProgressResult, closesWithTheMappedCodeThatTheCallbackAlsoReceives)
{
    const ResultCase& param = GetParam();
    orvo::test::FakeMessageService messages;
    // The answer is queued before the run, since the error box opens while RunThread is still
    // executing.
    if (param.box)
        messages.expect(orvo::mbOK);
    orvo::TProgressForm form(messages);
    FakeWorkerRecord record;
    CallbackLog log;
    // The worker has no steps, so its ending alone decides the code.
    const orvo::ProgressResult code = form.RunThread(
        std::make_unique<FakeWorker>(std::vector<FakeWorkerStep>{}, param.ending, record), recordingCallback(log));
    EXPECT_EQ(static_cast<int>(code), param.code);
    // The callback runs once for every ending, a returned or thrown cancellation (2) included.
    // Only a cancel made in the dialog suppresses it, as the ProgressCancel cases show.
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.code, param.code);
    EXPECT_TRUE(log.workerGiven);
    EXPECT_FALSE(form.isVisible());
    // An override cursor applies to the whole application until it is restored, so the endings by
    // exception must leave none behind either.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    if (param.box) {
        // An assertion that stops the test, because the lines below index the first message.
        ASSERT_EQ(messages.shown().size(), 1U);
        EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
        EXPECT_EQ(messages.shown()[0].text, *param.box);
        EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK | orvo::mbHelp});
        EXPECT_EQ(messages.shown()[0].helpContext, param.helpContext);
    } else {
        EXPECT_TRUE(messages.shown().empty());
    }
}

// The returned results keep their numbers 1, 2 and 3. A thrown int counts as a cancellation: code
// 2 and no box. The other three exceptions give 3 and a box, each with its own help context. The
// lambda turns name into the test's suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ProgressResult,
    testing::Values(ResultCase{"returnsSucceeded", FakeWorkerEnding::returning(orvo::prSucceeded), 1, std::nullopt, 0},
                    ResultCase{"returnsCancelled", FakeWorkerEnding::returning(orvo::prCancelled), 2, std::nullopt, 0},
                    ResultCase{"returnsFailed", FakeWorkerEnding::returning(orvo::prFailed), 3, std::nullopt, 0},
                    ResultCase{"throwsInt", FakeWorkerEnding::throwing(Ending::ThrowInt), 2, std::nullopt, 0},
                    ResultCase{"throwsUiException",
                               FakeWorkerEnding::throwing(Ending::ThrowUiException, L"Snapshot is damaged"), 3,
                               L"Snapshot is damaged", 502},
                    ResultCase{"throwsStdException",
                               FakeWorkerEnding::throwing(Ending::ThrowStdException, L"Disk full"), 3, L"Disk full",
                               501},
                    ResultCase{"throwsOther", FakeWorkerEnding::throwing(Ending::ThrowOther), 3,
                               L"Unknown exception raised!", 500}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST(ProgressDialog, aPercentageAbove100ShowsAFullBar)
{
    orvo::test::FakeMessageService messages;
    orvo::TProgressForm form(messages);
    FakeWorkerRecord record;
    form.RunThread(std::make_unique<FakeWorker>(std::vector{FakeWorker::percentText(150, L"Writing")},
                                                FakeWorkerEnding{}, record));
    EXPECT_EQ(form.lblPctComplete->text(), QStringLiteral("100%"));
    EXPECT_EQ(form.ProgressBar->value(), 100);
    // The report of 150 is limited for display but not refused: it returns true, so the worker may
    // go on.
    EXPECT_EQ(record.reports, std::vector<bool>{true});
}

TEST(ProgressDialog, theSamePercentageWithNewTextsUpdatesTheTextEachTimeAndMovesTheBarOnce)
{
    orvo::test::FakeMessageService messages;
    orvo::TProgressForm form(messages);
    // The spy is attached before the run so that it also sees the first move. QProgressBar emits
    // valueChanged only when the value differs from the one before.
    QSignalSpy moves(form.ProgressBar, &QProgressBar::valueChanged);
    FakeWorkerRecord record;
    form.RunThread(std::make_unique<FakeWorker>(
        std::vector{FakeWorker::percentText(30, L"Table A"), FakeWorker::percentText(30, L"Table B")},
        FakeWorkerEnding{}, record));
    // A report with a text crosses to the main thread even when its percentage is the old one;
    // otherwise "Table B" would never show.
    EXPECT_EQ(record.crossings.load(), 2U);
    EXPECT_EQ(form.lblWhat->text(), QStringLiteral("Table B"));
    ASSERT_EQ(moves.count(), 1);
    // The first index picks the emission, the second its argument, which is the new value.
    EXPECT_EQ(moves[0][0].toInt(), 30);
}

TEST(ProgressDialog, reportsWithoutTextCrossToTheMainThreadOncePerNewPercentage)
{
    orvo::test::FakeMessageService messages;
    orvo::TProgressForm form(messages);
    FakeWorkerRecord record;
    form.RunThread(std::make_unique<FakeWorker>(std::vector{FakeWorker::climb(1000000)}, FakeWorkerEnding{}, record));
    // One crossing for each new percentage up to 100, however many reports the worker makes in
    // between.
    EXPECT_EQ(record.crossings.load(), 100U);
    EXPECT_EQ(form.lblPctComplete->text(), QStringLiteral("100%"));
}

struct CancelCase {
    const char* name;
    std::function<void(orvo::TProgressForm&)> cancel;
    // Set for one case only, since the pictures have fixed names and each case would write the
    // same two.
    bool screenshots;
};

class ProgressCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(ProgressCancel, stopsReportsWithANewPercentageAndSkipsTheCallbackAlthoughTheWorkerSucceeds)
{
    const CancelCase& param = GetParam();
    orvo::test::FakeMessageService messages;
    orvo::TProgressForm form(messages);
    form.setWindowTitle(QStringLiteral("Reading definitions for SCOTT@ORCL"));
    FakeWorkerRecord record;
    CallbackLog log;
    // The starting values are the opposite of what is expected, so the test fails if the driver
    // never ran.
    bool stayedOpen = false;
    QString what;
    bool cancelEnabled = true;
    QString pct;
    // Runs on the main thread inside RunThread, while the worker is parked after its 42% report.
    WhenWaiting driver(record, [&] {
        pct = form.lblPctComplete->text();
        if (param.screenshots)
            orvo::test::saveScreenshot(form, QStringLiteral("progress-dialog"), QStringLiteral("progress-42"));
        param.cancel(form);
        // Lets events that the cancel posted take effect before the form's state is read.
        QCoreApplication::processEvents();
        stayedOpen = form.isVisible();
        what = form.lblWhat->text();
        cancelEnabled = form.Cancel->isEnabled();
        if (param.screenshots)
            orvo::test::saveScreenshot(form, QStringLiteral("progress-dialog"), QStringLiteral("progress-cancelled"));
        // A second Escape or close does not end the dialog while the worker runs.
        QTest::keyClick(&form, Qt::Key_Escape);
        form.close();
        QCoreApplication::processEvents();
        stayedOpen = stayedOpen && form.isVisible();
    });
    // The first report precedes the cancel and the other three follow it. The wait between them
    // makes that order certain.
    const orvo::ProgressResult code = form.RunThread(
        std::make_unique<FakeWorker>(std::vector{FakeWorker::percentText(42, L"Reading table SCOTT.EMP"),
                                                 FakeWorker::waitForRelease(), FakeWorker::percent(42),
                                                 FakeWorker::percent(43), FakeWorker::percentText(43, L"later")},
                                     FakeWorkerEnding{}, record),
        recordingCallback(log));
    EXPECT_EQ(pct, QStringLiteral("42%"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(what, QStringLiteral("Terminating..."));
    EXPECT_FALSE(cancelEnabled);
    // After the cancel, 42 without a text brings nothing new and still returns true. Then 43 is a
    // new percentage and returns false, and so does the report of 43 with a text.
    EXPECT_EQ(record.reports, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(log.calls, 0);
    // The code is still the worker's own ending, prSucceeded, although the callback was skipped.
    EXPECT_EQ(static_cast<int>(code), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgressCancel,
    testing::Values(CancelCase{"cancelButton",
                               [](orvo::TProgressForm& form) { QTest::mouseClick(form.Cancel, Qt::LeftButton); }, true},
                    CancelCase{"escapeKey", [](orvo::TProgressForm& form) { QTest::keyClick(&form, Qt::Key_Escape); },
                               false},
                    CancelCase{"windowManagerClose", [](orvo::TProgressForm& form) { form.close(); }, false}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on; true would swallow it and the label would not be painted.
        return false;
    }
};

TEST(ProgressDialog, aWorkersQuestionsReachItWithTheAnswersWhileTheDialogRepaints)
{
    orvo::test::FakeMessageService messages;
    // The answers are used in the order they are queued, one for each question.
    messages.expect(orvo::mbYes);
    messages.expect(orvo::mbYesToAll);
    messages.expect(orvo::mbCancel);
    orvo::TProgressForm form(messages);
    PaintCounter counter;
    form.lblWhat->installEventFilter(&counter);
    FakeWorkerRecord record;
    int paintsBeforeLastQuestion = 0;
    // The worker waits after its second question and before its third, so this count covers only
    // paints made up to that point.
    WhenWaiting driver(record, [&] {
        // Keeps the event loop turning for 20 ms so that pending paint events are delivered before
        // the count is read.
        QTest::qWait(20);
        paintsBeforeLastQuestion = counter.paints;
    });
    const unsigned buttons = orvo::mbYes | orvo::mbNo | orvo::mbYesToAll | orvo::mbCancel;
    form.RunThread(std::make_unique<FakeWorker>(
        std::vector{FakeWorker::ask(L"Replace \"a.sql\"?", buttons), FakeWorker::percentText(20, L"b.sql"),
                    FakeWorker::ask(L"Replace \"b.sql\"?", buttons), FakeWorker::percentText(40, L"c.sql"),
                    FakeWorker::waitForRelease(), FakeWorker::ask(L"Replace \"c.sql\"?", buttons),
                    FakeWorker::percent(60)},
        FakeWorkerEnding{}, record));
    // The offered buttons are combined into one mask, but each answer is a single button.
    EXPECT_EQ(record.answers, (std::vector<int>{orvo::mbYes, orvo::mbYesToAll, orvo::mbCancel}));
    ASSERT_EQ(messages.shown().size(), 3U);
    EXPECT_EQ(messages.shown()[1].text, L"Replace \"b.sql\"?");
    EXPECT_EQ(messages.shown()[1].type, orvo::MessageType::Confirmation);
    EXPECT_EQ(messages.shown()[1].buttons, buttons);
    EXPECT_GT(paintsBeforeLastQuestion, 0);
    // The box's text never shows as the step.
    EXPECT_EQ(form.lblWhat->text(), QStringLiteral("c.sql"));
}

} // namespace
