/*
 * Builds a database file by running the sections of SQL fixtures in order. build loads the fixture
 * files and passes their texts to buildFromTexts, which splits them with sectionsOf and works on a
 * temporary file. SQLite sections share one connection, while an Oracle section opens its own
 * Session on the same path, so it depends on what earlier sections have committed. Failures in a
 * statement are rethrown with the fixture's name and a line number.
 */
#include "oraemu/FixtureBuilder.h"

#include "oraemu/Ascii.h"
#include "oraemu/Cursor.h"
#include "oraemu/OraError.h"
#include "oraemu/PasswordHash.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/SqlTokenizer.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace oraemu {

namespace {

// Runs as an SQL function registered with exactly one argument, so argv[0] exists. NULL gives
// NULL.
void passwordHash(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (text == nullptr) {
        sqlite3_result_null(context);
        return;
    }
    const std::string hash = PasswordHash::create(text);
    // The hash is a local string, so SQLITE_TRANSIENT is needed to make SQLite take its own copy.
    sqlite3_result_text(context, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
}

struct Section {
    std::string user; // empty for SQLite
    std::string text;
    int firstLine = 1;
};

std::vector<Section> sectionsOf(const std::string& text)
{
    std::vector<Section> sections(1);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // rfind limited to position 0 tests for a prefix, so an indented marker is ordinary SQL
        // text.
        if (line.rfind("--@", 0) == 0) {
            std::istringstream words(line.substr(3));
            std::string kind;
            std::string user;
            words >> kind >> user;
            for (char& ch : kind)
                ch = ascii::toLower(ch);
            if (kind != "sqlite" && kind != "oracle")
                throw std::runtime_error("line " + std::to_string(number) + ": unknown section \"" + kind + "\"");
            if (kind == "oracle" && user.empty())
                throw std::runtime_error("line " + std::to_string(number) + ": an oracle section needs a user");
            Section section;
            section.user = kind == "oracle" ? user : std::string();
            section.firstLine = number + 1;
            sections.push_back(std::move(section));
            continue;
        }
        sections.back().text += line;
        sections.back().text += '\n';
    }
    return sections;
}

int lineAt(const std::string& text, std::size_t offset, int firstLine)
{
    int line = firstLine;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

void runOracleSection(const std::filesystem::path& file, const Section& section, const std::string& name)
{
    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(section.text);
    std::shared_ptr<Session> session = Session::open(file, section.user);
    std::size_t start = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool end = tokens[i].kind == TokenKind::End || tokens[i].isSymbol(";");
        if (!end)
            continue;
        // Skips empty statements, such as those between two semicolons or after the last one.
        if (i > start) {
            const std::size_t from = tokens[start].offset;
            // The statement ends with its last token, leaving out the ';'. In "select 1 from dual
            // ;" the token "dual" starts at 14 with length 4, so the text stops at 18.
            const std::size_t to = tokens[i - 1].offset + tokens[i - 1].length;
            const std::string statement = section.text.substr(from, to - from);
            try {
                Cursor cursor(session);
                cursor.parse(statement, false);
                cursor.execute();
            } catch (const OraError& error) {
                throw std::runtime_error(name + ":" + std::to_string(lineAt(section.text, from, section.firstLine)) +
                                         ": " + error.message());
            }
        }
        start = i + 1;
    }
    session->close();
}

} // namespace

void FixtureBuilder::buildFromTexts(const std::filesystem::path& output,
                                    const std::vector<std::pair<std::string, std::string>>& namedTexts)
{
    std::filesystem::path temporary = output;
    // Placed in the output's own folder, so the final rename stays within one file system.
    temporary += ".tmp";
    std::filesystem::remove(temporary);
    std::filesystem::path journal = temporary;
    journal += "-journal";
    // A journal left by an interrupted run would be taken by SQLite for recovery data of the new
    // file.
    std::filesystem::remove(journal);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it must still be closed.
        sqlite3_close(raw);
        throw std::runtime_error("cannot create " + temporary.string());
    }
    const auto closeRaw = [&] {
        sqlite3_close(raw);
        raw = nullptr;
    };
    try {
        // Turns off double-quoted string literals, so a misspelt quoted identifier raises an error
        // instead of becoming text.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_create_function_v2(raw, "oraemu_password_hash", 1, SQLITE_UTF8, nullptr, passwordHash, nullptr, nullptr,
                                   nullptr);
        for (const auto& [name, text] : namedTexts) {
            for (const Section& section : sectionsOf(text)) {
                if (section.user.empty()) {
                    try {
                        execSql(raw, section.text);
                    } catch (const OraError& error) {
                        throw std::runtime_error(name + " (section from line " + std::to_string(section.firstLine) +
                                                 "): " + error.message());
                    }
                } else {
                    runOracleSection(temporary, section, name);
                }
            }
        }
        closeRaw();
    } catch (...) {
        // The connection is closed before its file is deleted.
        closeRaw();
        std::filesystem::remove(temporary);
        throw;
    }
    // An existing output is left as it was until this point, then replaced in one step.
    std::filesystem::rename(temporary, output);
}

void FixtureBuilder::build(const std::filesystem::path& output, const std::vector<std::filesystem::path>& fixtures)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& fixture : fixtures) {
        // Fixtures are read completely before any database file is touched, and in binary mode so
        // that their bytes stay unchanged.
        std::ifstream in(fixture, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + fixture.string());
        std::ostringstream content;
        content << in.rdbuf();
        texts.emplace_back(fixture.filename().string(), content.str());
    }
    buildFromTexts(output, texts);
}

} // namespace oraemu
