// The worker that writes one schema report under the progress dialog.
#pragma once

#include "app/ProgressThread.h"
#include "ddl/DdlContentMask.h"

#include <string>
#include <vector>

namespace orvo::schema {
class Database;
class DdlOptions;
} // namespace orvo::schema

namespace orvo {

class CreateSchemaReportThread : public ProgressThread {
public:
    /// The database and the DDL options are read during the run and must outlive it. The image files
    /// go from imageSource into imageDestination, the resource files into the output folder.
    CreateSchemaReportThread(const schema::Database* database, std::wstring outputFolder, std::wstring stylesheetFolder,
                             std::wstring imageDestination, std::wstring imageSource, std::wstring resourceSource,
                             bool includeDdl, schema::DdlContentMask ddlMask, const schema::DdlOptions* ddlOptions);

    /// The report's progress callback; the context is the worker. False for a null context, else
    /// the answer of SetProgress.
    static bool ReportProgress(void* context, unsigned percent);

protected:
    /// 0 when the report is written, 2 after the message of a failure.
    ProgressResult Run() override;

private:
    ProgressResult ShowError(const std::wstring& text, HelpContext helpContext);
    /// A warning that names the objects left out, when there are any.
    void ShowSkipped(const std::vector<std::wstring>& skipped);

    const schema::Database* database_;
    const std::wstring outputFolder_;
    const std::wstring stylesheetFolder_;
    const std::wstring imageDestination_;
    const std::wstring imageSource_;
    const std::wstring resourceSource_;
    const bool includeDdl_;
    const schema::DdlContentMask ddlMask_;
    const schema::DdlOptions* ddlOptions_;
};

} // namespace orvo
