// The longest gap of the main thread's event loop during each long step, on two generated models in which
// every table differs, offscreen: a 1 ms timer on the main thread measures the time between its ticks while
// the step runs as the program runs it (the progress dialog over a shown main window), beside an idle loop.
// The models are held by two stand-in schema browsers, so that the compare command runs as a user runs it.
// Usage: main_thread_gap_bench [tables ...] (default 20000 100000).
#include "BenchServices.h"
#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/FileDialogService.h"
#include "app/MessageService.h"
#include "app/SteadyClock.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncScriptWriter.h"
#include "compare_ui/SyncWizardFlow.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/Oci7Library.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "reports/TCreateDiffsReportForm.h"
#include "testsupport/FakeSchemaBrowser.h"
#include "testsupport/GeneratedModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvo::bench::kTableCompareOptions;
using orvo::bench::NoFileDialogs;
using orvo::bench::SilentMessages;

/// The longest time between two ticks of a 1 ms timer on the main thread while `step` runs, in ms; the step
/// starts from the event loop, as a click does.
double longestGap(const std::function<void()>& step)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QTimer::singleShot(20, [&] {
        step();
        // The tick after the step ends its gap.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    clock.start();
    ticks.start();
    loop.exec();
    ticks.stop();
    return static_cast<double>(longest) / 1e6;
}

class Bench {
public:
    Bench()
    {
        context.programFolder = ORVO_PROGRAM_FOLDER;
        std::ofstream(folder.filePath(QStringLiteral("ORVO.ini")).toStdString())
            << "[DiffReporting]\nXSLTProcessorCommand=\"" ORVO_FAKE_XSLT_PROCESSOR
               "\" -o \"%OutFile%\" \"%Stylesheet%\" \"%InFile%\"\n";
        ::setenv("ORVO_FAKE_WRITE", "1", 1);
        context.settings = std::make_unique<orvo::TApplicationSettings>(
            folder.path().toStdString(), context.programFolder, L"1.0", context.logStream);
        context.messages = std::make_unique<SilentMessages>();
        context.fileDialogs = std::make_unique<NoFileDialogs>();
        context.clock = std::make_unique<orvo::SteadyClock>();
        context.commonResources = std::make_unique<orvo::CommonResources>();
        orvo::MainFormParts parts;
        parts.schemaBrowser = [this](orvo::TMainForm&, QWidget* page, int index) {
            auto browser = std::make_unique<orvo::test::FakeSchemaBrowser>(page, index == 0 ? L"W" : L"R");
            (index == 0 ? workingView : referenceView) = browser.get();
            return std::unique_ptr<orvo::SchemaBrowser>(std::move(browser));
        };
        context.mainForm = std::make_unique<orvo::TMainForm>(
            context, orvo::compareUiMainFormParts(context, std::move(parts), nullptr));
        view = dynamic_cast<orvo::TDeltaViewFrame*>(context.mainForm->GetDeltaView());
        context.mainForm->resize(1000, 700);
        context.mainForm->show();
        context.progressForm = std::make_unique<orvo::TProgressForm>(*context.messages, context.mainForm.get());
        window = std::make_unique<orvo::TLogWindow>(*context.fileDialogs, *context.messages);
        window->resize(880, 623);
        compareOptions = orvo::delta::parseCompareOptions(kTableCompareOptions, std::strlen(kTableCompareOptions));
        options.setCompareOptions(*compareOptions);
        dbi::ociLibraryPath = ORAEMU_LIBRARY_WIDE;
        connection = dbi::connect(L"", L"DEMO", L"demo");
        QApplication::processEvents();
    }

    ~Bench()
    {
        view->CloseDelta();
        if (connection != nullptr)
            dbi::DatabaseDriver::getInstance()->releaseConnection(connection);
    }

    /// The gap of each step at one size.
    void run(int tables)
    {
        orvo::testsupport::GeneratedModelPair pair = orvo::testsupport::buildGeneratedModelPair(tables);
        giveModel(workingView, std::move(pair.working));
        giveModel(referenceView, std::move(pair.reference));
        // For comparison only: DatabaseDelta::compare run on the main thread, the delta then shown.
        report(tables, "comparison in place", longestGap([&] {
                   view->SetDelta(orvo::delta::DatabaseDelta::compare(nullptr, nullptr, workingView->GetDatabase(),
                                                                      referenceView->GetDatabase(), options));
                   context.mainForm->ShowDifferences();
               }));
        // The compare command as the user runs it: the wizard's Finish, the comparison on its worker under the
        // progress dialog, the delta shown in place of the one before.
        orvo::TCompareWizard& wizard = compareWizard();
        report(tables, "the comparison (wizard)", longestGap([&] {
                   if (!runCompareWizard(wizard) || view->GetDelta() == nullptr)
                       failed("the comparison");
               }));
        const orvo::delta::DatabaseDelta& delta = *view->GetDelta();

        report(tables, "differences report", longestGap([&] {
                   orvo::TCreateDiffsReportForm& form =
                       orvo::TCreateDiffsReportForm::Instance(context, context.mainForm.get());
                   form.SetDeltaViewFrame(view);
                   form.edPath->setText(folder.filePath(QStringLiteral("diffs.htm")));
                   form.cbOpenInBrowser->setChecked(false);
                   if (!form.Run() || !QFileInfo::exists(folder.filePath(QStringLiteral("diffs.htm"))))
                       failed("the differences report");
               }));

        orvo::SyncArchiveRequest loader;
        loader.archiveType = orvo::kArchiveTypeLoader;
        loader.loaderFolder = folder.filePath(QStringLiteral("loader")).toStdWString();
        report(tables, "loader archive", longestGap([&] {
                   window->OutStream.clear();
                   if (orvo::CreateSyncArchive(context, delta, *connection, loader, window->OutStream) !=
                       orvo::SyncOutcome::Written)
                       failed("the loader archive");
               }));
        QDir(QString::fromStdWString(loader.loaderFolder)).removeRecursively();

        orvo::SyncArchiveRequest exported;
        exported.archiveType = orvo::kArchiveTypeExport;
        exported.exportPath = folder.filePath(QStringLiteral("sync.dmp")).toStdWString();
        // None of the tables is in the demo database: each unload check fails and is logged, so the export step
        // ends by offering its log rather than running the unloader.
        report(tables, "export archive", longestGap([&] {
                   window->OutStream.clear();
                   orvo::CreateSyncArchive(context, delta, *connection, exported, window->OutStream);
               }));

        orvo::SyncScriptRequest script;
        script.path = folder.filePath(QStringLiteral("plan.sql")).toStdWString();
        script.analysis.clock = [] { return dbi::Timestamp(); };
        window->show();
        report(tables, "synchronisation script", longestGap([&] {
                   window->OutStream.clear();
                   if (orvo::CreateDdlUpdateScript(context, delta, 0, script, window->OutStream) !=
                       orvo::SyncOutcome::Written)
                       failed("the synchronisation script");
               }));
        window->OutStream.clear();
        window->hide();

        // Closed with "Tables" open in the navigator, as after browsing it.
        openTables();
        report(tables, "closing the comparison", longestGap([&] { context.mainForm->CloseDelta(); }));
    }

    void giveModel(orvo::test::FakeSchemaBrowser* browser, std::unique_ptr<orvo::schema::Database> model)
    {
        context.mainForm->DatabaseChanging(browser);
        browser->setModel(std::move(model));
        context.mainForm->DatabaseChanged(browser);
    }

    /// Clicks the wizard's Finish, or Cancel, as soon as it shows modally; then stops.
    static void answerWizard(QTimer& poll, bool finish)
    {
        QObject::connect(&poll, &QTimer::timeout, [&poll, finish] {
            if (auto* dialog = qobject_cast<orvo::TCompareWizard*>(QApplication::activeModalWidget())) {
                poll.stop();
                (finish ? dialog->btnFinish : dialog->btkCancel)->click();
            }
        });
        poll.start(1);
    }

    /// The wizard, made by the window's Compare action (its first show cancelled), with the run's options.
    orvo::TCompareWizard& compareWizard()
    {
        if (auto* made = dynamic_cast<orvo::TCompareWizard*>(context.mainForm->GetCompareWizard()))
            return *made;
        QTimer poll;
        answerWizard(poll, false);
        context.mainForm->ActionCompare->trigger();
        auto& wizard = *dynamic_cast<orvo::TCompareWizard*>(context.mainForm->GetCompareWizard());
        wizard.WriteOptionsPage(*compareOptions);
        return wizard;
    }

    /// The compare command, finished as soon as the wizard shows.
    bool runCompareWizard(orvo::TCompareWizard& wizard)
    {
        QTimer poll;
        answerWizard(poll, true);
        return wizard.Run();
    }

    void openTables()
    {
        orvo::NavTreeModel& nav = *view->navigatorModel();
        const QModelIndex root = nav.rootIndex();
        nav.fetchMore(root);
        view->tvNavigator->expand(root);
        for (int row = 0; row < nav.rowCount(root); ++row) {
            const QModelIndex folder = nav.index(row, 0, root);
            if (folder.data().toString() != QStringLiteral("Tables"))
                continue;
            nav.fetchMore(folder);
            view->tvNavigator->expand(folder);
            view->tvNavigator->expand(nav.index(0, 0, folder));
        }
        view->tvNavigator->repaint();
        QApplication::processEvents();
    }

    static void report(int tables, const char* step, double gap)
    {
        std::printf("%-24s %7d tables %9.1f ms\n", step, tables, gap);
        std::fflush(stdout);
    }

    static void failed(const char* step) { std::fprintf(stderr, "%s was not written\n", step); }

    QTemporaryDir folder;
    orvo::AppContext context;
    orvo::TDeltaViewFrame* view = nullptr;
    orvo::test::FakeSchemaBrowser* workingView = nullptr;
    orvo::test::FakeSchemaBrowser* referenceView = nullptr;
    std::unique_ptr<orvo::TLogWindow> window;
    std::unique_ptr<orvo::delta::CompareOptions> compareOptions;
    orvo::delta::DeltaOptions options;
    /// The demo database's session of the archive steps, owned by the driver.
    dbi::Connection* connection = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int arg = 1; arg < argc; ++arg)
        sizes.push_back(std::atoi(argv[arg]));
    if (sizes.empty())
        sizes = {20000, 100000};
    {
        Bench bench;
        Bench::report(0, "idle loop", longestGap([] {
                          QEventLoop idle;
                          QTimer::singleShot(2000, &idle, &QEventLoop::quit);
                          idle.exec();
                      }));
        for (const int tables : sizes)
            bench.run(tables);
    }
    return 0;
}
