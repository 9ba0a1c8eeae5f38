// The library driven through the nineteen calls, loaded with dlopen as the driver loads it.
#include "OciLibrary.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace oraemu::test;

namespace {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The calls take a pointer to non-const text, hence the cast. The pointer leads into the string
// itself, so for a temporary, as in sqlText("LIMIT"), it is good only until the end of that call's
// expression.
text* sqlText(const std::string& sql)
{
    return reinterpret_cast<text*>(const_cast<char*>(sql.c_str()));
}

// The length is passed along, so the text need not end in a NUL. Parsing is deferred unless asked
// otherwise; an error in the SQL then comes from a later describe or execute, and a test that
// wants it from the parse passes false.
int parse(Connection& c, const std::string& sql, bool deferred = true)
{
    return OciLibrary::get().oparse(&c.cursor(), sqlText(sql), static_cast<sb4>(sql.size()), deferred ? 1 : 0, 1);
}

/// The first column of the first row, fetched with the external type into a buffer of the given width.
std::vector<unsigned char> fetchBytes(Connection& c, const std::string& sql, int type, int width,
                                      sb2* indicator = nullptr)
{
    // Runs parse, define and a one-row execute-and-fetch in that order, since a column can be
    // defined only for a parsed statement and must be defined before the row arrives. The checks
    // are EXPECTs, as the function returns a value.
    OciLibrary& oci = OciLibrary::get();
    EXPECT_EQ(parse(c, sql), 0);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(width));
    sb2 ind = 0;
    ub2 length = 0;
    EXPECT_EQ(oci.odefin(&c.cursor(), 1, buffer.data(), width, type, -1, &ind, nullptr, -1, -1, &length, nullptr), 0);
    EXPECT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0) << c.message(c.cursor().rc);
    // Optional, for callers that test for NULL.
    if (indicator != nullptr)
        *indicator = ind;
    // Cuts the buffer to the length the fetch reported, so it can be compared whole with golden
    // bytes of any length.
    buffer.resize(length);
    return buffer;
}

// Looks up a line of the form "key = bytes" in a data file; the first match counts. The base says
// how the bytes are written there: the callers use 16 for numbers and 10 for dates.
std::vector<unsigned char> goldenBytes(const std::string& file, const std::string& key, int base)
{
    for (const std::string& line : dataLines(file)) {
        const auto parts = splitTrimmed(line, "=");
        if (parts[0] == key)
            return parseBytes(parts[1], base);
    }
    // The empty result alone could be mistaken for a wrong value from the library, so the missing
    // key is reported by name.
    ADD_FAILURE() << "no golden " << key << " in " << file;
    return {};
}

// Sets an environment variable for the length of a scope and puts the former state back at its
// end, even when an ASSERT leaves the test early.
class Environment {
public:
    // The old value is copied in the initializers, which run before the body overwrites it. A
    // pointer from getenv would not do, as setenv may invalidate it.
    Environment(const char* name, const char* value)
        : name_(name),
          saved_(std::getenv(name) != nullptr ? std::optional<std::string>(std::getenv(name)) : std::nullopt)
    {
        setenv(name, value, 1);
    }
    ~Environment()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

} // namespace

// Reads 60 rows in arrays of 25 and checks that the row count adds up over the calls instead of
// starting again with each batch.
TEST(OciCalls, fetchesSixtyRowsInBatchesWithACumulativeCount)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // The counts checked at the end must cover this test alone.
    oci.resetCounters();
    ASSERT_EQ(parse(c, "SELECT id, name FROM t60 ORDER BY id"), 0);
    // One block for the whole array: row i of a batch starts at byte i * 22. Type 2 gives numbers
    // in Oracle's own format, where 51 is the exponent byte 0xC1 followed by the digit plus one,
    // 52.
    std::vector<unsigned char> ids(25 * 22);
    std::vector<sb2> indicators(25);
    std::vector<ub2> lengths(25);
    ASSERT_EQ(
        oci.odefin(&c.cursor(), 1, ids.data(), 22, 2, -1, indicators.data(), nullptr, -1, -1, lengths.data(), nullptr),
        0);
    // The third batch finds only 10 rows, so it reports 1403 for the end of the data, yet those
    // rows count and have been delivered.
    const std::pair<int, ub4> expected[] = {{0, 25}, {0, 50}, {1403, 60}};
    std::vector<std::pair<int, ub4>> actual;
    // The row count is passed by reference and read when the pair is built. That is after the
    // fetch has returned, whichever argument is evaluated first.
    actual.emplace_back(oci.oexfet(&c.cursor(), 25, 0, 0), c.cursor().rpc);
    EXPECT_EQ(c.cursor().rc, 0);
    actual.emplace_back(oci.ofen(&c.cursor(), 25), c.cursor().rpc);
    actual.emplace_back(oci.ofen(&c.cursor(), 25), c.cursor().rpc);
    EXPECT_EQ(c.cursor().rc, 1403);
    const std::vector<std::pair<int, ub4>> wanted(std::begin(expected), std::end(expected));
    EXPECT_EQ(actual, wanted);
    // The partial last batch starts at index 0: ids 51 to 60.
    EXPECT_EQ(std::vector<unsigned char>(ids.begin(), ids.begin() + lengths[0]),
              (std::vector<unsigned char>{0xC1, 52}));
    // Cancelling the cursor leaves its row count in place.
    EXPECT_EQ(oci.ocan(&c.cursor()), 0);
    EXPECT_EQ(c.cursor().rpc, 60u);
    EXPECT_EQ(oci.callCount("oexfet"), 1);
    EXPECT_EQ(oci.callCount("ofen"), 2);
    // An unknown name gives -1, which sets it apart from a known call that was not made.
    EXPECT_EQ(oci.callCount("nosuchcall"), -1);
}

// Compares the raw bytes of each type with those in the data files. The widths are the sizes that
// the describe test expects for the same columns.
TEST(OciCalls, givesNumbersAndDatesInTheirGoldenBytes)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // The four rows cover a plain integer, a negative number, zero and a fraction, whose encodings
    // differ in form.
    EXPECT_EQ(fetchBytes(c, "SELECT n FROM numbers WHERE id = 1", 2, 22), goldenBytes("number_bytes.txt", "12345", 16));
    EXPECT_EQ(fetchBytes(c, "SELECT n FROM numbers WHERE id = 3", 2, 22), goldenBytes("number_bytes.txt", "-1", 16));
    EXPECT_EQ(fetchBytes(c, "SELECT n FROM numbers WHERE id = 4", 2, 22), goldenBytes("number_bytes.txt", "0", 16));
    EXPECT_EQ(fetchBytes(c, "SELECT n FROM numbers WHERE id = 5", 2, 22), goldenBytes("number_bytes.txt", "12.5", 16));
    // The keys of this data file begin with the type number, as the same moment has different
    // bytes in different types.
    EXPECT_EQ(fetchBytes(c, "SELECT dt FROM kinds", 12, 7),
              goldenBytes("datetime_bytes.txt", "12 | 2010-01-01 00:00:00", 10));
    EXPECT_EQ(fetchBytes(c, "SELECT ts FROM kinds", 180, 11),
              goldenBytes("datetime_bytes.txt", "180 | 2010-01-01 12:30:45.5", 10));
    EXPECT_EQ(fetchBytes(c, "SELECT tstz FROM kinds", 181, 13),
              goldenBytes("datetime_bytes.txt", "181 | 2010-06-15 10:00:00 +02:00", 10));
    EXPECT_EQ(fetchBytes(c, "SELECT iym FROM kinds", 182, 5), goldenBytes("datetime_bytes.txt", "182 | +1-02", 10));
    EXPECT_EQ(fetchBytes(c, "SELECT ids FROM kinds", 183, 11),
              goldenBytes("datetime_bytes.txt", "183 | +3 04:05:06.5", 10));
    // Starts as "not null", so the -1 for the NULL in row 7 must come from the fetch.
    sb2 indicator = 0;
    fetchBytes(c, "SELECT n FROM numbers WHERE id = 7", 2, 22, &indicator);
    EXPECT_EQ(indicator, -1);
}

TEST(OciCalls, describesTypesNamesAndTheEndOfTheSelectList)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // Covers how names are formed: unquoted ones come back in capitals, so database_charset is
    // described as DATABASE_CHARSET, while the quoted alias "Mixed" keeps its case. The literal 1
    // has no table column behind it and is described as a number of 22 bytes.
    ASSERT_EQ(parse(c, "SELECT vc, ch, num, dt, ts, tstz, tsltz, iym, ids, rw, cl, bl, 1 AS database_charset, "
                       "\"Mixed\".vc \"Mixed\" FROM kinds \"Mixed\""),
              0);
    // Type, size and name, in the order of the select list.
    const std::tuple<int, int, const char*> expected[] = {{1, 20, "VC"},
                                                          {96, 5, "CH"},
                                                          {2, 22, "NUM"},
                                                          {12, 7, "DT"},
                                                          {180, 11, "TS"},
                                                          {181, 13, "TSTZ"},
                                                          {231, 11, "TSLTZ"},
                                                          {182, 5, "IYM"},
                                                          {183, 11, "IDS"},
                                                          {23, 16, "RW"},
                                                          {112, 4000, "CL"},
                                                          {113, 4000, "BL"},
                                                          {2, 22, "DATABASE_CHARSET"},
                                                          {1, 20, "Mixed"}};
    // Select-list positions count from 1.
    sword pos = 1;
    for (const auto& [type, size, name] : expected) {
        sb4 dbsize = 0;
        sb2 dbtype = 0;
        sb1 buffer[511];
        // Goes in as the room in the buffer and comes back as the length of the name. It is set
        // afresh for each column; otherwise a short name would limit the next one.
        sb4 length = 511;
        sb2 precision = 0;
        sb2 scale = 0;
        sb2 nullable = 0;
        ASSERT_EQ(
            oci.odescr(&c.cursor(), pos, &dbsize, &dbtype, buffer, &length, nullptr, &precision, &scale, &nullable), 0);
        EXPECT_EQ(dbtype, type) << name;
        EXPECT_EQ(dbsize, size) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(length)), name);
        // The third column, num, is the one checked for precision and scale.
        if (pos == 3) {
            EXPECT_EQ(precision, 10);
            EXPECT_EQ(scale, 2);
        }
        ++pos;
    }
    sb2 dbtype = 0;
    // After 14 columns pos is 15, one past the end. 1007 is how a caller that does not know the
    // number of columns learns to stop.
    EXPECT_EQ(oci.odescr(&c.cursor(), pos, nullptr, &dbtype, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              1007);
    // A statement without a select list has its end at position 1 already. It is parsed but not
    // run.
    ASSERT_EQ(parse(c, "UPDATE numbers SET n = n WHERE 1 = 0"), 0);
    EXPECT_EQ(oci.odescr(&c.cursor(), 1, nullptr, &dbtype, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1007);
}

// The same error must carry the same code and offset whichever call brings it out.
TEST(OciCalls, locatesAMissingTableAtItsName)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    const std::string sql = "SELECT version FROM sys.no_such_view";
    // Deferred: the error comes with the describe, with the offset of the name.
    ASSERT_EQ(parse(c, sql, true), 0);
    // The output pointers are all null; the call serves only to make the deferred parse happen.
    EXPECT_EQ(oci.odescr(&c.cursor(), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 942);
    EXPECT_EQ(c.cursor().rc, 942);
    // The offset counts from 0 and points at the start of the qualified name, at the schema and
    // not at the view: 20 here.
    EXPECT_EQ(c.cursor().peo, sql.find("sys."));
    EXPECT_EQ(c.message(942), "ORA-00942: table or view does not exist\n");
    // Without deferring, the parse itself returns the error.
    EXPECT_EQ(parse(c, sql, false), 942);
    EXPECT_EQ(c.cursor().peo, sql.find("sys."));
    const std::string update = "UPDATE nothere SET x = 1";
    ASSERT_EQ(parse(c, update, true), 0);
    // For an UPDATE the execution brings out the deferred error.
    EXPECT_EQ(oci.oexec(&c.cursor()), 942);
    EXPECT_EQ(c.cursor().peo, update.find("nothere"));
    const std::string unknownColumn = "SELECT nothing FROM dual";
    // "SELECT " is seven characters long, so the unknown column starts at offset 7. The message
    // quotes it in capitals, as unquoted names are folded.
    EXPECT_EQ(parse(c, unknownColumn, false), 904);
    EXPECT_EQ(c.cursor().peo, 7);
    EXPECT_EQ(c.message(904), "ORA-00904: \"NOTHING\": invalid identifier\n");
}

// Each logon has its own block, so one connection is gone before the next is tried.
TEST(OciCalls, refusesBadLogonsWithTheirCodes)
{
    {
        Connection c("scott@test", "wrong");
        EXPECT_EQ(c.code(), 1017);
        // The code is also left in the logon area, where a caller of the library looks for it.
        EXPECT_EQ(c.lda().rc, 1017);
        EXPECT_EQ(c.message(1017), "ORA-01017: invalid username/password; logon denied\n");
    }
    {
        // An unknown user gets the same code as a wrong password.
        Connection c("nobody@test", "tiger");
        EXPECT_EQ(c.code(), 1017);
    }
    {
        Connection c("scott@nosuchdb", "tiger");
        EXPECT_EQ(c.code(), 12154);
        const std::string message = c.message(12154);
        EXPECT_EQ(message.rfind("ORA-12154: TNS:could not resolve the connect identifier specified", 0), 0u);
        // Beyond the standard text, the message names the folder of the databases, which helps to
        // find a wrong setting.
        EXPECT_NE(message.find(OciLibrary::databases().string()), std::string::npos) << message;
    }
    {
        // The host "h" need not exist: the service name alone picks the database.
        Connection c("scott@(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521)))"
                     "(CONNECT_DATA=(SERVICE_NAME=test)))",
                     "tiger");
        EXPECT_EQ(c.code(), 0);
    }
}

// The variable changes between logons within one process, so a value read once when the library
// was loaded would fail here.
TEST(OciCalls, readsNlsLangAtEveryLogon)
{
    {
        // One setting, two outcomes: it is refused for test_utf8 and accepted for test. Whether it
        // fits is therefore decided for each database.
        Environment nls("NLS_LANG", ".AL32UTF8");
        Connection c("scott@test_utf8", "tiger");
        EXPECT_EQ(c.code(), 12705);
        EXPECT_EQ(c.message(12705), "ORA-12705: Cannot access NLS data files or invalid environment specified\n");
        Connection other("scott@test", "tiger");
        EXPECT_EQ(other.code(), 0);
    }
    {
        // The same database accepts the full form with language and territory when the character
        // set is UTF8.
        Environment nls("NLS_LANG", "AMERICAN_AMERICA.UTF8");
        Connection c("scott@test_utf8", "tiger");
        EXPECT_EQ(c.code(), 0);
    }
    {
        // The database that accepted AL32UTF8 above refuses this character set.
        Environment nls("NLS_LANG", ".WE8MSWIN1252");
        Connection c("scott@test", "tiger");
        EXPECT_EQ(c.code(), 12705);
    }
}

// Fetches the start of a LONG with the row and then reads the whole value by offset, as a client
// does for a value larger than its buffer.
TEST(OciCalls, readsALongInPiecesAtTheGivenOffsets)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(parse(c, "SELECT text FROM longs WHERE id = 1"), 0);
    // The fetched length comes back in a ub2, which can hold at most 65535.
    std::vector<unsigned char> buffer(65534);
    sb2 indicator = 0;
    ub2 length = 0;
    ASSERT_EQ(oci.odefin(&c.cursor(), 1, buffer.data(), 65534, 1, -1, &indicator, nullptr, -1, -1, &length, nullptr),
              0);
    // A LONG longer than the buffer fills it and says so in the indicator, without an error.
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0);
    EXPECT_EQ(length, 65534);
    EXPECT_NE(indicator, 0);
    // Clears what was recorded so far, so that longOffsets below lists the reads of this loop
    // only.
    oci.resetCounters();
    std::string value;
    // Each piece starts where the last one ended, and a piece shorter than the buffer ends the
    // loop. For 100,000 bytes that is 65534 at offset 0, then 34466 at offset 65534. A value that
    // filled its last piece exactly would take one more read, which gives 0 bytes.
    for (sb4 offset = 0;;) {
        ub4 received = 0;
        ASSERT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 1, &received, offset), 0);
        value.append(reinterpret_cast<const char*>(buffer.data()), received);
        offset += static_cast<sb4>(received);
        if (received < 65534)
            break;
    }
    EXPECT_EQ(value.size(), 100000u);
    // Checks the seam between the pieces: 65534 leaves 9 when divided by 25, and the letter 9
    // places after 'a' is 'j'.
    EXPECT_EQ(value.substr(65534, 5), "jklmn"); // 'a' to 'y' repeat every 25 bytes
    int32_t offsets[8] = {};
    // The library reports the offsets it was asked for: two reads, in order.
    ASSERT_EQ(oci.longOffsets(offsets, 8), 2);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 65534);
    // Starts at 1, so the 0 must have been written by the call. Reading past the end succeeds and
    // gives nothing.
    ub4 received = 1;
    EXPECT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 1, &received, 200000), 0);
    EXPECT_EQ(received, 0u);
}

// In this database the LONG is cut by bytes, even in the middle of a character, so a client has to
// join the pieces before it decodes them.
TEST(OciCalls, sendsTheBytesOfAUtf8LongUnconverted)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(parse(c, "SELECT text FROM longs WHERE id = 3"), 0);
    std::vector<unsigned char> buffer(65534);
    sb2 indicator = 0;
    ub2 length = 0;
    ASSERT_EQ(oci.odefin(&c.cursor(), 1, buffer.data(), 65534, 1, -1, &indicator, nullptr, -1, -1, &length, nullptr),
              0);
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0);
    // The piece ends inside the three-byte character; the next piece begins with its rest.
    EXPECT_EQ(length, 65534);
    // The first of the character's three bytes is the last one in the buffer.
    EXPECT_EQ(buffer[65533], 0xE2);
    ub4 received = 0;
    // The offset is in bytes here, unlike in the single-byte database of the next test.
    ASSERT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 1, &received, 65534), 0);
    // The remaining two bytes of the character, then ten letters. The literal is in two parts
    // because a hex escape would otherwise take the following b's as further digits.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), received), "\x82\xAC"
                                                                             "bbbbbbbbbb");
}

// The client sees two bytes for each character, while offsets count characters as the database
// stores them. Adding received bytes to the offset would skip text here.
TEST(OciCalls, countsLongOffsetsInCharactersOfASingleByteDatabase)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test_we8", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(parse(c, "SELECT text FROM longs WHERE id = 2"), 0);
    std::vector<unsigned char> buffer(65534);
    sb2 indicator = 0;
    ub2 length = 0;
    ASSERT_EQ(oci.odefin(&c.cursor(), 1, buffer.data(), 65534, 1, -1, &indicator, nullptr, -1, -1, &length, nullptr),
              0);
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0);
    // 70,000 characters of two UTF-8 bytes: whole characters only, offsets in characters.
    EXPECT_EQ(length, 65534);
    ub4 received = 0;
    // The first piece held 65534 / 2 = 32767 characters, so the second starts at character 32767
    // and fills the buffer again.
    ASSERT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 1, &received, 32767), 0);
    EXPECT_EQ(received, 65534u);
    // After two full pieces the offset is 65534 characters. The last 4466 of the 70,000 remain,
    // which is 8932 bytes.
    ASSERT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 1, &received, 65534), 0);
    EXPECT_EQ(received, (70000u - 65534u) * 2);
    // The piece begins with a whole two-byte character, not with the second half of one.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 2), "\xC3\xA9");
}

// The same reading by pieces for binary data, with external type 24 for both the define and the
// piece reads.
TEST(OciCalls, readsLongRawInPieces)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(parse(c, "SELECT data FROM long_raws"), 0);
    // Filled with 0xAA, so the zero expected at the end cannot be an untouched byte.
    std::vector<unsigned char> buffer(65534, 0xAA);
    sb2 indicator = 0;
    ub2 length = 0;
    ASSERT_EQ(oci.odefin(&c.cursor(), 1, buffer.data(), 65534, 24, -1, &indicator, nullptr, -1, -1, &length, nullptr),
              0);
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0);
    EXPECT_EQ(length, 65534);
    ub4 received = 0;
    ASSERT_EQ(oci.oflng(&c.cursor(), 1, buffer.data(), 65534, 24, &received, 65534), 0);
    // 34466 bytes are left after the first piece.
    EXPECT_EQ(received, 100000u - 65534u);
    EXPECT_EQ(buffer[0], 0);
}

// Binds hand over addresses, not values, so the variables must stay alive and in place until the
// last execution.
TEST(OciCalls, readsBindsByAddressAtEachExecution)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // One placeholder has a name in mixed case and is bound as LIMIT; the other is numbered and is
    // bound under the text "2".
    ASSERT_EQ(parse(c, "SELECT count(*) FROM t60 WHERE id <= :Limit AND name LIKE :2"), 0);
    sword limit = 0;
    sb2 limitIndicator = 0;
    char pattern[32] = "row 1%";
    sb2 patternIndicator = 0;
    // The buffer is bound with all its 32 bytes; this length says that only the six of "row 1%"
    // belong to the value.
    ub2 patternLength = 6;
    ASSERT_EQ(oci.obndra(&c.cursor(), sqlText("LIMIT"), 5, reinterpret_cast<ub1*>(&limit), sizeof limit, 3, -1,
                         &limitIndicator, nullptr, nullptr, 0, nullptr, nullptr, -1, -1),
              0);
    ASSERT_EQ(oci.obndra(&c.cursor(), sqlText("2"), 1, reinterpret_cast<ub1*>(pattern), sizeof pattern, 1, -1,
                         &patternIndicator, &patternLength, nullptr, 0, nullptr, nullptr, -1, -1),
              0);
    // A name that is not in the statement gives 1036 and leaves the two binds above in force, as
    // the executions below show.
    EXPECT_EQ(oci.obndra(&c.cursor(), sqlText("other"), 5, reinterpret_cast<ub1*>(pattern), 4, 1, -1, nullptr, nullptr,
                         nullptr, 0, nullptr, nullptr, -1, -1),
              1036);
    // Type 3 delivers a native integer. It is copied out with memcpy, as a byte array need not be
    // aligned for one.
    unsigned char count[sizeof(sword)];
    ub2 countLength = 0;
    sb2 countIndicator = 0;
    ASSERT_EQ(
        oci.odefin(&c.cursor(), 1, count, sizeof count, 3, -1, &countIndicator, nullptr, -1, -1, &countLength, nullptr),
        0);
    // The values are read when the statement runs, not when they were bound.
    const std::pair<sword, int> cases[] = {{100, 11}, {15, 7}, {1, 1}};
    // The expected counts fit names from "row 1" to "row 60": up to 100 the pattern matches 1 and
    // 10 to 19, which is 11; up to 15 it matches 1 and 10 to 15, which is 7.
    for (const auto& [value, expected] : cases) {
        limit = value;
        // The third argument, 1, cancels the cursor once the row is fetched, so it is ready for
        // the next execution without a new parse.
        ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 1, 0), 0);
        sword result = 0;
        std::memcpy(&result, count, sizeof result);
        EXPECT_EQ(result, expected) << value;
    }
    // The indicator is read at execution too, and it outweighs the value still in limit.
    limitIndicator = -1; // NULL compares to nothing
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 1, 0), 0);
    sword result = -1;
    std::memcpy(&result, count, sizeof result);
    // The last pass of the loop left a 1 in the buffer, so 0 can only come from this execution.
    EXPECT_EQ(result, 0);
}

// Inserts two rows through binds of five types and follows them through commit and rollback as a
// second connection sees them.
TEST(OciCalls, writesAndCommitsThroughBinds)
{
    // Declared before the connections, so it is destroyed after them: the test writes to a scratch
    // copy that must exist as long as they are open.
    ScratchHome home("test");
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(parse(c, "INSERT INTO binds (id, c, n, d, r) VALUES (:id, :c, :n, :d, :r)"), 0);
    sword id = 1;
    char characters[16] = "naïve";
    // Counts bytes, not letters: in UTF-8 the "ï" takes two.
    ub2 characterLength = static_cast<ub2>(std::strlen(characters));
    // The golden bytes serve as input here, so the value must survive the way in as well as out.
    // The vector has to live until the last execution, as its address is bound.
    const auto number = goldenBytes("number_bytes.txt", "12345", 16);
    ub2 numberLength = static_cast<ub2>(number.size());
    const auto date = goldenBytes("datetime_bytes.txt", "12 | 2010-01-01 00:00:00", 10);
    unsigned char raw[3] = {1, 0, 255};
    ub2 rawLength = 3;
    // One indicator serves all five binds, as none of the values is NULL.
    sb2 ok = 0;
    // Takes const buffers for convenience; obndra wants non-const ones, hence the cast.
    const auto bind = [&](const char* name, const void* buffer, sword size, sword type, ub2* length) {
        return oci.obndra(&c.cursor(), sqlText(name), static_cast<sword>(std::strlen(name)),
                          reinterpret_cast<ub1*>(const_cast<void*>(buffer)), size, type, -1, &ok, length, nullptr, 0,
                          nullptr, nullptr, -1, -1);
    };
    // An integer and a date have a fixed size, so they are bound without a length; text, number
    // and raw need one.
    ASSERT_EQ(bind("id", &id, sizeof id, 3, nullptr), 0);
    ASSERT_EQ(bind("c", characters, sizeof characters, 1, &characterLength), 0);
    ASSERT_EQ(bind("n", number.data(), 22, 2, &numberLength), 0);
    ASSERT_EQ(bind("d", date.data(), 7, 12, nullptr), 0);
    ASSERT_EQ(bind("r", raw, sizeof raw, 23, &rawLength), 0);
    ASSERT_EQ(oci.oexec(&c.cursor()), 0);
    EXPECT_EQ(c.cursor().rpc, 1u);
    // Only the variable changes. The second execution reads it again through its address and takes
    // the other four values as they were.
    id = 2;
    ASSERT_EQ(oci.oexec(&c.cursor()), 0);
    // The other connection could not see the rows before this.
    ASSERT_EQ(oci.ocom(&c.lda()), 0);

    Connection other("scott@test", "tiger");
    Rows rows;
    ASSERT_EQ(other.query("SELECT id, c, n, to_char(d, 'YYYY-MM-DD'), r FROM binds ORDER BY id", rows), 0);
    ASSERT_EQ(rows.size(), 2u);
    // The raw bytes 1, 0 and 255 read as hex text "0100FF"; the zero byte in the middle does not
    // end the value.
    EXPECT_EQ(rows[0], (std::vector<std::optional<std::string>>{"1", "naïve", "12345", "2010-01-01", "0100FF"}));
    EXPECT_EQ(other.execute("DELETE FROM binds"), 0);
    EXPECT_EQ(other.cursor().rpc, 2u);
    // The DELETE counted two rows but was not committed, so after the rollback both are there
    // again.
    ASSERT_EQ(oci.orol(&other.lda()), 0);
    ASSERT_EQ(other.query("SELECT count(*) FROM binds", rows), 0);
    EXPECT_EQ(rows[0][0], "2");
}

// The call returns 0 in both cases; only the warning flags tell a view made with errors from a
// good one.
TEST(OciCalls, flagsDdlThatSucceedsWithCompilationErrors)
{
    ScratchHome home("test");
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(c.execute("CREATE FORCE VIEW broken_v AS SELECT * FROM missing_table"), 0);
    EXPECT_EQ(c.cursor().wrn, 0x21);
    ASSERT_EQ(c.execute("CREATE VIEW fine_v AS SELECT 1 x FROM dual"), 0);
    // The flags belong to the last statement, so the good view must clear those of the broken one.
    EXPECT_EQ(c.cursor().wrn, 0);
}

TEST(OciCalls, keepsAReadOnlyTransactionUntilItEnds)
{
    ScratchHome home("test");
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(c.execute("SET TRANSACTION READ ONLY"), 0);
    // Refused while the transaction is read-only. The very same statement succeeds after the
    // commit.
    EXPECT_EQ(c.execute("INSERT INTO binds (id) VALUES (1)"), 1456);
    ASSERT_EQ(oci.ocom(&c.lda()), 0);
    EXPECT_EQ(c.execute("INSERT INTO binds (id) VALUES (1)"), 0);
    // SET TRANSACTION has to come first in a transaction, and the INSERT just before has already
    // begun one.
    EXPECT_EQ(c.execute("SET TRANSACTION READ ONLY"), 1453);
}

// Cancels a running call from a second thread and checks that the session survives it.
TEST(OciCalls, breakEndsTheRunningCallWith1013)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // Six unrestricted copies of 60 rows make 60^6, about 46.7 billion combinations, so the count
    // is certain to be still running when the break arrives.
    ASSERT_EQ(parse(c, "SELECT count(*) FROM t60 a, t60 b, t60 c, t60 d, t60 e, t60 f"), 0);
    unsigned char count[22];
    sb2 indicator = 0;
    ASSERT_EQ(oci.odefin(&c.cursor(), 1, count, 22, 2, -1, &indicator, nullptr, -1, -1, nullptr, nullptr), 0);
    std::atomic<bool> done{false};
    // The thread cannot know when the call has really begun, and a single break might come too
    // early, so it repeats the break every 5 milliseconds until told to stop.
    std::thread breaker([&] {
        while (!done.load()) {
            oci.obreak(&c.lda());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const int rc = oci.oexfet(&c.cursor(), 1, 0, 0);
    // Set before the join, as the thread loops until it sees it. The result is checked only after
    // the join, because leaving the test with the thread still joinable would end the program.
    done.store(true);
    breaker.join();
    EXPECT_EQ(rc, 1013);
    EXPECT_EQ(c.message(1013), "ORA-01013: user requested cancel of current operation\n");
    // The connection goes on working after the break.
    Rows rows;
    // A break left over from the thread must not cancel this later query.
    ASSERT_EQ(c.query("SELECT count(*) FROM t60", rows), 0);
    EXPECT_EQ(rows[0][0], "60");
}

// Rules are matched against the statement text as regular expressions, and a match makes the call
// fail with the given code.
TEST(OciCalls, injectsErrorsForMatchingStatements)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // An unclosed bracket is not a valid expression, so the rule is refused.
    EXPECT_EQ(oci.injectError("[", 942, 0, 0), -1);
    // "T60" also matches "t60", so case is ignored. With 0 as the third argument the error comes
    // at the parse, and the fourth argument comes back as the error offset, 7.
    ASSERT_EQ(oci.injectError("from\\s+T60", 1031, 0, 7), 0);
    // With 2 as the third argument the fourth comes back as the row count instead, 3 here.
    ASSERT_EQ(oci.injectError("numbers", 1013, 2, 3), 0);
    EXPECT_EQ(parse(c, "select * from t60", false), 1031);
    EXPECT_EQ(c.cursor().peo, 7);
    Rows rows;
    EXPECT_EQ(c.query("SELECT n FROM numbers", rows), 1013);
    EXPECT_EQ(c.cursor().rpc, 3u);
    // A statement that matches no rule runs as usual while the rules are in force.
    EXPECT_EQ(c.query("SELECT count(*) FROM dual", rows), 0);
    // The rules are kept in the library, not in the connection, so they are removed here lest they
    // hit later tests.
    oci.clearInjectedErrors();
    EXPECT_EQ(c.query("select * from t60", rows), 0);
}

// The code depends on what hr may know: a table it cannot read is reported as missing, 942, while
// one it can read but not change gives 1031.
TEST(OciCalls, separatesSchemasByPrivilege)
{
    Connection hr("hr@test", "hr");
    ASSERT_EQ(hr.code(), 0);
    Rows rows;
    EXPECT_EQ(hr.query("SELECT count(*) FROM scott.t60", rows), 0);
    EXPECT_EQ(rows[0][0], "60");
    // Without the schema the name is looked up for hr, and the right to read scott.t60 does not
    // make it visible under its short name.
    EXPECT_EQ(hr.query("SELECT count(*) FROM t60", rows), 942);
    EXPECT_EQ(hr.query("SELECT count(*) FROM scott.numbers", rows), 942);
    EXPECT_EQ(hr.execute("DELETE FROM scott.t60"), 1031);
    EXPECT_EQ(hr.query("SELECT * FROM sys.user$", rows), 942);
}

// Zeroed areas stand for a cursor never opened and a session never logged on; both must give an
// error code instead of a crash.
TEST(OciCalls, reportsCallsOnAreasThatAreNotOpen)
{
    OciLibrary& oci = OciLibrary::get();
    Cda_Def cursor{};
    Lda_Def lda{};
    EXPECT_EQ(oci.oexec(&cursor), 1001);
    EXPECT_EQ(cursor.rc, 1001);
    // The missing logon is found first, so the cursor cannot be opened on it.
    EXPECT_EQ(oci.oopen(&cursor, &lda, nullptr, -1, -1, nullptr, -1), 1012);
    EXPECT_EQ(oci.ocom(&lda), 1012);
    char buffer[64];
    // The size passed is 20 although the buffer has 64 bytes: 19 characters of the message and the
    // closing NUL fit.
    oci.oerhms(&lda, 1001, reinterpret_cast<text*>(buffer), 20);
    EXPECT_EQ(std::string(buffer), "ORA-01001: invalid "); // cut to the buffer, NUL-terminated
}

// Two cursors read the same table in opposite orders, in turn, so any shared fetch position would
// show in the values.
TEST(OciCalls, keepsSeveralCursorsOpenOnOneConnection)
{
    OciLibrary& oci = OciLibrary::get();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    Cda_Def second{};
    ASSERT_EQ(oci.oopen(&second, &c.lda(), nullptr, -1, -1, nullptr, -1), 0);
    const std::string first = "SELECT id FROM t60 ORDER BY id";
    const std::string other = "SELECT id FROM t60 ORDER BY id DESC";
    ASSERT_EQ(parse(c, first), 0);
    // A length of -1 stands for text that ends in a NUL; the parse helper always passes the real
    // length.
    ASSERT_EQ(oci.oparse(&second, sqlText(other), -1, 1, 1), 0);
    sword a = 0;
    sword b = 0;
    sb2 ia = 0;
    sb2 ib = 0;
    ASSERT_EQ(
        oci.odefin(&c.cursor(), 1, reinterpret_cast<ub1*>(&a), sizeof a, 3, -1, &ia, nullptr, -1, -1, nullptr, nullptr),
        0);
    ASSERT_EQ(
        oci.odefin(&second, 1, reinterpret_cast<ub1*>(&b), sizeof b, 3, -1, &ib, nullptr, -1, -1, nullptr, nullptr), 0);
    ASSERT_EQ(oci.oexfet(&c.cursor(), 1, 0, 0), 0);
    ASSERT_EQ(oci.oexfet(&second, 1, 0, 0), 0);
    // Together with the fetch of the execution this makes five rows for each cursor.
    for (int row = 2; row <= 5; ++row) {
        ASSERT_EQ(oci.ofen(&c.cursor(), 1), 0);
        ASSERT_EQ(oci.ofen(&second, 1), 0);
    }
    EXPECT_EQ(a, 5);
    // The fifth row counted down from 60 is 56.
    EXPECT_EQ(b, 56);
    EXPECT_EQ(second.rpc, 5u);
    EXPECT_EQ(oci.oclose(&second), 0);
    // A closed cursor is refused like one that was never opened.
    EXPECT_EQ(oci.ofen(&second, 1), 1001);
}

// A row id read as text must lead back to its row when it is bound as text.
TEST(OciCalls, findsRowsByTheirRowId)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    Rows rows;
    ASSERT_EQ(c.query("SELECT rowid FROM t60 WHERE id = 7", rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The row count was asserted above, so there is a first row to read.
    const std::string rowid = *rows[0][0];
    EXPECT_EQ(rowid.size(), 18u);
    ASSERT_EQ(c.query("SELECT id FROM t60 WHERE rowid = :r", rows, {{"R", rowid}}), 0);
    EXPECT_EQ(rows, (Rows{{"7"}}));
}

// Follows a table and a view from creation to removal, with the error for each rule broken on the
// way.
TEST(OciCalls, runsDefinitionsAndReportsConstraintErrors)
{
    ScratchHome home("test");
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(c.execute("CREATE TABLE parts (id NUMBER(4) PRIMARY KEY, label VARCHAR2(10 CHAR) NOT NULL, "
                        "stamp TIMESTAMP(3) WITH TIME ZONE, note LONG) TABLESPACE users PCTFREE 10"),
              0);
    // The name is taken, whatever the columns.
    EXPECT_EQ(c.execute("CREATE TABLE parts (id NUMBER)"), 955);
    EXPECT_EQ(c.execute("INSERT INTO parts (id, label, note) VALUES (1, 'one', '007')"), 0);
    // Repeats the key 1, so the primary key refuses it with code 1.
    EXPECT_EQ(c.execute("INSERT INTO parts (id, label) VALUES (1, 'again')"), 1);
    // The id is new, so only the missing label can be at fault; the message names the column in
    // full.
    EXPECT_EQ(c.execute("INSERT INTO parts (id) VALUES (2)"), 1400);
    EXPECT_EQ(c.message(1400), "ORA-01400: cannot insert NULL into (\"SCOTT\".\"PARTS\".\"LABEL\")\n");
    ASSERT_EQ(c.execute("CREATE OR REPLACE VIEW part_labels AS SELECT label, note FROM parts"), 0);
    // Replaces the view just made. "ONE" in capitals below shows that the second definition is the
    // one in force.
    ASSERT_EQ(c.execute("CREATE OR REPLACE VIEW part_labels AS SELECT upper(label) label, note FROM parts"), 0);
    Rows rows;
    ASSERT_EQ(c.query("SELECT label, note FROM part_labels", rows), 0);
    EXPECT_EQ(rows, (Rows{{"ONE", "007"}})); // LONG text is kept as written
    ASSERT_EQ(
        c.query("SELECT column_name, data_type FROM user_tab_columns WHERE table_name = 'PARTS' ORDER BY column_id",
                rows),
        0);
    // Type names come without the declared length, precision or time zone, in the order of the
    // columns.
    EXPECT_EQ(rows, (Rows{{"ID", "NUMBER"}, {"LABEL", "VARCHAR2"}, {"STAMP", "TIMESTAMP"}, {"NOTE", "LONG"}}));
    EXPECT_EQ(c.execute("DROP VIEW part_labels"), 0);
    EXPECT_EQ(c.execute("DROP TABLE parts"), 0);
    // The second drop finds nothing, which shows that the first took effect.
    EXPECT_EQ(c.execute("DROP TABLE parts"), 942);
    // Scott may create tables, but not in another user's schema.
    EXPECT_EQ(c.execute("CREATE TABLE hr.sneaky (id NUMBER)"), 1031);
}

// After a rename the rows and the dictionary entries are found under the new name, and the old
// name is free again.
TEST(OciCalls, renamesATableOfItsOwnSchemaWithItsRows)
{
    ScratchHome home("test");
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    ASSERT_EQ(c.execute("CREATE TABLE parts (id NUMBER(4) NOT NULL, label VARCHAR2(10))"), 0);
    ASSERT_EQ(c.execute("INSERT INTO parts VALUES (1, 'one')"), 0);
    ASSERT_EQ(c.execute("CREATE VIEW part_ids AS SELECT id FROM parts"), 0);
    // Keywords and the schema are in unusual case on purpose: unquoted names are folded, so the
    // new table is stored as PARTS$1.
    ASSERT_EQ(c.execute("alter table Scott.parts rename to parts$1"), 0);
    Rows rows;
    ASSERT_EQ(c.query("SELECT id, label FROM parts$1", rows), 0);
    EXPECT_EQ(rows, (Rows{{"1", "one"}}));
    EXPECT_EQ(c.query("SELECT id FROM parts", rows), 942);
    ASSERT_EQ(c.query("SELECT column_name FROM user_tab_columns WHERE table_name = 'PARTS$1' ORDER BY column_id", rows),
              0);
    EXPECT_EQ(rows, (Rows{{"ID"}, {"LABEL"}}));
    // As on a server, a view keeps naming the old table: it reads the table made under that name again.
    ASSERT_EQ(c.execute("CREATE TABLE parts (id NUMBER(4))"), 0);
    // The value differs from the row in the renamed table, so the view's answer tells which of the
    // two it reads: 2 means the new one.
    ASSERT_EQ(c.execute("INSERT INTO parts VALUES (2)"), 0);
    ASSERT_EQ(c.query("SELECT id FROM part_ids", rows), 0);
    EXPECT_EQ(rows, (Rows{{"2"}}));
}

// Each refused rename must give its own code and point at the word that caused it.
TEST(OciCalls, refusesRenamesOfMissingOrForeignTablesAndToNamesInUse)
{
    ScratchHome home("test");
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // A view, so that a rename onto its name can be tried as well: tables and views share their
    // names.
    ASSERT_EQ(c.execute("CREATE VIEW t60_ids AS SELECT id FROM t60"), 0);
    struct Refusal {
        std::string sql;
        int code;
        std::string at; ///< the text the error offset points at
    };
    // A table's own name counts as in use too. In "RENAME TO hr.t61" the new name ends with hr, so
    // the error is at the dot.
    const Refusal refusals[] = {
        {"ALTER TABLE nothere RENAME TO t61", 942, "nothere"},
        {"ALTER TABLE t60 RENAME TO numbers", 955, "numbers"},
        {"ALTER TABLE t60 RENAME TO t60_ids", 955, "t60_ids"},
        {"ALTER TABLE t60 RENAME TO t60", 955, "t60"},
        {"ALTER TABLE hr.t60 RENAME TO t61", 1031, "hr"},
        {"ALTER TABLE t60 RENAME TO hr.t61", 933, "."},
        {"ALTER TABLE t60 MOVE", 900, "MOVE"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.sql);
        EXPECT_EQ(c.execute(refusal.sql), refusal.code);
        // In "ALTER TABLE t60 RENAME TO t60" the name stands at 12 and at 26, and the error is at
        // the second. Starting the search at 20 skips the first; the other texts are found from
        // the beginning.
        const std::size_t at = refusal.sql.find(refusal.at, refusal.at == "t60" ? 20 : 0);
        EXPECT_EQ(c.cursor().peo, at);
    }
    Rows rows;
    // After all the refusals the table still has its name and its rows.
    ASSERT_EQ(c.query("SELECT count(*) FROM t60", rows), 0);
    EXPECT_EQ(rows, (Rows{{"60"}}));
}
