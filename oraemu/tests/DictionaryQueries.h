// Helpers of the dictionary tests: the shared parse-all harness and its connections, and queries run through
// the driver with their rows as text.
#pragma once

#include "OciLibrary.h"

#include "oraemu/dictionary/DictionaryBuilder.h"

#include "testsupport/FixtureDatabases.h"
#include "testsupport/ParseAllHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dbi {
class Connection;
} // namespace dbi

namespace oraemu {
class ServerProfile;
} // namespace oraemu

namespace oraemu::test {

using Rows = std::vector<std::vector<std::wstring>>;

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
/// The rows as "a,b;c,d".
std::string flat(const Rows& rows);

/// A query a case checks: the rows it gives, as flat writes them, or the ORA code it fails with.
struct Check {
    const char* query;
    const char* rows;
    int code = 0; ///< the ORA code the query fails with, 0 when it gives the rows
};

/// Kept to the end of the process: its connections must not log off after the library's own statics died.
orvo::testsupport::ParseAllHarness& harness();

/// What a query gives: its rows as text ("<null>" for NULL), or the error.
struct Outcome {
    Rows rows;
    int code = 0; ///< -1 for an error of the database layer itself
    int offset = -1;
};

Outcome run(dbi::Connection& connection, const std::wstring& sql);
/// Every value of a query through the result set's getters the capture uses: 'b' a boolean (as "1" or "0"),
/// else the text ("<null>" for NULL). An error is a test failure and gives no rows.
Rows readTyped(dbi::Connection& connection, const std::wstring& sql, const std::vector<char>& kinds);
/// Runs a statement that is not a query; returns the Oracle error number or 0.
int exec(dbi::Connection& connection, const std::wstring& sql);

const orvo::testsupport::Login& login(const char* user);

/// Every occurrence of one text replaced by another.
std::wstring expand(std::wstring text, const std::wstring& from, const std::wstring& to);

using orvo::testsupport::ConnectionPtr;
/// A connection to a database of the current home folder, closed when dropped.
ConnectionPtr connect(const std::string& database, const std::wstring& user, const std::wstring& password);

/// Dictionary tests: the shared harness started first, the library's home folder put back after each test.
class DictionaryFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { harness(); }
    void TearDown() override { OciLibrary::get().setHome(OciLibrary::databases().c_str()); }
};

/// A nullable, visible column of a fixture table.
oraemu::DictionaryBuilder::Column column(const char* name, const char* type);

using orvo::testsupport::FixtureBuild;
using orvo::testsupport::fixtureHome;
/// orvo::testsupport::connectFixture through the shared harness's driver.
ConnectionPtr connectFixture(const std::string& name, FixtureBuild build, int serverType, const std::wstring& user,
                             const std::wstring& password, int from = 0);

/// The parse-all sweep: every column of every form of the named catalog views, as DICT, on every profile that
/// has the view, prepares. Each name must be a view of the dictionary.
void expectEveryColumnSelectable(const std::set<std::string>& views);

/// A statement naming columns (or a view) that a server type before `from` lacks.
struct LateColumns {
    const wchar_t* text;
    int from;
    int code = 904;   ///< the error before
    int viewFrom = 0; ///< ORA-00942 in place of `code` before this
};
/// Each statement prepares from its server type on and fails as given before.
void expectRefusedBefore(const std::vector<LateColumns>& statements);

} // namespace oraemu::test
