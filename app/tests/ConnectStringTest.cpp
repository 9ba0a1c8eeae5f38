// Splitting the connect dialog's user field into user, password and database.
#include "app/ConnectString.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::wstring text;
    std::wstring user;
    std::wstring password;
    // The parser's view of the user field: the first slash ends the user and the first at sign
    // after it starts the database, so "scott/ti/ger@db@x" gives scott, ti/ger and db@x.
    std::wstring database;
};

class ConnectStringParse : public testing::TestWithParam<Case> {};

TEST_P(ConnectStringParse, givesTheThreeParts)
{
    const Case& c = GetParam();
    const orvo::ConnectString parts = orvo::parseConnectString(c.text);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.database, c.database);
}

// The NUL case passes its length because a plain wide literal would end at the first NUL. Its 18
// characters are the 17 written plus the literal's own terminator, which has to be trimmed from
// the database as well.
const Case kCases[] = {
    {"blanksAroundUserAndDatabase", L" scott @ db ", L"scott", L"", L"db"},
    {"slashAtGivesEmptyUser", L"/@demo", L"", L"", L"demo"},
    {"passwordKeepsSlashDatabaseKeepsAt", L"scott/ti/ger@db@x", L"scott", L"ti/ger", L"db@x"},
    {"onlyBlanksGiveEmptyUser", L"   \t ", L"", L"", L""},
    {"userAndPasswordWithoutDatabase", L"user/pw", L"user", L"pw", L""},
    {"nulCountsAsBlank", std::wstring(L"\0scott\0/\0pw\0@\0db\0", 18), L"scott", L"pw", L"db"},
    {"innerBlanksKept", L"a b / p q @ d e", L"a b", L"p q", L"d e"},
    {"emptyText", L"", L"", L"", L""},
    {"userAlone", L"DEMO", L"DEMO", L"", L""},
};

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectStringParse, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
