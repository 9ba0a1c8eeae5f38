/*
 * Prepares what an archive test needs: an emulated server to connect to and a working and a
 * reference model read from snapshot files. The constructor opens the connection and loads the
 * models, delta() compares them, and makeArchive() combines both with the fixture's public log. An
 * archive's log output therefore ends up in the fixture, where a test can read it.
 */
#include "ArchiveFixture.h"

#include "dbi/Connection.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <stdexcept>

namespace orvo::delta::test {

const std::filesystem::path& ArchiveFixture::home()
{
    static const std::filesystem::path folder(SYNC_ARCHIVE_HOME);
    return folder;
}

SyncArchiveOptions ArchiveFixture::options()
{
    SyncArchiveOptions options;
    options.verboseLogging = true;
    options.version = schema::DdlScriptVersion{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
    options.version.legalCopyright = L"2026 The Orvo developers";
    options.clock = [] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-16T07:05:03+00:00"); };
    return options;
}

ArchiveFixture::ArchiveFixture(const std::string& models)
{
    // The emulator has to be in place before the driver is created and connects.
    testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home());
    driver_ = std::make_unique<dbi::Oracle7Driver>();
    connection_ = driver_->connect(L"archive", L"SCOTT", L"tiger");
    models_ = std::make_unique<testsupport::DeltaFixture>(
        testsupport::readSnapshotFile(testsupport::testDataPath(models + "/working.xml")),
        testsupport::readSnapshotFile(testsupport::testDataPath(models + "/reference.xml")));
}

ArchiveFixture::~ArchiveFixture()
{
    // The connection is a plain pointer obtained from the driver and is not deleted here. The
    // library path is global, so it is cleared last to keep it from reaching later tests.
    models_.reset();
    driver_.reset();
    dbi::ociLibraryPath.clear();
}

const DatabaseDelta& ArchiveFixture::delta()
{
    // A null result means that the models are equal; it is turned into an exception here because
    // the method returns a reference.
    const DatabaseDelta* result = models_->compare();
    if (result == nullptr)
        throw std::logic_error("the archive models do not differ");
    return *result;
}

std::unique_ptr<SyncArchive> ArchiveFixture::makeArchive(const SyncArchiveOptions& options,
                                                         const IdentMap* schemaMappings)
{
    // The server version comes from the working model, not from the connection, and each call
    // compares the models through delta().
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    return std::make_unique<SyncArchive>(log, *connection_, models_->workingDatabase().getServerVersion(), delta(),
                                         schemaMappings, ddlOptions, options);
}

} // namespace orvo::delta::test
