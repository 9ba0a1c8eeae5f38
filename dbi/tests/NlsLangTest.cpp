// The choice of the client character set through NLS_LANG. The choice is made once per process,
// so each case runs in a fresh copy of the test program.
#include "EmulatorFixture.h"

#include "dbi/SQLException.h"
#include "dbi/oracle/Oracle7Connection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace dbi::test {
namespace {

class NlsLang : public EmulatorTest {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program again for the child, which runs SetUp() and
        // the one test up to its EXPECT_EXIT. The child thus has its own driver_ and has not
        // chosen a character set yet.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EmulatorTest::SetUp();
    }
};

std::string nlsLang()
{
    const char* value = std::getenv("NLS_LANG");
    // A std::string must not be built from a null pointer, and the marker keeps an unset variable
    // apart from an empty one in the failure text.
    return value == nullptr ? "<unset>" : value;
}

std::string narrow(const std::wstring& text)
{
    std::string result;
    // Characters outside ASCII become '?', since the text goes to the narrow std::cerr.
    for (wchar_t ch : text)
        result += ch < 0x80 ? static_cast<char>(ch) : '?';
    return result;
}

// Runs a check in the child and exits with 0 when it holds, else prints why and exits with 1.
#define CHILD_CHECK(condition, what)                                                                                   \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::cerr << "failed: " << what << '\n';                                                                   \
            std::exit(1);                                                                                              \
        }                                                                                                              \
    } while (false)

TEST_F(NlsLang, fallsBackFromAl32utf8ToUtf8OnceAndThenLeavesItAlone)
{
    // Index 2 stands for AL32UTF8, which this database refuses, so the choice steps down to UTF8.
    // Just the part after the dot is replaced, and AMERICAN_AMERICA stays. The later value
    // GERMAN_GERMANY.UTF8 must survive the second connection, because the choice is already made.
    // The child has to end with std::exit(0), as EXPECT_EXIT fails when the statement simply
    // returns.
    EXPECT_EXIT(
        {
            setenv("NLS_LANG", "AMERICAN_AMERICA.WE8MSWIN1252", 1);
            oracleUtf8CharsetIndex = 2;
            driver_->connect(L"test_utf8", L"scott", L"tiger");
            CHILD_CHECK(nlsLang() == "AMERICAN_AMERICA.UTF8", nlsLang());
            setenv("NLS_LANG", "GERMAN_GERMANY.UTF8", 1);
            driver_->connect(L"test", L"scott", L"tiger");
            CHILD_CHECK(nlsLang() == "GERMAN_GERMANY.UTF8", nlsLang());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NlsLang, setsTheCharsetAloneWhenNlsLangIsUnset)
{
    // With no language or territory to keep, the new value begins with the dot.
    EXPECT_EXIT(
        {
            unsetenv("NLS_LANG");
            driver_->connect(L"test", L"scott", L"tiger");
            CHILD_CHECK(nlsLang() == ".UTF8", nlsLang());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NlsLang, listsEveryTriedCharsetWhenNoneIsKnown)
{
    EXPECT_EXIT(
        {
            EmulatorHooks::get().setHome(testDatabases().c_str());
            setenv("NLS_LANG", "AMERICAN_AMERICA.WE8MSWIN1252", 1);
            oracleUtf8CharsetIndex = 2;
            try {
                driver_->connect(L"nocharset", L"scott", L"tiger-secret");
                // Reaching this line means that the logon succeeded. The macro exits the child
                // with 1, so the handler below is not involved.
                CHILD_CHECK(false, "connected");
            } catch (const SQLException& error) {
                const std::wstring& message = error.getMessage();
                CHILD_CHECK(error.getErrorCode() == 12705, error.getErrorCode());
                CHILD_CHECK(message.starts_with(L"ORA-12705"), narrow(message));
                // The names appear in the order tried, from index 2 down to 0. NLS_LANG in the
                // message holds the last attempt, AL24UTFFSS, still with the original language
                // part.
                CHILD_CHECK(message.ends_with(L"\nAttempted to use the following Oracle character sets: \"AL32UTF8\" "
                                              L"\"UTF8\" \"AL24UTFFSS\"\n[ NLS_LANG=AMERICAN_AMERICA.AL24UTFFSS ]"),
                            narrow(message));
                CHILD_CHECK(message.find(L"tiger-secret") == std::wstring::npos, narrow(message));
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NlsLang, firstCharsetOfTheListRaisesAtOnce)
{
    EXPECT_EXIT(
        {
            unsetenv("NLS_LANG");
            oracleUtf8CharsetIndex = 0;
            try {
                // Index 0 has nothing below it to fall back to, so the first refusal is final and
                // the message lists a single name.
                driver_->connect(L"test_utf8", L"scott", L"tiger");
                CHILD_CHECK(false, "connected");
            } catch (const SQLException& error) {
                CHILD_CHECK(error.getMessage().ends_with(
                                L"\nAttempted to use the following Oracle character sets: \"AL24UTFFSS\"\n"
                                L"[ NLS_LANG=.AL24UTFFSS ]"),
                            narrow(error.getMessage()));
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NlsLang, anIndexOutsideTheListAsksForUtf8)
{
    // The list has the indexes 0 to 2. Index 7 must not read past its end; it selects UTF8, which
    // this database accepts at the first attempt.
    EXPECT_EXIT(
        {
            unsetenv("NLS_LANG");
            oracleUtf8CharsetIndex = 7;
            driver_->connect(L"test_utf8", L"scott", L"tiger");
            CHILD_CHECK(nlsLang() == ".UTF8", nlsLang());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace dbi::test
