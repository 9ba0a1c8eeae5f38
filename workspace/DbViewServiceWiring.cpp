/*
 * Binds the schema browser's service interfaces to the application's real wizards and workers.
 * Small adapters in the unnamed namespace keep only a reference to the context and look up what
 * they need when they are called. wiredDbViewServices puts them together into one set of services,
 * so the context must outlive every holder of that set.
 */
#include "workspace/DbViewServiceWiring.h"

#include "app/AppContext.h"
#include "app/LoadWorker.h"
#include "app/MessageService.h"
#include "app/TMainForm.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "workspace/CaptureWizard.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbLoad.h"
#include "workspace/DbRetrieve.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenMulti.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/SaveSnapshotWizardService.h"
#include "workspace/TCaptureWizard.h"
#include "workspace/TDdlGenerateWizard.h"

#include <QString>

#include <exception>

namespace orvo {

namespace {

/// The one capture wizard of the context, made when it is first shown.
class SharedCaptureWizard : public CaptureWizard {
public:
    explicit SharedCaptureWizard(AppContext& context) : context_(context) {}
    // The wizard is fetched from the context on each call, so the options and schemas read after
    // Execute come from the same instance the user filled in.
    bool Execute() override { return TCaptureWizard::Instance(context_).Execute(); }
    unsigned GetCaptureOptions() const override { return TCaptureWizard::Instance(context_).GetCaptureOptions(); }
    std::set<sql::Identifier> GetSelectedSchemas() const override
    {
        return TCaptureWizard::Instance(context_).GetSelectedSchemas();
    }

private:
    AppContext& context_;
};

// Forwards to the context's generation wizard. The main form is read from the context at each call
// rather than stored, so a form created or replaced after the wiring is still the one used.
class WizardDdlGenerationRun : public DdlGenerationRun {
public:
    explicit WizardDdlGenerationRun(AppContext& context) : context_(context) {}
    bool Generate(schema::Database& database, const std::wstring& snapshotFile) override
    {
        return TDdlGenerateWizard::Instance(context_, context_.mainForm.get()).Generate(database, snapshotFile);
    }

private:
    AppContext& context_;
};

// Makes the workers but does not start them; the caller owns each one and runs it.
class WorkerFactory : public DbViewWorkerFactory {
public:
    explicit WorkerFactory(AppContext& context) : context_(context) {}
    std::unique_ptr<CaptureWorker>
    createCaptureWorker(ora::OraSession* session, const std::set<sql::Identifier>& schemas, unsigned options) override
    {
        // Covers the constructor as well as the setters, because both the session and the schema
        // names can be refused. If SetSchemas throws, the unique_ptr frees the half-prepared
        // worker.
        try {
            auto worker = std::make_unique<DbRetrieve>(session, *context_.settings, &context_.logStream);
            worker->SetSchemas(schemas);
            worker->SetCaptureOptions(options);
            return worker;
        } catch (const std::exception& error) {
            // No session to read from, or a schema name the capture refuses.
            context_.messages->show(MessageType::Error,
                                    L"SYSTEM-ERROR: " + QString::fromUtf8(error.what()).toStdWString(), mbOK | mbHelp,
                                    kHelpStdException);
            // The error has already been shown here, so a caller only needs to check for null and
            // give up the capture.
            return nullptr;
        }
    }
    std::unique_ptr<LoadWorker> createLoadWorker(const std::wstring& path) override
    {
        // The worker keeps a reference to the settings and reads them during its run, so the
        // context's settings must stay in place until it has finished.
        return std::make_unique<DbLoad>(path, *context_.settings);
    }
    std::unique_ptr<ProgressThread> createDdlArchiveWorker(const schema::Database& database,
                                                           const std::wstring& rootFolder,
                                                           const schema::DdlOptions& options,
                                                           schema::DdlContentMask mask) override
    {
        return std::make_unique<DdlGenMulti>(database, rootFolder, options, mask);
    }

private:
    AppContext& context_;
};

} // namespace

DbViewServices wiredDbViewServices(AppContext& context)
{
    DbViewServices services;
    // The services are held by shared pointers, so copies of the returned set use the same
    // adapters.
    services.captureWizard = std::make_shared<SharedCaptureWizard>(context);
    services.saveSnapshotWizard = saveSnapshotWizardService(context);
    services.ddlGeneration = std::make_shared<WizardDdlGenerationRun>(context);
    services.workers = std::make_shared<WorkerFactory>(context);
    return services;
}

} // namespace orvo
