// The login history: keys, logins and logouts, the stored sections, the enciphered passwords and the key file.
#include "SettingsFolder.h"

#include "app/TApplicationSettings.h"
#include "app/TLoginHistory.h"
#include "app/TLoginRecord.h"
#include "dbi/GregorianCalendar.h"
#include "foundation/util/Base64.h"
#include "foundation/util/DesKeySchedule.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace {

using orvo::TApplicationSettings;
using orvo::TLoginHistory;
using orvo::TLoginRecord;
using orvo::test::SettingsFolder;

// Exercises the login history against a settings object whose ini text is held in memory, in a
// temporary settings folder that also holds the key file. A test records logins or loads prepared
// sections, saves, and then checks the records, the ini text, the log or the key file. A second
// history opened over the saved text plays the next run of the program. Tests that read enciphered
// passwords must write the key file before they load, because the prepared passwords are
// enciphered with the same digits as this key. Time comes from a clock passed in by the test,
// which makes the dates predictable.
constexpr const char* kTestKey = "0123456789abcdef";

// A time in March 2024 at a quarter past the hour and 30 seconds; tzd is in seconds, so 3600 is
// one hour. For example, at(2, 9) is 2 March, 09:15:30.
dbi::Timestamp at(int day, int hour, int tzd = 0)
{
    return dbi::GregorianCalendar::getInstance().makeTimestamp(tzd, -tzd, 2024, 3, day, hour, 15, 30, 0);
}

// Builds a password as the ini stores it under Encoding=3: scrambled with DES, then written as
// Base64. The key digits repeat kTestKey and have to change with it.
std::wstring enciphered(const std::string& bytes)
{
    return orvo::util::Base64Encode(orvo::util::desScramble(bytes, orvo::util::DesKeySchedule(L"0123456789abcdef")));
}

/// Two digits per byte, the low half first.
std::wstring lowHalfFirstHex(const std::string& bytes)
{
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // The byte 0x4A becomes "a4", the reverse of the usual order.
        text += kDigits[byte & 0x0F];
        text += kDigits[byte >> 4];
    }
    return text;
}

// Cuts each wide character down to one char, which is right for ASCII alone; the callers pass
// digits, Base64 and plain Latin letters.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class LoginHistory : public testing::Test {
protected:
    void SetUp() override
    {
        // Made here rather than in the member list because it needs the folder's paths and the
        // log. It keeps using both, so they are declared before it and outlive it.
        settings = std::make_unique<TApplicationSettings>(folder.path(), folder.programFolder(), L"1.0.45", log);
        settings->ini.parse("");
    }

    // Takes the text as it stands, without adding a line end. The sixteen digits of kTestKey are
    // accepted that way, although a key file made by the program is one character longer.
    void writeKey(const std::string& text) const
    {
        std::ofstream out(keyFile(), std::ios::binary);
        out << text;
    }
    std::filesystem::path keyFile() const { return folder.path() / "ORVO.key"; }

    /// A history of the next run over the ini; logins happen on successive days.
    std::unique_ptr<TLoginHistory> open()
    {
        // The clock moves on a day at each call, so the first login falls on 1 March. The counter
        // belongs to the fixture and runs on when a test opens a second history. Nothing is loaded
        // here.
        return std::make_unique<TLoginHistory>(*settings, log, [this] { return at(++day, 9); });
    }
    // Replaces the whole ini before it loads, so settings a test made earlier are gone unless they
    // are part of the text passed in.
    std::unique_ptr<TLoginHistory> load(const std::string& ini)
    {
        settings->ini.parse(ini);
        auto history = open();
        history->Load();
        return history;
    }

    SettingsFolder folder;
    std::wostringstream log;
    std::unique_ptr<TApplicationSettings> settings;
    // The last day handed out by the clock; the next login gets the day after.
    int day = 0;
};

TEST_F(LoginHistory, loginsDifferingInCaseShareOneRecordThatKeepsTheFirstSpelling)
{
    auto history = open();
    history->RecordLogin(L"Orcl", L"Scott", L"tiger");
    history->RecordLogin(L"ORCL", L"SCOTT", L"lion");
    history->RecordLogin(L"", L"Adams", L"");
    ASSERT_EQ(history->GetCount(), 2);
    // Records are held in key order, and the empty DSN of Adams sorts before Orcl although that
    // login came last.
    const TLoginRecord* adams = history->GetRecord(0);
    const TLoginRecord* scott = history->GetRecord(1);
    EXPECT_EQ(adams->GetUsername(), L"Adams");
    EXPECT_EQ(adams->GetConnectionCount(), 1);
    EXPECT_EQ(scott->GetDSN(), L"Orcl");
    EXPECT_EQ(scott->GetUsername(), L"Scott");
    // Spelling stays with the first login, while the password, the time and the count follow the
    // latest one.
    EXPECT_EQ(scott->GetPassword(), L"lion");
    EXPECT_EQ(scott->GetConnectionCount(), 2);
    EXPECT_TRUE(scott->GetTime() == at(2, 9));
    // An index outside the list gives null instead of failing, at either end.
    EXPECT_EQ(history->GetRecord(2), nullptr);
    EXPECT_EQ(history->GetRecord(-1), nullptr);
}

TEST_F(LoginHistory, recordsWithOpenConnectionsSurviveRemovalUntilTheirLastLogout)
{
    auto history = open();
    history->RecordLogin(L"orcl", L"scott", L"");
    history->RecordLogin(L"orcl", L"hr", L"");
    history->RecordLogout(L"ORCL", L"HR");
    // One logout more than there were logins: the count has to stay at 0 and not turn negative.
    history->RecordLogout(L"orcl", L"hr");
    EXPECT_EQ(history->GetRecord(0)->GetConnectionCount(), 0);

    // Called with false, it removes hr, which has no open connection, and spares scott, which has
    // one.
    history->Clear(false);
    ASSERT_EQ(history->GetCount(), 1);
    TLoginRecord* scott = history->GetRecord(0);
    // Has no effect while the connection is open, so the pointer stays good for the second attempt
    // after the logout.
    history->RemoveRecord(scott);
    EXPECT_EQ(history->GetCount(), 1);
    history->RecordLogout(L"orcl", L"scott");
    history->RemoveRecord(scott);
    EXPECT_EQ(history->GetCount(), 0);

    history->RecordLogin(L"orcl", L"scott", L"");
    // Sets the open count to 0 without a logout, after which the same Clear takes the record away.
    history->ResetConnectionCounts();
    history->Clear(false);
    EXPECT_EQ(history->GetCount(), 0);
}

TEST_F(LoginHistory, compareByTimePutsTheNewestFirstAndANullTimeLast)
{
    auto history = load("[Login1]\nDSN=a\nUsername=u\nTime=2024-03-05T10:00:00+00:00\n"
                        "[Login2]\nDSN=b\nUsername=u\nTime=\n"
                        "[Login3]\nDSN=c\nUsername=u\nTime=2024-03-05T11:00:00+01:00\n");
    // A result of -1 puts the first index ahead. Record 1 has an empty time and therefore comes
    // after the dated record, whichever way round they are passed.
    EXPECT_EQ(history->CompareByTime(0, 1), -1);
    EXPECT_EQ(history->CompareByTime(1, 0), 1);
    // 11:00 at +01:00 is 10:00 in UTC, the same instant as record 0, so the two are equal.
    EXPECT_EQ(history->CompareByTime(0, 2), 0) << "the displacement does not count";
    // There is no record 3; an index outside the list compares as equal.
    EXPECT_EQ(history->CompareByTime(0, 3), 0);
}

// One stored section with the password and the state of the time expected after loading. An empty
// password stands for one that could not be read.
struct LoadCase {
    const char* name;
    std::string section;
    const wchar_t* password;
    bool nullTime;
};

// Varies the encoding and the password alone; DSN, user and time stay fixed, so a case that fails
// points at the password.
std::string passwordSection(const std::wstring& encoding, const std::wstring& password)
{
    return "[Login1]\nDSN=orcl\nUsername=scott\nEncoding=" + narrow(encoding) + "\nPassword=" + narrow(password) +
           "\nTime=2024-03-05T10:20:30+01:00\n";
}

class LoginHistoryLoad : public LoginHistory, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoginHistoryLoad, readsTheStoredPasswordAndTimeAndKeepsTheRecord)
{
    // Written for the clear text cases too, so that a missing key file cannot be the reason for an
    // empty password.
    writeKey(kTestKey);
    auto history = load(GetParam().section);
    ASSERT_EQ(history->GetCount(), 1);
    const TLoginRecord& record = *history->GetRecord(0);
    EXPECT_EQ(record.GetDSN(), L"orcl");
    EXPECT_EQ(record.GetUsername(), L"scott");
    EXPECT_EQ(record.GetPassword(), GetParam().password);
    EXPECT_EQ(record.GetTime().isNull(), GetParam().nullTime);
    // Open connections are not carried over from one run to the next, so a loaded record starts at
    // 0.
    EXPECT_EQ(record.GetConnectionCount(), 0);
}

// Encoding 0 or none is clear text, 1 is hexadecimal and 3 is Base64; 2 is unknown and gives no
// password. Damaged input takes several forms: an odd number of digits, characters that are not
// digits, a length that is no multiple of the eight-byte DES block, and bytes that are not UTF-8.
// In each of them the record itself is still loaded, as it is with a time that cannot be parsed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginHistoryLoad,
    testing::Values(
        LoadCase{"clearText", passwordSection(L"0", L"tiger"), L"tiger", false},
        LoadCase{"noEncodingIsClearText", "[Login1]\nDSN=orcl\nUsername=scott\nPassword=tiger\n", L"tiger", true},
        LoadCase{"base64", passwordSection(L"3", enciphered("tiger")), L"tiger", false},
        LoadCase{"base64OfUtf8",
                 passwordSection(L"3", enciphered("gr\xc3\xbc\xc3\x9f"
                                                  "e")),
                 L"gr\u00fc\u00dfe", false},
        LoadCase{"hexadecimalLowHalfFirst",
                 passwordSection(L"1", lowHalfFirstHex(orvo::util::desScramble(
                                           "tiger", orvo::util::DesKeySchedule(L"0123456789abcdef")))),
                 L"tiger", false},
        LoadCase{"hexadecimalOddLength", passwordSection(L"1", L"abc"), L"", false},
        LoadCase{"hexadecimalNotDigits", passwordSection(L"1", L"zz00000000000000"), L"", false},
        LoadCase{"unknownEncoding", passwordSection(L"2", L"tiger"), L"", false},
        LoadCase{"base64NotWholeBlocks", passwordSection(L"3", L"dGlnZXI="), L"", false},
        LoadCase{"decipheredBytesNotUtf8", passwordSection(L"3", enciphered("\xff\xfe\x80")), L"", false},
        LoadCase{"timeTheParserRejects",
                 "[Login1]\nDSN=orcl\nUsername=scott\nEncoding=0\nPassword=tiger\nTime=yesterday\n", L"tiger", true}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(LoginHistory, loadReadsEverySectionPastGapsAndKeepsTheFirstOfEqualKeys)
{
    // The numbers have gaps and are out of order, and Login3x is no record because its name does
    // not end in the number. Login2 and Login10 differ in case only and share a key, so the second
    // is dropped.
    auto history = load("[LoginHistory]\nRetain=100\n"
                        "[Login4]\nDSN=four\nUsername=u\n"
                        "[Login2]\nDSN=orcl\nUsername=scott\nEncoding=0\nPassword=first\n"
                        "[Login1]\nDSN=one\nUsername=u\n"
                        "[Login3x]\nDSN=not\nUsername=u\n"
                        "[Login10]\nDSN=ORCL\nUsername=SCOTT\nEncoding=0\nPassword=second\n");
    ASSERT_EQ(history->GetCount(), 3);
    EXPECT_EQ(history->GetRecord(0)->GetDSN(), L"four");
    EXPECT_EQ(history->GetRecord(1)->GetDSN(), L"one");
    EXPECT_EQ(history->GetRecord(2)->GetDSN(), L"orcl");
    EXPECT_EQ(history->GetRecord(2)->GetPassword(), L"first");

    history->Clear(false);
    history->Save();
    // Saving an empty history removes the numbered sections, Login10 beyond the gap included, and
    // leaves Login3x and the settings section untouched.
    EXPECT_EQ(settings->ini.text(), "[LoginHistory]\nRetain=100\n[Login3x]\nDSN=not\nUsername=u\n");
}

TEST_F(LoginHistory, aRecordThatCannotBeDecipheredLoadsWithoutPasswordBesideTheOthers)
{
    writeKey(kTestKey);
    // In the first password 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it, so
    // the deciphered bytes are no text. The same key still has to read the second password.
    auto history = load("[Login1]\nDSN=a\nUsername=u\nEncoding=3\nPassword=" + narrow(enciphered("\xc3\x28")) +
                        "\n[Login2]\nDSN=b\nUsername=u\nEncoding=3\nPassword=" + narrow(enciphered("tiger")) + "\n");
    ASSERT_EQ(history->GetCount(), 2);
    EXPECT_EQ(history->GetRecord(0)->GetPassword(), L"");
    EXPECT_EQ(history->GetRecord(1)->GetPassword(), L"tiger");
    // The log names the section that failed but must not show any password, not even one that was
    // read.
    EXPECT_NE(log.str().find(L"[Login1]"), std::wstring::npos) << log.str();
    EXPECT_EQ(log.str().find(L"tiger"), std::wstring::npos);
}

TEST_F(LoginHistory, retainKeepsTheNewestRecordsNewestFirstWithNullTimesCutFirst)
{
    auto history = load("[Login1]\nDSN=undated\nUsername=u\nTime=not a time\n");
    // Logins fall on successive days: b on 1 March, e on the 2nd, a on the 3rd, d on the 4th and c
    // on the 5th.
    for (const wchar_t* dsn : {L"b", L"e", L"a", L"d", L"c"})
        history->RecordLogin(dsn, L"u", L"");
    // Swaps the ini under the live history. The limit and the password switch must be taken from
    // the settings at the time of saving, and the old Login1 has to be overwritten.
    settings->ini.parse("[LoginHistory]\nRetain=2\nSavePasswords=0\n[Login1]\nDSN=undated\nUsername=u\n");
    history->Save();
    EXPECT_EQ(settings->ini.text(), "[LoginHistory]\nRetain=2\nSavePasswords=0\n"
                                    "[Login1]\nDSN=c\nUsername=u\nTime=2024-03-05T09:15:30+00:00\n"
                                    "[Login2]\nDSN=d\nUsername=u\nTime=2024-03-04T09:15:30+00:00\n");
    // Sorting by time and cutting affect what is written, not the records in memory, so the later
    // saves can still draw on all six.
    EXPECT_EQ(history->GetRecord(0)->GetDSN(), L"a") << "the list stays in key order";

    settings->setLoginHistoryRetain(5);
    history->Save();
    EXPECT_EQ(settings->ini.readString(L"Login6", L"DSN", L"-"), L"-");
    // Five of six records fit. Newest first they are c, d, a, e and b, and the undated one is cut.
    EXPECT_EQ(settings->ini.readString(L"Login5", L"DSN", L"-"), L"b");

    // A limit of zero or below stores no record at all, and the sections of the previous save are
    // removed.
    for (const int limit : {0, -1}) {
        settings->setLoginHistoryRetain(limit);
        history->Save();
        EXPECT_FALSE(settings->ini.hasSection(L"Login1")) << limit;
    }
}

TEST_F(LoginHistory, savePasswordsOffWritesNeitherEncodingNorPasswordButKeepsThePasswordInMemory)
{
    writeKey(kTestKey);
    auto history = open();
    history->RecordLogin(L"orcl", L"scott", L"tiger");
    settings->setLoginHistorySavePasswords(false);
    history->Save();
    // Compares the complete key list, so a leftover Encoding or an empty Password line would fail
    // it as well.
    EXPECT_EQ(settings->ini.readSection(L"Login1"), (std::vector<std::wstring>{L"DSN", L"Username", L"Time"}));
    EXPECT_EQ(history->GetRecord(0)->GetPassword(), L"tiger");

    // For the next run the password is gone, though the record itself is still there.
    auto next = load(settings->ini.text());
    ASSERT_EQ(next->GetCount(), 1);
    EXPECT_EQ(next->GetRecord(0)->GetPassword(), L"");
}

TEST_F(LoginHistory, aClearPasswordIsSavedBackEncipheredAndAnEmptyOneAsEncodingZero)
{
    writeKey(kTestKey);
    auto history = load("[Login1]\nDSN=orcl\nUsername=scott\nEncoding=0\nPassword=tiger\n"
                        "[Login2]\nDSN=orcl\nUsername=hr\nEncoding=0\nPassword=\n");
    history->Save();
    // The sections change numbers: hr sorts before scott, so the scott record loaded from Login1
    // is saved as Login2.
    EXPECT_EQ(settings->ini.readString(L"Login2", L"Encoding", L""), L"3");
    EXPECT_EQ(settings->ini.readString(L"Login2", L"Password", L""), enciphered("tiger"));
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Encoding", L""), L"0");
    // The default of "-" tells a stored empty password from a missing key.
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Password", L"-"), L"");
    EXPECT_EQ(settings->ini.text().find("tiger"), std::string::npos);
}

TEST_F(LoginHistory, threeRecordsWithPasswordsAreSavedAsTheGolden)
{
    writeKey(kTestKey);
    // Displacements of plus one hour, minus five and a half hours and zero, so the stored form of
    // the time is covered for both signs and for UTC.
    const dbi::Timestamp times[] = {at(5, 10, 3600), at(6, 23, -5 * 3600 - 1800), at(7, 0, 0)};
    int next = 0;
    // Built directly instead of through open() because it needs these times. The clock is good for
    // three calls, one for each login; a further call would read past the array.
    TLoginHistory history(*settings, log, [&] { return times[next++]; });
    history.RecordLogin(L"orcl", L"SCOTT", L"tiger");
    history.RecordLogin(L"prod.example.com:1521/sales", L"Hr", L"correct horse battery");
    history.RecordLogin(L"", L"DEMO", L"m\u00f6tley\u20ac");
    history.Save();

    std::ifstream in(orvo::testsupport::testDataPath("login_history.ini"), std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = settings->ini.text();
    // A comparison byte for byte works because key, times and passwords are all fixed. A change to
    // the stored format means a new golden file.
    EXPECT_EQ(text, golden);
    for (const char* password : {"tiger", "horse", "m\xc3\xb6tley"})
        EXPECT_EQ(text.find(password), std::string::npos) << password;

    auto reloaded = load(text);
    ASSERT_EQ(reloaded->GetCount(), 3);
    // The record with the empty DSN comes first in key order, although it was logged in last.
    EXPECT_EQ(reloaded->GetRecord(0)->GetPassword(), L"m\u00f6tley\u20ac");
    EXPECT_TRUE(reloaded->GetRecord(0)->GetTime() == times[2]);
}

TEST_F(LoginHistory, theKeyFileIsCreatedPrivateAtTheFirstSavedPasswordAndReusedByTheNextRun)
{
    auto history = open();
    history->RecordLogin(L"orcl", L"hr", L"");
    history->Save();
    // Saving alone does not create the key; it takes a password that has to be enciphered.
    EXPECT_FALSE(std::filesystem::exists(keyFile())) << "no password, no key";

    history->RecordLogin(L"orcl", L"scott", L"tiger");
    history->Save();
    struct stat status {};
    ASSERT_EQ(::stat(keyFile().c_str(), &status), 0);
    // Masks out the file type and leaves the permission bits: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::ifstream in(keyFile(), std::ios::binary);
    const std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(key.size(), 17u);
    // The first character that is not a lower-case hexadecimal digit stands at index 16, so the
    // file holds sixteen digits and one closing character.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), 16u);
    EXPECT_EQ(log.str().find(std::wstring(key.begin(), key.begin() + 16)), std::wstring::npos);

    auto next = load(settings->ini.text());
    // Index 1 is scott, since hr sorts first. Reading the password back shows that the second
    // history found the same key.
    EXPECT_EQ(next->GetRecord(1)->GetPassword(), L"tiger");
    next->Save();
    std::ifstream again(keyFile(), std::ios::binary);
    // Saving again with a password must not replace the key, or passwords stored earlier could no
    // longer be read.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), key);
}

TEST_F(LoginHistory, aKeyFileWithoutSixteenDigitsReadsAndStoresNoPasswordWithOneLogLine)
{
    // Right in length, but the sixteenth character is no hexadecimal digit, so the whole key is
    // refused rather than used in part.
    writeKey("0123456789abcdeZ\n");
    auto history = load(passwordSection(L"3", enciphered("tiger")) +
                        "[Login2]\nDSN=b\nUsername=u\nEncoding=3\nPassword=" + narrow(enciphered("lion")) + "\n");
    EXPECT_EQ(history->GetRecord(0)->GetPassword(), L"");
    history->RecordLogin(L"b", L"u", L"lion");
    history->Save();
    // Section 1 goes to b by key order, although the clock dates its login 1 March and the orcl
    // record carries 5 March.
    EXPECT_EQ(settings->ini.readString(L"Login1", L"DSN", L""), L"b");
    // Without a usable key the new password is stored neither enciphered nor in clear text; the
    // record is written with an empty one.
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Encoding", L""), L"0");
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Password", L"-"), L"");

    const std::wstring text = log.str();
    const std::wstring line = L"does not hold 16 hexadecimal digits";
    ASSERT_NE(text.find(line), std::wstring::npos) << text;
    // Searches on from behind the first match. Two passwords to read and one to save all need the
    // key, yet the complaint may appear once.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::wstring::npos) << text;
    // The digits of the refused key must stay out of the log too.
    EXPECT_EQ(text.find(L"0123456789abcde"), std::wstring::npos);
    EXPECT_EQ(text.find(L"lion"), std::wstring::npos);
}

TEST_F(LoginHistory, aPipeInPlaceOfTheKeyFileNeitherBlocksNorServesAsKey)
{
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(keyFile().c_str(), 0600), 0);
    auto history = load(passwordSection(L"3", enciphered("tiger")));
    EXPECT_EQ(history->GetRecord(0)->GetPassword(), L"");
    history->RecordLogin(L"orcl", L"scott", L"tiger");
    history->Save();
    // As with a malformed key, the login is saved and the password left out.
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Encoding", L""), L"0");
    EXPECT_NE(log.str().find(L"is not a regular file"), std::wstring::npos) << log.str();
}

} // namespace
