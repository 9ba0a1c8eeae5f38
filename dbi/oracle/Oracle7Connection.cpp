/*
 * Opens a server session through the OCI table, prepares it and owns the statements created on it.
 * The constructor translates the database name, logs on while settling a client character set
 * through NLS_LANG, and then runs queries that find the server's time zone and character set. The
 * resulting character-set class, with the fetch settings, is handed to each new statement. The
 * logon areas must outlive the statements and the logoff, so teardown deletes statements, logs off
 * and then frees the areas. The chosen character set is process-wide and is shared by later
 * connections.
 */
#include "dbi/oracle/Oracle7Connection.h"

#include "dbi/DatabaseDriver.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/util/CharClass.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <string.h>

namespace dbi {

// When true, the constructor rewrites a //host:port/service name into a full connect descriptor;
// otherwise the database name is used unchanged.
bool oracleDsnTranslation = true;
// Used for a //host name whose port is absent or zero.
int oracleDefaultListenerPort = 1521;
// Position in kCharsets at which the first logon starts; a value outside 0 to 2 selects position
// 1, UTF8.
int oracleUtf8CharsetIndex = -1;

namespace {

// The order carries meaning: logon falls back from a higher position to a lower one, and
// charsetClassOf compares positions. Reordering the names would change both.
constexpr std::array<std::wstring_view, 3> kCharsets = {L"AL24UTFFSS", L"UTF8", L"AL32UTF8"};
// The one logon error that makes logon try another character set; other codes are raised at once.
constexpr int kUnknownNlsSetting = 12705;
constexpr std::size_t kMaxLogonBytes = 2048;
constexpr std::size_t kMaxPasswordBytes = 512;

// Process-wide logon state: one logon at a time (the shell connects from one thread).
std::wstring nlsCharset;
// Set by the first successful logon. Later logons then keep the NLS_LANG already in place instead
// of starting again from oracleUtf8CharsetIndex.
bool settled = false;

// The single-byte database character sets, sorted for binary search.
constexpr std::wstring_view kSingleByteCharsets[] = {
    L"AR8EBCDIC420S",   L"AR8EBCDICX",     L"AR8ISO8859P6",   L"AR8MSWIN1256",   L"BG8MSWIN",       L"BLT8EBCDIC1112",
    L"BLT8EBCDIC1112S", L"BLT8ISO8859P13", L"BLT8MSWIN1257",  L"CEL8ISO8859P14", L"CL8EBCDIC1025",  L"CL8EBCDIC1025C",
    L"CL8EBCDIC1025R",  L"CL8EBCDIC1025S", L"CL8EBCDIC1025X", L"CL8ISO8859P5",   L"CL8MSWIN1251",   L"D8EBCDIC1141",
    L"D8EBCDIC273",     L"DK8EBCDIC1142",  L"DK8EBCDIC277",   L"EE8EBCDIC870",   L"EE8EBCDIC870C",  L"EE8EBCDIC870S",
    L"EE8ISO8859P2",    L"EE8MSWIN1250",   L"EL8DEC",         L"EL8EBCDIC875",   L"EL8EBCDIC875R",  L"EL8EBCDIC875S",
    L"EL8GCOS7",        L"EL8ISO8859P7",   L"EL8MACGREEK",    L"EL8MACGREEKS",   L"EL8MSWIN1253",   L"ET8MSWIN923",
    L"F7DEC",           L"F7SIEMENS9780X", L"F8EBCDIC1147",   L"F8EBCDIC297",    L"I7DEC",          L"I7SIEMENS9780X",
    L"I8EBCDIC1144",    L"I8EBCDIC280",    L"IW8EBCDIC1086",  L"IW8EBCDIC424",   L"IW8EBCDIC424S",  L"IW8ISO8859P8",
    L"IW8MACHEBREW",    L"IW8MACHEBREWS",  L"IW8MSWIN1255",   L"LT8MSWIN921",    L"N7SIEMENS9780X", L"N8PC865",
    L"NDK7DEC",         L"NE8ISO8859P10",  L"NEE8ISO8859P4",  L"NL7DEC",         L"RU8BESTA",       L"RU8PC855",
    L"RU8PC866",        L"S7DEC",          L"S7SIEMENS9780X", L"S8BS2000",       L"S8EBCDIC1143",   L"S8EBCDIC278",
    L"SE8ISO8859P3",    L"SF7ASCII",       L"SF7DEC",         L"TH8MACTHAI",     L"TH8MACTHAIS",    L"TH8TISASCII",
    L"TH8TISEBCDIC",    L"TH8TISEBCDICS",  L"TR7DEC",         L"TR8DEC",         L"TR8EBCDIC1026",  L"TR8EBCDIC1026S",
    L"TR8MACTURKISH",   L"TR8MACTURKISHS", L"TR8MSWIN1254",   L"US7ASCII",       L"US8ICL",         L"VN8MSWIN1258",
    L"WE8DEC",          L"WE8DECTST",      L"WE8DG",          L"WE8EBCDIC1047",  L"WE8EBCDIC1047E", L"WE8EBCDIC1140",
    L"WE8EBCDIC1140C",  L"WE8EBCDIC1145",  L"WE8EBCDIC1146",  L"WE8EBCDIC1148",  L"WE8EBCDIC1148C", L"WE8EBCDIC284",
    L"WE8EBCDIC285",    L"WE8EBCDIC37",    L"WE8EBCDIC37C",   L"WE8EBCDIC500",   L"WE8EBCDIC500C",  L"WE8EBCDIC871",
    L"WE8EBCDIC924",    L"WE8GCOS7",       L"WE8HP",          L"WE8ICL",         L"WE8ISO8859P1",   L"WE8ISO8859P15",
    L"WE8ISO8859P9",    L"WE8ISOICLUK",    L"WE8MACROMAN8",   L"WE8MACROMAN8S",  L"WE8MSWIN1252",   L"WE8NCR4970",
    L"WE8NEXTSTEP",     L"WE8PC850",       L"WE8PC858",       L"WE8PC860",       L"WE8ROMAN8",      L"YUG7ASCII",
};
static_assert(std::size(kSingleByteCharsets) == 120, "120 single-byte character sets");

// Checks for strictly ascending order, which also rules out duplicates. The binary search in
// charsetClassOf would miss names in an unsorted table, so a new name must go into its sorted
// place.
constexpr bool sortedNames()
{
    for (std::size_t index = 1; index < std::size(kSingleByteCharsets); ++index)
        if (!(kSingleByteCharsets[index - 1] < kSingleByteCharsets[index]))
            return false;
    return true;
}
static_assert(sortedNames(), "the single-byte character sets are sorted");

int charsetIndex(std::wstring_view name)
{
    const auto found = std::find(kCharsets.begin(), kCharsets.end(), name);
    return found == kCharsets.end() ? -1 : static_cast<int>(found - kCharsets.begin());
}

std::string toUtf8(const std::wstring& text)
{
    std::string bytes(transcode::lengthInUtf8OfUft16(text.data(), text.size()), '\0');
    transcode::utf16ToUtf8(bytes.data(), text.data(), text.size());
    return bytes;
}

// Null gives an empty string, which lets getenv results be passed directly. Bytes that cannot be
// converted raise TranscodeError, which getErrorText relies on.
std::wstring widen(const char* text)
{
    return text == nullptr ? std::wstring() : transcode::toWString(text, std::strlen(text));
}

// Uses explicit_bzero because a compiler may drop an ordinary memset on a string that is about to
// be destroyed. The size is counted in bytes, so wide strings are covered to their last character.
template <typename String> void wipe(String& text) noexcept
{
    if (!text.empty())
        explicit_bzero(text.data(), text.size() * sizeof(text[0]));
}

/// Sets NLS_LANG to the character set, keeping the language and territory of its value.
void setNlsLang(std::wstring_view charset)
{
    std::string value;
    if (const char* current = std::getenv("NLS_LANG"); current != nullptr) {
        value = current;
        // Cuts off the old character set. With UTF8 requested, AMERICAN_AMERICA.WE8DEC becomes
        // AMERICAN_AMERICA.UTF8; an unset variable gives just .UTF8.
        value = value.substr(0, value.find('.'));
    }
    value += '.';
    for (wchar_t ch : charset)
        value += static_cast<char>(ch);
    if (setenv("NLS_LANG", value.c_str(), 1) != 0)
        throw SQLException(L"Unable to set environment variable.NLS_LANG", 0, std::wstring());
    // Recorded after setenv succeeded, so nlsCharset names what the environment really holds.
    nlsCharset = charset;
}

// Counting NUL as blank lets translateConnectString trim terminators that were stored inside the
// string's length.
bool isBlankOrNul(wchar_t ch)
{
    return ch == L'\0' || orvo::util::isSpace(ch);
}

// Appends one parenthesized pair: key PORT with value 1521 adds (PORT=1521).
void element(std::wstring& out, const wchar_t* key, const std::wstring& value)
{
    out += L'(';
    out += key;
    out += L'=';
    out += value;
    out += L')';
}

} // namespace

Oracle7Connection::Oracle7Connection(DatabaseDriver* driver, const std::wstring& database, const std::wstring& user,
                                     const std::wstring& password)
    : driver_(driver), database_(database), user_(user), password_(password)
{
    tzset();
    // The C library's timezone counts seconds west of UTC, while both offsets here count east,
    // hence the sign change: two hours east is -7200 there and 7200 here. The server's offset
    // starts out equal and serves as the fallback in setUpSession.
    sessionTZD_ = static_cast<int>(-timezone);
    serverTZD_ = sessionTZD_;
    try {
        connectString_ = oracleDsnTranslation ? translateConnectString(database_) : database_;
        logon();
        // The destructor does not run when a constructor throws, so a failure after the logon must
        // undo here what the destructor would. A failed logon cleans up after itself and needs
        // just the password wipe of the outer handler.
        try {
            setUpSession();
        } catch (...) {
            for (Statement* statement : statements_)
                delete statement;
            statements_.clear();
            oci().ologof(lda_.get());
            releaseAreas();
            throw;
        }
    } catch (...) {
        wipe(password_);
        throw;
    }
}

Oracle7Connection::~Oracle7Connection()
{
    // The loop walks the container while deleting, so a statement's destructor must not call
    // releaseStatement, which would erase from it.
    for (Statement* statement : statements_)
        delete statement;
    statements_.clear();
    if (lda_)
        oci().ologof(lda_.get());
    releaseAreas();
    wipe(password_);
}

// Must follow the logoff, which still needs lda_. Calling it again is harmless, since resetting an
// empty pointer does nothing.
void Oracle7Connection::releaseAreas() noexcept
{
    lda_.reset();
    hda_.reset();
    errorBuffer_.reset();
}

// Tries the logon with one character set after another, from the starting position down to 0, as
// long as the server answers with kUnknownNlsSetting. On failure the areas are freed again, and
// the local password copy is wiped on either path.
void Oracle7Connection::logon()
{
    errorBuffer_ = std::make_unique<char[]>(kErrorBufferSize);
    hda_ = std::make_unique<unsigned char[]>(OCI7_HDA_SIZE);
    lda_ = std::make_unique<Lda_Def>();
    std::string password;
    try {
        std::wstring logonText = user_;
        if (!connectString_.empty())
            logonText += L"@" + connectString_;
        std::string logonBytes = toUtf8(logonText);
        // Both limits count UTF-8 bytes, not characters: a password of 300 two-byte characters
        // makes 600 bytes and is refused, while one of exactly 512 bytes passes.
        if (logonBytes.size() > kMaxLogonBytes)
            throw SQLException(L"DBI: Connect string is too long", 0, std::wstring());
        password = toUtf8(password_);
        if (password.size() > kMaxPasswordBytes)
            throw SQLException(L"DBI: Password is too long", 0, std::wstring());

        if (!settled) {
            int index = oracleUtf8CharsetIndex;
            if (index < 0 || index > 2)
                index = 1;
            setNlsLang(kCharsets[static_cast<std::size_t>(index)]);
        }
        const auto attempt = [&] {
            return oci().orlon(lda_.get(), hda_.get(), reinterpret_cast<text*>(logonBytes.data()),
                               static_cast<sword>(logonBytes.size()), reinterpret_cast<text*>(password.data()),
                               static_cast<sword>(password.size()), 0) == 0;
        };
        bool loggedOn = attempt();
        if (!loggedOn) {
            if (lda_->rc != kUnknownNlsSetting)
                raiseLdaError();
            const int asked = charsetIndex(nlsCharset);
            // The set at position asked has just failed, so the search begins one below it.
            // Starting from AL32UTF8 at 2, it tries UTF8 and then AL24UTFFSS; starting from
            // position 0 the loop does not run.
            for (int index = asked - 1; index >= 0 && !loggedOn; --index) {
                setNlsLang(kCharsets[static_cast<std::size_t>(index)]);
                loggedOn = attempt();
                // A different error means that this character set was accepted but the logon
                // failed for another reason, so going further down would hide the real cause.
                if (!loggedOn && lda_->rc != kUnknownNlsSetting)
                    raiseLdaError();
            }
            if (!loggedOn) {
                std::wstring message = getErrorText(kUnknownNlsSetting);
                message += L"\nAttempted to use the following Oracle character sets:";
                // Names the sets in the order they were tried, including the first one.
                for (int index = asked; index >= 0; --index) {
                    message += L" \"";
                    message += kCharsets[static_cast<std::size_t>(index)];
                    message += L"\"";
                }
                message += L"\n[ NLS_LANG=" + widen(std::getenv("NLS_LANG")) + L" ]";
                throw SQLException(message, kUnknownNlsSetting, std::wstring());
            }
        }
        settled = true;
        wipe(password);
    } catch (...) {
        wipe(password);
        releaseAreas();
        throw;
    }
}

// The text is copied into the exception before logon's handler frees errorBuffer_, so lda_ and the
// buffer must still exist when this is called.
void Oracle7Connection::raiseLdaError()
{
    const int code = lda_->rc;
    throw SQLException(getErrorText(code), code, std::wstring());
}

// Collects the server's time zone and character set, then applies the session settings in one
// statement. A failing query or setting raises no SQLException to the constructor; the defaults
// stay in place instead.
void Oracle7Connection::setUpSession()
{
    std::wstring session = L"ALTER SESSION SET nls_numeric_characters = '.,' nls_calendar = 'GREGORIAN'";
    std::wstring databaseCharset;
    auto_statement statement(createStatement());
    try {
        ResultSet* rows =
            statement->executeQuery(L"SELECT nls_charset_name(nls_charset_id('CHAR_CS')) AS database_charset, "
                                    L"tz_offset(dbtimezone) AS server_tzd FROM dual");
        if (rows->next()) {
            serverTZD_ = parseTZD(rows->getString(L"SERVER_TZD").c_str(), serverTZD_);
            databaseCharset = rows->getString(L"DATABASE_CHARSET");
        }
        // Added after the time zone query has succeeded, so a server that rejects those functions
        // is not sent a time_zone clause that would spoil the other settings. An offset of 7200
        // gives '+02:00'.
        session += L" time_zone = '" + formatTZD(sessionTZD_) + L"'";
    } catch (const SQLException&) {
        // The first query may have failed because of its time zone part alone, so the character
        // set is asked for again by itself.
        try {
            ResultSet* rows = statement->executeQuery(
                L"SELECT nls_charset_name(nls_charset_id('CHAR_CS')) AS database_charset FROM dual");
            if (rows->next())
                databaseCharset = rows->getString(L"DATABASE_CHARSET");
        } catch (const SQLException&) {
            // The character-set name stays unknown.
        }
    }
    try {
        statement->execute(session);
    } catch (const SQLException&) {
        // A server that refuses the settings still serves the session.
    }
    // Needs the nlsCharset that logon settled. The statement used above was created earlier and so
    // received the previous class.
    charsetClass_ = charsetClassOf(databaseCharset, charsetIndex(nlsCharset));
}

// Returns -1 for a database set in kCharsets at or below the client's position, 1 for a listed
// single-byte set and 0 for anything else, including an unknown name. For a client on UTF8 (1),
// AL24UTFFSS (0) and UTF8 give -1, AL32UTF8 (2) gives 0 and WE8DEC gives 1.
int Oracle7Connection::charsetClassOf(const std::wstring& databaseCharset, int clientCharsetIndex)
{
    if (databaseCharset.empty())
        return 0;
    const int position = charsetIndex(databaseCharset);
    if (position >= 0)
        return position > clientCharsetIndex ? 0 : -1;
    return std::binary_search(std::begin(kSingleByteCharsets), std::end(kSingleByteCharsets),
                              std::wstring_view(databaseCharset))
               ? 1
               : 0;
}

// Asks the client library for the message, using one shared buffer that each call overwrites. The
// buffer is cleared first and its last byte forced to zero, so the text ends inside it whatever
// the library writes.
std::wstring Oracle7Connection::getErrorText(int code)
{
    std::memset(errorBuffer_.get(), 0, kErrorBufferSize);
    oci().oerhms(lda_.get(), static_cast<sb2>(code), reinterpret_cast<text*>(errorBuffer_.get()), kErrorBufferSize - 1);
    errorBuffer_[kErrorBufferSize - 1] = '\0';
    try {
        return widen(errorBuffer_.get());
    } catch (const transcode::TranscodeError&) {
        // Reached when the message bytes cannot be converted. The number is kept, so code 942
        // reads ORA-00942 followed by question marks.
        std::snprintf(errorBuffer_.get(), kErrorBufferSize, "ORA-%05u: ?????\n", static_cast<unsigned>(code));
        return widen(errorBuffer_.get());
    }
}

// Turns //db1:1522/sales into
// (DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)(PORT=1522)))(CONNECT_DATA=(SERVICE_NAME=sales))).
// A name without the two slashes, or with nothing after them, is returned trimmed, so aliases and
// ready descriptors pass through.
std::wstring Oracle7Connection::translateConnectString(const std::wstring& database)
{
    const wchar_t* begin = database.data();
    const wchar_t* end = begin + database.size();
    while (begin < end && isBlankOrNul(*begin))
        ++begin;
    while (end > begin && isBlankOrNul(end[-1]))
        --end;
    if (begin == end)
        return {};
    if (end - begin < 3 || begin[0] != L'/' || begin[1] != L'/')
        return std::wstring(begin, end);

    const wchar_t* position = begin + 2;
    const wchar_t* hostEnd = std::find_if(position, end, [](wchar_t ch) { return ch == L'/' || ch == L':'; });
    const wchar_t* hostTrimmed = hostEnd;
    while (hostTrimmed > position && isBlankOrNul(hostTrimmed[-1]))
        --hostTrimmed;
    const std::wstring host(position, hostTrimmed);
    position = hostEnd;

    unsigned port = static_cast<unsigned>(oracleDefaultListenerPort);
    if (position < end && *position == L':') {
        ++position;
        while (position < end && isBlankOrNul(*position))
            ++position;
        unsigned value = 0;
        bool digits = false;
        while (position < end && orvo::util::digitValue(*position) >= 0) {
            value = value * 10 + static_cast<unsigned>(orvo::util::digitValue(*position));
            digits = true;
            ++position;
        }
        while (position < end && isBlankOrNul(*position))
            ++position;
        // No digits or a zero keep the default port, so //db1:/sales connects to
        // oracleDefaultListenerPort.
        if (digits && value != 0)
            port = value;
    }

    const wchar_t* key = L"SERVICE_NAME";
    std::wstring service;
    if (position < end) {
        // Something other than a slash follows the port, as in //db1:15x/sales. The form is not
        // recognized, and the input goes back exactly as given, blanks included.
        if (*position != L'/')
            return database;
        ++position;
        while (position < end && isBlankOrNul(*position))
            ++position;
        // A leading # selects an instance instead of a service: //db1/#TEST gives (SID=TEST).
        if (position < end && *position == L'#') {
            key = L"SID";
            ++position;
        }
        service.assign(position, end);
    }

    std::wstring result = L"(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=";
    element(result, L"PROTOCOL", L"TCP");
    element(result, L"HOST", host);
    element(result, L"PORT", std::to_wstring(port));
    result += L"))(CONNECT_DATA=";
    element(result, key, service);
    result += L"))";
    return result;
}

// Reads an offset such as +05:30 as seconds east of UTC, here (5 * 60 + 30) * 60 = 19800. The sign
// and the minutes are optional, so 2 gives 7200. Null, malformed or out-of-range text gives the
// fallback.
int Oracle7Connection::parseTZD(const wchar_t* text, int fallback)
{
    if (text == nullptr)
        return fallback;
    const wchar_t* position = text;
    const auto skipBlanks = [&position] {
        while (*position != L'\0' && orvo::util::isSpace(*position))
            ++position;
    };
    // One or two digits; -1 when there are none.
    const auto readNumber = [&position] {
        int value = -1;
        // The first digit replaces the -1 marker and a second one shifts it: 05 goes from -1 to 0
        // to 5. A third digit stays unread and makes the caller's next check fail.
        for (int count = 0; count < 2 && orvo::util::digitValue(*position) >= 0; ++count, ++position)
            value = (value < 0 ? 0 : value * 10) + orvo::util::digitValue(*position);
        return value;
    };
    skipBlanks();
    bool negative = false;
    if (*position == L'+' || *position == L'-') {
        negative = *position == L'-';
        ++position;
    }
    const int hours = readNumber();
    if (hours < 0)
        return fallback;
    const int signedHours = negative ? -hours : hours;
    if (signedHours < -12 || signedHours > 14)
        return fallback;
    int minutes = 0;
    skipBlanks();
    if (*position == L':') {
        ++position;
        skipBlanks();
        minutes = readNumber();
        if (minutes < 0 || minutes > 59)
            return fallback;
        skipBlanks();
    }
    // Leftover text rejects the whole value, so 123 is not taken for 12 hours.
    if (*position != L'\0')
        return fallback;
    // The sign is applied to the total, not the hours, because zero hours cannot carry it: -00:30
    // must give -1800.
    const int total = (hours * 60 + minutes) * 60;
    return negative ? -total : total;
}

// Inverse of parseTZD for whole minutes: -12600 has magnitude 12600, which is 3 hours and 1800
// seconds, so it gives -03:30. Leftover seconds are dropped. The sign is written separately, and
// the wider type allows negating the smallest int.
std::wstring Oracle7Connection::formatTZD(int seconds)
{
    const long long magnitude = seconds < 0 ? -static_cast<long long>(seconds) : seconds;
    wchar_t buffer[16];
    std::swprintf(buffer, std::size(buffer), L"%c%02d:%02d", seconds < 0 ? L'-' : L'+',
                  static_cast<int>(magnitude / 3600), static_cast<int>(magnitude % 3600 / 60));
    return buffer;
}

int Oracle7Connection::getFetchRows()
{
    return fetchRows_;
}

int Oracle7Connection::getMaxLongSize()
{
    return maxLongSize_;
}

const std::wstring& Oracle7Connection::getDatabase()
{
    return database_;
}

const std::wstring& Oracle7Connection::getUserName()
{
    return user_;
}

const std::wstring& Oracle7Connection::getPassword()
{
    return password_;
}

// Uses the database name as the caller gave it, not the translated descriptor.
std::wstring Oracle7Connection::getDescription()
{
    return database_.empty() ? user_ : user_ + L"@" + database_;
}

bool Oracle7Connection::isDetached()
{
    return detached_;
}

int Oracle7Connection::getSessionTZD()
{
    return sessionTZD_;
}

int Oracle7Connection::getServerTZD()
{
    return serverTZD_;
}

void Oracle7Connection::setAutoCommit(bool on)
{
    if ((on ? oci().ocon(lda_.get()) : oci().ocof(lda_.get())) != 0)
        raiseLdaError();
}

void Oracle7Connection::setFetchRows(int rows)
{
    fetchRows_ = rows;
}

void Oracle7Connection::setMaxLongSize(int size)
{
    maxLongSize_ = size;
}

Statement* Oracle7Connection::createStatement()
{
    return createStatement(std::wstring());
}

// The unique_ptr frees the statement if push_back throws. Afterwards the connection owns it, so
// callers must give it back through releaseStatement, not delete it; whatever remains is deleted
// with the connection.
Statement* Oracle7Connection::createStatement(const std::wstring& sql)
{
    auto statement = std::make_unique<Oracle7Statement>(this, fetchRows_, maxLongSize_, charsetClass_, sql);
    statements_.push_back(statement.get());
    return statement.release();
}

// Hands the connection back to its driver; the logoff itself happens in the destructor.
void Oracle7Connection::close()
{
    driver_->releaseConnection(this);
}

void Oracle7Connection::commit()
{
    if (oci().ocom(lda_.get()) != 0)
        raiseLdaError();
}

void Oracle7Connection::rollback()
{
    if (oci().orol(lda_.get()) != 0)
        raiseLdaError();
}

// Returns the library's code instead of raising, unlike commit and rollback, so the caller must
// check it.
int Oracle7Connection::breakExecution()
{
    return oci().obreak(lda_.get());
}

// Compares addresses without touching the statement, so null or a pointer not in the list is
// ignored. The entry is removed before the delete, which keeps the destructor from deleting it
// again.
void Oracle7Connection::releaseStatement(Statement* statement)
{
    const auto found = std::find(statements_.begin(), statements_.end(), statement);
    if (found == statements_.end())
        return;
    statements_.erase(found);
    delete statement;
}

} // namespace dbi
