/*
 * Points the Oracle driver at the emulator library and at a folder of databases for the length of
 * a test. The library path and the emulator's home folder are process-wide, so each user of them
 * puts back a known state afterwards. EmulatorTest does this around each test, and ScratchHome
 * does it for the home folder while a test needs a database it may write to.
 */
#include "EmulatorFixture.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"

#include <unistd.h>

#include <random>

namespace dbi::test {

EmulatorHooks& EmulatorHooks::get()
{
    // The shared hooks open the driver's client library path at their first use: the emulator's for that use,
    // the test's own choice again after.
    static EmulatorHooks hooks = [] {
        const std::wstring chosen = ociLibraryPath;
        ociLibraryPath = emulatorLibrary();
        EmulatorHooks result;
        try {
            static_cast<orvo::testsupport::EmulatorHooks&>(result) = orvo::testsupport::EmulatorHooks::get();
        } catch (...) {
            // A throw leaves the static uninitialised, so the next call tries again. The test's
            // own path must be back by then.
            ociLibraryPath = chosen;
            throw;
        }
        ociLibraryPath = chosen;
        return result;
    }();
    return hooks;
}

std::wstring emulatorLibrary()
{
    const std::string path = ORAEMU_LIBRARY_PATH;
    return std::wstring(path.begin(), path.end());
}

std::filesystem::path emulatorDatabases()
{
    return ORAEMU_DATABASES_PATH;
}

std::filesystem::path testDatabases()
{
    return DBI_TEST_DATABASES_PATH;
}

void EmulatorTest::SetUp()
{
    // The path must be set first, because constructing the driver loads the library it names.
    ociLibraryPath = emulatorLibrary();
    driver_ = std::make_unique<Oracle7Driver>();
    EmulatorHooks& hooks = EmulatorHooks::get();
    hooks.setHome(emulatorDatabases().c_str());
    hooks.clearInjectedErrors();
    hooks.resetCounters();
}

void EmulatorTest::TearDown()
{
    driver_.reset();
    EmulatorHooks::get().clearInjectedErrors();
    ociLibraryPath.clear();
}

Connection* EmulatorTest::connect(const std::wstring& database, const std::wstring& user, const std::wstring& password)
{
    return driver_->connect(database, user, password);
}

std::wstring EmulatorTest::queryText(Connection* connection, const std::wstring& sql)
{
    auto_statement statement(connection->createStatement());
    ResultSet* rows = statement->executeQuery(sql);
    // The query is expected to give a row; the marker text makes an empty result visible in a
    // failed comparison.
    if (!rows->next())
        return L"<no row>";
    return rows->getString(1);
}

ScratchHome::ScratchHome(const std::string& database)
{
    std::random_device device;
    // The process id and a random number keep test programs running at the same time out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("dbi-tests-" + std::to_string(getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(emulatorDatabases() / (database + ".db"), folder_ / (database + ".db"));
    // Switched last: if the copy throws, the destructor does not run, and the home folder is still
    // the old one.
    EmulatorHooks::get().setHome(folder_.c_str());
}

ScratchHome::~ScratchHome()
{
    // The emulator is moved off the folder before it is deleted. It goes to the standard
    // databases, not to whatever home was set before.
    EmulatorHooks::get().setHome(emulatorDatabases().c_str());
    std::error_code ignored;
    // The error code overload keeps a failed clean-up from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace dbi::test
