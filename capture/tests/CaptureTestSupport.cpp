/*
 * Gives the capture tests their table builders, their sessions on the emulator and a capture that
 * is prepared without a run. Sessions are opened through one driver harness that the whole process
 * shares. setUpAsRun() takes its privileges from factsOf() instead of asking a server, then sets
 * the mode and the predicates in the order they depend on each other.
 */
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"

namespace orvo::capture::test {

oraemu::DictionaryBuilder::Column column(const char* name, const char* type)
{
    return {name, type, true, {}, false};
}

oraemu::DictionaryBuilder::Table makeTable(const char* owner, const char* name,
                                           std::vector<oraemu::DictionaryBuilder::Column> columns)
{
    oraemu::DictionaryBuilder::Table table;
    table.owner = owner;
    table.name = name;
    table.columns = std::move(columns);
    return table;
}

// Keeps one character for each wide one, with '?' for anything outside ASCII.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t ch : text)
        out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}

testsupport::ParseAllHarness& harness()
{
    // Created at the first call and never deleted, so no destructor runs at exit while other
    // statics may still use the driver.
    static testsupport::ParseAllHarness* instance = new testsupport::ParseAllHarness(ORAEMU_LIBRARY_PATH);
    return *instance;
}

std::unique_ptr<ora::OraSession> openSession(const std::string& database, const std::string& user,
                                             const std::string& password)
{
    // Widens byte by byte, which is right for ASCII names only.
    const auto widen = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
    auto session = std::make_unique<ora::OraSession>();
    session->setConnection(harness().driver().connect(widen(database), widen(user), widen(password)));
    return session;
}

std::unique_ptr<ora::OraSession> profileSession(int serverType, const testsupport::Login& login)
{
    harness();
    // The home is set before the connect, which passes a database name and no directory.
    testsupport::EmulatorHooks::get().setHome(testsupport::DictionaryFixture::home().c_str());
    return openSession(testsupport::DictionaryFixture::databaseName(serverType), login.user, login.password);
}

// Must match the users the fixtures create; a user other than DICT and CATALOG gets no privileges
// and no role.
LoginFacts factsOf(int serverType, const std::string& user)
{
    if (user == "DICT")
        return {serverType < 10 ? ora::OraSession::kSelectAnyTable : ora::OraSession::kSelectAnyDictionary, false};
    return {0, user == "CATALOG"};
}

void setUpAsRun(schema::DbCapture& capture, int serverType, const std::string& user, bool sysTables,
                const std::set<sql::Identifier>& schemas)
{
    capture.setSchemas(schemas);
    const std::string& version = oraemu::ServerProfile::forServerType(serverType).version();
    capture.setServerVersion(schema::OraVersion(std::wstring(version.begin(), version.end())));
    const LoginFacts facts = factsOf(serverType, user);
    capture.setSessionPrivileges(facts.privileges);
    capture.setUseSelectCatalogRole(true);
    capture.setUseBaseTables(sysTables);
    // Needs the privileges and switches set above; the predicates and flags below depend on the
    // chosen mode.
    capture.chooseCatalogMode(facts.selectCatalogRole);
    capture.buildOwnerNamePredicates();
    // Dictionary access sets all 31 lower bits, the role alone sets 34304, and a plain user gets
    // 0.
    capture.setCatalogViewFlags(capture.hasDictionaryAccess() ? 0x7fffffff
                                                              : (facts.selectCatalogRole ? 1024 + 512 + 32768 : 0));
    capture.preparePhysAttsColumns();
    if (capture.getCatalogMode() == schema::CatalogMode::SysTables) {
        // Ids 40 and 41 are entered by hand and must be there before the owner id predicates are
        // built from them.
        capture.userNames()[dbi::Number(std::int32_t{40})] = sql::Identifier(L"HR");
        capture.userNames()[dbi::Number(std::int32_t{41})] = sql::Identifier(L"SCOTT");
        capture.buildOwnerIdPredicates();
    }
}

} // namespace orvo::capture::test
