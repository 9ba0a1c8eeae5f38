/*
 * Runs a checked script on a database through the dbi driver and lists what became of its units.
 * Replay cuts the script into lines, and run takes the units in order; a unit carries line
 * numbers, so its text is fetched from those lines again. SET and WHENEVER units change the
 * switches define_ and exitOnError_, which later CONNECT and statement units obey. CONNECT
 * replaces the one open session that the statements share. A failure with exitOnError_ set stops
 * the loop, and the session is committed and closed on the way out.
 */
#include "testsupport/SqlPlusReplay.h"

#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace orvo::testsupport {

namespace {

// Counts the line feed as blank too, since the statements trimmed and split here can span several
// lines.
bool isBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\f' || ch == L'\v';
}

bool isNameChar(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'_' ||
           ch == L'$' || ch == L'#';
}

std::wstring upper(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& ch : result) {
        if (ch >= L'a' && ch <= L'z')
            ch = static_cast<wchar_t>(ch - L'a' + L'A');
    }
    return result;
}

std::wstring_view trim(std::wstring_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string narrow(std::wstring_view text)
{
    std::string result;
    for (wchar_t ch : text)
        result += ch < 0x80 ? static_cast<char>(ch) : '?';
    return result;
}

/// The upper-case words of a statement, split at blanks and parentheses.
std::vector<std::wstring> statementWords(std::wstring_view text, std::size_t count)
{
    std::vector<std::wstring> words;
    std::size_t pos = 0;
    const auto separates = [](wchar_t ch) { return isBlank(ch) || ch == L'(' || ch == L')'; };
    while (words.size() < count) {
        while (pos < text.size() && separates(text[pos]))
            ++pos;
        if (pos == text.size())
            break;
        const std::size_t start = pos;
        while (pos < text.size() && !separates(text[pos]))
            ++pos;
        words.push_back(upper(text.substr(start, pos - start)));
    }
    return words;
}

// One replay of one script. lines_ holds views into the script, so the script must outlive the
// object.
class Replay {
public:
    Replay(const std::wstring& script, const SqlPlusLogins& logins, dbi::DatabaseDriver& driver) : driver_(driver)
    {
        std::size_t start = 0;
        // The test is <= so that the text after the last line feed becomes a line too, even when
        // empty; lines_[n - 1] is script line n.
        while (start <= script.size()) {
            std::size_t end = script.find(L'\n', start);
            if (end == std::wstring::npos)
                end = script.size();
            std::wstring_view line(script.data() + start, end - start);
            if (!line.empty() && line.back() == L'\r')
                line.remove_suffix(1);
            lines_.push_back(line);
            start = end + 1;
        }
        // The password of user hr is stored under HR_PWD; the key is upper-cased because
        // substitute upper-cases the name it looks up.
        for (const auto& [user, password] : logins.passwords)
            variables_[upper(user) + L"_PWD"] = password;
        // The "@" is part of the value, so with no connect identifier "&&AT_DSN." vanishes whole
        // and connect finds no database name.
        variables_[L"AT_DSN"] = logins.connectIdentifier.empty() ? std::wstring() : L"@" + logins.connectIdentifier;
    }

    // Covers an exception that leaves run early; after a normal run connection_ is already null
    // and this does nothing.
    ~Replay() { disconnect(); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    SqlPlusReplayResult run(const std::vector<SqlPlusUnit>& units)
    {
        for (const SqlPlusUnit& unit : units) {
            if (!replay(unit)) {
                result_.exitLine = unit.firstLine;
                break;
            }
        }
        disconnect();
        return std::move(result_);
    }

private:
    /// False when the unit ends the replay.
    bool replay(const SqlPlusUnit& unit)
    {
        switch (unit.kind) {
        case SqlPlusUnitKind::Set:
            if (unit.firstWords.size() == 3 && unit.firstWords[1] == L"DEFINE")
                define_ = unit.firstWords[2] != L"OFF";
            list(unit, L"ran");
            return true;
        case SqlPlusUnitKind::Whenever:
            if (unit.firstWords.size() >= 3 && unit.firstWords[1] == L"SQLERROR")
                exitOnError_ = unit.firstWords[2] == L"EXIT";
            list(unit, L"ran");
            return true;
        case SqlPlusUnitKind::Comment:
            list(unit, L"ran");
            return true;
        case SqlPlusUnitKind::Connect:
            return connect(unit);
        case SqlPlusUnitKind::Sql:
            return execute(unit);
        case SqlPlusUnitKind::PlSql:
            return execute(unit);
        case SqlPlusUnitKind::Token:
            break;
        }
        list(unit, L"not run");
        return true;
    }

    void list(const SqlPlusUnit& unit, const wchar_t* status, const std::wstring& message = {})
    {
        result_.listing += std::to_wstring(unit.firstLine) + L" " + status;
        for (const std::wstring& word : unit.firstWords)
            result_.listing += L" " + word;
        if (!message.empty())
            result_.listing += L": " + message;
        result_.listing += L'\n';
    }

    /// Lists the failure; false when it ends the replay.
    bool failed(const SqlPlusUnit& unit, const dbi::SQLException& error)
    {
        // A database message can run over several lines; the listing keeps the first, so that a
        // unit stays on one line. With no line feed, find gives npos and substr keeps the whole
        // text.
        std::wstring_view message = error.getMessage();
        message = trim(message.substr(0, message.find(L'\n')));
        list(unit, L"failed", std::wstring(message));
        return !exitOnError_;
    }

    // Unit line numbers start at 1; a number outside the script gives an empty line.
    std::wstring line(unsigned number) const
    {
        return number >= 1 && number <= lines_.size() ? std::wstring(lines_[number - 1]) : std::wstring();
    }

    /// The text with "&name", "&&name" and their "." ends replaced by the variables' values while define is ON.
    std::wstring substitute(const std::wstring& text) const
    {
        if (!define_)
            return text;
        std::wstring result;
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            if (text[pos] != L'&') {
                result += text[pos];
                continue;
            }
            std::size_t start = pos + 1;
            if (start < text.size() && text[start] == L'&')
                ++start;
            std::size_t end = start;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            // An "&" with no name after it is plain text; for a bare "&&" the loop meets the
            // second "&" next and keeps it the same way.
            if (end == start) {
                result += text[pos];
                continue;
            }
            const std::wstring name = upper(std::wstring_view(text).substr(start, end - start));
            const auto found = variables_.find(name);
            if (found == variables_.end())
                throw std::logic_error("the replay has no value for the substitution variable " + narrow(name));
            result += found->second;
            // Skips the "." that ends the name; without one, steps back so that the loop's ++pos
            // lands on the first character after the name. "&&HR_PWD.&&AT_DSN." thus goes on at
            // the second "&&".
            pos = end < text.size() && text[end] == L'.' ? end : end - 1;
        }
        return result;
    }

    void disconnect()
    {
        if (connection_ == nullptr)
            return;
        // SQL*Plus commits when it leaves a session, on CONNECT and on EXIT alike.
        try {
            connection_->commit();
        } catch (const dbi::SQLException&) {
        }
        connection_->close();
        connection_ = nullptr;
    }

    bool connect(const SqlPlusUnit& unit)
    {
        // The old session goes first, even if the logon below fails; statements after a failed
        // CONNECT are then listed as not connected.
        disconnect();
        const std::wstring text(trim(line(unit.firstLine)));
        // With HR_PWD = pw and AT_DSN = @db, "CONNECT HR/&&HR_PWD.&&AT_DSN." leaves "HR/pw@db":
        // user HR, password pw, database db. The 7 is the length of CONNECT, which the checker
        // wants spelled out.
        const std::wstring argument = substitute(std::wstring(trim(std::wstring_view(text).substr(7))));
        const std::size_t slash = argument.find(L'/');
        const std::wstring user = argument.substr(0, slash);
        std::wstring password = slash == std::wstring::npos ? std::wstring() : argument.substr(slash + 1);
        std::wstring database;
        if (const std::size_t at = password.find(L'@'); at != std::wstring::npos) {
            database = password.substr(at + 1);
            password.resize(at);
        }
        try {
            connection_ = driver_.connect(database, user, password);
            connection_->setAutoCommit(false);
        } catch (const dbi::SQLException& error) {
            connection_ = nullptr;
            return failed(unit, error);
        }
        list(unit, L"ran");
        return true;
    }

    bool execute(const SqlPlusUnit& unit)
    {
        std::wstring statement;
        unsigned last = std::max(unit.lastLine, unit.firstLine);
        const std::wstring lastText = line(last);
        const std::wstring_view end = trim(lastText);
        if (end == L"." || end == L"/") {
            if (end == L".") {
                list(unit, L"not run");
                return true;
            }
            // The "/" line sends the buffer and is not part of the statement.
            --last;
        }
        for (unsigned number = unit.firstLine; number <= last; ++number) {
            if (!statement.empty())
                statement += L'\n';
            statement += line(number);
        }
        while (!statement.empty() && isBlank(statement.back()))
            statement.pop_back();
        // A ";" goes where it was SQL*Plus's terminator; in a block ended by "/" it belongs to the
        // PL/SQL text, as in "END;".
        if (end != L"/" && !statement.empty() && statement.back() == L';')
            statement.pop_back();
        if (statementWords(statement, 1).empty()) {
            list(unit, L"not run");
            return true;
        }
        if (connection_ == nullptr) {
            // A SQL*Plus error: WHENEVER SQLERROR does not act on it.
            list(unit, L"failed", L"SP2-0640: Not connected");
            return true;
        }
        try {
            dbi::auto_statement executed(connection_->createStatement());
            // Runs inside the try, but a missing variable throws std::logic_error, which the
            // handler below lets through to the caller.
            const std::wstring text = substitute(statement);
            const std::vector<std::wstring> first = statementWords(text, 1);
            if (!first.empty() && (first.front() == L"SELECT" || first.front() == L"WITH")) {
                dbi::ResultSet* rows = executed->executeQuery(text);
                // The rows are read to the end and dropped, so that a dbi error raised while
                // fetching counts as a failure of the unit.
                while (rows->next()) {
                }
            } else {
                executed->execute(text);
            }
        } catch (const dbi::SQLException& error) {
            return failed(unit, error);
        }
        list(unit, L"ran");
        return true;
    }

    dbi::DatabaseDriver& driver_;
    std::vector<std::wstring_view> lines_;
    std::map<std::wstring, std::wstring> variables_;
    // The open session; null before the first CONNECT, after a failed one and after disconnect.
    dbi::Connection* connection_ = nullptr;
    // Substitution starts on and errors do not stop the script, as in a new SQL*Plus session.
    bool define_ = true;
    bool exitOnError_ = false;
    SqlPlusReplayResult result_;
};

} // namespace

SqlPlusReplayResult replaySqlPlusScript(const std::wstring& script, const std::vector<SqlPlusUnit>& units,
                                        const SqlPlusLogins& logins, dbi::DatabaseDriver& driver)
{
    return Replay(script, logins, driver).run(units);
}

} // namespace orvo::testsupport
