// Tests against the emulated Oracle: the driver pointed at the built liboraemu.so and its databases.
#pragma once

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "testsupport/EmulatorHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dbi::test {

/// The emulator's test functions (testsupport/EmulatorHooks.h), always from the emulator these tests build,
/// whatever library the driver is pointed at when they are first reached.
struct EmulatorHooks : orvo::testsupport::EmulatorHooks {
    static EmulatorHooks& get();
};

std::wstring emulatorLibrary();
/// The databases built with the emulator (demo, test, test_utf8, test_we8).
std::filesystem::path emulatorDatabases();
/// The databases built for these tests (nocharset).
std::filesystem::path testDatabases();

/// Each test loads the emulator through its own driver; the connections die with it.
class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Connection* connect(const std::wstring& database = L"test", const std::wstring& user = L"scott",
                        const std::wstring& password = L"tiger");
    /// Runs a query and returns the first column of the first row as text.
    std::wstring queryText(Connection* connection, const std::wstring& sql);

    std::unique_ptr<Oracle7Driver> driver_;
};

/// A writable copy of a built database in a fresh folder that the emulator serves until destruction.
class ScratchHome {
public:
    explicit ScratchHome(const std::string& database);
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    std::filesystem::path folder_;
};

} // namespace dbi::test
