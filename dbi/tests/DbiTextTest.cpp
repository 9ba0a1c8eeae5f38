// The text rules of the database layer: connect texts, booleans, easy-connect texts, displacements.
#include "dbi/BooleanText.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "foundation/transcode/TranscodeError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The split and display rules belong to the base driver; connecting is not needed here.
class TextOnlyDriver : public dbi::DatabaseDriver {
public:
    dbi::Connection* connect(const std::wstring&, const std::wstring&, const std::wstring&) override { return nullptr; }
};

struct SplitCase {
    const wchar_t* text;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* database;
    const wchar_t* description;
};

// The first @ ends the user and password, so a later @ or / belongs to the database: "scott@db/x"
// has no password. Blanks around a part are trimmed, tabs and no-break spaces included, while
// blanks inside it stay.
TEST(ConnectText, splitsAndDisplaysWithoutThePassword)
{
    const SplitCase cases[] = {
        {L"scott/tiger@orcl", L"scott", L"tiger", L"orcl", L"scott@orcl"},
        {L"scott/tiger", L"scott", L"tiger", L"", L"scott"},
        {L"scott@orcl", L"scott", L"", L"orcl", L"scott@orcl"},
        {L"scott", L"scott", L"", L"", L"scott"},
        {L"@orcl", L"", L"", L"orcl", L"@orcl"},
        {L"/tiger@orcl", L"", L"tiger", L"orcl", L"@orcl"},
        {L"", L"", L"", L"", L""},
        {L" \t\u00A0 ", L"", L"", L"", L""},
        {L"  scott / tiger @ orcl  ", L"scott", L"tiger", L"orcl", L"scott@orcl"},
        {L"\tscott\t/\u00A0tiger\u00A0@\torcl\u00A0", L"scott", L"tiger", L"orcl", L"scott@orcl"},
        {L"scott/ti ger@my db", L"scott", L"ti ger", L"my db", L"scott@my db"},
        {L"scott/tiger@db@x", L"scott", L"tiger", L"db@x", L"scott@db@x"},
        {L"scott@db/x", L"scott", L"", L"db/x", L"scott@db/x"},
        {L"scott/@orcl", L"scott", L"", L"orcl", L"scott@orcl"},
    };
    TextOnlyDriver driver;
    for (const SplitCase& c : cases) {
        // The outputs start with old text, so a part that is absent must be cleared and not merely
        // left alone.
        std::wstring database = L"old";
        std::wstring user = L"old";
        std::wstring password = L"old";
        // The outputs come in the order database, user, password, unlike in the text. They share
        // one type, so the compiler does not notice a swap.
        driver.parseConnectString(c.text, database, user, password);
        EXPECT_EQ(user, c.user) << c.text;
        EXPECT_EQ(password, c.password) << c.text;
        EXPECT_EQ(database, c.database) << c.text;
        EXPECT_EQ(driver.getDescription(c.text), c.description) << c.text;
    }
}

TEST(BooleanText, followsTheRule)
{
    // The result is 1 for true, 0 for false and -1 for neither. Empty or blank text is false. A
    // number is false if its digits before the exponent are zero, so "0E5" is 0 and "-3E2" is 1,
    // and "1E" is no number without exponent digits. Words count in full or as listed short forms,
    // in either case. When adding bytes, note that a hex escape swallows following hex digits.
    const struct {
        const char* utf8;
        int expected;
    } cases[] = {
        // clang-format off
        {" yes ", 1}, {"Enabled", 1}, {"0.000", 0}, {"-3E2", 1}, {"-3e+2", 1}, {"1E", -1}, {"YE", -1}, {"", 0},
        {"   ", 0}, {"\t", 0}, {"Y", 1}, {"t", 1}, {"True", 1}, {"x", 1}, {"On", 1}, {"ok", 1}, {"enable", 1},
        {"N", 0}, {"no", 0}, {"f", 0}, {"FALSE", 0}, {"off", 0}, {"Disable", 0}, {"disabled", 0}, {"0", 0},
        {"-0.00", 0}, {".0", 0}, {"0E5", 0}, {"0.", 0}, {"+.5", 1}, {"12", 1}, {"1.5e-3", 1}, {"10", 1},
        {"O", -1}, {"TR", -1}, {"OF", -1}, {"ENABL", -1}, {"+", -1}, {"-", -1}, {".", -1}, {"-.", -1}, {"1E+", -1},
        {"E5", -1}, {"1.2.3", -1}, {"maybe", -1}, {"yes no", -1}, {"1 2", -1}, {"yess", -1}, {"#", -1},
        // U+00A0 is a blank; U+0663 and U+0660 are Arabic-Indic three and zero.
        {"\xC2\xA0no\xC2\xA0", 0}, {"\xD9\xA3", 1}, {"\xD9\xA0.\xD9\xA0", 0},
        // Full-width letters have no ASCII upper case; U+00FF upper-cases to U+0178.
        {"\xEF\xBD\x99", -1}, {"\xC3\xBF", -1},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::parseBooleanText(c.utf8, std::char_traits<char>::length(c.utf8)), c.expected) << c.utf8;
}

TEST(BooleanText, malformedUtf8Raises)
{
    // The last byte starts a two-byte sequence that never ends. Such input raises an error instead
    // of returning -1, although the "y" before it would be true on its own.
    EXPECT_THROW(dbi::parseBooleanText("y\xC3", 2), transcode::TranscodeError);
}

// Builds the expected descriptor. The key is SERVICE_NAME or SID, and an empty service still
// leaves its key in the text.
std::wstring descriptor(const std::wstring& host, unsigned port, const std::wstring& key, const std::wstring& service)
{
    return L"(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=" + host + L")(PORT=" + std::to_wstring(port) +
           L")))(CONNECT_DATA=(" + key + L"=" + service + L")))";
}

TEST(EasyConnect, translatesToTnsDescriptors)
{
    // The form is //host:port/service, where port and service may be missing and # before the name
    // selects a SID. A missing or zero port becomes the default, 1521. Text without the two
    // slashes is trimmed and otherwise kept, but text that starts with them and does not fit the
    // form comes back unchanged, outer blanks included. The last case passes its length so that
    // the NUL character belongs to the string; the result drops it.
    const struct {
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {L"//dbhost:1522/sales", descriptor(L"dbhost", 1522, L"SERVICE_NAME", L"sales")},
        {L"//dbhost/#ORCL", descriptor(L"dbhost", 1521, L"SID", L"ORCL")},
        {L"//dbhost", descriptor(L"dbhost", 1521, L"SERVICE_NAME", L"")},
        {L"//dbhost:0/sales", descriptor(L"dbhost", 1521, L"SERVICE_NAME", L"sales")},
        {L"//dbhost:/sales", descriptor(L"dbhost", 1521, L"SERVICE_NAME", L"sales")},
        {L"//dbhost:1522", descriptor(L"dbhost", 1522, L"SERVICE_NAME", L"")},
        {L"//db host :1522/ sales ", descriptor(L"db host", 1522, L"SERVICE_NAME", L"sales")},
        {L"\t//dbhost\u00A0:\u00A01522\u00A0/\t#ORCL\u00A0", descriptor(L"dbhost", 1522, L"SID", L"ORCL")},
        {L"//dbhost:\u0661\u0665\u0662\u0662/sales", descriptor(L"dbhost", 1522, L"SERVICE_NAME", L"sales")},
        {L" //dbhost:1522x/sales ", L" //dbhost:1522x/sales "},
        {L"//dbhost:1522 sales", L"//dbhost:1522 sales"},
        {L"  orcl  ", L"orcl"},
        {L"/orcl", L"/orcl"},
        {L"//", L"//"},
        {L"", L""},
        {L"\t\u00A0 ", L""},
        {std::wstring(L"orcl\0", 5), L"orcl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::Oracle7Connection::translateConnectString(c.text), c.expected) << c.text;
}

TEST(EasyConnect, usesTheConfiguredDefaultPort)
{
    // The port is a global that the test above expects to be 1521, so it is put back at the end.
    // The check is an EXPECT, which lets the test go on to that line after a failure.
    const int saved = dbi::oracleDefaultListenerPort;
    dbi::oracleDefaultListenerPort = 1600;
    EXPECT_EQ(dbi::Oracle7Connection::translateConnectString(L"//dbhost:0/sales"),
              descriptor(L"dbhost", 1600, L"SERVICE_NAME", L"sales"));
    dbi::oracleDefaultListenerPort = saved;
}

TEST(TimeZoneDisplacement, parses)
{
    // 12345 seconds is 3:25:45. No text of hours and minutes can give it, so it cannot be mistaken
    // for a parsed value.
    constexpr int kFallback = 12345;
    // The sign and the minutes are optional: "5" is 5 * 3600 = 18000. Hours reach +14 and -12,
    // with at most two digits to a field. Blanks may stand around the colon but not after the
    // sign, which the timestamp parser does permit. The sign also covers the minutes when the hour
    // is zero, so "-00:30" is -1800. Null and malformed texts give the fallback.
    const struct {
        const wchar_t* text;
        int expected;
    } cases[] = {
        // clang-format off
        {L"+01:00", 3600}, {L"-05:30", -19800}, {L" +14:59 ", 53940}, {L"-12:59", -46740}, {L"+13:30", 48600},
        {L"13:59", 50340}, {L"5", 18000}, {L"-00:30", -1800}, {L"+1 : 5", 3900}, {L"+00:00", 0},
        {L"+15:00", kFallback}, {L"-13:00", kFallback}, {L"+01:60", kFallback}, {L"+01:", kFallback},
        {L"", kFallback}, {L"abc", kFallback}, {L"+01:00x", kFallback}, {L"+ 01:00", kFallback},
        {L"+100", kFallback}, {L"+01:000", kFallback}, {nullptr, kFallback},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::Oracle7Connection::parseTZD(c.text, kFallback), c.expected) << (c.text ? c.text : L"null");
}

TEST(TimeZoneDisplacement, formats)
{
    EXPECT_EQ(dbi::Oracle7Connection::formatTZD(3600), L"+01:00");
    EXPECT_EQ(dbi::Oracle7Connection::formatTZD(-19800), L"-05:30");
    EXPECT_EQ(dbi::Oracle7Connection::formatTZD(0), L"+00:00");
    // 3661 is one hour, one minute and one second; the odd second is dropped because the text ends
    // at minutes.
    EXPECT_EQ(dbi::Oracle7Connection::formatTZD(3661), L"+01:01");
    EXPECT_EQ(dbi::Oracle7Connection::formatTZD(53940), L"+14:59");
}

// The name is matched with its case, so the lower-case spelling falls back to 0. Names with 7 or 8
// after the region letters give 1, while the 16 in JA16SJIS gives 0. The second argument matters
// for AL32UTF8, which gives -1 with 2 and 0 with 1; UTF8 gives -1 with both.
TEST(CharsetClass, followsTheDatabaseAndClientSets)
{
    using dbi::Oracle7Connection;
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"", 2), 0);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"AL32UTF8", 2), -1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"AL32UTF8", 1), 0);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"UTF8", 2), -1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"UTF8", 1), -1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"WE8ISO8859P1", 2), 1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"AR8EBCDIC420S", 1), 1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"YUG7ASCII", 1), 1);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"we8iso8859p1", 2), 0);
    EXPECT_EQ(Oracle7Connection::charsetClassOf(L"JA16SJIS", 2), 0);
}

} // namespace
