// The program's folder holds the emulator and its demo database, which the driver reaches unconfigured.
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/OraSession.h"
#include "schema/OraVersion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Both environment variables are removed first, so the driver has to find library and database by
// the folder layout alone.
TEST(RuntimeLayout, emptyConnectStringReachesTheBundledDemoDatabase)
{
    ::unsetenv("ORVO_OCI_LIBRARY");
    ::unsetenv("ORAEMU_HOME");
    // The link gives the running test's own path, so the result does not depend on the working
    // directory.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "liboraemu.so"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "oraemu-home" / "demo.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "orvo"));

    orvo::ora::OraSession session;
    session.setConnection(dbi::connect(L"", L"DEMO", L"demo"));
    ASSERT_NE(session.getConnection(), nullptr);
    // With start position 0, rfind can match only at the front: "10.2.0" gives 0, "110.2" gives
    // npos.
    EXPECT_EQ(session.getServerVersion().toString().rfind(L"10.2", 0), 0u)
        << session.getServerVersion().toString().size();
}

} // namespace
