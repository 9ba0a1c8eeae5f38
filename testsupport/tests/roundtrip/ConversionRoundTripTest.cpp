// The row copy's conversions, one column at a time: a working table whose column has the old type and holds edge
// values, a reference whose column has the new type, the synchronisation script run on the working database under
// both copy policies. The column reads back the values a server gives, and no difference is left; a value that a
// server cannot convert stops the script with its error, and the rows wait in the renamed table.
#include "capture/DbCapture.h"
#include "dbi/SQLException.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

using Profile = testsupport::RoundTripProfile;
// The list is shared with other round-trip tests and bound by reference, so cases() runs whatever
// profiles it holds at that time.
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;
// Both databases are created with this one schema, and captured() reads just this one, so a table
// made elsewhere would escape the comparison.
const std::wstring kSchema = L"RT";
/// BINARY_FLOAT and BINARY_DOUBLE exist from 10.1.
constexpr int kBinaryTypesFrom = 12;

// The cases fill this aggregate by position, so a new member belongs at the end with a default. A
// case that sets a late member has to spell out the ones before it: binary_double_to_date passes
// kDate, then nullptr for stopsWith, then true.
struct ConversionCase {
    // Becomes the first part of the test's name, so it must be unique in kCases and hold only
    // letters, digits and underscores.
    const char* name;
    // Pasted as it stands into the CREATE TABLE of the working side, so it has to be a complete
    // SQL type with its length or precision.
    const wchar_t* oldType;
    const wchar_t* newType;
    /// The values of the old column, as SQL expressions, one row each.
    std::vector<const wchar_t*> values;
    /// What the new column reads back (through `read`), one row each, "|" between them; "<null>" for NULL.
    const wchar_t* expected;
    /// The select item that reads the new column "c".
    const wchar_t* read = L"c";
    /// The error at which the script stops, or null when it runs to its end.
    const char* stopsWith = nullptr;
    // Set this where either type is BINARY_FLOAT or BINARY_DOUBLE; cases() then leaves out the
    // profiles below kBinaryTypesFrom, on which the CREATE TABLE could not work.
    bool binaryTypes = false;
};

// The brackets make blank padding visible: 'ab' in a CHAR(10) reads as [ab        ]. NULL adds
// nothing to a concatenation, so it reads as [] and not as <null>.
const wchar_t* const kBracketed = L"'[' || c || ']'";
// An explicit format keeps the result independent of the session's date format and shows the full
// year and the time of day.
const wchar_t* const kDate = L"to_char(c, 'YYYY-MM-DD HH24:MI:SS')";
// FF9 writes nine fractional digits whatever the column's precision, so .5 in a TIMESTAMP(6) reads
// as .500000000.
const wchar_t* const kTimestamp = L"to_char(c, 'YYYY-MM-DD HH24:MI:SS.FF9')";
// The offset is part of the text, so a value at the right clock time but in the wrong zone still
// fails.
const wchar_t* const kZoned = L"to_char(c, 'YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM')";
// Years and months are read apart, without padding: 1.5 years becomes "1 6". For NULL only the
// blank between them is left, which is why such a row is expected as " ".
const wchar_t* const kMonths = L"extract(year from c) || ' ' || extract(month from c)";
// The parts are plain numbers without leading zeros, so a quarter of a day reads as "0 6:0:0". A
// NULL interval leaves just the separators, " ::".
const wchar_t* const kDays =
    L"extract(day from c) || ' ' || extract(hour from c) || ':' || extract(minute from c) || ':' || "
    L"extract(second from c)";

// Hour, minute and second are all different and not zero, so a conversion that drops or swaps one
// of them shows.
const wchar_t* const kMarch4 = L"TO_DATE('2020-03-04 05:06:07', 'YYYY-MM-DD HH24:MI:SS')";
// The century and the time of day that a two-digit year and the default session format would lose.
const wchar_t* const kLeapDay = L"TO_DATE('2024-02-29 13:45:00', 'YYYY-MM-DD HH24:MI:SS')";
// Passed through a two-digit year, 49 would come back as 2049; one second before midnight also
// shows a lost time of day.
const wchar_t* const kLastOf1949 = L"TO_DATE('1949-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS')";
// Noon is exactly half a day, so as a Julian day number this is 2458913.5: the fraction shows that
// the time of day is carried over, with no rounding to blur the comparison.
const wchar_t* const kMarch4Noon = L"TO_DATE('2020-03-04 12:00:00', 'YYYY-MM-DD HH24:MI:SS')";

// The session's zone is +02:00. Where the script changes a column in place (CHAR to VARCHAR2 ...), the server keeps
// its values as they are; NULL || ' ' is ' '.
const ConversionCase kCases[] = {
    // To the character types.
    {"char_to_shorter_char",
     L"CHAR(10)",
     L"CHAR(5)",
     {L"'abc'", L"'abcde'", L"'   '", L"NULL"},
     L"[abc  ]|[abcde]|[]|[]",
     kBracketed},
    {"char_to_longer_char", L"CHAR(5)", L"CHAR(10)", {L"'ab'", L"NULL"}, L"[ab        ]|[]", kBracketed},
    {"nchar_to_char",
     L"NCHAR(6)",
     L"CHAR(20)",
     {L"N'\u00e4b\u20ac'", L"NULL"},
     L"[\u00e4b\u20ac              ]|[]",
     kBracketed},
    {"nvarchar2_to_char", L"NVARCHAR2(10)", L"CHAR(8)", {L"N'\u00fc'", L"NULL"}, L"[\u00fc      ]|[]", kBracketed},
    {"number_to_char",
     L"NUMBER",
     L"CHAR(12)",
     {L"12.5", L"-0.001", L"NULL"},
     L"[12.5        ]|[-.001       ]|[]",
     kBracketed},
    {"date_to_char",
     L"DATE",
     L"CHAR(22)",
     {kMarch4, kLastOf1949, L"NULL"},
     L"[ 2020-03-04 05:06:07  ]|[ 1949-12-31 23:59:59  ]|[]",
     kBracketed},
    {"char_to_nchar", L"CHAR(5)", L"NCHAR(8)", {L"'ab'", L"NULL"}, L"[ab      ]|[]", kBracketed},
    {"nchar_to_shorter_nchar", L"NCHAR(8)", L"NCHAR(4)", {L"N'\u00e4b'", L"NULL"}, L"[\u00e4b  ]|[]", kBracketed},
    {"number_to_nchar", L"NUMBER(5)", L"NCHAR(6)", {L"7", L"-12"}, L"[7     ]|[-12   ]", kBracketed},
    {"date_to_nchar", L"DATE", L"NCHAR(20)", {kLeapDay}, L"[ 2024-02-29 13:45:00]", kBracketed},
    {"char_to_varchar2", L"CHAR(8)", L"VARCHAR2(8)", {L"'a b'", L"'        '", L"NULL"}, L"a b     |        |<null>"},
    {"nchar_to_varchar2", L"NCHAR(4)", L"VARCHAR2(12)", {L"N'\u20acx'", L"NULL"}, L"\u20acx|<null>"},
    {"nvarchar2_to_varchar2",
     L"NVARCHAR2(6)",
     L"VARCHAR2(20)",
     {L"N'Gr\u00fc\u00dfe'", L"NULL"},
     L"Gr\u00fc\u00dfe|<null>"},
    {"number_to_varchar2",
     L"NUMBER(10,3)",
     L"VARCHAR2(20)",
     {L"1234.5", L"-0.25", L"0", L"NULL"},
     L"1234.5|-.25|0|<null>"},
    {"float_to_varchar2", L"FLOAT", L"VARCHAR2(20)", {L"0.5", L"1e10"}, L".5|10000000000"},
    {"date_to_varchar2",
     L"DATE",
     L"VARCHAR2(20)",
     {kLeapDay, kLastOf1949, L"NULL"},
     L" 2024-02-29 13:45:00| 1949-12-31 23:59:59|<null>"},
    {"char_to_nvarchar2", L"CHAR(6)", L"NVARCHAR2(6)", {L"'ab'", L"NULL"}, L"ab    |<null>"},
    {"nchar_to_nvarchar2", L"NCHAR(6)", L"NVARCHAR2(6)", {L"N'\u00e4'", L"NULL"}, L"\u00e4     |<null>"},
    {"varchar2_to_nvarchar2", L"VARCHAR2(10)", L"NVARCHAR2(10)", {L"'\u00dfx'", L"NULL"}, L"\u00dfx|<null>"},
    {"number_to_nvarchar2", L"NUMBER", L"NVARCHAR2(10)", {L"-3.75"}, L"-3.75"},
    {"date_to_nvarchar2", L"DATE", L"NVARCHAR2(24)", {kLastOf1949}, L" 1949-12-31 23:59:59"},

    // To the numeric types.
    {"varchar2_to_number", L"VARCHAR2(10)", L"NUMBER", {L"'12.5'", L"'-3'", L"NULL"}, L"12.5|-3|<null>"},
    {"char_to_number", L"CHAR(6)", L"NUMBER(6)", {L"'42'", L"NULL"}, L"42|<null>"},
    {"nvarchar2_to_number", L"NVARCHAR2(10)", L"NUMBER(8,2)", {L"N'7.25'"}, L"7.25"},
    {"varchar2_that_is_no_number", L"VARCHAR2(10)", L"NUMBER", {L"'12'", L"'abc'"}, L"", L"c", "ORA-01722"},
    {"date_to_number",
     L"DATE",
     L"NUMBER",
     {kMarch4Noon, L"TO_DATE('2000-01-01', 'YYYY-MM-DD')", L"NULL"},
     L"2458913.5|2451545|<null>"},
    {"year_month_interval_to_integer",
     L"INTERVAL YEAR TO MONTH",
     L"NUMBER(6)",
     {L"INTERVAL '3-6' YEAR TO MONTH", L"INTERVAL '-1-2' YEAR TO MONTH", L"NULL"},
     L"42|-14|<null>"},
    {"year_month_interval_to_number",
     L"INTERVAL YEAR TO MONTH",
     L"NUMBER",
     {L"INTERVAL '3-6' YEAR TO MONTH", L"INTERVAL '-1-6' YEAR TO MONTH"},
     L"3.5|-1.5"},
    {"day_second_interval_to_integer",
     L"INTERVAL DAY TO SECOND",
     L"NUMBER(6)",
     {L"INTERVAL '4 12:00:00' DAY TO SECOND", L"NULL"},
     L"4|<null>"},
    {"day_second_interval_to_number",
     L"INTERVAL DAY TO SECOND",
     L"NUMBER",
     {L"INTERVAL '1 12:00:00' DAY TO SECOND", L"INTERVAL '2 18:00:00' DAY TO SECOND"},
     L"1.5|2.75"},

    // To DATE.
    {"char_to_date", L"CHAR(12)", L"DATE", {L"'04-MAR-20'", L"NULL"}, L"2020-03-04 00:00:00|<null>", kDate},
    {"varchar2_to_date", L"VARCHAR2(12)", L"DATE", {L"'04-MAR-20'"}, L"2020-03-04 00:00:00", kDate},
    {"nvarchar2_to_date", L"NVARCHAR2(12)", L"DATE", {L"N'31-DEC-99'"}, L"1999-12-31 00:00:00", kDate},
    {"integer_to_date", L"INTEGER", L"DATE", {L"2458913", L"NULL"}, L"2020-03-04 00:00:00|<null>", kDate},
    {"number_to_date", L"NUMBER", L"DATE", {L"2458913.5"}, L"2020-03-04 12:00:00", kDate},
    {"binary_double_to_date", L"BINARY_DOUBLE", L"DATE", {L"2458913.25"}, L"2020-03-04 06:00:00", kDate, nullptr, true},
    {"timestamp_to_date",
     L"TIMESTAMP(6)",
     L"DATE",
     {L"TIMESTAMP '2020-03-04 05:06:07.900000'", L"NULL"},
     L"2020-03-04 05:06:07|<null>",
     kDate},
    {"zoned_timestamp_to_date",
     L"TIMESTAMP(6) WITH TIME ZONE",
     L"DATE",
     {L"TIMESTAMP '2020-03-04 23:30:00 +00:00'"},
     L"2020-03-05 01:30:00",
     kDate},
    {"local_timestamp_to_date",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     L"DATE",
     {L"TIMESTAMP '2020-03-04 10:00:00 +00:00'"},
     L"2020-03-04 12:00:00",
     kDate},

    // To the timestamps.
    {"date_to_timestamp",
     L"DATE",
     L"TIMESTAMP(6)",
     {kMarch4, L"NULL"},
     L"2020-03-04 05:06:07.000000000|<null>",
     kTimestamp},
    {"zoned_timestamp_to_timestamp",
     L"TIMESTAMP(6) WITH TIME ZONE",
     L"TIMESTAMP(6)",
     {L"TIMESTAMP '2020-03-04 05:06:07.123456 -05:00'"},
     L"2020-03-04 05:06:07.123456000",
     kTimestamp},
    {"local_timestamp_to_timestamp",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     L"TIMESTAMP(6)",
     {L"TIMESTAMP '2020-03-04 10:00:00.5 +00:00'"},
     L"2020-03-04 12:00:00.500000000",
     kTimestamp},
    {"date_to_zoned_timestamp",
     L"DATE",
     L"TIMESTAMP(6) WITH TIME ZONE",
     {kMarch4},
     L"2020-03-04 05:06:07.000000000 +02:00",
     kZoned},
    {"timestamp_to_zoned_timestamp",
     L"TIMESTAMP(6)",
     L"TIMESTAMP(6) WITH TIME ZONE",
     {L"TIMESTAMP '2020-03-04 05:06:07.5'", L"NULL"},
     L"2020-03-04 05:06:07.500000000 +02:00|<null>",
     kZoned},
    {"local_timestamp_to_zoned_timestamp",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     L"TIMESTAMP(6) WITH TIME ZONE",
     {L"TIMESTAMP '2020-03-04 10:00:00 +00:00'"},
     L"2020-03-04 12:00:00.000000000 +02:00",
     kZoned},
    {"date_to_local_timestamp",
     L"DATE",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     {kMarch4},
     L"2020-03-04 05:06:07.000000000",
     kTimestamp},
    {"timestamp_to_local_timestamp",
     L"TIMESTAMP(6)",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     {L"TIMESTAMP '2020-03-04 05:06:07.25'"},
     L"2020-03-04 05:06:07.250000000",
     kTimestamp},
    {"zoned_timestamp_to_local_timestamp",
     L"TIMESTAMP(6) WITH TIME ZONE",
     L"TIMESTAMP(6) WITH LOCAL TIME ZONE",
     {L"TIMESTAMP '2020-03-04 05:06:07 -05:00'", L"NULL"},
     L"2020-03-04 12:06:07.000000000|<null>",
     kTimestamp},

    // To the intervals.
    {"number_to_year_month_interval",
     L"NUMBER",
     L"INTERVAL YEAR TO MONTH",
     {L"1.5", L"2.25", L"NULL"},
     L"1 6|2 3| ",
     kMonths},
    {"integer_to_year_month_interval", L"INTEGER", L"INTERVAL YEAR TO MONTH", {L"3"}, L"3 0", kMonths},
    {"binary_double_to_year_month_interval",
     L"BINARY_DOUBLE",
     L"INTERVAL YEAR TO MONTH",
     {L"1.5"},
     L"1 6",
     kMonths,
     nullptr,
     true},
    {"number_to_day_second_interval",
     L"NUMBER",
     L"INTERVAL DAY TO SECOND",
     {L"1.5", L"0.25", L"NULL"},
     L"1 12:0:0|0 6:0:0| ::",
     kDays},
    {"binary_float_to_day_second_interval",
     L"BINARY_FLOAT",
     L"INTERVAL DAY TO SECOND",
     {L"2.75"},
     L"2 18:0:0",
     kDays,
     nullptr,
     true},

    // To LONG.
    {"char_to_long", L"CHAR(6)", L"LONG", {L"'ab'", L"NULL"}, L"ab|<null>"},
    {"nvarchar2_to_long", L"NVARCHAR2(6)", L"LONG", {L"N'\u00e4\u20ac'"}, L"\u00e4\u20ac"},
};

// One way for the script to copy rows. The flag goes to synchronisationScript and the name into
// the test's name; the expected values are the same for both, so a case cannot allow one policy a
// different result.
struct Policy {
    const char* name;
    bool fastCopy;
};

const Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

// Both sides get the same table name, key and constraint name, so the type of c is the only
// difference that the synchronisation script has to deal with.
std::wstring tableOf(const std::wstring& type)
{
    // The id gives the rows a fixed order for readBack and lets them be recognised after a stop,
    // whatever becomes of c.
    return L"CREATE TABLE conv (id NUMBER(4) NOT NULL, c " + type + L", CONSTRAINT conv_pk PRIMARY KEY (id))";
}

// Each call takes a new model of the database as it is at that moment, so the test calls it once
// before the script is generated and again after it has run.
std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

/// The values read by the select item, ordered by id, "|" between them.
std::wstring readBack(RoundTripDatabase& database, const std::wstring& read, const std::wstring& table)
{
    // A failed query becomes text instead of an exception, so the caller's comparison reports the
    // server's message beside the expected values and the checks after it still run.
    try {
        std::wstring values;
        // Without the ORDER BY the server may return the rows in any order, and the joined text is
        // compared as a whole.
        for (const auto& row : database.query(kSchema, L"SELECT " + read + L" FROM " + table + L" ORDER BY id"))
            values += (values.empty() ? L"" : L"|") + row.at(0);
        return values;
    } catch (const dbi::SQLException& error) {
        return L"error: " + error.getMessage();
    }
}

// The parameter holds the case, the policy and the profile in that order; the test body, cases()
// and the name generator all pick them by index, so a change of order has to be made in all three.
class ConversionRoundTrip : public ::testing::TestWithParam<std::tuple<ConversionCase, Policy, Profile>> {
protected:
    // The driver sets the session's zone to the process's.
    void SetUp() override
    {
        // POSIX counts offsets westward, so "-2" means two hours east of Greenwich, and "<+02>" is
        // only the zone's name. No daylight saving rule is given, so the offset holds for every
        // date. The expected values depend on it: 23:30 +00:00 on 4 March reads as 01:30 on 5
        // March. The last argument replaces a TZ already set in the environment.
        setenv("TZ", "<+02>-2", 1);
        // Makes the C library take up the new TZ; this has to happen before the test body opens
        // its databases, since their sessions take over the process's zone.
        tzset();
    }
};

TEST_P(ConversionRoundTrip, convertsEveryValueAsTheServerDoes)
{
    const ConversionCase& c = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    // Declared before the databases, so it is destroyed after them and their folders stay in place
    // as long as they are open.
    testsupport::TempFolder folder("roundtrip-conversion");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    // The reference gets no rows: it supplies only the new type, while the values to expect stand
    // in the case.
    referenceDatabase.execute(kSchema, {tableOf(c.newType)});
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    // The CREATE TABLE comes first, since the statements after it insert into that table.
    std::vector<std::wstring> statements{tableOf(c.oldType)};
    // The ids count from 1 in the order of the case's values, so the parts of `expected` line up
    // with them: char_to_shorter_char gets rows 1 to 4, the last one NULL.
    for (std::size_t row = 0; row < c.values.size(); ++row)
        statements.push_back(L"INSERT INTO conv VALUES (" + std::to_wstring(row + 1) + L", " + c.values[row] + L")");
    working.execute(kSchema, statements);
    // Only the ids are kept, for example "1|2" for two rows; the branch for a stopped script
    // compares them with what the renamed table holds.
    const std::wstring before = readBack(working, L"id", L"conv");

    const std::wstring sync =
        testsupport::synchronisationScript(captured(working), captured(referenceDatabase), policy.fastCopy);
    // An empty script would mean that the type change went unnoticed, and there would be nothing
    // to run.
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    const std::string failures = testsupport::replayFailures(result);
    // A case that must stop is checked for its error and for its old rows; its `expected` is not
    // used.
    if (c.stopsWith != nullptr) {
        EXPECT_NE(result.exitLine, 0u) << transcode::toUtf8Lenient(sync);
        EXPECT_NE(failures.find(c.stopsWith), std::string::npos) << failures;
        // The table's new name is not fixed, so it is looked up by its prefix; in LIKE the $
        // stands for itself and only the % is a wildcard.
        const auto renamed =
            working.query(kSchema, L"SELECT table_name FROM user_tables WHERE table_name LIKE 'CONV$%'");
        // This has to be an ASSERT, as the next check reads the first row of the result.
        ASSERT_EQ(renamed.size(), 1u) << transcode::toUtf8Lenient(result.listing);
        // For varchar2_that_is_no_number both ids, "1|2", must still be there, although '12' alone
        // would have converted.
        EXPECT_EQ(readBack(working, L"id", renamed.at(0).at(0)), before);
        return;
    }
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(failures, "") << transcode::toUtf8Lenient(sync);
    // Any value of the variable, even an empty one, prints the script of a case that should run to
    // its end.
    if (std::getenv("ORVO_ROUNDTRIP_SHOW") != nullptr)
        std::cout << transcode::toUtf8Lenient(sync);
    // Compares the two captured models, with both databases read again after the run; the
    // converted values are checked separately below.
    EXPECT_EQ(testsupport::roundTripDifferences(captured(referenceDatabase), captured(working),
                                                testsupport::cannotComeBack()),
              "");
    // Both sides are turned into UTF-8 so that a failure prints readable text for values such as
    // the euro sign.
    EXPECT_EQ(transcode::toUtf8Lenient(readBack(working, c.read, L"conv")), transcode::toUtf8Lenient(c.expected))
        << transcode::toUtf8Lenient(sync);
}

/// Every case under both policies on every profile that has its types.
std::vector<std::tuple<ConversionCase, Policy, Profile>> cases()
{
    std::vector<std::tuple<ConversionCase, Policy, Profile>> all;
    for (const Profile& profile : kProfiles) {
        for (const Policy& policy : kPolicies) {
            for (const ConversionCase& c : kCases) {
                // A case with a binary type is taken only for server types from 12 upwards, the
                // others for every profile. With the two policies, each case gives two tests for
                // each profile it runs on.
                if (!c.binaryTypes || profile.serverType >= kBinaryTypesFrom)
                    all.emplace_back(c, policy, profile);
            }
        }
    }
    return all;
}

// The generated names have to be unique, which takes all three parts: char_to_date under the first
// policy starts with char_to_date_fastCopy_ and ends with the profile's name.
INSTANTIATE_TEST_SUITE_P(Conversions, ConversionRoundTrip, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

} // namespace
