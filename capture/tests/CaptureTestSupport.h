// Helpers of the capture tests: the shared parse-all harness, sessions on emulated databases, and a capture set
// up as the run sets it up for a login.
#pragma once

#include "capture/DbCapture.h"
#include "dbi/oracle/OraSession.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "testsupport/ParseAllHarness.h"

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::capture::test {

std::string narrow(const std::wstring& text);

/// A progress callback that cancels the run at the step of that progress text, and at the run's end.
struct CancelAt {
    std::wstring text;
    static bool callback(void* context, int, const wchar_t* text)
    {
        return text == nullptr || static_cast<CancelAt*>(context)->text != text;
    }
};

/// A nullable column of a dictionary table.
oraemu::DictionaryBuilder::Column column(const char* name, const char* type);
oraemu::DictionaryBuilder::Table makeTable(const char* owner, const char* name,
                                           std::vector<oraemu::DictionaryBuilder::Column> columns);

/// Kept to the end of the process: its connections must not log off after the library's own statics died.
testsupport::ParseAllHarness& harness();

/// A session over a connection of the harness's driver to a database of the emulator's current home.
std::unique_ptr<ora::OraSession> openSession(const std::string& database, const std::string& user,
                                             const std::string& password);
/// A session on the profile database of a server type; the emulator serves the profile databases again.
std::unique_ptr<ora::OraSession> profileSession(int serverType, const testsupport::Login& login);

/// How the run would see a login: its privilege bits and whether it holds SELECT_CATALOG_ROLE.
struct LoginFacts {
    int privileges;
    bool selectCatalogRole;
};
LoginFacts factsOf(int serverType, const std::string& user);

/// Sets a capture up as the run does before its steps: the schemas, the profile's version, the login's privileges,
/// the catalog mode (baseTableUse 2 when sysTables, else 0), the owner predicates, the catalog view flags, the
/// physical-attribute lists, and in mode 0 the user numbers.
void setUpAsRun(schema::DbCapture& capture, int serverType, const std::string& user, bool sysTables,
                const std::set<sql::Identifier>& schemas = {});

/// A capture over a session, with the log kept.
struct CaptureWithLog {
    explicit CaptureWithLog(ora::OraSession* session) : capture(&log, session) {}
    std::wostringstream log;
    schema::DbCapture capture;
};

} // namespace orvo::capture::test
