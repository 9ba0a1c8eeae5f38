// The synchronisation wizard's script step on two generated models in which every table differs, at 5,000 to
// 20,000 tables: its log taken by the message window, beside one setPlainText of the same text; and the whole
// step, and the SQL*Loader archive step, under the progress dialog on a worker, beside the same step run in place.
#include "BenchServices.h"
#include "app/AppContext.h"
#include "app/FileDialogService.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TProgressForm.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncScriptWriter.h"
#include "compare_ui/SyncStep.h"
#include "compare_ui/SyncWizardFlow.h"
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/Oci7Library.h"
#include "delta/DatabaseDelta.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/GeneratedModel.h"

#include "TableSweep.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using orvo::bench::NoFileDialogs;
using orvo::bench::SilentMessages;

/// A comparison of each size and the log its script step writes.
struct Case {
    std::unique_ptr<orvo::testsupport::DeltaFixture> fixture;
    std::wstring log;
};

class Bench {
public:
    Bench()
    {
        context.settings = std::make_unique<orvo::TApplicationSettings>(folder.path().toStdString(), L"/opt/orvo/",
                                                                        L"1.0", context.logStream);
        context.messages = std::make_unique<SilentMessages>();
        context.fileDialogs = std::make_unique<NoFileDialogs>();
        window = std::make_unique<orvo::TLogWindow>(*context.fileDialogs, *context.messages);
        window->resize(880, 623);
        window->show();
        plain.resize(880, 623);
        plain.setReadOnly(true);
        plain.setLineWrapMode(QPlainTextEdit::NoWrap);
        plain.show();
        request.path = folder.filePath(QStringLiteral("plan.sql")).toStdWString();
        request.analysis.clock = [] { return dbi::Timestamp(); };
        QApplication::processEvents();
    }

    const Case& at(int tables)
    {
        Case& made = cases[tables];
        if (!made.fixture) {
            orvo::testsupport::GeneratedModelPair pair = orvo::testsupport::buildGeneratedModelPair(tables);
            made.fixture =
                std::make_unique<orvo::testsupport::DeltaFixture>(std::move(pair.working), std::move(pair.reference));
            made.fixture->compare();
            std::wostringstream log;
            orvo::CreateDdlUpdateScript(context, made.fixture->delta(), 0, request, log);
            made.log = log.str();
        }
        return made;
    }

    QTemporaryDir folder;
    orvo::AppContext context;
    std::unique_ptr<orvo::TLogWindow> window;
    std::unique_ptr<QPlainTextEdit> plainView = std::make_unique<QPlainTextEdit>();
    QPlainTextEdit& plain = *plainView;
    orvo::SyncScriptRequest request;
    std::map<int, Case> cases;
    /// The demo database's session of the archive step, owned by the driver; released before the program ends.
    dbi::Connection* connection = nullptr;
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

/// The step's log through the step's stream into the message window, in its blocks, then painted.
void BM_LogIntoWindow(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    for (auto _ : state) {
        state.PauseTiming();
        b.window->OutStream.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        {
            orvo::SyncStepLog log(b.window->OutStream);
            log << made.log;
        }
        b.window->OutStream.flush();
        b.window->memLog->repaint();
    }
    state.counters["lines"] = b.window->memLog->document()->blockCount();
    state.counters["chars"] = static_cast<double>(made.log.size());
    orvo::bench::perTable(state, tables);
}

/// Baseline: one setPlainText of the same text in a plain text control of the same size, then painted.
void BM_LogSetPlainText(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    for (auto _ : state) {
        state.PauseTiming();
        b.plain.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        b.plain.setPlainText(QString::fromStdWString(made.log));
        b.plain.repaint();
    }
    state.counters["lines"] = b.plain.document()->blockCount();
    orvo::bench::perTable(state, tables);
}

/// For reference, the way the window took a log before: each line inserted on its own, in blocks of 4,095
/// characters with the view scrolled to the end after each block.
void BM_LogLineByLine(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    constexpr std::size_t kOldBlock = 4095;
    for (auto _ : state) {
        state.PauseTiming();
        b.plain.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        bool atLineStart = true;
        bool hasLines = false;
        for (std::size_t block = 0; block < made.log.size(); block += kOldBlock) {
            const wchar_t* first = made.log.data() + block;
            const wchar_t* const last = made.log.data() + std::min(made.log.size(), block + kOldBlock);
            b.plain.setUpdatesEnabled(false);
            QTextCursor cursor(b.plain.document());
            cursor.movePosition(QTextCursor::End);
            cursor.beginEditBlock();
            while (first != last) {
                const wchar_t* end = first;
                while (end != last && *end != L'\n')
                    ++end;
                const QString text = QString::fromWCharArray(first, end - first);
                cursor.insertText(atLineStart && hasLines ? QLatin1Char('\n') + text : text);
                hasLines = true;
                atLineStart = end != last;
                first = end != last ? end + 1 : end;
            }
            cursor.endEditBlock();
            b.plain.moveCursor(QTextCursor::End);
            b.plain.setUpdatesEnabled(true);
            b.plain.verticalScrollBar()->setValue(b.plain.verticalScrollBar()->maximum());
        }
        b.plain.repaint();
    }
    orvo::bench::perTable(state, tables);
}

/// The script step as the wizard runs it (into a file, its log into the message window), in place (`worker` 0)
/// or on a worker under the progress dialog (`worker` 1).
void BM_ScriptStep(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    std::unique_ptr<orvo::TProgressForm> form;
    if (state.range(1) != 0)
        form = std::make_unique<orvo::TProgressForm>(*b.context.messages);
    b.context.progressForm = std::move(form);
    for (auto _ : state) {
        state.PauseTiming();
        b.window->OutStream.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        if (orvo::CreateDdlUpdateScript(b.context, made.fixture->delta(), 0, b.request, b.window->OutStream) !=
            orvo::SyncOutcome::Written)
            state.SkipWithError("the script was not written");
    }
    b.context.progressForm.reset();
    orvo::bench::perTable(state, tables);
}

/// The SQL*Loader archive step over the demo database's session (none of the tables is there, so each
/// table's unload check fails and is logged), its log into the message window, in place (`worker` 0) or on a
/// worker under the progress dialog (`worker` 1).
void BM_LoaderArchiveStep(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    if (!b.connection) {
        dbi::ociLibraryPath = ORAEMU_LIBRARY_WIDE;
        b.connection = dbi::connect(L"", L"DEMO", L"demo");
    }
    dbi::Connection* connection = b.connection;
    std::unique_ptr<orvo::TProgressForm> form;
    if (state.range(1) != 0)
        form = std::make_unique<orvo::TProgressForm>(*b.context.messages);
    b.context.progressForm = std::move(form);
    // The wizard shows the message window for the script only.
    b.window->hide();
    orvo::SyncArchiveRequest request;
    request.archiveType = orvo::kArchiveTypeLoader;
    request.loaderFolder = b.folder.filePath(QStringLiteral("loader")).toStdWString();
    for (auto _ : state) {
        state.PauseTiming();
        b.window->OutStream.clear();
        QDir(QString::fromStdWString(request.loaderFolder)).removeRecursively();
        QApplication::processEvents();
        state.ResumeTiming();
        if (orvo::CreateSyncArchive(b.context, made.fixture->delta(), *connection, request, b.window->OutStream) !=
            orvo::SyncOutcome::Written)
            state.SkipWithError("the archive was not written");
    }
    b.context.progressForm.reset();
    b.window->show();
    orvo::bench::perTable(state, tables);
}

/// The writer itself: the same step in place with its log discarded.
void BM_ScriptStepLogDiscarded(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Case& made = b.at(tables);
    std::wostream discard(nullptr);
    for (auto _ : state)
        orvo::CreateDdlUpdateScript(b.context, made.fixture->delta(), 0, b.request, discard);
    orvo::bench::perTable(state, tables);
}

void stepSweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"tables", "worker"})
        ->ArgsProduct({{5000, 10000, 20000}, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
}

BENCHMARK(BM_LogIntoWindow)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_LogSetPlainText)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_LogLineByLine)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_ScriptStep)->Apply(stepSweep);
BENCHMARK(BM_ScriptStepLogDiscarded)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_LoaderArchiveStep)->Apply(stepSweep);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (bench().connection != nullptr)
        dbi::DatabaseDriver::getInstance()->releaseConnection(bench().connection);
    bench().window.reset();
    bench().plainView.reset();
    bench().cases.clear();
    benchmark::Shutdown();
    return 0;
}
