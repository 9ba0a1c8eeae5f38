/*
 * Runs the SQL of the dictionary tests through the client driver and turns the answers into rows
 * of text that can be compared directly. Connections and bulk checks go through one harness shared
 * by the whole process. Database errors reach the caller in different ways: run and exec return
 * the error number, readTyped records a test failure and returns no rows, and connect lets them
 * through. The last two functions prepare statements on every server type and check which are
 * refused.
 */
#include "DictionaryQueries.h"

#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/DictionaryObjects.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace oraemu::test {

// Copies character by character without decoding, so it suits ASCII text only.
std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Meant for messages: a character outside ASCII becomes a question mark and cannot be recovered.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t ch : text)
        out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}

// Cells are joined by commas and rows by semicolons, so {{1, A}, {2, B}} becomes 1,A;2,B.
std::string flat(const Rows& rows)
{
    std::string out;
    for (const auto& row : rows) {
        if (!out.empty())
            out += ';';
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i == 0 ? "" : ",") + narrow(row[i]);
    }
    return out;
}

orvo::testsupport::ParseAllHarness& harness()
{
    // Created on first use and deliberately not deleted, so no destructor runs at process exit.
    static orvo::testsupport::ParseAllHarness* instance = new orvo::testsupport::ParseAllHarness(ORAEMU_LIBRARY_PATH);
    return *instance;
}

Outcome run(dbi::Connection& connection, const std::wstring& sql)
{
    Outcome outcome;
    dbi::auto_statement statement(connection.createStatement());
    try {
        dbi::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next()) {
            std::vector<std::wstring> row;
            // Result columns count from 1. NULL becomes the marker <null>, which expected rows
            // spell out.
            for (int i = 1; i <= rows->getColumnCount(); ++i)
                row.push_back(rows->isNull(static_cast<unsigned>(i)) ? L"<null>"
                                                                     : rows->getString(static_cast<unsigned>(i)));
            outcome.rows.push_back(std::move(row));
        }
    } catch (const dbi::SQLParseException& error) {
        // Parse errors also carry the offset of the fault in the statement, which other errors do
        // not provide here.
        outcome.code = error.getErrorCode();
        outcome.offset = error.getOffset();
    } catch (const dbi::SQLException& error) {
        // The layer's own errors have no Oracle number.
        outcome.code = error.getErrorCode() != 0 ? error.getErrorCode() : -1;
    }
    return outcome;
}

int exec(dbi::Connection& connection, const std::wstring& sql)
{
    // Returns 0 on success and the error number otherwise; a result set, if there is one, is not
    // read.
    dbi::auto_statement statement(connection.createStatement());
    try {
        statement->execute(sql);
    } catch (const dbi::SQLException& error) {
        return error.getErrorCode();
    }
    return 0;
}

const orvo::testsupport::Login& login(const char* user)
{
    for (const orvo::testsupport::Login& entry : orvo::testsupport::DictionaryFixture::logins()) {
        if (entry.user == user)
            return entry;
    }
    // A misspelled user stops the test here instead of leading to a confusing login error later.
    throw std::invalid_argument(user);
}

std::wstring expand(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    // The search resumes behind the inserted text, so `to` may contain `from`: replacing a by aa
    // in "a" gives "aa" and ends. `from` must not be empty, since an empty text is found at every
    // position.
    for (std::size_t pos = text.find(from); pos != std::wstring::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

ConnectionPtr connect(const std::string& database, const std::wstring& user, const std::wstring& password)
{
    // The deleter closes the connection rather than deleting it, so dropping the last pointer ends
    // the session.
    return ConnectionPtr(harness().driver().connect(widen(database), user, password),
                         [](dbi::Connection* c) { c->close(); });
}

Rows readTyped(dbi::Connection& connection, const std::wstring& sql, const std::vector<char>& kinds)
{
    Rows rows;
    dbi::auto_statement statement(connection.createStatement());
    dbi::ResultSet* result = nullptr;
    try {
        result = statement->executeQuery(sql);
    } catch (const dbi::SQLException& error) {
        ADD_FAILURE() << narrow(error.getMessage()) << " in " << narrow(sql);
        return rows;
    }
    while (result->next()) {
        std::vector<std::wstring> row;
        // The length of `kinds` decides how many columns are read, so it must not exceed the
        // select list. A 'b' column is read as a boolean without a NULL check and never gives
        // <null>.
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto column = static_cast<unsigned>(i + 1);
            if (kinds[i] == 'b')
                row.push_back(result->getBoolean(column) ? L"1" : L"0");
            else
                row.push_back(result->isNull(column) ? L"<null>" : result->getString(column));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

oraemu::DictionaryBuilder::Column column(const char* name, const char* type)
{
    return {name, type, true, {}, false};
}

ConnectionPtr connectFixture(const std::string& name, FixtureBuild build, int serverType, const std::wstring& user,
                             const std::wstring& password, int from)
{
    return orvo::testsupport::connectFixture(harness().driver(), name, build, serverType, user, password, from);
}

void expectEveryColumnSelectable(const std::set<std::string>& views)
{
    OciLibrary::get().setHome(orvo::testsupport::DictionaryFixture::home().c_str());
    std::size_t seen = 0;
    for (const oraemu::DictionaryObject& object : oraemu::dictionaryObjects()) {
        if (views.count(object.name) == 0)
            continue;
        // Counts the requested names that were found. Without the comparison at the end, a
        // misspelled view name would pass with nothing checked.
        ++seen;
        using oraemu::DictionaryForm;
        const std::pair<const char*, DictionaryForm> forms[] = {
            {"sys.DBA_", DictionaryForm::Dba}, {"USER_", DictionaryForm::User}, {"ALL_", DictionaryForm::All}};
        for (const auto& [prefix, form] : forms) {
            if ((form == DictionaryForm::User && !object.userForm) || (form == DictionaryForm::All && !object.allForm))
                continue;
            const auto failures =
                harness().prepareEverywhere([&](int code, const orvo::testsupport::Login& who) -> std::wstring {
                    // An empty text means nothing to prepare. One login is enough, and types
                    // outside the lifetime of the view are left out.
                    if (who.user != "DICT" || code < object.from || code > object.until)
                        return {};
                    std::string names;
                    for (const oraemu::DictionaryColumn& column : object.columns) {
                        // Both ends of a column's range are inclusive, and the column must also
                        // belong to the form being tried.
                        if (oraemu::shownIn(column, form) && code >= column.from && code <= column.until)
                            names += (names.empty() ? "" : ", ") + column.name;
                    }
                    // Cuts the four characters of DBA_, so DBA_SNAPSHOTS becomes
                    // sys.DBA_SNAPSHOTS, USER_SNAPSHOTS and ALL_SNAPSHOTS in turn.
                    return widen("SELECT " + names + " FROM " + prefix + object.name.substr(4));
                });
            for (const auto& failure : failures)
                ADD_FAILURE() << narrow(failure.describe());
        }
    }
    EXPECT_EQ(seen, views.size());
}

void expectRefusedBefore(const std::vector<LateColumns>& statements)
{
    for (const LateColumns& entry : statements) {
        const auto failures = harness().prepareEverywhere([&](int, const orvo::testsupport::Login& who) {
            // Only DICT prepares the statement, which gives at most one failure per server type;
            // the count below depends on that.
            return who.user == "DICT" ? std::wstring(entry.text) : std::wstring();
        });
        for (const auto& failure : failures) {
            EXPECT_LT(failure.serverType, entry.from) << narrow(failure.describe());
            // Before the view itself exists the error must be 942; once it exists without the
            // column, the entry's own code applies.
            EXPECT_EQ(failure.code, failure.serverType < entry.viewFrom ? 942 : entry.code)
                << narrow(failure.describe());
        }
        // Together with the upper limit above, the exact count proves that every earlier type
        // refused the statement: if it is accepted three types after the first, there must be
        // three failures.
        EXPECT_EQ(failures.size(), static_cast<std::size_t>(entry.from - ServerProfile::kFirstServerType))
            << narrow(entry.text);
    }
}

} // namespace oraemu::test
