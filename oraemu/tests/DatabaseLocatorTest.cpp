/*
 * Checks how a connect string is reduced to a database name and how that name leads to a file in
 * the configured folder or to a refusal.
 */
#include "oraemu/DatabaseLocator.h"
#include "oraemu/OraError.h"

#include <gtest/gtest.h>

using namespace oraemu;

TEST(DatabaseLocator, takesTheNameFromEveryConnectForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"test", "test"},
        {"  test  ", "test"},
        {"", ""},
        {"(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521)))(CONNECT_DATA=(SERVICE_NAME=sales)))",
         "sales"},
        {"(description=(address=(protocol=tcp)(host=h)(port=1))(connect_data=(sid = orcl)))", "orcl"},
        {"//dbhost:1522/sales", "sales"},
    };
    for (const auto& [connect, name] : cases)
        EXPECT_EQ(DatabaseLocator::databaseName(connect), name) << connect;
}

TEST(DatabaseLocator, reportsTheFolderSearchedAndNeverLeavesIt)
{
    DatabaseLocator::setHome(ORAEMU_DATABASES_PATH);
    EXPECT_EQ(DatabaseLocator::locate("TEST").filename(), "test.db");
    EXPECT_EQ(DatabaseLocator::locate("").filename(), "demo.db");
    // Each of these must throw: a call that returns reaches ADD_FAILURE, and the error must carry
    // code 12154 and name the folder searched.
    for (const char* connect : {"missing", "../oraemu-home/test", "/etc/passwd", ".hidden"}) {
        try {
            DatabaseLocator::locate(connect);
            ADD_FAILURE() << connect;
        } catch (const OraError& error) {
            EXPECT_EQ(error.code(), 12154);
            EXPECT_NE(error.message().find(ORAEMU_DATABASES_PATH), std::string::npos) << error.message();
        }
    }
    // The home is set through a static call, so it would otherwise stay in force for later tests
    // of this process.
    DatabaseLocator::setHome({});
}
