/*
 * Runs a text through the emulator's parser once per server profile and login and collects the
 * errors instead of stopping at the first. prepareEverywhere() asks a callback for each text,
 * takes the connection from a cache that connection() fills on first use, and turns an exception
 * into a ParseFailure. Connecting happens outside the try block, so a failed logon ends the whole
 * run.
 */
#include "testsupport/ParseAllHarness.h"

#include "dbi/Connection.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"

namespace orvo::testsupport {

namespace {

// Widens char by char without decoding, which suits ASCII names.
std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

std::wstring ParseFailure::describe() const
{
    std::wstring out = L"server type " + std::to_wstring(serverType) + L", " + widen(login) + L": ORA-" +
                       std::to_wstring(code) + L" at " + std::to_wstring(offset) + L" (" + message + L"): " + marked;
    return out;
}

ParseAllHarness::ParseAllHarness(const std::string& emulatorLibrary)
{
    DictionaryFixture::useEmulator(emulatorLibrary, DictionaryFixture::home());
    driver_ = std::make_unique<dbi::Oracle7Driver>();
}

ParseAllHarness::~ParseAllHarness()
{
    // Runs before the members are destroyed, so driver_ still exists while the connections close.
    for (auto& [key, connection] : connections_)
        connection->close();
    connections_.clear();
}

// Offset 7 in "select x" gives "select <*>x". An offset equal to the length is valid and puts the
// mark at the end; one outside the text returns it unmarked.
std::wstring ParseAllHarness::mark(const std::wstring& text, int offset)
{
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size())
        return text;
    return text.substr(0, static_cast<std::size_t>(offset)) + L"<*>" + text.substr(static_cast<std::size_t>(offset));
}

dbi::Connection& ParseAllHarness::connection(int serverType, const Login& login)
{
    // The password is not part of the key: a second login with the same user gets the first one's
    // connection.
    const auto key = std::make_pair(serverType, login.user);
    auto found = connections_.find(key);
    if (found == connections_.end()) {
        dbi::Connection* opened = driver_->connect(widen(DictionaryFixture::databaseName(serverType)),
                                                   widen(login.user), widen(login.password));
        found = connections_.emplace(key, opened).first;
    }
    return *found->second;
}

std::vector<ParseFailure> ParseAllHarness::prepareEverywhere(const TextFor& textFor)
{
    std::vector<ParseFailure> failures;
    for (const oraemu::ServerProfile& profile : oraemu::ServerProfile::all()) {
        for (const Login& login : DictionaryFixture::logins()) {
            const std::wstring text = textFor(profile.serverType(), login);
            if (text.empty())
                continue;
            dbi::auto_statement statement(connection(profile.serverType(), login).createStatement());
            try {
                statement->prepare(text, false);
            } catch (const dbi::SQLParseException& error) {
                failures.push_back({profile.serverType(), login.user, error.getErrorCode(), error.getOffset(),
                                    error.getMessage(), mark(text, error.getOffset())});
            } catch (const dbi::SQLException& error) {
                // This kind of error has no position, hence -1 and the text without a mark.
                failures.push_back(
                    {profile.serverType(), login.user, error.getErrorCode(), -1, error.getMessage(), text});
            }
        }
    }
    return failures;
}

std::vector<ParseFailure> ParseAllHarness::prepareEverywhere(const std::wstring& text)
{
    return prepareEverywhere([&](int, const Login&) { return text; });
}

} // namespace orvo::testsupport
