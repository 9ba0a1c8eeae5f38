// The live working database and the two models of the archive tests.
#pragma once

#include "schema/Database.h"
#include "sync/SyncArchive.h"
#include "testsupport/DeltaFixture.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace dbi {
class Connection;
class Oracle7Driver;
} // namespace dbi

namespace orvo::delta::test {

/// Connected as SCOTT to the emulated database of data/archive/database.sql; the models come from the
/// snapshot files of data/archive (working.xml and reference.xml, or those of a subfolder).
class ArchiveFixture {
public:
    explicit ArchiveFixture(const std::string& models = "archive");
    ~ArchiveFixture();
    ArchiveFixture(const ArchiveFixture&) = delete;
    ArchiveFixture& operator=(const ArchiveFixture&) = delete;

    /// The folder of the database file, built with the tests.
    static const std::filesystem::path& home();
    /// Verbose logging, fixed version strings and a fixed clock.
    static SyncArchiveOptions options();

    dbi::Connection& connection() noexcept { return *connection_; }
    testsupport::DeltaFixture& models() noexcept { return *models_; }
    const DatabaseDelta& delta();
    std::unique_ptr<SyncArchive> makeArchive(const SyncArchiveOptions& options = ArchiveFixture::options(),
                                             const IdentMap* schemaMappings = nullptr);
    std::wostringstream log;

private:
    std::unique_ptr<dbi::Oracle7Driver> driver_;
    dbi::Connection* connection_ = nullptr;
    std::unique_ptr<testsupport::DeltaFixture> models_;
};

} // namespace orvo::delta::test
