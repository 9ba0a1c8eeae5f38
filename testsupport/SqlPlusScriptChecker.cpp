/*
 * Reads a script line by line much as SQL*Plus does and returns the units found together with the
 * problems in them. run cuts the lines, and readLine routes a line by state: continued text, part
 * of an open unit or comment, or a line at command position. readCommandLine names the unit and
 * opens it; readUnitLine and scan follow quotes and parentheses until endUnit closes it. SET lines
 * change flags that later checks depend on, so lines must come in script order. What is still open
 * after the last line is reported by run.
 */
#include "testsupport/SqlPlusScriptChecker.h"

#include <cstddef>
#include <string_view>

namespace orvo::testsupport {

namespace {

// The line feed is left out because run cuts the text at it first.
bool isBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\f' || ch == L'\v';
}

// Anything above ASCII counts as a word character, so an accented name is one word for templateAt
// and for the q-quote test in scan.
bool isWordChar(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'_' ||
           ch == L'$' || ch == L'#' || ch > 0x7F;
}

wchar_t upper(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

std::wstring upper(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& ch : result)
        ch = upper(ch);
    return result;
}

std::wstring_view trim(std::wstring_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

/// Words of the line split at blanks, up to `count`.
std::vector<std::wstring> words(std::wstring_view line, std::size_t count)
{
    std::vector<std::wstring> result;
    std::size_t pos = 0;
    // Some callers ask for one word more than they allow, to learn that a line has too many: with
    // a count of 3, "CONNECT a b c" gives three words where two are right.
    while (result.size() < count) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos == line.size())
            break;
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos]))
            ++pos;
        result.push_back(upper(line.substr(start, pos - start)));
    }
    return result;
}

/// The leading word of a command line: letters, digits and "_" only.
std::wstring commandWord(std::wstring_view line)
{
    // Stops at punctuation that words would keep: "COMMIT;" gives COMMIT here and "COMMIT;" there.
    std::size_t end = 0;
    while (end < line.size() && ((line[end] >= L'A' && line[end] <= L'Z') || (line[end] >= L'a' && line[end] <= L'z') ||
                                 (line[end] >= L'0' && line[end] <= L'9') || line[end] == L'_'))
        ++end;
    return upper(line.substr(0, end));
}

struct CommandName {
    const wchar_t* name;
    std::size_t shortest;
};

// SQL*Plus commands with the shortest abbreviation SQL*Plus takes for each. None of them may appear in a
// script we write: the ones we write (SET, WHENEVER SQLERROR, CONNECT, REMARK, PROMPT) are read before.
constexpr CommandName kForbidden[] = {
    {L"ACCEPT", 3},  {L"APPEND", 1},   {L"ARCHIVE", 7},   {L"ATTRIBUTE", 4},  {L"BREAK", 3},    {L"BTITLE", 3},
    {L"CHANGE", 1},  {L"CLEAR", 2},    {L"COLUMN", 3},    {L"COMPUTE", 4},    {L"CONNECT", 4},  {L"COPY", 4},
    {L"DEFINE", 3},  {L"DEL", 3},      {L"DESCRIBE", 4},  {L"DISCONNECT", 4}, {L"EDIT", 2},     {L"EXECUTE", 4},
    {L"EXIT", 4},    {L"GET", 3},      {L"HELP", 4},      {L"HISTORY", 4},    {L"HOST", 2},     {L"INPUT", 1},
    {L"LIST", 1},    {L"PASSWORD", 5}, {L"PAUSE", 3},     {L"PRINT", 3},      {L"PROMPT", 3},   {L"QUIT", 4},
    {L"RECOVER", 4}, {L"REMARK", 3},   {L"REPFOOTER", 5}, {L"REPHEADER", 5},  {L"RUN", 1},      {L"SAVE", 3},
    {L"SET", 3},     {L"SHOW", 3},     {L"SHUTDOWN", 4},  {L"SPOOL", 3},      {L"START", 3},    {L"STARTUP", 5},
    {L"STORE", 5},   {L"TIMING", 4},   {L"TTITLE", 3},    {L"UNDEFINE", 5},   {L"VARIABLE", 3}, {L"WHENEVER", 5},
    {L"XQUERY", 6},  {L"ORADEBUG", 8},
};

/// The command the word names or abbreviates; null when none.
const wchar_t* sqlPlusCommand(const std::wstring& word)
{
    for (const CommandName& command : kForbidden) {
        const std::wstring_view name(command.name);
        // The word must be a prefix of the name and long enough: DESC matches DESCRIBE with its
        // shortest of 4, DES is too short, and DESCRIBED is longer than the name.
        if (word.size() >= command.shortest && word.size() <= name.size() && name.substr(0, word.size()) == word)
            return command.name;
    }
    return nullptr;
}

constexpr const wchar_t* kSqlStarts[] = {
    L"ALTER",  L"ANALYZE", L"AUDIT",    L"CALL",   L"COMMENT",   L"COMMIT",   L"CREATE",  L"DELETE",
    L"DROP",   L"EXPLAIN", L"GRANT",    L"INSERT", L"LOCK",      L"MERGE",    L"NOAUDIT", L"PURGE",
    L"RENAME", L"REVOKE",  L"ROLLBACK", L"SELECT", L"SAVEPOINT", L"TRUNCATE", L"UPDATE",  L"WITH",
};

bool startsSql(const std::wstring& word)
{
    for (const wchar_t* start : kSqlStarts) {
        if (word == start)
            return true;
    }
    return false;
}

bool startsPlSql(const std::vector<std::wstring>& first)
{
    if (first.empty())
        return false;
    if (first[0] == L"DECLARE" || first[0] == L"BEGIN")
        return true;
    if (first[0] != L"CREATE")
        return false;
    // next is the index of the object kind: 1 in "CREATE TRIGGER T", 3 in "CREATE OR REPLACE
    // TRIGGER T". A line that stops before the kind counts as plain SQL.
    std::size_t next = 1;
    if (first.size() > 2 && first[1] == L"OR" && first[2] == L"REPLACE")
        next = 3;
    if (next >= first.size())
        return false;
    // The kind may run straight into the name's parenthesis: "procedure p(a number)".
    std::wstring kind;
    for (wchar_t ch : first[next]) {
        if (!isWordChar(ch))
            break;
        kind += ch;
    }
    return kind == L"PROCEDURE" || kind == L"FUNCTION" || kind == L"PACKAGE" || kind == L"TYPE" || kind == L"TRIGGER";
}

/// CREATE [OR REPLACE] TYPE that is not a TYPE BODY: SQL*Plus sends a type specification at its "/" line as it
/// stands, so that no ";" ends its last line (a "(...)" list or a bare name does).
bool startsTypeSpecification(const std::vector<std::wstring>& first)
{
    std::size_t next = first.size() > 2 && first[1] == L"OR" && first[2] == L"REPLACE" ? 3 : 1;
    if (first.empty() || first[0] != L"CREATE" || next >= first.size() || first[next] != L"TYPE")
        return false;
    return next + 1 >= first.size() || first[next + 1] != L"BODY";
}

// Takes upper case only; a name in lower case, in quotes or empty is refused.
bool isPlainUserName(std::wstring_view name)
{
    if (name.empty() || name[0] < L'A' || name[0] > L'Z')
        return false;
    for (wchar_t ch : name) {
        if (!((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_' || ch == L'$' || ch == L'#'))
            return false;
    }
    return true;
}

/// "&&NAME_UID." and the like: a substitution variable holding the user name.
bool isUserVariable(std::wstring_view name)
{
    if (name.size() < 4 || name.substr(0, 2) != L"&&" || name.back() != L'.')
        return false;
    // Drops the two "&" and the final ".": of the 9 characters of "&&HR_UID." the 6 of HR_UID
    // remain. The minimum size of 4 leaves at least one character to test.
    return isPlainUserName(name.substr(2, name.size() - 3));
}

// What the character being read is inside of. The state lasts over line ends, since literals and
// block comments may span lines; a "--" comment needs no state because it ends with its line.
enum class Lexical { Normal, Literal, QuotedLiteral, Identifier, BlockComment };

// One pass over one script. text_ and options_ are references, so both must outlive the object;
// the words and messages in the result are copies.
class Checker {
public:
    Checker(const std::wstring& text, const SqlPlusCheckOptions& options) : text_(text), options_(options)
    {
        // The 7 is the length of %OWNER%. "&&%OWNER%_UID." splits into the prefix "&&" and the
        // suffix "_UID."; without the marker both stay empty and templateAt matches nothing.
        const std::size_t owner = options.substitutionTemplate.find(L"%OWNER%");
        if (owner != std::wstring::npos) {
            templatePrefix_ = options.substitutionTemplate.substr(0, owner);
            templateSuffix_ = options.substitutionTemplate.substr(owner + 7);
        }
    }

    SqlPlusCheckResult run()
    {
        std::size_t start = 0;
        unsigned number = 0;
        // A line feed at the very end opens no further line, so number ends as the count of lines
        // and stays 0 for an empty script.
        while (start < text_.size()) {
            std::size_t end = text_.find(L'\n', start);
            if (end == std::wstring::npos)
                end = text_.size();
            ++number;
            std::wstring_view line(text_.data() + start, end - start);
            if (!line.empty() && line.back() == L'\r')
                line.remove_suffix(1);
            readLine(line, number);
            start = end + 1;
        }
        if (inUnit_) {
            problem(unitLine_, "the unit starting here is never terminated");
            result_.units.back().lastLine = number;
        }
        if (inCommandComment_)
            problem(number, "the comment is never closed");
        if (awaitDefineOff_)
            problem(number, "the database link with a substitution variable is not followed by \"SET define OFF\"");
        // "SET define OFF" as the last line is not enough: the empty line after it has to be in
        // the script too.
        if (connectStep_ != ConnectStep::None)
            problem(connectLine_, "the CONNECT block is not closed by \"SET define OFF\" and an empty line");
        if (options_.wholeScript) {
            if (firstWhenever_ == 0)
                problem(number, "the script has no WHENEVER SQLERROR line");
            else if (!firstWheneverExits_)
                problem(firstWhenever_, "the first WHENEVER SQLERROR line is not EXIT FAILURE");
            if (lastWhenever_ != 0 && lastWheneverExits_)
                problem(lastWhenever_, "the last WHENEVER SQLERROR line is not CONTINUE");
        }
        return std::move(result_);
    }

private:
    void problem(unsigned line, std::string message) { result_.problems.push_back({line, std::move(message)}); }

    void addUnit(unsigned line, SqlPlusUnitKind kind, std::wstring_view text)
    {
        // lastLine starts equal to the first line and is moved on as further lines of the unit are
        // read; schema_ is the user of the latest CONNECT.
        result_.units.push_back({line, line, schema_, kind, words(text, 4)});
    }

    void readLine(std::wstring_view line, unsigned number)
    {
        const std::wstring_view trimmed = trim(line);
        if (line.size() >= kLineLimit) {
            // SQL*Plus ignores the line and drops what it had read of the unit: the next line is at command
            // position.
            problem(number, "a line of 2,500 characters or more is refused by SQL*Plus");
            inUnit_ = false;
            continuation_ = false;
            return;
        }
        // Comes before the tests below because the line is text whatever it looks like: after "REM
        // a -" a line "DROP TABLE T;" runs nothing. A hyphen at its own end carries on to the line
        // after.
        if (continuation_) {
            // The line belongs to the REMARK, PROMPT or comment line before it.
            continuation_ = endsWithHyphen(trimmed);
            result_.units.back().lastLine = number;
            return;
        }
        // Runs before the line is handled, so the CONNECT or "/" line that sets a demand is not
        // judged by it; the line after it is the first to be.
        if (options_.frameRules)
            readFrameLine(trimmed, number);
        // Such a line acts at once even inside a unit and leaves the unit open, so it is kept from
        // readUnitLine and does not touch the quote or parenthesis state.
        if (!trimmed.empty() && trimmed[0] == L'#') {
            problem(number, "a line starting with \"#\" runs as a SQL*Plus command");
            if (!inUnit_)
                addUnit(number, SqlPlusUnitKind::Token, trimmed);
            return;
        }
        if (inUnit_)
            readUnitLine(line, trimmed, number);
        else if (inCommandComment_) {
            checkAmpersands(line, number);
            inCommandComment_ = trimmed.find(L"*/") == std::wstring_view::npos;
            result_.units.back().lastLine = number;
        } else
            readCommand(trimmed, number);
    }

    /// The lines a CONNECT block and the end of a PL/SQL block must be followed by.
    void readFrameLine(std::wstring_view trimmed, unsigned number)
    {
        if (afterBlockEnd_) {
            afterBlockEnd_ = false;
            if (!trimmed.empty())
                problem(number, "no empty line follows the \"/\" of a PL/SQL block");
        }
        // A step that fails goes back to None, so that one broken block gives one problem here and
        // not a chain of them.
        switch (connectStep_) {
        case ConnectStep::None:
            break;
        case ConnectStep::DefineOff:
            if (upper(trimmed) != L"SET DEFINE OFF") {
                problem(number, "the CONNECT line is not followed by \"SET define OFF\"");
                connectStep_ = ConnectStep::None;
            } else {
                connectStep_ = ConnectStep::EmptyLine;
            }
            return;
        case ConnectStep::EmptyLine:
            if (!trimmed.empty())
                problem(number, "the CONNECT block does not end with an empty line");
            connectStep_ = ConnectStep::None;
            return;
        }
    }

    void readWhenever(const std::vector<std::wstring>& first, unsigned number)
    {
        const bool exits = first.size() >= 3 && first[2] == L"EXIT";
        // With four words the line must be EXIT FAILURE, with three CONTINUE; another form is left
        // out of the first and last bookkeeping below.
        const bool known =
            first.size() == 4 ? exits && first[3] == L"FAILURE" : first.size() == 3 && first[2] == L"CONTINUE";
        if (!known) {
            if (options_.frameRules)
                problem(number, "WHENEVER SQLERROR takes EXIT FAILURE or CONTINUE");
            return;
        }
        // lastWhenever_ is 0 until the first known line, which therefore has nothing to repeat.
        if (options_.frameRules && lastWhenever_ != 0 && lastWheneverExits_ == exits)
            problem(number, "a second WHENEVER SQLERROR line of the same mode in a row");
        if (firstWhenever_ == 0) {
            firstWhenever_ = number;
            firstWheneverExits_ = exits;
        }
        lastWhenever_ = number;
        lastWheneverExits_ = exits;
    }

    /// CONNECT user/&&user_PWD.&&AT_DSN. right after "SET define ON".
    void checkConnectBlock(std::wstring_view line, const std::wstring& user, unsigned number)
    {
        if (options_.defineStaysOn && !define_)
            problem(number, "the CONNECT line runs while define is OFF");
        else if (!options_.defineStaysOn && (!lastWasDefineOn_ || lastCommandLine_ + 1 != number))
            problem(number, "the CONNECT line does not follow \"SET define ON\"");
        const std::wstring_view argument = trim(line.substr(7));
        const std::size_t slash = argument.find(L'/');
        std::wstring plain = user;
        // A user variable is paired with the password variable of the same stem: "&&HR_UID." has 9
        // characters, 9 - 7 = 2 are taken from index 2, and HR gives the expected
        // "&&HR_PWD.&&AT_DSN.". Asking for more than 7 characters leaves a stem of at least one.
        if (isUserVariable(user) && user.size() > 7 && user.compare(user.size() - 5, 5, L"_UID.") == 0)
            plain = user.substr(2, user.size() - 7);
        if (slash == std::wstring_view::npos || argument.substr(slash + 1) != L"&&" + plain + L"_PWD.&&AT_DSN.")
            problem(number, "the CONNECT password and connect identifier are not substitution variables");
        connectStep_ = options_.defineStaysOn ? ConnectStep::EmptyLine : ConnectStep::DefineOff;
        connectLine_ = number;
    }

    void readCommand(std::wstring_view line, unsigned number)
    {
        // Worked out first but stored after the line is read, because the checks called from
        // readCommandLine ask about the line before this one.
        const bool defineOn = upper(line) == L"SET DEFINE ON";
        if (awaitDefineOff_ && !line.empty()) {
            awaitDefineOff_ = false;
            if (upper(line) != L"SET DEFINE OFF")
                problem(number, "the database link with a substitution variable is not followed by \"SET define OFF\"");
        }
        readCommandLine(line, number);
        if (!line.empty()) {
            lastWasDefineOn_ = defineOn;
            lastCommandLine_ = number;
        }
    }

    void readCommandLine(std::wstring_view line, unsigned number)
    {
        if (line.empty())
            return;
        if (line == L"/") {
            addUnit(number, SqlPlusUnitKind::Token, line);
            problem(number, "a \"/\" line at command position runs the last statement again");
            return;
        }
        if (line == L".") {
            addUnit(number, SqlPlusUnitKind::Token, line);
            problem(number, "a \".\" line outside a unit");
            return;
        }
        if (line.substr(0, 2) == L"--") {
            addUnit(number, SqlPlusUnitKind::Comment, line);
            checkAmpersands(line, number);
            return;
        }
        if (line.substr(0, 2) == L"/*") {
            addUnit(number, SqlPlusUnitKind::Comment, line);
            if (line.size() > 2 && !isBlank(line[2]))
                problem(number, "a comment at command position needs a blank after \"/*\"");
            checkAmpersands(line, number);
            inCommandComment_ = line.find(L"*/", 2) == std::wstring_view::npos;
            return;
        }
        if (line[0] == L'@' || line[0] == L'!' || line[0] == L'$') {
            addUnit(number, SqlPlusUnitKind::Token, line);
            problem(number, line.substr(0, 2) == L"@@" ? "SQL*Plus command \"@@\" runs another script"
                            : line[0] == L'@'
                                ? "SQL*Plus command \"@\" runs another script"
                                : "SQL*Plus command \"" + std::string(1, char(line[0])) + "\" runs a shell command");
            return;
        }
        const std::wstring word = commandWord(line);
        const std::vector<std::wstring> first = words(line, 4);
        if (word == L"REMARK" || word == L"REM") {
            addUnit(number, SqlPlusUnitKind::Comment, line);
            checkContinuation(line, number);
            return;
        }
        if (word == L"PROMPT") {
            addUnit(number, SqlPlusUnitKind::Comment, line);
            checkAmpersands(line, number);
            checkContinuation(line, number);
            return;
        }
        // word stops at punctuation and first[0] does not; asking for both sends "SET;" on to the
        // forbidden commands below.
        if (word == L"SET" && first[0] == L"SET") {
            addUnit(number, SqlPlusUnitKind::Set, line);
            readSet(first, number);
            return;
        }
        if (word == L"WHENEVER" && first[0] == L"WHENEVER") {
            addUnit(number, SqlPlusUnitKind::Whenever, line);
            if (first.size() < 2 || first[1] != L"SQLERROR")
                problem(number, "only WHENEVER SQLERROR is a command the scripts write");
            else
                readWhenever(first, number);
            return;
        }
        if (word == L"CONNECT" && first[0] == L"CONNECT") {
            readConnect(line, number);
            return;
        }
        // The unit is registered before its first line is read as a unit line, because a statement
        // such as "COMMIT;" ends on that very line and endUnit writes into units.back().
        if (startsSql(word)) {
            inUnit_ = true;
            plsql_ = startsPlSql(first);
            typeSpecification_ = startsTypeSpecification(first);
            // Password variables are accepted where define stays on, or where "SET define ON" is
            // the line right before the statement; the words DATABASE LINK must be on this first
            // line.
            linkSubstitution_ = (options_.defineStaysOn || (lastWasDefineOn_ && lastCommandLine_ + 1 == number)) &&
                                isCreateDatabaseLink(line);
            unitLine_ = number;
            lexical_ = Lexical::Normal;
            depth_ = 0;
            addUnit(number, plsql_ ? SqlPlusUnitKind::PlSql : SqlPlusUnitKind::Sql, line);
            readUnitLine(line, line, number);
            return;
        }
        // An anonymous block: a ";" at a line end does not close it, and the unit runs on to a "/"
        // or "." line.
        if (word == L"DECLARE" || word == L"BEGIN") {
            inUnit_ = true;
            plsql_ = true;
            typeSpecification_ = false;
            unitLine_ = number;
            lexical_ = Lexical::Normal;
            depth_ = 0;
            addUnit(number, SqlPlusUnitKind::PlSql, line);
            readUnitLine(line, line, number);
            return;
        }
        addUnit(number, SqlPlusUnitKind::Token, line);
        // An abbreviation lands here even for a command the scripts do write: "CONN HR/x" is
        // reported as CONNECT, since the tests above want that word in full.
        if (const wchar_t* command = sqlPlusCommand(word)) {
            std::string name;
            for (const wchar_t* p = command; *p != L'\0'; ++p)
                name += static_cast<char>(*p);
            problem(number, "SQL*Plus command " + name + " is not one the scripts write");
        } else {
            problem(number, "not a statement or a command the scripts write");
        }
    }

    void readSet(const std::vector<std::wstring>& first, unsigned number)
    {
        // words stopped at four here, so a size of 4 stands for four or more.
        if (first.size() != 3) {
            problem(number, "a SET line takes one option and one value");
            return;
        }
        const std::wstring& option = first[1];
        const std::wstring& value = first[2];
        if (option == L"DEFINE") {
            if (value == L"ON" || value == L"'&'" || value == L"&")
                define_ = true;
            else if (value == L"OFF") {
                if (options_.defineStaysOn)
                    problem(number, "SET define OFF in a script whose substitution stays on");
                define_ = false;
            } else
                problem(number, "SET define with another character than \"&\"");
        } else if (option == L"ESCAPE") {
            if (value == L"ON") {
                escape_ = true;
            } else if (value == L"OFF") {
                escape_ = false;
            } else if (value.size() == 1 || (value.size() == 3 && value[0] == L'\'' && value[2] == L'\'')) {
                // The character may stand bare or in single quotes; of three characters the middle
                // one is taken. Naming a character also turns escaping on.
                escapeChar_ = value.size() == 1 ? value[0] : value[1];
                escape_ = true;
            } else {
                problem(number, "SET escape with an unknown value");
            }
        } else if (option == L"SQLBLANKLINES") {
            if (value == L"ON" || value == L"OFF")
                blankLines_ = value == L"ON";
            else
                problem(number, "SET sqlblanklines with an unknown value");
        } else if (option == L"CONCAT") {
            if (value != L"ON" && value != L"OFF" && value != L"." && value != L"'.'")
                problem(number, "SET concat with an unknown value");
        } else if (option == L"LINESIZE") {
            if (value.empty() || value.find_first_not_of(L"0123456789") != std::wstring::npos)
                problem(number, "SET linesize with an unknown value");
        } else {
            problem(number, "SET option is not one the scripts write");
        }
    }

    void readConnect(std::wstring_view line, unsigned number)
    {
        const std::vector<std::wstring> all = words(line, 3);
        std::wstring user;
        // Two words mean exactly one argument. The user keeps the case of the line, so "hr/..."
        // fails the test for a plain name; without a "/" the whole argument is the user.
        if (all.size() == 2) {
            const std::wstring_view argument = trim(line.substr(7));
            user = std::wstring(argument.substr(0, argument.find(L'/')));
        }
        // Set before addUnit, so the CONNECT unit itself carries the new user; with a wrong number
        // of arguments the schema becomes empty.
        schema_ = user;
        addUnit(number, SqlPlusUnitKind::Connect, line);
        if (all.size() != 2)
            problem(number, "a CONNECT line takes one argument");
        else if (!isPlainUserName(user) && !isUserVariable(user))
            problem(number, "the CONNECT user is not a plain name or a substitution variable");
        if (options_.frameRules)
            checkConnectBlock(line, user, number);
    }

    static bool endsWithHyphen(std::wstring_view trimmed) { return !trimmed.empty() && trimmed.back() == L'-'; }

    /// A REMARK or PROMPT line ending in "-" continues onto the next line, which SQL*Plus then reads as part
    /// of it.
    void checkContinuation(std::wstring_view trimmed, unsigned number)
    {
        if (!endsWithHyphen(trimmed))
            return;
        problem(number, "a REMARK or PROMPT line ending in \"-\" continues onto the next line");
        continuation_ = true;
    }

    bool templateAt(std::wstring_view line, std::size_t pos) const
    {
        if (templatePrefix_.empty() || line.substr(pos, templatePrefix_.size()) != templatePrefix_)
            return false;
        std::size_t end = pos + templatePrefix_.size();
        const std::size_t nameStart = end;
        // The suffix is looked for at each step because it may begin with word characters: in
        // "&&HR_UID." with the suffix "_UID." the name has to stop at HR.
        while (end < line.size() && isWordChar(line[end]) &&
               line.substr(end, templateSuffix_.size()) != templateSuffix_)
            ++end;
        return end > nameStart && line.substr(end, templateSuffix_.size()) == templateSuffix_;
    }

    /// While define is ON an "&" substitutes, unless escaped or put there by the substitution template.
    void checkAmpersands(std::wstring_view line, unsigned number)
    {
        if (!define_)
            return;
        for (std::size_t pos = 0; pos < line.size(); ++pos) {
            if (line[pos] != L'&')
                continue;
            if (escape_ && pos > 0 && line[pos - 1] == escapeChar_)
                continue;
            if (templateAt(line, pos)) {
                // Moves to the last character of the prefix, so that the second "&" of a prefix
                // "&&" is not looked at again by itself.
                pos += templatePrefix_.size() - 1;
                continue;
            }
            if (linkSubstitution_ && placeholderAt(line, pos)) {
                usedLinkSubstitution_ = true;
                continue;
            }
            problem(number, "an \"&\" substitutes while define is ON");
            return;
        }
    }

    void endUnit(unsigned number)
    {
        result_.units.back().lastLine = number;
        inUnit_ = false;
        // "SET define OFF" is demanded when a variable was really used; a link without one, or a
        // script where define stays on, sets no such demand.
        awaitDefineOff_ = usedLinkSubstitution_ && !options_.defineStaysOn;
        linkSubstitution_ = false;
        usedLinkSubstitution_ = false;
    }

    // A CREATE DATABASE LINK right after "SET define ON" may hold "&Name" password variables, for SQL*Plus
    // to ask for; "SET define OFF" must follow it. Where define stays on, any link statement may hold them.
    static bool isCreateDatabaseLink(std::wstring_view line)
    {
        // Five words reach the longest form, "CREATE SHARED PUBLIC DATABASE LINK".
        const std::vector<std::wstring> first = words(line, 5);
        if (first.empty() || first[0] != L"CREATE")
            return false;
        std::size_t at = 1;
        if (at < first.size() && first[at] == L"SHARED")
            ++at;
        if (at < first.size() && first[at] == L"PUBLIC")
            ++at;
        return at + 1 < first.size() && first[at] == L"DATABASE" && first[at + 1] == L"LINK";
    }

    /// "&" and a variable name (not "&&") where a password stands: right after "IDENTIFIED BY ".
    static bool placeholderAt(std::wstring_view line, std::size_t pos)
    {
        // A second "&" is not a letter, so "&&Name" is refused here.
        const wchar_t next = pos + 1 < line.size() ? upper(line[pos + 1]) : L'\0';
        if (next < L'A' || next > L'Z')
            return false;
        const std::wstring before = upper(line.substr(0, pos));
        // The keyword includes its blanks: in "CONNECT TO APP IDENTIFIED BY &Pwd" the text before
        // the "&" ends with it, in upper case, and the variable is accepted.
        const std::wstring_view keyword = L" IDENTIFIED BY ";
        return before.size() >= keyword.size() &&
               before.compare(before.size() - keyword.size(), keyword.size(), keyword) == 0;
    }

    // depth_ is a net count; a surplus ")" makes it negative, which is unbalanced too.
    bool balanced() const { return lexical_ == Lexical::Normal && depth_ == 0; }

    void readUnitLine(std::wstring_view line, std::wstring_view trimmed, unsigned number)
    {
        // The "." and "/" lines are tested before the text is scanned, because SQL*Plus acts on
        // them even inside an open literal or comment.
        if (trimmed == L".") {
            problem(number, "a \".\" line inside a unit ends it without running it");
            endUnit(number);
            return;
        }
        if (trimmed == L"/") {
            if (!balanced())
                problem(number, plsql_ ? "quotes, comments or parentheses are not balanced where the block ends"
                                       : "a \"/\" line inside a SQL unit ends it early");
            if (plsql_ && options_.frameRules) {
                // lastUnitLine_ is not set by empty lines, so blank lines between "END;" and "/"
                // do not matter. A type specification may end in ")", so it is exempt.
                if (!typeSpecification_ && (lastUnitLine_.empty() || lastUnitLine_.back() != L';'))
                    problem(number, "the last line of the PL/SQL block does not end with \";\"");
                afterBlockEnd_ = true;
            }
            endUnit(number);
            return;
        }
        if (trimmed.empty()) {
            // The unit stays open after the report, so the lines that follow are still read as its
            // text and not as commands.
            if (!plsql_ && !blankLines_)
                problem(number, "an empty line inside a SQL unit ends it with sqlblanklines OFF");
            return;
        }
        checkAmpersands(line, number);
        // Has to run before the test for ";", which needs the quote and parenthesis state at the
        // end of this line.
        scan(line);
        lastUnitLine_.assign(trimmed);
        // SQL*Plus ends the statement at a ";" that closes the line, whatever surrounds it, so the
        // unit ends here even with a literal open, and the problem records that.
        if (!plsql_ && trimmed.back() == L';') {
            if (lexical_ != Lexical::Normal)
                problem(number, "a literal or comment is still open where the statement ends at \";\"");
            else if (depth_ != 0)
                problem(number, "parentheses are not balanced where the statement ends");
            endUnit(number);
        }
    }

    void scan(std::wstring_view line)
    {
        for (std::size_t pos = 0; pos < line.size(); ++pos) {
            const wchar_t ch = line[pos];
            const wchar_t next = pos + 1 < line.size() ? line[pos + 1] : L'\0';
            switch (lexical_) {
            case Lexical::Normal:
                // The rest of the line is a comment; the state stays Normal for the next line.
                if (ch == L'-' && next == L'-')
                    return;
                if (ch == L'/' && next == L'*') {
                    lexical_ = Lexical::BlockComment;
                    ++pos;
                } else if (ch == L'\'') {
                    lexical_ = Lexical::Literal;
                } else if (ch == L'"') {
                    lexical_ = Lexical::Identifier;
                } else if ((ch == L'q' || ch == L'Q') && next == L'\'' && pos + 2 < line.size() &&
                           (pos == 0 || !isWordChar(line[pos - 1]) ||
                            ((line[pos - 1] == L'n' || line[pos - 1] == L'N') &&
                             (pos == 1 || !isWordChar(line[pos - 2]))))) {
                    // q'[it's]' ends at "]'" and not at the quote in "it's". The q must start a
                    // word or follow an n that does, as in nq'[a]', so an identifier ending in q
                    // opens nothing. Brackets close with their partner, another character with
                    // itself.
                    const wchar_t open = line[pos + 2];
                    closing_ = open == L'['   ? L']'
                               : open == L'(' ? L')'
                               : open == L'{' ? L'}'
                               : open == L'<' ? L'>'
                                              : open;
                    lexical_ = Lexical::QuotedLiteral;
                    pos += 2;
                } else if (ch == L'(') {
                    ++depth_;
                } else if (ch == L')') {
                    --depth_;
                }
                break;
            case Lexical::Literal:
                if (ch == L'\'') {
                    // A doubled quote is one quote inside the literal: 'it''s' stays open through
                    // the pair.
                    if (next == L'\'')
                        ++pos;
                    else
                        lexical_ = Lexical::Normal;
                }
                break;
            case Lexical::QuotedLiteral:
                if (ch == closing_ && next == L'\'') {
                    lexical_ = Lexical::Normal;
                    ++pos;
                }
                break;
            case Lexical::Identifier:
                // A doubled quote inside a name closes and reopens it at once, so it needs no case
                // of its own.
                if (ch == L'"')
                    lexical_ = Lexical::Normal;
                break;
            case Lexical::BlockComment:
                if (ch == L'*' && next == L'/') {
                    lexical_ = Lexical::Normal;
                    ++pos;
                }
                break;
            }
        }
    }

    enum class ConnectStep { None, DefineOff, EmptyLine };

    /// SQL*Plus's limit on one line.
    static constexpr std::size_t kLineLimit = 2500;

    const std::wstring& text_;
    const SqlPlusCheckOptions& options_;
    // The latest non-empty line scanned in a unit, trimmed; a copy, as the line itself is a
    // passing view.
    std::wstring lastUnitLine_;
    bool afterBlockEnd_ = false;
    ConnectStep connectStep_ = ConnectStep::None;
    unsigned connectLine_ = 0;
    // With lastCommandLine_, describes the last non-empty line read at command position; later
    // lines of a unit leave both alone.
    bool lastWasDefineOn_ = false;
    unsigned lastCommandLine_ = 0;
    unsigned firstWhenever_ = 0;
    bool firstWheneverExits_ = false;
    unsigned lastWhenever_ = 0;
    bool lastWheneverExits_ = false;
    std::wstring templatePrefix_;
    std::wstring templateSuffix_;
    SqlPlusCheckResult result_;
    std::wstring schema_;
    // SQL*Plus starts with define ON, escape OFF and sqlblanklines OFF, and the flags begin the
    // same way.
    bool define_ = true;
    bool escape_ = false;
    wchar_t escapeChar_ = L'\\';
    bool blankLines_ = false;
    bool inCommandComment_ = false;
    bool continuation_ = false;
    bool inUnit_ = false;
    // linkSubstitution_ allows password variables in the open unit, usedLinkSubstitution_ notes
    // that one was met, and awaitDefineOff_ carries the demand for "SET define OFF" past the
    // unit's end.
    bool linkSubstitution_ = false;
    bool usedLinkSubstitution_ = false;
    bool awaitDefineOff_ = false;
    bool plsql_ = false;
    bool typeSpecification_ = false;
    unsigned unitLine_ = 0;
    Lexical lexical_ = Lexical::Normal;
    wchar_t closing_ = L'\0';
    int depth_ = 0;
};

} // namespace

SqlPlusCheckResult checkSqlPlusScript(const std::wstring& text, const SqlPlusCheckOptions& options)
{
    return Checker(text, options).run();
}

std::string describeProblems(const SqlPlusCheckResult& result)
{
    // The problems come in the order they were found, so those that run adds at the end of the
    // script stand last even when they name an earlier line. No problems give an empty string.
    std::string text;
    for (const SqlPlusProblem& problem : result.problems)
        text += "line " + std::to_string(problem.line) + ": " + problem.message + "\n";
    return text;
}

} // namespace orvo::testsupport
