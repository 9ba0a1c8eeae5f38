// A schema browser frame over fake services, fake wizards and workers, real settings, sessions and progress dialog.
#pragma once

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/DeltaView.h"
#include "app/LoadWorker.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TProgressForm.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/OraSession.h"
#include "ddl/DdlOptions.h"
#include "schema/Database.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeMainFormParts.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/CaptureWizard.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbViewHost.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/NavigatorModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/SchemaReportWizard.h"
#include "workspace/TDbViewFrame.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {

/// What the fakes saw, in order.
using EventLog = std::vector<std::string>;

// Stands in for the window around the frame. The frame owns it, while tests look at it through a
// raw pointer. It logs the database notifications, keeps the latest status text and offers no
// menus or other views.
class FakeHost : public DbViewHost {
public:
    explicit FakeHost(EventLog& log) : log_(log) {}
    void DatabaseChanging(SchemaBrowser*) override { log_.push_back("DatabaseChanging"); }
    void DatabaseChanged(SchemaBrowser*) override { log_.push_back("DatabaseChanged"); }
    void SetStatusText(const std::wstring& text) override { status = text; }
    QMenu* titleMenu() override { return nullptr; }
    QMenu* navigatorMenu() override { return nullptr; }
    DeltaView* GetDeltaView() override { return nullptr; }
    SchemaBrowser* GetWorkingView() override { return nullptr; }
    SchemaBrowser* GetReferenceView() override { return nullptr; }

    // A value that differs from the empty string, so a test can tell "no status was set" from "the
    // status was cleared".
    std::wstring status = L"(none)";

private:
    // The same log is given to the fake workers, so the order of host notifications and worker
    // creation can be checked in one list.
    EventLog& log_;
};

// Answers with whatever the test put into its public fields and shows no window; set finish to
// false to play a cancelled wizard.
class FakeCaptureWizard : public CaptureWizard {
public:
    bool Execute() override { return finish; }
    unsigned GetCaptureOptions() const override { return options; }
    std::set<sql::Identifier> GetSelectedSchemas() const override { return schemas; }

    bool finish = true;
    unsigned options = 0x5;
    std::set<sql::Identifier> schemas;
};

class FakeSaveWizard : public SaveSnapshotWizard {
public:
    bool SaveSnapshot(TDbViewFrame& frame) override
    {
        ++calls;
        // Clearing the flag is the only trace of a fake save: no file is written and no name is
        // set. With saves false the frame is left untouched, as after a cancel.
        if (saves)
            frame.SetModified(false);
        return saves;
    }
    bool saves = true;
    int calls = 0;
};

class FakeReportWizard : public SchemaReportWizard {
public:
    bool Run(schema::Database&) override { return true; }
};

class FakeDdlRun : public DdlGenerationRun {
public:
    bool Generate(schema::Database&, const std::wstring&) override { return true; }
};

/// How a fake worker ends: its Run result, or waiting for Cancel.
struct WorkerScript {
    // Returned in both cases, also after a cancel. A script that waits for Cancel therefore has to
    // set the result it wants to end with, or it reports success.
    ProgressResult result = prSucceeded;
    bool untilCancelled = false;
};

class FakeCaptureWorker : public CaptureWorker {
public:
    FakeCaptureWorker(WorkerScript script, std::unique_ptr<schema::Database> model)
        : script_(script), model_(std::move(model))
    {
    }
    // Moves the model out, so it can be taken once; a second call returns null.
    std::unique_ptr<schema::Database> ReleaseDatabase() override { return std::move(model_); }

protected:
    ProgressResult Run() override
    {
        // Keeps reporting 10 percent every 2 ms until UpdateProgress returns false. Without
        // untilCancelled the condition stops at its first half, so no progress is reported at all.
        while (script_.untilCancelled && UpdateProgress(10))
            msleep(2);
        return script_.result;
    }

private:
    WorkerScript script_;
    std::unique_ptr<schema::Database> model_;
};

// Loads nothing: it succeeds at once and hands out the path it was asked for, along with the
// document name and model chosen by the test.
class FakeLoadWorker : public LoadWorker {
public:
    FakeLoadWorker(std::wstring path, std::wstring document, std::unique_ptr<schema::Database> model)
        : path_(std::move(path)), document_(std::move(document)), model_(std::move(model))
    {
    }
    std::unique_ptr<schema::Database> ReleaseDatabase() override { return std::move(model_); }
    const std::wstring& GetPath() const override { return path_; }
    const std::wstring& GetDocumentName() const override { return document_; }

protected:
    ProgressResult Run() override { return prSucceeded; }

private:
    std::wstring path_;
    std::wstring document_;
    std::unique_ptr<schema::Database> model_;
};

class FakeArchiveWorker : public ProgressThread {
protected:
    ProgressResult Run() override { return prSucceeded; }
};

// Creates the fake workers and records the arguments the frame passed, so tests can check them
// after the run. Fields that steer a worker, such as capture, model, document and elapsed, must be
// set before the frame asks for one.
class FakeWorkers : public DbViewWorkerFactory {
public:
    FakeWorkers(EventLog& log, FakeClock& clock) : log_(log), clock_(clock) {}

    std::unique_ptr<CaptureWorker>
    createCaptureWorker(ora::OraSession* session, const std::set<sql::Identifier>& schemas, unsigned options) override
    {
        log_.push_back("createCaptureWorker");
        captureSession = session;
        captureSchemas = schemas;
        captureOptions = options;
        // The clock moves when the worker is created, not while it runs. A caller that reads it
        // before creation and again after the run sees exactly elapsed, 1234 by default, however
        // long the test really took.
        clock_.now += elapsed;
        // The function is called anew for each worker, so each one owns a separate model. If the
        // test set no function, the worker carries null.
        return std::make_unique<FakeCaptureWorker>(capture, model ? model() : nullptr);
    }
    std::unique_ptr<LoadWorker> createLoadWorker(const std::wstring& path) override
    {
        log_.push_back("createLoadWorker");
        clock_.now += elapsed;
        return std::make_unique<FakeLoadWorker>(path, document, model ? model() : nullptr);
    }
    std::unique_ptr<ProgressThread> createDdlArchiveWorker(const schema::Database&, const std::wstring& rootFolder,
                                                           const schema::DdlOptions&,
                                                           schema::DdlContentMask mask) override
    {
        log_.push_back("createDdlArchiveWorker");
        archiveFolder = rootFolder;
        archiveMask = mask;
        clock_.now += elapsed;
        return std::make_unique<FakeArchiveWorker>();
    }

    WorkerScript capture;
    std::function<std::unique_ptr<schema::Database>()> model;
    std::wstring document = L"x.snp";
    std::uint32_t elapsed = 1234;
    ora::OraSession* captureSession = nullptr;
    std::set<sql::Identifier> captureSchemas;
    unsigned captureOptions = 0;
    std::wstring archiveFolder;
    schema::DdlContentMask archiveMask = 0;

private:
    EventLog& log_;
    FakeClock& clock_;
};

/// A model with a database name, a user and a service, on a server type the DDL generator knows.
inline std::unique_ptr<schema::Database> namedModel(const std::wstring& databaseName = L"ORCL")
{
    auto model = schema::Database::create();
    model->setDatabaseName(databaseName);
    model->setServerType(L"ORACLE");
    model->setServerVersion(L"10.2.0.1.0");
    model->setUserName(L"SCOTT");
    model->setServiceName(L"orcl.local");
    return model;
}

/// The snapshot writer's model on a server type that the DDL generator knows.
inline std::unique_ptr<schema::Database> snapshotModel()
{
    auto model = orvo::testsupport::buildSnapshotModel();
    model->setServerType(L"ORACLE");
    return model;
}

// Builds a complete frame over fakes before each test. Tests steer it through the shared wizards
// and workers and the raw pointers to the fakes, then read the results from events, boxes, host
// and the frame itself. Derived fixtures that need other services destroy this frame and build
// their own.
class FrameFixture : public testing::Test {
protected:
    // The two variables are cleared before the settings and sessions are created, so the machine's
    // environment cannot influence them. After that the order follows the references: sessions
    // need the settings, the progress form needs the messages, and the fake workers need the
    // clock.
    FrameFixture()
    {
        ::unsetenv("ORVO_OCI_LIBRARY");
        ::unsetenv("ORAEMU_HOME");
        context.settings = std::make_unique<TApplicationSettings>(settingsDir.path().toStdString(), L"/opt/orvo/",
                                                                  L"1.0.45", context.logStream);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        // The raw pointer is taken before ownership moves into the context; the dialogs and clock
        // below follow the same pattern.
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeDialogs = std::make_unique<FakeFileDialogService>();
        dialogs = fakeDialogs.get();
        context.fileDialogs = std::move(fakeDialogs);
        auto fakeClock = std::make_unique<FakeClock>();
        clock = fakeClock.get();
        context.clock = std::move(fakeClock);
        context.commonResources = std::make_unique<CommonResources>();
        context.databaseSessions = std::make_unique<TDatabaseSessions>(*context.settings, sessionLog, nullptr);
        context.progressForm = std::make_unique<TProgressForm>(*context.messages);

        captureWizard = std::make_shared<FakeCaptureWizard>();
        saveWizard = std::make_shared<FakeSaveWizard>();
        workers = std::make_shared<FakeWorkers>(events, *clock);
        // The services share ownership of the wizards and workers with the fixture, so a test can
        // change a fake after the frame was built and the frame sees it.
        DbViewServices services;
        services.captureWizard = captureWizard;
        services.saveSnapshotWizard = saveWizard;
        services.ddlGeneration = std::make_shared<FakeDdlRun>();
        services.schemaReportWizard = std::make_shared<FakeReportWizard>();
        services.workers = workers;
        auto fakeHost = std::make_unique<FakeHost>(events);
        host = fakeHost.get();
        frame = std::make_unique<TDbViewFrame>(context, std::move(fakeHost), services);
        // Collects the frame's message boxes as "caption: text", so a caption "Error" with the
        // text "No file" is stored as "Error: No file". The hook belongs to this frame; one built
        // later needs its own.
        frame->applicationMessageBox = [this](const QString& text, const QString& caption) {
            boxes.push_back((caption + QStringLiteral(": ") + text).toStdWString());
        };
        frame->resize(800, 500);
    }

    ~FrameFixture() override
    {
        // Taken down in reverse of the dependencies: the frame uses the context, while the
        // progress form and the sessions refer to the messages and settings that the context still
        // holds.
        frame.reset();
        context.progressForm.reset();
        context.databaseSessions.reset();
    }

    ora::OraSession* addSession()
    {
        context.databaseSessions->AddSession(dbi::connect(L"", L"DEMO", L"demo"));
        // The connection was handed over to the session list, so the session is read back from
        // there.
        return context.databaseSessions->GetCurrentSession();
    }

    NavigatorModel& navigator() { return *frame->navigatorModel(); }

    /// The child of the parent with that caption, built first when it is still lazy.
    QModelIndex child(const QModelIndex& parent, const QString& caption)
    {
        if (navigator().canFetchMore(parent))
            navigator().fetchMore(parent);
        // Compares captions exactly and returns the first match, so a later sibling with the same
        // caption is not reached.
        for (int row = 0; row < navigator().rowCount(parent); ++row) {
            const QModelIndex index = navigator().index(row, 0, parent);
            if (navigator().caption(index) == caption)
                return index;
        }
        // Marks the test as failed without stopping it. In select the search then goes on below an
        // invalid index, so one missing schema can report several failures; the first names the
        // real gap.
        ADD_FAILURE() << "no node " << caption.toStdString();
        return QModelIndex();
    }

    /// Selects the object of the schema's folder in the navigator.
    QModelIndex select(const QString& schema, const QString& folder, const QString& object)
    {
        // Read from the inside out: the schema below the root, then the folder, then the object.
        // Each level is fetched by child before it is searched.
        const QModelIndex index = child(child(child(navigator().rootIndex(), schema), folder), object);
        frame->tvNavigator->setCurrentIndex(index);
        return index;
    }

    // Declared ahead of the context, as is the session log, so both outlive the settings and
    // sessions that use them.
    QTemporaryDir settingsDir;
    std::wostringstream sessionLog;
    /// The main window's parts above the workspace, for the tests that make one.
    FakeMainFormParts otherParts;
    AppContext context;
    // This pointer and the two after it look into objects owned by the context, and become stale
    // if a test replaces the service there.
    FakeMessageService* messages = nullptr;
    FakeFileDialogService* dialogs = nullptr;
    FakeClock* clock = nullptr;
    // Declared before the frame because the host and the fake workers write to it through
    // references.
    EventLog events;
    std::shared_ptr<FakeCaptureWizard> captureWizard;
    std::shared_ptr<FakeSaveWizard> saveWizard;
    std::shared_ptr<FakeWorkers> workers;
    // Owned by the frame, so code that rebuilds the frame must point this at the new host as well.
    FakeHost* host = nullptr;
    std::unique_ptr<TDbViewFrame> frame;
    std::vector<std::wstring> boxes;
};

} // namespace orvo::test
