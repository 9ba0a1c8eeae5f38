// The wizards and workers that the schema browser frames share.
#pragma once

#include <memory>

namespace orvo {

class CaptureWizard;
class DbViewWorkerFactory;
class DdlGenerationRun;
class SaveSnapshotWizard;
class SchemaReportWizard;

struct DbViewServices {
    std::shared_ptr<CaptureWizard> captureWizard;
    std::shared_ptr<SaveSnapshotWizard> saveSnapshotWizard;
    std::shared_ptr<DdlGenerationRun> ddlGeneration;
    std::shared_ptr<SchemaReportWizard> schemaReportWizard;
    std::shared_ptr<DbViewWorkerFactory> workers;
};

} // namespace orvo
