// The worker that writes a DDL archive of a schema model under the progress dialog.
#pragma once

#include "app/ProgressThread.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"

#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class DdlGenMulti : public ProgressThread {
    Q_OBJECT
public:
    /// The model is read during the run and must outlive it; the archive goes below the root folder.
    DdlGenMulti(const schema::Database& database, std::wstring rootFolder, const schema::DdlOptions& options,
                schema::DdlContentMask mask);
    ~DdlGenMulti() override;

protected:
    /// 0 when the archive was written, 2 after a failure (shown to the user).
    ProgressResult Run() override;

private:
    static bool ArchiveProgress(void* worker, unsigned percent);
    ProgressResult ShowError(const std::wstring& text, HelpContext helpContext);

    const schema::Database& database_;
    std::wstring rootFolder_;
    schema::DdlOptions options_;
    schema::DdlContentMask mask_;
};

} // namespace orvo
