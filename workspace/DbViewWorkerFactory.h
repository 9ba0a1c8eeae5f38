// Makes the workers that the schema browser runs under the progress dialog.
#pragma once

#include "ddl/DdlContentMask.h"
#include "foundation/sql/Identifier.h"

#include <memory>
#include <set>
#include <string>

namespace orvo::ora {
class OraSession;
}
namespace orvo::schema {
class Database;
class DdlOptions;
} // namespace orvo::schema

namespace orvo {

class CaptureWorker;
class LoadWorker;
class ProgressThread;

/// Each maker may return null when it cannot make the worker (it then tells the user why).
class DbViewWorkerFactory {
public:
    virtual ~DbViewWorkerFactory() = default;
    /// The session may be null when none is current.
    virtual std::unique_ptr<CaptureWorker> createCaptureWorker(ora::OraSession* session,
                                                               const std::set<sql::Identifier>& schemas,
                                                               unsigned captureOptions) = 0;
    virtual std::unique_ptr<LoadWorker> createLoadWorker(const std::wstring& path) = 0;
    /// Writes one file per object below the root folder; the current directory is left alone.
    virtual std::unique_ptr<ProgressThread> createDdlArchiveWorker(const schema::Database& database,
                                                                   const std::wstring& rootFolder,
                                                                   const schema::DdlOptions& options,
                                                                   schema::DdlContentMask mask) = 0;
};

} // namespace orvo
