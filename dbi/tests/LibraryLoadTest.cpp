// Loading the client library: configured paths, the fall-back search and the driver singleton.
#include "EmulatorFixture.h"

#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/SQLException.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Driver.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace dbi::test {
namespace {

std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The tests change the process-wide library path and an environment variable, so each one must
// leave both cleared. The base is the plain test class because creating the driver is itself under
// test.
class LibraryLoad : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Leave the emulator's entry points in the table for whatever runs next.
        ociLibraryPath = emulatorLibrary();
        // Constructing a driver is what loads the library and fills the entry point table. The
        // object itself is not needed.
        Oracle7Driver reload;
        ociLibraryPath.clear();
        unsetenv("ORVO_OCI_LIBRARY");
    }

    // Creates a driver and returns the load error's message, or a marker when loading works. It
    // also checks that such an error carries code 0 and no SQL text, as no statement was involved.
    static std::wstring loadError()
    {
        try {
            Oracle7Driver driver;
        } catch (const SQLException& error) {
            EXPECT_EQ(error.getErrorCode(), 0);
            EXPECT_TRUE(error.getSQL().empty());
            return error.getMessage();
        }
        return L"<loaded>";
    }
};

TEST_F(LibraryLoad, aConfiguredLibraryThatCannotLoadIsNamed)
{
    ociLibraryPath = L"/nonexistent/libclient.so";
    EXPECT_EQ(loadError(), L"Unable to load oracle client DDL \"/nonexistent/libclient.so.");
}

TEST_F(LibraryLoad, aMissingEntryPointNamesTheFunctionAndTheModule)
{
    ociLibraryPath = widen(PARTIAL_OCI_LIBRARY_PATH);
    // The message may name the library as configured or by its resolved path, so both forms are
    // accepted.
    const std::wstring path = widen(std::filesystem::canonical(PARTIAL_OCI_LIBRARY_PATH).string());
    const std::wstring message = loadError();
    EXPECT_TRUE(message == L"Unable to find entry point for function \"oexfet()\" in DLL \"" + ociLibraryPath + L"." ||
                message == L"Unable to find entry point for function \"oexfet()\" in DLL \"" + path + L".")
        << std::string(message.begin(), message.end());
    // The seventeen entry points before it were stored.
    void* partial = dlopen(PARTIAL_OCI_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(partial, nullptr);
    // Opening the same library again gives the same addresses while it is loaded, so they can be
    // compared with the table. Entries stored before the failure are not rolled back.
    EXPECT_EQ(reinterpret_cast<void*>(oci().orlon), dlsym(partial, "orlon"));
    EXPECT_EQ(reinterpret_cast<void*>(oci().oexec), dlsym(partial, "oexec"));
    dlclose(partial);
}

TEST_F(LibraryLoad, theEnvironmentNamesTheLibraryWhenNoPathIsSet)
{
    // The last argument replaces any value already set. Each loadError call creates a new driver,
    // so the variable is read afresh every time.
    setenv("ORVO_OCI_LIBRARY", ORAEMU_LIBRARY_PATH, 1);
    EXPECT_EQ(loadError(), L"<loaded>");
    setenv("ORVO_OCI_LIBRARY", "/nonexistent/libenv.so", 1);
    EXPECT_EQ(loadError(), L"Unable to load oracle client DDL \"/nonexistent/libenv.so.");
    // A configured path takes precedence over the environment.
    ociLibraryPath = emulatorLibrary();
    EXPECT_EQ(loadError(), L"<loaded>");
}

TEST_F(LibraryLoad, withoutAnyNameTheBundledEmulatorBesideTheProgramIsTried)
{
    // An installed client would be found before the bundled library and change the outcome, so the
    // test is skipped there.
    if (void* client = dlopen("libclntsh.so", RTLD_NOW | RTLD_LOCAL)) {
        dlclose(client);
        GTEST_SKIP() << "an Oracle client is installed";
    }
    unsetenv("ORVO_OCI_LIBRARY");
    // On Linux this link leads to the running program. The expected error names the library in
    // that folder, which shows it was the last place tried.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const std::wstring expected = widen((program.parent_path() / "liboraemu.so").string());
    EXPECT_EQ(loadError(), L"Unable to load oracle client DDL \"" + expected + L".");
}

TEST_F(LibraryLoad, aFailedFirstConnectLoadsAgainOnTheNext)
{
    // In this style the child process starts the program again instead of continuing from a fork,
    // so it does not inherit a driver that earlier tests created.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process-wide driver is created once, so this runs in a fresh copy of the program.
    EXPECT_EXIT(
        {
            EmulatorHooks::get().setHome(emulatorDatabases().c_str());
            unsetenv("ORVO_OCI_LIBRARY");
            ociLibraryPath = L"/nonexistent/libclient.so";
            try {
                dbi::connect(L"test", L"scott", L"tiger");
                // The exit code tells which step failed: 2 if the first connect succeeded, 3 for a
                // wrong message, 4 for a wrong description or a second driver object. Only 0
                // passes.
                std::exit(2);
            } catch (const SQLException& error) {
                if (error.getMessage() != L"Unable to load oracle client DDL \"/nonexistent/libclient.so.")
                    std::exit(3);
            }
            ociLibraryPath = emulatorLibrary();
            Connection* connection = dbi::connect(L"test", L"scott", L"tiger");
            DatabaseDriver* driver = DatabaseDriver::getInstance();
            if (connection->getDescription() != L"scott@test" || DatabaseDriver::getInstance() != driver)
                std::exit(4);
            // The driver is kept even when the library cannot be loaded any more.
            ociLibraryPath = L"/nonexistent/libclient.so";
            dbi::connect(L"test", L"scott", L"tiger")->close();
            connection->close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace dbi::test
