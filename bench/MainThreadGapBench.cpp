// The longest gap of the main thread's event loop during each long step, offscreen: a 1 ms timer on the main
// thread measures the time between its ticks while the step runs as the program runs it (the progress dialog
// over a shown main window), beside an idle loop. The models are captured from a generated emulated database
// that holds the tables, the reference with every table's comment changed, and are held by the workspace's
// schema browsers; the archives run over that database, the report with the real processor, the comparison
// with the wizard's own options. Then a snapshot is cleared, loaded and handed over by a capture while a
// comparison is shown. Usage: main_thread_gap_bench [tables ...] (default 20000 100000).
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
#include "capture/DbCapture.h"
#include "compare_ui/CompareOptionsPageTable.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/OptionBoxModel.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncScriptWriter.h"
#include "compare_ui/SyncWizardFlow.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/OraSession.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "reports/TCreateDiffsReportForm.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "snapshot/SnapshotWriter.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/LargeSchemaGenerator.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/TDbViewFrame.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::bench::kTableCompareOptions;
constexpr int kServerType = 13;

/// Answers OK at once; the text goes to the error stream, so that a step that stops early says why.
class SilentMessages : public orvo::bench::SilentMessages {
public:
    orvo::MessageButton show(orvo::MessageType type, const std::wstring& text, unsigned buttons,
                             orvo::HelpContext help) override
    {
        std::fprintf(stderr, "box: %ls\n", text.c_str());
        return orvo::bench::SilentMessages::show(type, text, buttons, help);
    }
};

/// Answers an open dialog with the path set last; no other dialog.
class ChosenFile : public orvo::FileDialogService {
public:
    bool chooseOpenFile(const orvo::FileDialogRequest&, std::wstring& path) override
    {
        path = chosen;
        return !chosen.empty();
    }
    bool chooseSaveFile(const orvo::FileDialogRequest&, std::wstring&) override { return false; }
    bool chooseFolder(const orvo::FileDialogRequest&, std::wstring&) override { return false; }
    std::wstring chosen;
};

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
        // The settings' default processor: the report runs as the program runs it.
        context.settings = std::make_unique<orvo::TApplicationSettings>(
            folder.path().toStdString(), context.programFolder, L"1.0", context.logStream);
        context.messages = std::make_unique<SilentMessages>();
        auto dialogs = std::make_unique<ChosenFile>();
        fileDialogs = dialogs.get();
        context.fileDialogs = std::move(dialogs);
        context.clock = std::make_unique<orvo::SteadyClock>();
        context.commonResources = std::make_unique<orvo::CommonResources>();
        context.mainForm = std::make_unique<orvo::TMainForm>(
            context,
            orvo::compareUiMainFormParts(
                context, orvo::workspaceMainFormParts(context, {}, orvo::wiredDbViewServices(context)), nullptr));
        view = dynamic_cast<orvo::TDeltaViewFrame*>(context.mainForm->GetDeltaView());
        workingView = dynamic_cast<orvo::TDbViewFrame*>(context.mainForm->GetWorkingView());
        referenceView = dynamic_cast<orvo::TDbViewFrame*>(context.mainForm->GetReferenceView());
        context.mainForm->resize(1000, 700);
        context.mainForm->show();
        context.progressForm = std::make_unique<orvo::TProgressForm>(*context.messages, context.mainForm.get());
        window = std::make_unique<orvo::TLogWindow>(*context.fileDialogs, *context.messages);
        window->resize(880, 623);
        compareOptions = orvo::delta::parseCompareOptions(kTableCompareOptions, std::strlen(kTableCompareOptions));
        options.setCompareOptions(*compareOptions);
        orvo::testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home.path().toStdString());
        QApplication::processEvents();
    }

    ~Bench() { view->CloseDelta(); }

    /// The gap of each step at one size.
    void run(int tables)
    {
        // The database that the archives read: the users of the generated schema, and APP's tables made by its
        // own statements, so that they hold rows to unload; captured by DICT.
        const std::string name = "large" + std::to_string(tables);
        orvo::testsupport::buildLargeSchema(home.filePath(QString::fromStdString(name + ".db")).toStdString(),
                                            oraemu::ServerProfile::forServerType(kServerType), 0);
        createTables(std::wstring(name.begin(), name.end()), tables);
        orvo::ora::OraSession session;
        session.setConnection(dbi::connect(std::wstring(name.begin(), name.end()), L"DICT", L"dict"));
        std::unique_ptr<orvo::schema::Database> reference = capture(session);
        for (const auto& [tableName, table] : reference->getSchema(orvo::sql::Identifier(L"APP"))->getTables())
            table->setComment(L"Changed in the reference.");
        giveModel(workingView, capture(session));
        giveModel(referenceView, std::move(reference));
        // For comparison only: DatabaseDelta::compare run on the main thread, the delta then shown.
        report(tables, "comparison in place", longestGap([&] {
                   view->SetDelta(orvo::delta::DatabaseDelta::compare(nullptr, nullptr, workingView->GetDatabase(),
                                                                      referenceView->GetDatabase(), options));
                   context.mainForm->ShowDifferences();
               }));
        // The compare command as the user runs it: the wizard's Finish with its own options, the comparison on its
        // worker under the progress dialog, the delta shown in place of the one before.
        orvo::TCompareWizard& wizard = compareWizard();
        const auto compare = [&](const char* step) {
            report(tables, step, longestGap([&] {
                       if (!runCompareWizard(wizard) || view->GetDelta() == nullptr)
                           failed("the comparison");
                   }));
        };
        compare("the comparison (wizard)");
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

        // The archives run in the owner's session, as the working snapshot's.
        orvo::ora::OraSession owner;
        owner.setConnection(dbi::connect(std::wstring(name.begin(), name.end()), L"APP", L"app"));
        dbi::Connection& connection = *owner.getConnection();
        orvo::SyncArchiveRequest loader;
        loader.archiveType = orvo::kArchiveTypeLoader;
        loader.loaderFolder = folder.filePath(QStringLiteral("loader")).toStdWString();
        report(tables, "loader archive", longestGap([&] {
                   window->OutStream.clear();
                   if (orvo::CreateSyncArchive(context, delta, connection, loader, window->OutStream) !=
                       orvo::SyncOutcome::Written)
                       failed("the loader archive");
               }));
        QDir(QString::fromStdWString(loader.loaderFolder)).removeRecursively();

        orvo::SyncArchiveRequest exported;
        exported.archiveType = orvo::kArchiveTypeExport;
        exported.exportPath = folder.filePath(QStringLiteral("sync.dmp")).toStdWString();
        // Every table is in the database: the unload checks pass and the export step runs to its question.
        report(tables, "export archive", longestGap([&] {
                   window->OutStream.clear();
                   if (orvo::CreateSyncArchive(context, delta, connection, exported, window->OutStream) !=
                       orvo::SyncOutcome::Written)
                       failed("the export archive");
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

        // A snapshot replacing a shown comparison, each time with "Tables" open: cleared, loaded from a file,
        // and a captured model handed over.
        const std::wstring snapshot = folder.filePath(QStringLiteral("working.snp")).toStdWString();
        orvo::schema::SnapshotWriter().write(snapshot, *workingView->GetDatabase(), nullptr, {});
        compare("comparison again");
        openTables();
        report(tables, "clearing the snapshot", longestGap([&] { workingView->ClearDatabase(); }));
        fileDialogs->chosen = snapshot;
        report(tables, "loading a snapshot", longestGap([&] {
                   if (!workingView->OpenSnapshotFile() || workingView->GetDatabase() == nullptr)
                       failed("the snapshot");
               }));
        fileDialogs->chosen.clear();
        compare("comparison again");
        openTables();
        std::unique_ptr<orvo::schema::Database> captured = capture(session);
        report(tables, "capture handed over", longestGap([&] { giveModel(workingView, std::move(captured)); }));
        view->CloseDelta();
    }

    /// Tables T<n> of APP, each with a key, two more columns, a comment and one row.
    static void createTables(const std::wstring& database, int tables)
    {
        orvo::ora::OraSession owner;
        owner.setConnection(dbi::connect(database, L"APP", L"app"));
        dbi::auto_statement statement(owner.getConnection()->createStatement());
        for (int number = 1; number <= tables; ++number) {
            const std::wstring table = L"T" + std::to_wstring(number);
            statement->execute(L"CREATE TABLE " + table + L" (ID NUMBER(10) CONSTRAINT " + table +
                               L"_PK PRIMARY KEY, NAME VARCHAR2(30) NOT NULL, AMOUNT NUMBER(10,2))");
            statement->execute(L"COMMENT ON TABLE " + table + L" IS 'Generated table'");
            statement->execute(L"INSERT INTO " + table + L" VALUES (1, 'one', 1.5)");
        }
        owner.getConnection()->commit();
    }

    /// APP as the capture wizard takes it, on the worker's side of the run.
    static std::unique_ptr<orvo::schema::Database> capture(orvo::ora::OraSession& session)
    {
        std::wostringstream log;
        orvo::schema::DbCapture capture(&log, &session);
        capture.setSchemas({orvo::sql::Identifier(L"APP")});
        if (capture.captureSchemas() != 0)
            std::fprintf(stderr, "the capture failed\n");
        return capture.releaseDatabase();
    }

    /// What the main thread does around a capture: the window told, then the model handed to the browser.
    void giveModel(orvo::TDbViewFrame* browser, std::unique_ptr<orvo::schema::Database> model)
    {
        context.mainForm->DatabaseChanging(browser);
        browser->SetDatabase(std::move(model));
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
        // Every check box ticked, as a user who compares everything leaves the options page; a box's rules may
        // enable others, so until none is left.
        orvo::OptionBoxModel& boxes = wizard.optionsPage->model();
        for (bool clicked = true; clicked;) {
            clicked = false;
            for (orvo::OptionBoxModel::Box& box : boxes.boxes()) {
                if (box.desc->type == orvo::OptionControlType::CheckBox && box.enabled && box.visible &&
                    !box.isChecked()) {
                    boxes.click(box);
                    clicked = clicked || box.isChecked();
                }
            }
        }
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

    void failed(const char* step) const
    {
        std::fprintf(stderr, "%s was not written\n%s\n", step,
                     window->memLog->toPlainText().left(2000).toLocal8Bit().constData());
    }

    QTemporaryDir folder;
    /// The generated databases.
    QTemporaryDir home;
    orvo::AppContext context;
    ChosenFile* fileDialogs = nullptr;
    orvo::TDeltaViewFrame* view = nullptr;
    orvo::TDbViewFrame* workingView = nullptr;
    orvo::TDbViewFrame* referenceView = nullptr;
    std::unique_ptr<orvo::TLogWindow> window;
    std::unique_ptr<orvo::delta::CompareOptions> compareOptions;
    orvo::delta::DeltaOptions options;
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
