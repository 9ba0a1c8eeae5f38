#include "workspace/PlaceholderDbViewServices.h"

#include "app/AppContext.h"
#include "app/DbLoad.h"
#include "app/LoadWorker.h"
#include "app/TMainForm.h"
#include "schema/Database.h"
#include "workspace/CaptureWizard.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenMulti.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/SaveSnapshotWizardService.h"
#include "workspace/SchemaReportWizard.h"
#include "workspace/TDdlGenerateWizard.h"

namespace orvo {

namespace {

class NotBuilt {
public:
    explicit NotBuilt(AppContext& context) : context_(context) {}

    void say(const wchar_t* text) const
    {
        // Tested on each call, since there may be no main window; the message is then dropped.
        if (context_.mainForm)
            context_.mainForm->SetStatusText(text);
    }

protected:
    AppContext& context_;
};

class PlaceholderCaptureWizard : public CaptureWizard, NotBuilt {
public:
    using NotBuilt::NotBuilt;
    bool Execute() override
    {
        say(L"The capture wizard is not built yet.");
        // False goes with the empty options and the empty schema set below: nothing was chosen.
        return false;
    }
    unsigned GetCaptureOptions() const override { return 0; }
    std::set<sql::Identifier> GetSelectedSchemas() const override { return {}; }
};

class WizardDdlGenerationRun : public DdlGenerationRun {
public:
    explicit WizardDdlGenerationRun(AppContext& context) : context_(context) {}
    bool Generate(schema::Database& database, const std::wstring& snapshotFile) override
    {
        // Looks the wizard up on each run and passes the current main window, or null when there
        // is none.
        return TDdlGenerateWizard::Instance(context_, context_.mainForm.get()).Generate(database, snapshotFile);
    }

private:
    AppContext& context_;
};

class PlaceholderSchemaReportWizard : public SchemaReportWizard, NotBuilt {
public:
    using NotBuilt::NotBuilt;
    bool Run(schema::Database&) override
    {
        say(L"Schema reports are not built yet.");
        return false;
    }
};

class PlaceholderWorkerFactory : public DbViewWorkerFactory, NotBuilt {
public:
    using NotBuilt::NotBuilt;
    std::unique_ptr<CaptureWorker> createCaptureWorker(ora::OraSession*, const std::set<sql::Identifier>&,
                                                       unsigned) override
    {
        say(L"Capturing is not built yet.");
        // Callers must check for null, as there is no worker to start after the message.
        return nullptr;
    }
    std::unique_ptr<LoadWorker> createLoadWorker(const std::wstring& path) override
    {
        // Dereferences the settings, so the context must have them before a load worker is
        // requested.
        return std::make_unique<DbLoad>(path, *context_.settings);
    }
    std::unique_ptr<ProgressThread> createDdlArchiveWorker(const schema::Database& database,
                                                           const std::wstring& rootFolder,
                                                           const schema::DdlOptions& options,
                                                           schema::DdlContentMask mask) override
    {
        return std::make_unique<DdlGenMulti>(database, rootFolder, options, mask);
    }
};

} // namespace

DbViewServices placeholderDbViewServices(AppContext& context)
{
    DbViewServices services;
    services.captureWizard = std::make_shared<PlaceholderCaptureWizard>(context);
    services.saveSnapshotWizard = saveSnapshotWizardService(context);
    services.ddlGeneration = std::make_shared<WizardDdlGenerationRun>(context);
    services.schemaReportWizard = std::make_shared<PlaceholderSchemaReportWizard>(context);
    services.workers = std::make_shared<PlaceholderWorkerFactory>(context);
    return services;
}

} // namespace orvo
