// Every base table and view of the emulated dictionary, in each of its forms, answers a query of all its columns
// on every server profile that defines it.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryObjects.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryColumn;
using oraemu::DictionaryForm;
using oraemu::DictionaryKind;
using oraemu::DictionaryObject;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;

namespace {

struct SweepCase {
    int serverType;
    std::string version;
    /// As a statement names it: SYS."OBJ$", SYS."DBA_USERS", ALL_USERS.
    std::string object;
    /// Select-list items, one per column.
    std::vector<std::string> columns;
    /// Letters, digits and '_' only.
    std::string name;
};

std::string formName(const DictionaryObject& object, DictionaryForm form)
{
    switch (form) {
    case DictionaryForm::User:
        return "USER_" + object.name.substr(4);
    case DictionaryForm::All:
        return "ALL_" + object.name.substr(4);
    case DictionaryForm::Dba:
        break;
    }
    return object.name;
}

std::string caseName(const ServerProfile& profile, const std::string& object)
{
    std::string name = "v" + profile.version() + "_" + object;
    for (char& ch : name) {
        if (ch == '.')
            ch = '_';
        else if (ch == '$')
            ch = 'S';
        else if (ch == '#')
            ch = 'N';
    }
    return name;
}

// The driver fetches no LOB: a LOB column is selected through its length, which reads the column all the same.
std::string selectItem(const DictionaryColumn& column)
{
    const std::string quoted = "\"" + column.name + "\"";
    const bool lob = column.type == "CLOB" || column.type == "NCLOB" || column.type == "BLOB";
    return lob ? "LENGTH(" + quoted + ")" : quoted;
}

// Profiles in order; per profile the objects in creation order; per catalog view its DBA, USER and ALL forms.
std::vector<SweepCase> sweepCases()
{
    std::vector<SweepCase> cases;
    for (const ServerProfile& profile : ServerProfile::all()) {
        for (const DictionaryObject& object : oraemu::dictionaryObjects()) {
            // The emulator's own tables and views serve the dictionary and are no part of what a server shows.
            if (!profile.covers(object.from, object.until) || object.name.rfind("ORAEMU_", 0) == 0)
                continue;
            std::vector<DictionaryForm> forms{DictionaryForm::Dba};
            if (object.kind == DictionaryKind::CatalogView && object.userForm)
                forms.push_back(DictionaryForm::User);
            if (object.kind == DictionaryKind::CatalogView && object.allForm)
                forms.push_back(DictionaryForm::All);
            for (const DictionaryForm form : forms) {
                SweepCase entry{profile.serverType(), profile.version(), {}, {}, {}};
                const std::string name = formName(object, form);
                // The USER and ALL forms are reached through their public synonyms, as the capture reads them.
                entry.object = form == DictionaryForm::Dba ? "SYS.\"" + name + "\"" : name;
                for (const DictionaryColumn& column : object.columns) {
                    const bool shown = object.kind == DictionaryKind::Table || oraemu::shownIn(column, form);
                    if (shown && profile.covers(column.from, column.until) &&
                        !profile.lacksColumn(object.name, column.name))
                        entry.columns.push_back(selectItem(column));
                }
                entry.name = caseName(profile, name);
                cases.push_back(std::move(entry));
            }
        }
    }
    return cases;
}

std::string selectText(const std::string& columns, const std::string& object)
{
    return "SELECT " + columns + " FROM " + object + " WHERE 1 = 0";
}

std::string selectList(const std::vector<std::string>& columns)
{
    std::string text;
    for (const std::string& column : columns)
        text += (text.empty() ? "" : ", ") + column;
    return text;
}

/// Empty when the query ran and fetched; else the Oracle error and its message.
std::string failureOf(dbi::Connection& connection, const std::string& sql)
{
    dbi::auto_statement statement(connection.createStatement());
    try {
        dbi::ResultSet* rows = statement->executeQuery(widen(sql));
        while (rows->next()) {
        }
    } catch (const dbi::SQLException& error) {
        std::string message = narrow(error.getMessage());
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        return message;
    }
    return {};
}

// Failure lines name the case, not its bytes.
void PrintTo(const SweepCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class DictionarySweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void SetUp() override
    {
        harness();
        OciLibrary::get().setHome(DictionaryFixture::home().c_str());
    }
    void TearDown() override { OciLibrary::get().setHome(OciLibrary::databases().c_str()); }
};

TEST_P(DictionarySweep, selectsEveryColumnOfTheObject)
{
    const SweepCase& entry = GetParam();
    ASSERT_FALSE(entry.columns.empty()) << entry.object << " has no columns on " << entry.version;
    dbi::Connection& connection = harness().connection(entry.serverType, login("DICT"));
    const std::string whole = failureOf(connection, selectText(selectList(entry.columns), entry.object));
    if (whole.empty())
        return;
    // Name the columns that fail on their own; when all of them do, the object itself is broken.
    std::string failing;
    std::size_t failures = 0;
    for (const std::string& column : entry.columns) {
        const std::string failure = failureOf(connection, selectText(column, entry.object));
        if (!failure.empty()) {
            failing += "\n  column " + column + ": " + failure;
            ++failures;
        }
    }
    if (failures == entry.columns.size() && failures > 1)
        failing = "\n  every column fails alike: the object itself does not compile";
    ADD_FAILURE() << "profile " << entry.version << " (server type " << entry.serverType << "), object " << entry.object
                  << ": " << whole << failing;
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, DictionarySweep, ::testing::ValuesIn(sweepCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

} // namespace
