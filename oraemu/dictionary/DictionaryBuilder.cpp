/*
 * Writes an Oracle data dictionary into a SQLite file, one call per user, table, index or other
 * object. The constructor creates the dictionary tables in a temporary file and leaves a
 * transaction open; commit ends it and renames the file to the output path, and a build given up
 * before that is deleted. Objects take their numbers from counters, go in through run, and are
 * noted by name in maps. Later calls resolve names in those maps, so owners and tablespaces come
 * before objects, tables before their indexes, constraints and LOBs, and keys before the foreign
 * keys that refer to them. The server type picks the column layout and the features that are
 * refused.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include "oraemu/OraError.h"
#include "oraemu/PasswordHash.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionarySchema.h"
#include "oraemu/sql/SqlTree.h"
#include "oraemu/values/Charsets.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace oraemu {

namespace {

// One fixed text fills every creation, change and analysis time written here, so these columns do
// not depend on the clock.
constexpr const char* kCreated = "2010-01-01 00:00:00";

/// The obj$ namespace of a type number.
int namespaceOf(int typeNumber)
{
    // Names have to be unique only within a namespace. A type (13) falls to the default 1 while
    // its body (14) gets 2, so both can carry the same name under one owner.
    switch (typeNumber) {
    case 1:
    case 20:
    case 35:
        return 4; // indexes and their partitions
    case 3:
        return 5; // clusters
    case 11:
    case 14:
        return 2; // bodies
    case 12:
        return 3; // triggers
    case 21:
    case 40:
    case 41:
        return 8; // LOBs
    case 23:
        return 9; // directories
    default:
        return 1;
    }
}

/// Types with a segment of their own carry a data object number.
bool hasSegment(int typeNumber)
{
    // For these types addObject writes the object's own number as DATAOBJ#; for the others the
    // column stays NULL.
    return typeNumber == 1 || typeNumber == 2 || typeNumber == 3 || typeNumber == 19 || typeNumber == 20 ||
           typeNumber == 21 || typeNumber == 34 || typeNumber == 35 || typeNumber == 40 || typeNumber == 41;
}

/// An integer when the text is one that fits, else the decimal text itself.
DictionaryBuilder::Value numberValue(const std::string& text)
{
    // Digits are not lost on numbers beyond 64 bits: a 27-digit MAXVALUE is out of range for
    // from_chars and goes back as text. The check on ptr sends partly numeric text such as "1.5"
    // the same way, since parsing stops at the point. Empty text comes back empty, which run
    // stores as NULL.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc() && result.ptr == end)
        return value;
    return text;
}

/// A column type as the dictionary keeps it.
struct ParsedType {
    // The dictionary's type number. parseType gives every named user type 121, and addColumn
    // changes it to 122 when the type turns out to be a collection.
    int type = 0;
    // In bytes: for character semantics it is already multiplied by the character set's largest
    // character.
    std::int64_t length = 0;
    // Left empty when the declaration sets none, which becomes NULL in COL$; that is different
    // from a stored 0.
    std::optional<std::int64_t> precision;
    std::optional<std::int64_t> scale;
    int form = 0; ///< charsetform: 1 database, 2 national character set
    // True for a length given in CHAR and for the national types, which count characters in any
    // case.
    bool charSemantics = false;
    // The length as declared, before it is turned into bytes. Only character types set it, and
    // addColumn stores it in SPARE3 from server type 9 on.
    std::optional<std::int64_t> chars;
    std::string userType; ///< object types: the type's name as written
};

std::string upper(std::string text)
{
    // Only ASCII letters change, whatever the locale. Bytes of multibyte characters pass through
    // untouched.
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

std::int64_t integerOf(const std::string& text)
{
    // from_chars does not skip blanks itself, so the start is moved past them. Text after the
    // digits is ignored on purpose of the callers' input: "20 CHAR" gives 20. Empty or blank text
    // leaves an empty range, which from_chars reports as an error and this turns into an
    // exception.
    std::size_t start = text.find_first_not_of(' ');
    std::int64_t value = 0;
    const char* begin = text.data() + (start == std::string::npos ? text.size() : start);
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec != std::errc())
        throw std::invalid_argument("not a number in a column type: " + text);
    return value;
}

/// Parses a declared type: the words outside parentheses name it, the groups inside give its arguments.
ParsedType parseType(const std::string& declared, const ServerProfile& profile)
{
    // Splitting the arguments out first lets one key match every spelling. "timestamp(3) with time
    // zone" becomes the key "TIMESTAMP WITH TIME ZONE" and the group "3"; "INTERVAL DAY (2) TO
    // SECOND (6)" becomes "INTERVAL DAY TO SECOND" with the groups "2" and "6".
    std::string key;
    std::vector<std::string> groups;
    const std::string text = upper(declared);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            const std::size_t close = text.find(')', i);
            if (close == std::string::npos)
                throw std::invalid_argument("unbalanced column type: " + declared);
            groups.push_back(text.substr(i + 1, close - i - 1));
            // Jumps to the closing parenthesis; the loop's own increment then steps over it, so
            // nothing of the group reaches the key.
            i = close;
        } else if (text[i] == ' ') {
            // Runs of blanks shrink to one and leading ones vanish. This also joins the blanks on
            // both sides of a removed group, which would otherwise make the key miss its
            // comparison.
            if (!key.empty() && key.back() != ' ')
                key += ' ';
        } else {
            key += text[i];
        }
    }
    // A blank before a last group, as in "NUMBER (5)", is still at the end of the key here.
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    // The fallback applies only when the group is missing. A group that is there but holds no
    // number, such as "()", throws in integerOf.
    const auto group = [&](std::size_t index, std::int64_t fallback) {
        return index < groups.size() ? integerOf(groups[index]) : fallback;
    };
    ParsedType parsed;
    // Shared by the four character types. The form selects the character set: 2 takes the national
    // one, 1 the database's.
    const auto character = [&](int type, int form) {
        parsed.type = type;
        parsed.form = form;
        const std::string& charset = form == 2 ? profile.nationalCharset() : profile.charset();
        const std::int64_t declaredLength = group(0, 1);
        // The text is in upper case by now, so a search for CHAR is enough. With a character set
        // of up to 3 bytes per character, VARCHAR2(20 CHAR) gets length 60 and chars 20, while
        // VARCHAR2(20) gets 20 for both.
        parsed.charSemantics = form == 2 || (!groups.empty() && groups[0].find("CHAR") != std::string::npos);
        parsed.length = parsed.charSemantics ? declaredLength * Charsets::maxBytesPerChar(charset) : declaredLength;
        parsed.chars = declaredLength;
    };
    if (key == "VARCHAR2" || key == "VARCHAR") {
        character(1, 1);
    } else if (key == "NVARCHAR2") {
        character(1, 2);
    } else if (key == "CHAR") {
        character(96, 1);
    } else if (key == "NCHAR") {
        character(96, 2);
    } else if (key == "NUMBER" || key == "FLOAT" || key == "INTEGER") {
        // The stored length is 22 whatever the precision; only precision and scale tell the
        // numeric declarations apart.
        parsed.type = 2;
        parsed.length = 22;
        if (key == "INTEGER") {
            parsed.scale = 0;
        } else if (key == "FLOAT") {
            // The scale stays empty here, and that is what separates FLOAT(10) from NUMBER(10),
            // which gets scale 0.
            parsed.precision = group(0, 126);
        } else if (!groups.empty()) {
            // NUMBER(*) is NUMBER; NUMBER(*,s) has no precision of its own.
            const std::size_t comma = groups[0].find(',');
            // Without a comma the position is npos and substr returns the whole group. Results:
            // (10,2) gives precision 10 and scale 2, (5) gives 5 and 0, (*,0) gives no precision
            // and scale 0, and (*) leaves both empty.
            const std::string precision = groups[0].substr(0, comma);
            const bool anyPrecision =
                precision.find('*') != std::string::npos && precision.find_first_not_of(" *") == std::string::npos;
            if (!anyPrecision)
                parsed.precision = integerOf(precision);
            if (comma != std::string::npos)
                parsed.scale = integerOf(groups[0].substr(comma + 1));
            else if (!anyPrecision)
                parsed.scale = 0;
        }
    } else if (key == "TIMESTAMP" || key == "TIMESTAMP WITH TIME ZONE" || key == "TIMESTAMP WITH LOCAL TIME ZONE") {
        // The argument is the number of fractional digits, kept as the scale, with 6 when none is
        // given. The form with a stored time zone needs two bytes more than the others.
        parsed.type = key == "TIMESTAMP" ? 180 : key == "TIMESTAMP WITH TIME ZONE" ? 181 : 231;
        parsed.length = parsed.type == 181 ? 13 : 11;
        parsed.scale = group(0, 6);
    } else if (key == "INTERVAL YEAR TO MONTH") {
        parsed.type = 182;
        parsed.length = 5;
        parsed.precision = group(0, 2);
        parsed.scale = 0;
    } else if (key == "INTERVAL DAY TO SECOND") {
        // The first group is the digits of the day and the second those of the fractional seconds.
        // They are taken by position, so in "INTERVAL DAY TO SECOND(3)" the 3 counts as the day
        // group.
        parsed.type = 183;
        parsed.length = 11;
        parsed.precision = group(0, 2);
        parsed.scale = group(1, 6);
    } else {
        // Type number and fixed length by name. The map is built on the first call and shared by
        // later ones.
        static const std::map<std::string, std::pair<int, int>> kSimple = {
            {"DATE", {12, 7}},     {"LONG", {8, 0}},        {"RAW", {23, 0}},           {"LONG RAW", {24, 0}},
            {"ROWID", {69, 10}},   {"UROWID", {208, 4000}}, {"CLOB", {112, 4000}},      {"NCLOB", {112, 4000}},
            {"BLOB", {113, 4000}}, {"BFILE", {114, 530}},   {"BINARY_FLOAT", {100, 4}}, {"BINARY_DOUBLE", {101, 8}},
            {"UNDEFINED", {0, 0}},
        };
        const auto found = kSimple.find(key);
        if (found != kSimple.end()) {
            parsed.type = found->second.first;
            // RAW and UROWID take their declared length, with 1 and 4000 when it is left out. The
            // other entries use the length of the table and ignore an argument.
            parsed.length = key == "RAW" ? group(0, 1) : key == "UROWID" ? group(0, 4000) : found->second.second;
            if (key == "CLOB" || key == "NCLOB")
                parsed.form = key == "CLOB" ? 1 : 2;
        } else if (key.rfind("REF ", 0) == 0) {
            // The name of the referenced type starts after the four characters of "REF ".
            // addColumn resolves it to a type identifier but leaves type 111 and length 36 as they
            // are.
            parsed.type = 111;
            parsed.length = 36;
            parsed.userType = key.substr(4);
        } else {
            // Unknown names are not refused here. typeOf throws later if no such type was added,
            // and because the text was put in upper case, a type is found only when it was added
            // under an upper-case name.
            parsed.type = 121; // or a nested table: decided by the type
            parsed.userType = key;
        }
    }
    return parsed;
}
} // namespace

// Builds beside the output path rather than in place, so a file already there stays whole until
// commit renames the new one over it.
DictionaryBuilder::DictionaryBuilder(std::filesystem::path output, const ServerProfile& profile)
    : output_(std::move(output)), profile_(profile)
{
    temporary_ = output_;
    temporary_ += ".tmp";
    // A temporary file left by an interrupted run would already contain the tables and make their
    // creation fail.
    std::filesystem::remove(temporary_);
    if (sqlite3_open_v2(temporary_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite hands out a connection even when opening fails, and it has to be closed as well.
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot create " + temporary_.string());
    }
    // With these two settings off, a double-quoted name that matches no column is an error. SQLite
    // would otherwise read it as a string literal, and a misspelled column in the quoted SQL below
    // would go unnoticed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    try {
        // BEGIN opens the one transaction that holds every insert until commit, which spares a
        // disk write per row. With no journal there is no way to roll back, so a failed build is
        // dropped by deleting the file.
        execSql(db_, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
        for (const std::string& statement : DictionarySchema::statements(profile_))
            execSql(db_, statement);
    } catch (const OraError& error) {
        // The destructor does not run for an object whose constructor throws, so the connection
        // and the file are released here.
        sqlite3_close(db_);
        db_ = nullptr;
        std::filesystem::remove(temporary_);
        throw std::runtime_error("cannot create the dictionary: " + error.message());
    }
    // SYS and PUBLIC can own objects without a call of addUser. Only the map is filled at this
    // point; no USER$ row is written with it.
    users_ = {{"SYS", 0}, {"PUBLIC", 1}};
}

// Cleans up in every state: after commit, after an exception in the middle of a build, and for a
// connection that is only attached.
DictionaryBuilder::~DictionaryBuilder()
{
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. After commit the map is empty and nothing is finalized twice.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    // An attached connection is not closed and no file is removed; only the statements prepared on
    // it are given back.
    if (attached_)
        return;
    if (db_ != nullptr)
        sqlite3_close(db_);
    // Without a completed commit the temporary file is an unfinished dictionary, so it goes.
    if (!committed_)
        std::filesystem::remove(temporary_);
}

sqlite3_stmt* DictionaryBuilder::prepared(const std::string& sql)
{
    // The exact SQL text is the key, so a statement repeated for thousands of rows is compiled
    // once. The map owns the statements; callers must not finalize what they get. A text that
    // fails to compile throws and is not kept.
    auto found = statements_.find(sql);
    if (found != statements_.end())
        return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot prepare \"" + sql + "\": " + sqlite3_errmsg(db_));
    statements_.emplace(sql, stmt);
    return stmt;
}

// Binds the values to ?1, ?2 and so on in their order and runs one statement that returns no rows.
void DictionaryBuilder::run(const std::string& sql, const std::vector<Value>& values)
{
    sqlite3_stmt* stmt = prepared(sql);
    // A statement from the map may still be in its finished state, in which SQLite refuses new
    // bindings until a reset. Clearing them matters too: null values and empty strings are not
    // bound below, so without it they would take the value of the previous row.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, the vector from 0.
        const int index = static_cast<int>(i) + 1;
        const Value& value = values[i];
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(stmt, index, *integer);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // Oracle keeps no empty strings: they are NULL.
            if (!text->empty())
                sqlite3_bind_text64(stmt, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const auto* raw = std::get_if<RawText>(&value)) {
            // Unlike ordinary text, RawText is bound even when it is empty, so it can store an
            // empty string where the branch above would leave NULL. SQLITE_TRANSIENT makes SQLite
            // copy the bytes, so the value need not outlive the call.
            sqlite3_bind_text64(stmt, index, raw->bytes.data(), raw->bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
    // A write finishes in one step. A statement that yields a row returns SQLITE_ROW and is
    // treated as a failure, which is why tablespaceFor prepares its query by itself.
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot run \"" + sql + "\": " + sqlite3_errmsg(db_));
}

void DictionaryBuilder::execute(const std::string& sql)
{
    // Failures reach the caller as std::runtime_error, the same type that run throws, and not as
    // OraError.
    try {
        execSql(db_, sql);
    } catch (const OraError& error) {
        throw std::runtime_error(error.message());
    }
}

int DictionaryBuilder::userNumber(const std::string& name) const
{
    // Users and roles are in one map, so either can be found here. The name must match in case,
    // and the user or role must have been added before.
    const auto found = users_.find(name);
    if (found == users_.end())
        throw std::invalid_argument("unknown user or role " + name);
    return found->second;
}

int DictionaryBuilder::tablespaceNumber(const std::string& name) const
{
    // Names match exactly, and the tablespace must have been added before anything that is stored
    // in it.
    const auto found = tablespaces_.find(name);
    if (found == tablespaces_.end())
        throw std::invalid_argument("unknown tablespace " + name);
    return found->second;
}

int DictionaryBuilder::addTablespace(const Tablespace& tablespace)
{
    const int number = nextTablespace_++;
    // The allocation bits are set only for locally managed tablespaces. A local one with uniform
    // extents and automatic segment space gets 2 | 32 = 34; a dictionary-managed one with manual
    // space gets 0.
    int flags = 0;
    if (tablespace.local && tablespace.allocation == Allocation::Uniform)
        flags |= 2;
    if (tablespace.local && tablespace.allocation == Allocation::System)
        flags |= 1;
    if (tablespace.autoSegmentSpace)
        flags |= 32;
    run("INSERT INTO \"TS$\" (\"TS#\", \"NAME\", \"ONLINE$\", \"CONTENTS$\", \"BITMAPPED\", \"FLAGS\", \"BLOCKSIZE\")"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {Value(std::int64_t{number}), Value(tablespace.name), Value(std::int64_t{static_cast<int>(tablespace.status)}),
         Value(std::int64_t{static_cast<int>(tablespace.contents)}), Value(std::int64_t{tablespace.local ? 1 : 0}),
         Value(std::int64_t{flags}), Value(std::int64_t{tablespace.blockSize})});
    // The name map serves later lookups; the block size map lets addSegment and addLob turn bytes
    // into blocks.
    tablespaces_[tablespace.name] = number;
    blockSizes_[number] = tablespace.blockSize;
    return number;
}

int DictionaryBuilder::addRole(const std::string& name, const std::vector<std::string>& privileges)
{
    // Roles share the counter and the map of the users, so a USER# belongs to one of them only.
    // TYPE# is 0 for a role and 1 for a user.
    const int number = nextUser_++;
    run("INSERT INTO \"USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"CTIME\") VALUES (?1, ?2, 0, ?3)",
        {Value(std::int64_t{number}), Value(name), Value(std::string(kCreated))});
    users_[name] = number;
    for (const std::string& privilege : privileges)
        grantSystemPrivilege(name, privilege);
    return number;
}

int DictionaryBuilder::addUser(const User& user)
{
    const int number = nextUser_++;
    // No tablespace name gives NULL, while an unknown name throws. Tablespaces therefore have to
    // be added before the users that name them.
    const auto tablespace = [&](const std::string& name) {
        return name.empty() ? Value() : Value(std::int64_t{tablespaceNumber(name)});
    };
    // Where the server type ignores case in passwords, the hash is made from the upper-case form.
    // Code that checks a password has to fold it by the same rule, or the right password would not
    // match.
    const std::string password =
        PasswordHash::foldsCase(profile_.serverType()) ? utf8::toUpper(user.password) : user.password;
    run("INSERT INTO \"USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"PASSWORD\", \"DATATS#\", \"TEMPTS#\", \"CTIME\")"
        " VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)",
        {Value(std::int64_t{number}), Value(user.name), Value(PasswordHash::create(password)),
         tablespace(user.defaultTablespace), tablespace(user.temporaryTablespace), Value(std::string(kCreated))});
    users_[user.name] = number;
    for (const std::string& privilege : user.privileges)
        grantSystemPrivilege(user.name, privilege);
    for (const std::string& role : user.roles)
        grantRole(user.name, role);
    // SYSDBA is kept as one more row among the system privileges, with no flag on the user.
    if (user.sysdba)
        grantSystemPrivilege(user.name, "SYSDBA");
    return number;
}

void DictionaryBuilder::grantSystemPrivilege(const std::string& grantee, const std::string& privilege)
{
    // A grant that would repeat a row the table requires to be unique is skipped instead of
    // stopping the build. The grantee is stored by name and not looked up, so a misspelled one
    // raises no error here.
    run("INSERT OR IGNORE INTO oraemu_sys_privs VALUES (?1, ?2)", {Value(grantee), Value(privilege)});
}

void DictionaryBuilder::grantRole(const std::string& grantee, const std::string& role, bool defaultRole)
{
    // Where a row with the same key exists, the new one replaces it, so the last call decides
    // whether the role is a default one. Neither name is checked against the known users and
    // roles.
    run("INSERT OR REPLACE INTO oraemu_role_grants VALUES (?1, ?2, ?3)",
        {Value(grantee), Value(role), Value(std::int64_t{defaultRole ? 1 : 0})});
}

void DictionaryBuilder::grantObject(const std::string& grantee, const std::string& owner, const std::string& name,
                                    const std::string& privilege)
{
    // Short form for a plain grant: the remaining members of ObjectGrant stay empty or false.
    grantObject(ObjectGrant{grantee, owner, name, privilege, {}, {}, false, false});
}

int DictionaryBuilder::addObject(const std::string& owner, const std::string& name, int typeNumber, bool valid,
                                 const std::string& subname)
{
    // Tables, indexes, views, program units and the other named objects all take their numbers
    // from this one counter, so OBJ# is unique across types and can be used alone as a key in the
    // other dictionary tables.
    const int number = nextObject_++;
    // Below 8.0 obj$ has TYPE for TYPE# and no SUBNAME.
    const bool old = profile_.serverType() < 5;
    // ?7 supplies all three times, and FLAGS starts at 0 for setObjectFlags to change later. The
    // old layout ends at ?8; the newer one adds ?9 for SUBNAME.
    const std::string sql =
        std::string("INSERT INTO \"OBJ$\" (\"OBJ#\", \"DATAOBJ#\", \"OWNER#\", \"NAME\", \"NAMESPACE\", ") +
        (old ? "\"TYPE\"" : "\"TYPE#\"") + ", \"CTIME\", \"MTIME\", \"STIME\", \"STATUS\", \"FLAGS\"" +
        (old ? "" : ", \"SUBNAME\"") + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, ?7, ?8, 0" + (old ? ")" : ", ?9)");
    // The owner is resolved while the values are collected, so an unknown owner throws before any
    // row is written. STATUS is 1 for a valid object and 5 for an invalid one.
    std::vector<Value> values{Value(std::int64_t{number}),
                              hasSegment(typeNumber) ? Value(std::int64_t{number}) : Value(),
                              Value(std::int64_t{userNumber(owner)}),
                              Value(name),
                              Value(std::int64_t{namespaceOf(typeNumber)}),
                              Value(std::int64_t{typeNumber}),
                              Value(std::string(kCreated)),
                              Value(std::int64_t{valid ? 1 : 5})};
    // Must agree with the statement text above: the ninth value exists only where SUBNAME does. An
    // empty subname ends up as NULL.
    if (!old)
        values.push_back(Value(subname));
    run(sql, values);
    // Partitions share owner, name and type with each other, so entering them would let each one
    // overwrite the last. Only whole objects can be found through objectNumber; callers keep the
    // returned number for the rest.
    if (subname.empty())
        objects_[{owner, name, typeNumber}] = number;
    return number;
}

int DictionaryBuilder::addDirectory(const std::string& name, const std::string& path)
{
    // Directories have no schema of their own in Oracle, so the owner is SYS whoever uses them.
    const int number = addObject("SYS", name, 23);
    run("INSERT INTO \"DIR$\" (\"OBJ#\", \"OS_PATH\") VALUES (?1, ?2)", {Value(std::int64_t{number}), Value(path)});
    return number;
}

int DictionaryBuilder::addLibrary(const std::string& owner, const std::string& name, const std::string& fileSpec,
                                  bool dynamic, bool valid)
{
    // PROPERTY is 0 for a dynamic library and 1 for a static one, the reverse of the argument.
    const int number = addObject(owner, name, 22, valid);
    run("INSERT INTO \"LIBRARY$\" (\"OBJ#\", \"FILESPEC\", \"PROPERTY\") VALUES (?1, ?2, ?3)",
        {Value(std::int64_t{number}), Value(fileSpec), Value(std::int64_t{dynamic ? 0 : 1})});
    return number;
}

void DictionaryBuilder::addDatabaseLink(const DatabaseLink& link)
{
    // A link gets no OBJ$ row and no object number; owner and name identify it. Empty user,
    // password or host become NULL through run.
    std::vector<Value> values{Value(std::int64_t{userNumber(link.owner)}),
                              Value(link.name),
                              Value(link.host),
                              Value(link.user),
                              Value(link.password),
                              Value(std::string(kCreated))};
    std::string sql = "INSERT INTO \"LINK$\" (\"OWNER#\", \"NAME\", \"HOST\", \"USERID\", \"PASSWORD\", \"CTIME\"";
    // From 8.1 the table also has the shared flag and the second set of credentials. In older
    // layouts these settings of the link are dropped without an error.
    if (profile_.serverType() >= 6) {
        sql += ", \"FLAG\", \"AUTHUSR\", \"AUTHPWD\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
        values.insert(values.end(),
                      {Value(std::int64_t{link.shared ? 1 : 0}), Value(link.authUser), Value(link.authPassword)});
    } else {
        sql += ") VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
    }
    run(sql, values);
}

int DictionaryBuilder::addSynonym(const std::string& owner, const std::string& name, const std::string& tableOwner,
                                  const std::string& tableName, const std::string& link)
{
    const int number = addObject(owner, name, 5);
    // typeOf follows these entries to find a column's type. A synonym over a link names an object
    // in another database, which cannot be resolved here, so it is left out. The target is not
    // checked and may be added later.
    if (link.empty())
        synonyms_[{owner, name}] = {tableOwner, tableName};
    run("INSERT INTO \"SYN$\" (\"OBJ#\", \"NODE\", \"OWNER\", \"NAME\") VALUES (?1, ?2, ?3, ?4)",
        {Value(std::int64_t{number}), Value(link), Value(tableOwner), Value(tableName)});
    return number;
}

int DictionaryBuilder::addSequence(const Sequence& sequence)
{
    const int number = addObject(sequence.owner, sequence.name, 6);
    // The column has another name before 8.0, but its place in the list is the same, so one list
    // of values serves both layouts.
    const std::string cycle = profile_.serverType() < 5 ? "\"CYCLE\"" : "\"CYCLE#\"";
    run("INSERT INTO \"SEQ$\" (\"OBJ#\", \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", " + cycle +
            ", \"ORDER$\", \"CACHE\", \"HIGHWATER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {Value(std::int64_t{number}), numberValue(sequence.incrementBy), numberValue(sequence.minValue),
         numberValue(sequence.maxValue), Value(std::int64_t{sequence.cycle ? 1 : 0}),
         Value(std::int64_t{sequence.order ? 1 : 0}), Value(std::int64_t{sequence.cache}),
         numberValue(sequence.lastNumber)});
    return number;
}

int DictionaryBuilder::addView(const std::string& owner, const std::string& name, const std::string& text, bool valid)
{
    // The text length is counted in bytes, not in characters. COLS is written as 0 and the view
    // text is not parsed, so no columns come from it.
    const int number = addObject(owner, name, 4, valid);
    run("INSERT INTO \"VIEW$\" (\"OBJ#\", \"COLS\", \"TEXTLENGTH\", \"TEXT\") VALUES (?1, 0, ?2, ?3)",
        {Value(std::int64_t{number}), Value(static_cast<std::int64_t>(text.size())), Value(text)});
    return number;
}

int DictionaryBuilder::addProgramUnit(const std::string& owner, const std::string& name, UnitKind kind,
                                      const std::vector<std::string>& lines, bool valid)
{
    // The value of UnitKind is used directly as the object type number, so a change to that enum
    // changes what is stored.
    const int number = addObject(owner, name, static_cast<int>(kind), valid);
    // Line numbers start at 1. An empty line is stored as NULL but keeps its number, so the later
    // lines do not shift.
    for (std::size_t i = 0; i < lines.size(); ++i)
        run("INSERT INTO \"SOURCE$\" (\"OBJ#\", \"LINE\", \"SOURCE\") VALUES (?1, ?2, ?3)",
            {Value(std::int64_t{number}), Value(static_cast<std::int64_t>(i + 1)), Value(lines[i])});
    return number;
}

int DictionaryBuilder::objectNumber(const std::string& owner, const std::string& name, int typeNumber) const
{
    // The type is part of the key, because objects in different namespaces, such as a table and an
    // index, can share a name. The lookup sees only what this builder has added.
    const auto found = objects_.find({owner, name, typeNumber});
    if (found == objects_.end())
        throw std::invalid_argument("unknown object " + owner + "." + name + " of type " + std::to_string(typeNumber));
    return found->second;
}

void DictionaryBuilder::setObjectFlags(int objectNumber, int flags)
{
    // Replaces the whole value instead of adding bits, so a caller has to combine all its flags
    // before the call.
    run("UPDATE \"OBJ$\" SET \"FLAGS\" = ?2 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{objectNumber}), Value(std::int64_t{flags})});
}

int DictionaryBuilder::addObjectType(const std::string& owner, const std::string& name, bool collection)
{
    // Before 8.0 there are no types to refer to, and the check comes before a number is taken or a
    // row written.
    if (profile_.serverType() < 5)
        throw std::invalid_argument("object types exist from 8.0");
    const int number = addObject(owner, name, 13);
    char oid[40];
    // The identifier is "F" and 31 hexadecimal digits, 32 characters for 16 bytes. Object number
    // 26 gives an F, 29 zeros and 1A. It is as unique as the object number, and COLTYPE$ repeats
    // it to tie a column to its type.
    std::snprintf(oid, sizeof oid, "F%031X", static_cast<unsigned>(number));
    run("UPDATE \"OBJ$\" SET \"OID$\" = ?2 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{number}), Value(std::string(oid))});
    types_[{owner, name}] = {number, oid, collection};
    return number;
}

// Looks for the type itself, then a synonym under the same owner, then a public synonym. The
// number of the synonym that was followed goes to the last argument, or 0 when the type was found
// directly; the pointer must not be null.
const DictionaryBuilder::TypeInfo& DictionaryBuilder::typeOf(const std::string& owner, const std::string& name,
                                                             int* synonym) const
{
    // A name with a dot brings its own schema: "SYS.XMLTYPE" is looked up as XMLTYPE of SYS.
    // Without a dot the owner of the table is used.
    const std::size_t dot = name.find('.');
    std::pair<std::string, std::string> key =
        dot == std::string::npos ? std::pair(owner, name) : std::pair(name.substr(0, dot), name.substr(dot + 1));
    *synonym = 0;
    auto found = types_.find(key);
    if (found == types_.end()) {
        auto alias = synonyms_.find(key);
        // Public synonyms count only for unqualified names. With a schema written out, a miss in
        // that schema is final.
        if (alias == synonyms_.end() && dot == std::string::npos)
            alias = synonyms_.find({"PUBLIC", name});
        if (alias != synonyms_.end()) {
            *synonym = objectNumber(alias->first.first, alias->first.second, 5);
            // One synonym is followed, not a chain: if its target is again a synonym, the lookup
            // fails with the exception below.
            found = types_.find(alias->second);
        }
    }
    if (found == types_.end())
        throw std::invalid_argument("unknown column type " + name);
    return found->second;
}

// A named tablespace comes first, then the owner's default, then number 0.
int DictionaryBuilder::tablespaceFor(const std::string& owner, const std::string& tablespace) const
{
    if (!tablespace.empty())
        return tablespaceNumber(tablespace);
    // The users map holds only user numbers, so the default tablespace is read back from the row
    // that addUser wrote. Rows of the open transaction are visible to it because the connection is
    // the same.
    const std::string sql = "SELECT \"DATATS#\" FROM \"USER$\" WHERE \"NAME\" = ?1";
    sqlite3_stmt* stmt = nullptr;
    int number = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
        // sqlite3_column_int returns 0 for NULL, and 0 is also accepted as a tablespace number.
        // Without the type check, a user with no default would look like one whose default is
        // number 0.
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            number = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (number >= 0)
        return number;
    // The last resort is tablespace 0, provided at least one tablespace has been added.
    if (tablespaces_.empty())
        throw std::invalid_argument("a segment needs a tablespace");
    return 0;
}

// Writes the SEG$ row and returns tablespace, file and block, the address by which the row of the
// table, index, cluster or LOB refers to its segment.
std::array<int, 3> DictionaryBuilder::addSegment(const std::string& owner, const Segment& segment, bool compressed)
{
    const int ts = tablespaceFor(owner, segment.tablespace);
    const auto blockSize = blockSizes_.find(ts);
    // Tablespaces of unknown or zero block size are counted in blocks of 8192 bytes, which also
    // keeps the divisions below from dividing by zero.
    const std::int64_t block = blockSize != blockSizes_.end() && blockSize->second > 0 ? blockSize->second : 8192;
    // Each tablespace is given one file, numbered one above it. The block counter is shared by all
    // files and moves on by 8 for each segment, so no two segments get the same address.
    const std::array<int, 3> place{ts, ts + 1, nextBlock_};
    nextBlock_ += 8;
    // Bytes become blocks, rounded up: with 8192-byte blocks, 65536 bytes give 8 and 65537 give 9.
    // One extent is recorded, so this number serves as both the current size and the initial
    // extent. The next extent is rounded the same way.
    const std::int64_t initial = (segment.initial + block - 1) / block;
    run("INSERT INTO \"SEG$\" (\"FILE#\", \"BLOCK#\", \"TYPE#\", \"TS#\", \"BLOCKS\", \"EXTENTS\", \"INIEXTS\","
        " \"MINEXTS\", \"MAXEXTS\", \"EXTSIZE\", \"EXTPCT\", \"USER#\", \"LISTS\", \"GROUPS\"" +
            std::string(profile_.serverType() >= 5
                            ? ", \"CACHEHINT\", \"SPARE1\") VALUES (?1, ?2, 5, ?3, ?4, 1, ?4,"
                              " ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"
                            : ") VALUES (?1, ?2, 5, ?3, ?4, 1, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
        {Value(std::int64_t{place[1]}), Value(std::int64_t{place[2]}), Value(std::int64_t{ts}), Value(initial),
         Value(std::int64_t{segment.minExtents}), Value(segment.maxExtents), Value((segment.next + block - 1) / block),
         Value(std::int64_t{segment.pctIncrease}), Value(std::int64_t{userNumber(owner)}),
         Value(std::int64_t{segment.freeLists}), Value(std::int64_t{segment.freeListGroups}),
         Value(std::int64_t{static_cast<int>(segment.bufferPool)}), Value(std::int64_t{compressed ? 2048 : 0})});
    return place;
}

// Also used for the overflow and mapping tables of an index-organised table. These pass no Table,
// which leaves the statistics NULL and sets degree and instances to 1.
void DictionaryBuilder::addTabRow(int objectNumber, const Segment& segment, std::array<int, 3> place, int bobj,
                                  std::int64_t property, int flags, int columns, const Table* table)
{
    // An unset degree is stored as 32767, which stands for DEFAULT; it is not the same as a degree
    // of 1.
    const auto parallel = [](const std::optional<int>& value) {
        return value ? Value(std::int64_t{*value}) : Value(std::int64_t{32767});
    };
    // Row count and analysis time are written together or not at all, so a table without a row
    // count appears as never analyzed. A count of 0 still counts as analyzed.
    const bool analyzed = table != nullptr && table->numRows.has_value();
    run("INSERT INTO \"TAB$\" (\"OBJ#\", \"TS#\", \"FILE#\", \"BLOCK#\", \"BOBJ#\", \"COLS\", \"PCTFREE$\","
        " \"PCTUSED$\", \"INITRANS\", \"MAXTRANS\", \"FLAGS\", \"ROWCNT\", \"ANALYZETIME\", \"DEGREE\", \"INSTANCES\","
        " \"PROPERTY\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
        {Value(std::int64_t{objectNumber}), Value(std::int64_t{place[0]}), Value(std::int64_t{place[1]}),
         Value(std::int64_t{place[2]}), bobj != 0 ? Value(std::int64_t{bobj}) : Value(), Value(std::int64_t{columns}),
         Value(std::int64_t{segment.pctFree}), Value(std::int64_t{segment.pctUsed}),
         Value(std::int64_t{segment.iniTrans}), Value(std::int64_t{segment.maxTrans}), Value(std::int64_t{flags}),
         analyzed ? Value(*table->numRows) : Value(), analyzed ? Value(std::string(kCreated)) : Value(),
         table != nullptr ? parallel(table->degree) : Value(std::int64_t{1}),
         table != nullptr ? parallel(table->instances) : Value(std::int64_t{1}), Value(property)});
    // The column exists only from 8.0. Setting it afterwards lets one INSERT serve all layouts,
    // and its value is the table's own number, as in OBJ$.
    if (profile_.serverType() >= 5)
        run("UPDATE \"TAB$\" SET \"DATAOBJ#\" = ?1 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{objectNumber})});
}

// Writes the COL$ row, a COLTYPE$ row if the column has a user type, and the entry in columns_
// that later lookups depend on. Hidden columns are passed with column number 0 but still have an
// internal number.
void DictionaryBuilder::addColumn(int objectNumber, const std::string& owner, const Column& column, int columnNumber,
                                  int internalNumber, int extraProperty)
{
    ParsedType type = parseType(column.type, profile_);
    int synonym = 0;
    std::string toid;
    if (!type.userType.empty()) {
        // Throws for an unknown type, so types and the synonyms for them are added before the
        // tables that use them.
        const TypeInfo& info = typeOf(owner, type.userType, &synonym);
        toid = info.oid;
        // The declaration cannot show whether a name is an object or a collection type; only the
        // registered type knows. A REF has type 111 and is not touched by this or by the two
        // lengths below.
        if (type.type == 121 && info.collection)
            type.type = 122;
        if (type.type == 121)
            type.length = 1;
        if (type.type == 122)
            type.length = 16;
    }
    // Bits from the caller are added to those of the column. A hidden virtual column, for example,
    // gets 32 | 65544 = 65576.
    int property = (column.hidden ? 32 : 0) | (column.isVirtual ? 65544 : 0) | extraProperty; // 8 | 65536: virtual
    if (type.charSemantics && (type.type == 1 || type.type == 96))
        property |= 8388608;
    const std::string& charset = type.form == 2 ? profile_.nationalCharset() : profile_.charset();
    const auto optional = [](const std::optional<std::int64_t>& value) { return value ? Value(*value) : Value(); };
    const bool spares = profile_.serverType() >= 6;
    const bool chars = profile_.serverType() >= 9;
    std::string sql = "INSERT INTO \"COL$\" (\"OBJ#\", \"COL#\", \"SEGCOL#\", \"NAME\", \"TYPE#\", \"LENGTH\","
                      " \"PRECISION#\", \"SCALE\", \"NULL$\", \"DEFLENGTH\", \"DEFAULT$\", \"INTCOL#\", \"PROPERTY\","
                      " \"CHARSETID\", \"CHARSETFORM\"";
    // ?3 appears twice: the position in the row and the internal number start out equal.
    // placeInCluster later changes the first of them for clustered tables.
    std::string marks = "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?3, ?12, ?13, ?14";
    std::vector<Value> values{
        Value(std::int64_t{objectNumber}),
        Value(std::int64_t{columnNumber}),
        Value(std::int64_t{internalNumber}),
        Value(column.name),
        Value(std::int64_t{type.type}),
        Value(type.length),
        optional(type.precision),
        optional(type.scale),
        Value(std::int64_t{column.nullable ? 0 : 1}),
        column.defaultText.empty() ? Value() : Value(static_cast<std::int64_t>(column.defaultText.size())),
        Value(column.defaultText),
        Value(std::int64_t{property}),
        type.form != 0 ? Value(std::int64_t{Charsets::idOf(charset).value_or(0)}) : Value(std::int64_t{0}),
        Value(std::int64_t{type.form})};
    if (spares) {
        // 8.1.5 kept the fractional and leading precisions of the date-time types here.
        sql += ", \"SPARE1\", \"SPARE2\"";
        marks += ", ?15, ?16";
        // For TIMESTAMP(3) SPARE1 is 3. INTERVAL DAY(2) TO SECOND(6) puts 6 here and 2 in the next
        // one; columns of other types leave both NULL.
        values.push_back(type.type >= 178 && type.type <= 183 ? optional(type.scale) : Value());
        values.push_back(type.type == 182 || type.type == 183 ? optional(type.precision) : Value());
    }
    if (chars) {
        sql += ", \"SPARE3\"";
        // The number of the mark has to follow the count of values pushed so far, so a new
        // optional column before this one would change it.
        marks += spares ? ", ?17" : ", ?15";
        values.push_back(optional(type.chars));
    }
    run(sql + ") VALUES (" + marks + ")", values);
    // Filled only for columns of a user type, references included. Scalar columns get no COLTYPE$
    // row.
    if (!toid.empty()) {
        std::string typeSql = "INSERT INTO \"COLTYPE$\" (\"OBJ#\", \"COL#\", \"INTCOL#\", \"TOID\"";
        std::vector<Value> typeValues{Value(std::int64_t{objectNumber}), Value(std::int64_t{columnNumber}),
                                      Value(std::int64_t{internalNumber}), Value(toid)};
        // From 9.2 the row also remembers the synonym by which the type was named; NULL says it
        // was named directly.
        if (profile_.serverType() >= 10) {
            typeSql += ", \"SYNOBJ#\") VALUES (?1, ?2, ?3, ?4, ?5)";
            typeValues.push_back(synonym != 0 ? Value(std::int64_t{synonym}) : Value());
        } else {
            typeSql += ") VALUES (?1, ?2, ?3, ?4)";
        }
        run(typeSql, typeValues);
    }
    // Entries stay in the order of the internal numbers. addIndex and addLob rely on this: they
    // take size() + 1 as the next internal number and back() as the column just added. The
    // declared type is kept so that a descending key can repeat it.
    columns_[objectNumber].push_back({column.name, columnNumber, internalNumber, column.type});
}

void DictionaryBuilder::addColumns(int objectNumber, const std::string& owner, const std::vector<Column>& columns,
                                   int firstColumn, int firstInternal)
{
    int column = firstColumn;
    int internal = firstInternal;
    // Hidden columns get number 0 and do not use up a visible one, but every column takes an
    // internal number. For A, hidden B and C the column numbers are 1, 0, 2 and the internal
    // numbers 1, 2, 3.
    for (const Column& entry : columns)
        addColumn(objectNumber, owner, entry, entry.hidden ? 0 : column++, internal++);
}

// Writes the object, its segment, the TAB$ row, the columns and then whatever depends on the
// columns. The checks on the server type come first, before any row is written.
int DictionaryBuilder::addTable(const Table& table)
{
    if (table.external && profile_.serverType() < 9)
        throw std::invalid_argument("external tables exist from 9.0");
    if (table.xml && profile_.serverType() < 10)
        throw std::invalid_argument("XMLType tables exist from 9.2");
    if (table.xml && table.objectType.empty()) {
        // An XMLType table is an object table of SYS.XMLTYPE, so the type is added on first need,
        // once for all such tables. The second call has an object type and no longer enters this
        // branch.
        if (types_.find({"SYS", "XMLTYPE"}) == types_.end())
            addObjectType("SYS", "XMLTYPE");
        Table xmlTable = table;
        xmlTable.objectType = "SYS.XMLTYPE";
        return addTable(xmlTable);
    }
    const bool iot = table.kind == TableKind::IndexOrganized;
    const bool temporary = table.kind == TableKind::Temporary;
    const int number = addObject(table.owner, table.name, 2);
    // The bits are gathered first, since setObjectFlags overwrites the value.
    int objectFlags = 0;
    if (temporary)
        objectFlags |= 2;
    if (table.secondary || table.nested)
        objectFlags |= 16;
    if (table.dropped)
        objectFlags |= 128;
    if (objectFlags != 0)
        setObjectFlags(number, objectFlags);
    std::int64_t property = 0;
    if (!table.objectType.empty())
        property |= 1;
    // Bit 31 does not fit into an int, which is why property is 64 bits wide.
    if (table.external)
        property |= std::int64_t{2147483648};
    if (table.partitioned)
        property |= 32;
    if (iot)
        property |= 64;
    if (table.userDefinedOid)
        property |= 4096;
    if (table.nested)
        property |= 8192;
    // Temporary tables have one bit, and a second one when their rows outlive a commit.
    if (temporary)
        property |= 4194304 | (table.preserveRows ? 8388608 : 0);
    int flags = 0;
    if (table.cache)
        flags |= 8;
    if (!table.logging)
        flags |= 32;
    if (table.rowMovement)
        flags |= 131072;
    if (table.monitoring)
        flags |= 2097152;
    if (table.rowDependencies)
        flags |= 8388608;
    ClusterInfo* cluster = nullptr;
    if (!table.cluster.empty()) {
        // Without an owner for the cluster, the table's own schema is searched.
        const auto found =
            clusters_.find({table.clusterOwner.empty() ? table.owner : table.clusterOwner, table.cluster});
        if (found == clusters_.end())
            throw std::invalid_argument("unknown cluster " + table.cluster);
        cluster = &found->second;
        // Only the number of columns is compared here; the names are checked in placeInCluster
        // once the table's columns exist.
        if (table.clusterColumns.size() != columns_[cluster->objectNumber].size())
            throw std::invalid_argument("the table " + table.name + " does not name every key column of " +
                                        table.cluster);
        property |= 1024;
    }
    // Index-organised, temporary and partitioned tables have no segment of their own; clustered tables are
    // stored in their cluster's.
    std::array<int, 3> place{tablespaceFor(table.owner, table.segment.tablespace), 0, 0};
    // Where neither branch applies, file and block stay 0 and only the tablespace is recorded. A
    // clustered table takes the address of its cluster's segment, so several tables can point to
    // one place.
    if (cluster != nullptr)
        place = cluster->place;
    else if (!iot && !temporary && !table.partitioned && !table.external)
        place = addSegment(table.owner, table.segment, table.compressed);
    // COLS counts visible columns only; hidden ones still get their COL$ rows.
    int visible = 0;
    for (const Column& column : table.columns)
        visible += column.hidden ? 0 : 1;
    // A table in a cluster also inherits the storage settings of the cluster, and BOBJ# names the
    // cluster.
    addTabRow(number, cluster != nullptr ? cluster->segment : table.segment, place,
              cluster != nullptr ? cluster->objectNumber : 0, property, flags, visible, &table);
    int internal = 1;
    // Object tables begin with two hidden columns, the identifier and the whole row as an object.
    // The declared columns then have internal numbers from 3 on, while their column numbers still
    // start at 1.
    if (!table.objectType.empty()) {
        addColumn(number, table.owner, {"SYS_NC_OID$", "RAW(16)", true, {}, true}, 0, internal++);
        addColumn(number, table.owner, {"SYS_NC_ROWINFO$", table.objectType, true, {}, true}, 0, internal++);
    }
    addColumns(number, table.owner, table.columns, 1, internal);
    // Has to follow addColumns, because it reads the list of columns and updates their rows.
    if (cluster != nullptr)
        placeInCluster(number, table, *cluster);
    if (table.nested && !table.parent.empty()) {
        // The parent must have been added already, and with it the column that holds this nested
        // table. The NTAB$ row ties that column to the number of the storage table.
        const int parent = objectNumber(table.owner, table.parent, 2);
        bool found = false;
        for (const ColumnNumbers& column : columns_[parent]) {
            if (column.name != table.parentColumn)
                continue;
            run("INSERT INTO \"NTAB$\" (\"OBJ#\", \"COL#\", \"INTCOL#\", \"NTAB#\", \"NAME\") VALUES (?1, ?2, ?3, ?4, "
                "?5)",
                {Value(std::int64_t{parent}), Value(std::int64_t{column.column}), Value(std::int64_t{column.internal}),
                 Value(std::int64_t{number}), Value(column.name)});
            found = true;
        }
        if (!found)
            throw std::invalid_argument("unknown column " + table.parentColumn + " of " + table.parent);
    }
    if (table.external) {
        // A missing reject limit is stored as 2147483647, the largest 32-bit integer.
        const Table::External& external = *table.external;
        // par_type 2: the access parameters are a CLOB.
        run("INSERT INTO \"EXTERNAL_TAB$\" (\"OBJ#\", \"DEFAULT_DIR\", \"TYPE$\", \"NR_LOCATIONS\", \"REJECT_LIMIT\","
            " \"PAR_TYPE\", \"PARAM_CLOB\") VALUES (?1, ?2, ?3, ?4, ?5, 2, ?6)",
            {Value(std::int64_t{number}), Value(external.defaultDirectory), Value(external.driver),
             Value(static_cast<std::int64_t>(external.locations.size())),
             Value(external.rejectLimit.value_or(2147483647)), Value(external.accessParameters)});
        // Positions start at 1 and keep the order of the list. Each location has its own directory
        // beside the default one.
        for (std::size_t i = 0; i < external.locations.size(); ++i)
            run("INSERT INTO \"EXTERNAL_LOCATION$\" (\"OBJ#\", \"POSITION\", \"DIR\", \"NAME\") VALUES (?1, ?2, ?3, "
                "?4)",
                {Value(std::int64_t{number}), Value(static_cast<std::int64_t>(i + 1)),
                 Value(external.locations[i].first), Value(external.locations[i].second)});
    }
    if (table.xml) {
        const Table::Xml& xml = *table.xml;
        // Schema, owner and element are written only for object-relational storage. In other cases
        // empty strings are passed, which run turns into NULL, even if the caller filled them in.
        run("INSERT INTO \"ORAEMU_XML_TABLES$\" (\"OBJ#\", \"SCHEMA_URL\", \"SCHEMA_OWNER\", \"ELEMENT_NAME\","
            " \"OBJECT_RELATIONAL\") VALUES (?1, ?2, ?3, ?4, ?5)",
            {Value(std::int64_t{number}), Value(xml.objectRelational ? xml.schemaUrl : std::string()),
             Value(xml.objectRelational ? xml.schemaOwner : std::string()),
             Value(xml.objectRelational ? xml.element : std::string()),
             Value(std::int64_t{xml.objectRelational ? 1 : 0})});
    }
    // Each NOT NULL column also gets a constraint with a generated name, so the names follow the
    // column order. This needs the table and its columns in the maps and therefore comes after
    // both.
    for (const Column& column : table.columns) {
        if (!column.nullable) {
            Constraint notNull;
            notNull.owner = table.owner;
            notNull.table = table.name;
            notNull.kind = ConstraintKind::NotNull;
            notNull.columns = {column.name};
            addConstraint(notNull);
        }
    }
    if (iot && table.overflow) {
        // The overflow segment is a table of its own, named after the main table: for object 120
        // it is SYS_IOT_OVER_120. Its BOBJ# points to the main table, and the update below sets
        // the pointer in the other direction.
        const int overflow = addObject(table.owner, "SYS_IOT_OVER_" + std::to_string(number), 2);
        addTabRow(overflow, *table.overflow, addSegment(table.owner, *table.overflow, false), number, 512,
                  table.logging ? 0 : 32, 0, nullptr);
        run("UPDATE \"TAB$\" SET \"BOBJ#\" = ?2 WHERE \"OBJ#\" = ?1",
            {Value(std::int64_t{number}), Value(std::int64_t{overflow})});
    }
    if (iot && table.mappingTable) {
        // The mapping table has a single UROWID column and uses the storage settings of the main
        // table. It points to that table through BOBJ#; the main table's row is not changed for
        // it.
        const int mapping = addObject(table.owner, "SYS_IOT_MAP_" + std::to_string(number), 2);
        addTabRow(mapping, table.segment, addSegment(table.owner, table.segment, false), number, 0, 536870912, 1,
                  nullptr);
        addColumn(mapping, table.owner, {"SYS_NC_01", "UROWID", true, {}, false}, 1, 1);
    }
    return number;
}

// Reorders the row positions of a table in a cluster and counts the table there. The cluster comes
// by reference to the entry in clusters_, because its table count is raised: the first table gets
// TAB# 1, the next 2.
void DictionaryBuilder::placeInCluster(int objectNumber, const Table& table, ClusterInfo& cluster)
{
    // The key columns come first in the rows of the cluster, the others follow in their order.
    const std::vector<ColumnNumbers>& columns = columns_[objectNumber];
    const int keys = static_cast<int>(table.clusterColumns.size());
    // For the columns A, B, C with B as the key, B gets position 1, A gets 2 and C gets 3.
    int next = keys + 1;
    for (const ColumnNumbers& column : columns) {
        int segment = 0;
        // The order of the cluster's key decides, not the order in the table, so the same key lies
        // at the same position for all tables of the cluster.
        for (int k = 0; k < keys; ++k) {
            if (table.clusterColumns[static_cast<std::size_t>(k)] == column.name)
                segment = k + 1;
        }
        run("UPDATE \"COL$\" SET \"SEGCOL#\" = ?3 WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
            {Value(std::int64_t{objectNumber}), Value(std::int64_t{column.internal}),
             Value(std::int64_t{segment != 0 ? segment : next++})});
    }
    // A key name that matches no column is passed over by the loop above, so it has to be looked
    // for separately.
    for (const std::string& key : table.clusterColumns) {
        bool found = false;
        for (const ColumnNumbers& column : columns)
            found = found || column.name == key;
        if (!found)
            throw std::invalid_argument("unknown column " + key + " of " + table.name);
    }
    // Oracle 7 names the cluster in clu#.
    run(std::string("UPDATE \"TAB$\" SET \"TAB#\" = ?2, \"CLUCOLS\" = ?3") +
            (profile_.serverType() < 5 ? ", \"CLU#\" = ?4" : "") + " WHERE \"OBJ#\" = ?1",
        profile_.serverType() < 5
            ? std::vector<Value>{Value(std::int64_t{objectNumber}), Value(std::int64_t{++cluster.tables}),
                                 Value(std::int64_t{keys}), Value(std::int64_t{cluster.objectNumber})}
            : std::vector<Value>{Value(std::int64_t{objectNumber}), Value(std::int64_t{++cluster.tables}),
                                 Value(std::int64_t{keys})});
}

int DictionaryBuilder::addCluster(const Cluster& cluster)
{
    const bool hash = cluster.kind == ClusterKind::Hash;
    // Both checks stand before addObject, so a refused cluster leaves no object behind.
    if (cluster.columns.empty())
        throw std::invalid_argument("a cluster needs key columns");
    if (hash && cluster.hashKeys <= 0)
        throw std::invalid_argument("a hash cluster needs HASHKEYS");
    const int number = addObject(cluster.owner, cluster.name, 3);
    const std::array<int, 3> place = addSegment(cluster.owner, cluster.segment, false);
    const Segment& segment = cluster.segment;
    const bool old = profile_.serverType() < 5;
    // From 8.0 32767 is DEFAULT; Oracle 7 stores DEFAULT as 1 and a degree of 1 as 0, and keeps the cache flag
    // above the instances.
    const auto parallel = [&](const std::optional<int>& value) -> std::int64_t {
        // Worked values: before 8.0 unset gives 1, a degree of 1 gives 0 and 4 stays 4. From 8.0
        // the same inputs give 32767, 1 and 4.
        if (!value)
            return old ? 1 : 32767;
        return old && *value == 1 ? 0 : *value;
    };
    // 0 for an index cluster, 1 for a hash cluster with the built-in function, 2 for one with its
    // own expression. The value goes into HASHFUNC and into FUNC.
    const int func = !hash ? 0 : cluster.hashExpression.empty() ? 1 : 2;
    std::string sql = "INSERT INTO \"CLU$\" (\"OBJ#\", \"TS#\", \"FILE#\", \"BLOCK#\", \"COLS\", \"PCTFREE$\","
                      " \"PCTUSED$\", \"INITRANS\", \"MAXTRANS\", \"SIZE$\", \"HASHFUNC\", \"HASHKEYS\", \"FUNC\","
                      " \"EXTIND\", \"AVGCHN\"";
    std::vector<Value> values{Value(std::int64_t{number}),
                              Value(std::int64_t{place[0]}),
                              Value(std::int64_t{place[1]}),
                              Value(std::int64_t{place[2]}),
                              Value(static_cast<std::int64_t>(cluster.columns.size())),
                              Value(std::int64_t{segment.pctFree}),
                              Value(std::int64_t{segment.pctUsed}),
                              Value(std::int64_t{segment.iniTrans}),
                              Value(std::int64_t{segment.maxTrans}),
                              cluster.keySize ? Value(*cluster.keySize) : Value(),
                              Value(std::int64_t{func}),
                              Value(hash ? cluster.hashKeys : std::int64_t{0}),
                              Value(std::int64_t{func}),
                              Value(),
                              Value()};
    std::string marks = "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15";
    if (old) {
        sql += ", \"SPARE5\", \"SPARE6\"";
        marks += ", ?16, ?17";
        values.push_back(Value(parallel(cluster.degree)));
        // Flag and count share one number: a cached cluster with instances unset gives 1 + 65536 =
        // 65537.
        values.push_back(Value(parallel(cluster.instances) + (cluster.cache ? 65536 : 0)));
    } else {
        sql += ", \"DATAOBJ#\", \"DEGREE\", \"INSTANCES\", \"FLAGS\"";
        // ?1 is used again, so DATAOBJ# equals the object number without another value in the
        // list.
        marks += ", ?1, ?16, ?17, ?18";
        values.push_back(Value(parallel(cluster.degree)));
        values.push_back(Value(parallel(cluster.instances)));
        values.push_back(Value(std::int64_t{(cluster.cache ? 8 : 0) | (cluster.singleTable ? 65536 : 0)}));
    }
    run(sql + ") VALUES (" + marks + ")", values);
    // The columns are also entered in columns_ under the cluster's number, where addTable counts
    // them.
    addColumns(number, cluster.owner, cluster.columns, 1, 1);
    if (hash && !cluster.hashExpression.empty()) {
        // The expression is a cdef$ row of type 8 on the cluster, without a con$ name.
        const std::string& text = cluster.hashExpression;
        // Takes a number from the constraint counter, so it cannot collide with a real constraint.
        // It is not entered in constraints_ and no foreign key can refer to it.
        run(std::string("INSERT INTO \"CDEF$\" (\"CON#\", \"OBJ#\", \"COLS\", ") + (old ? "\"TYPE\"" : "\"TYPE#\"") +
                ", \"CONDLENGTH\", \"CONDITION\", \"MTIME\") VALUES (?1, ?2, 0, 8, ?3, ?4, ?5)",
            {Value(std::int64_t{nextConstraint_++}), Value(std::int64_t{number}),
             Value(static_cast<std::int64_t>(text.size())), Value(text), Value(std::string(kCreated))});
    }
    // Makes the cluster available to addTable. The last member is the number of tables placed so
    // far, which placeInCluster raises.
    clusters_[{cluster.owner, cluster.name}] = {number, segment, place, 0};
    return number;
}

void DictionaryBuilder::addComment(const std::string& owner, const std::string& table, const std::string& column,
                                   const std::string& text)
{
    // Tables are tried first and then views, so the exception for an unknown name speaks of type
    // 4.
    const auto found = objects_.find({owner, table, 2});
    const int number = found != objects_.end() ? found->second : objectNumber(owner, table, 4);
    Value columnNumber;
    // With no column name the number stays unset, and the NULL in COL# marks the comment as one on
    // the table itself.
    if (!column.empty()) {
        for (const ColumnNumbers& entry : columns_[number]) {
            // Keyed by col# before 8.1, by intcol# from then on.
            if (entry.name == column)
                columnNumber = Value(std::int64_t{profile_.serverType() < 6 ? entry.column : entry.internal});
        }
        // Still unset means no column of that name. For a view this happens with any column name
        // that was not added to columns_ under its number.
        if (std::holds_alternative<std::monostate>(columnNumber))
            throw std::invalid_argument("unknown column " + column + " of " + owner + "." + table);
    }
    run("INSERT INTO \"COM$\" (\"OBJ#\", \"COL#\", \"COMMENT$\") VALUES (?1, ?2, ?3)",
        {Value(std::int64_t{number}), columnNumber, Value(text)});
}

// Writes the object, the hidden columns for expressions, the segment, the IND$ row and one ICOL$
// row per key column, in this order, since each step uses numbers from the ones before.
int DictionaryBuilder::addIndex(const Index& index)
{
    const int tableType = index.kind == IndexKind::Cluster ? 3 : 2;
    const int table = objectNumber(index.tableOwner, index.table, tableType);
    // An index without a name goes in under the placeholder SYS_C and is renamed right below.
    const int number = addObject(index.owner, index.name.empty() ? "SYS_C" : index.name, 1);
    int objectFlags = index.temporary ? 2 : 0;
    if (index.name.empty()) {
        char generated[32];
        // The number comes from the constraint counter, so generated index and constraint names
        // cannot clash. The value 42 gives SYS_C0000042.
        std::snprintf(generated, sizeof generated, "SYS_C%07d", nextConstraint_++);
        // The map entry has to move with the name; otherwise the index could not be found under
        // the name it has in OBJ$.
        objects_.erase({index.owner, "SYS_C", 1});
        objects_[{index.owner, generated, 1}] = number;
        run("UPDATE \"OBJ$\" SET \"NAME\" = ?2 WHERE \"OBJ#\" = ?1",
            {Value(std::int64_t{number}), Value(std::string(generated))});
        objectFlags |= 4;
    }
    if (objectFlags != 0)
        setObjectFlags(number, objectFlags);
    bool functionBased = false;
    if (!index.joins.empty() && profile_.serverType() < 9)
        throw std::invalid_argument("bitmap-join indexes exist from 9.0");
    std::vector<std::pair<ColumnNumbers, bool>> keys; // the column and whether it holds an expression
    std::vector<int> keyTables;                       // the table of each key column
    for (const IndexColumn& column : index.columns) {
        ColumnNumbers plain;
        // In a bitmap-join index a key can belong to another table, which is looked up under the
        // same owner as the indexed one. Its number goes into BO# of the key's row.
        const int owner = column.table.empty() ? table : objectNumber(index.tableOwner, column.table, 2);
        keyTables.push_back(owner);
        if (!column.column.empty()) {
            bool found = false;
            for (const ColumnNumbers& entry : columns_[owner]) {
                if (entry.name == column.column) {
                    plain = entry;
                    found = true;
                }
            }
            if (!found)
                throw std::invalid_argument("unknown column " + column.column + " of " + index.table);
        }
        // Ordinary ascending columns are indexed as they are. Expressions and descending columns
        // go on to get a hidden column.
        if (column.expression.empty() && !column.descending) {
            keys.emplace_back(plain, false);
            continue;
        }
        // A hidden column of the table holds the expression.
        functionBased = functionBased || !column.expression.empty();
        // Internal numbers run from 1 without gaps, so the next one is the size plus one: a table
        // with five columns gets SYS_NC00006$.
        const int internal = static_cast<int>(columns_[table].size()) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "SYS_NC%05d$", internal);
        // A descending column without an expression stores its own quoted name instead. That alone
        // does not make the index function-based.
        const std::string expression = column.expression.empty() ? "\"" + column.column + "\"" : column.expression;
        // The hidden column repeats the declared type of the source column. An expression without
        // a column has no type to copy and gets VARCHAR2(4000). COL$ carries the expression as the
        // column's default text.
        addColumn(table, index.tableOwner,
                  {name, plain.type.empty() ? "VARCHAR2(4000)" : plain.type, true, expression, true}, 0, internal,
                  8 | 65536 | (column.descending ? 131072 : 0));
        // The key refers to the hidden column just added, not to the column it is computed from.
        keys.emplace_back(columns_[table].back(), true);
    }
    // These kinds have no segment of their own. File and block then stay 0, while the tablespace
    // is still recorded.
    const bool segment = !index.partitioned && !index.temporary && index.kind != IndexKind::Domain;
    std::array<int, 3> place{tablespaceFor(index.owner, index.segment.tablespace), 0, 0};
    if (segment)
        place = addSegment(index.owner, index.segment, false);
    // The bits add up: a unique reverse index gets 1 | 4 = 5, a function-based one 16.
    const int property = (index.unique ? 1 : 0) | (index.partitioned ? 2 : 0) | (index.reverse ? 4 : 0) |
                         (functionBased ? 16 : 0) | (index.joins.empty() ? 0 : 1024) |
                         (index.byConstraint ? kIndexByConstraint : 0);
    const int flags = (index.unusable ? 1 : 0) | (index.logging ? 0 : 4);
    const auto parallel = [](const std::optional<int>& value) {
        return value ? Value(std::int64_t{*value}) : Value(std::int64_t{32767});
    };
    Value method;
    // A domain index needs its indextype added before, as an object of type 32. For other kinds
    // the method stays NULL.
    if (index.kind == IndexKind::Domain)
        method = Value(std::int64_t{objectNumber(index.indextypeOwner, index.indextype, 32)});
    std::string sql = "INSERT INTO \"IND$\" (\"OBJ#\", \"TS#\", \"FILE#\", \"BLOCK#\", \"BO#\", \"COLS\","
                      " \"PCTFREE$\", \"INITRANS\", \"MAXTRANS\", \"PCTTHRES$\", \"TYPE#\", \"FLAGS\", \"PROPERTY\","
                      " \"DEGREE\", \"INSTANCES\", \"TRUNCCNT\", \"BLEVEL\", \"ANALYZETIME\"";
    // Several columns depend on the kind of index: the threshold is written only for the top index
    // of an index-organised table, and TRUNCCNT carries the include column when there is one.
    // Level and analysis time are set together for an analyzed index.
    std::vector<Value> values{Value(std::int64_t{number}),
                              Value(std::int64_t{place[0]}),
                              Value(std::int64_t{place[1]}),
                              Value(std::int64_t{place[2]}),
                              Value(std::int64_t{table}),
                              Value(static_cast<std::int64_t>(keys.size())),
                              Value(std::int64_t{index.segment.pctFree}),
                              Value(std::int64_t{index.segment.iniTrans}),
                              Value(std::int64_t{index.segment.maxTrans}),
                              index.kind == IndexKind::IotTop ? Value(std::int64_t{index.pctThreshold}) : Value(),
                              Value(std::int64_t{static_cast<int>(index.kind)}),
                              Value(std::int64_t{flags}),
                              Value(std::int64_t{property}),
                              parallel(index.degree),
                              parallel(index.instances),
                              index.includeColumn != 0 ? Value(std::int64_t{index.includeColumn}) : Value(),
                              index.analyzed ? Value(std::int64_t{1}) : Value(),
                              index.analyzed ? Value(std::string(kCreated)) : Value()};
    std::string marks = "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18";
    // From 8.1 two more columns follow; before that, a prefix length is dropped without an error.
    if (profile_.serverType() >= 6) {
        sql += ", \"INDMETHOD#\", \"SPARE2\"";
        marks += ", ?19, ?20";
        values.push_back(method);
        values.push_back(index.prefixLength != 0 ? Value(std::int64_t{index.prefixLength}) : Value());
    }
    run(sql + ") VALUES (" + marks + ")", values);
    // POS# starts at 1. For keys on hidden columns COL# is 0, so only INTCOL# tells them apart;
    // from 8.1 SPARE1 also marks them with 1.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [column, expression] = keys[i];
        std::string columnSql =
            "INSERT INTO \"ICOL$\" (\"OBJ#\", \"BO#\", \"COL#\", \"POS#\", \"SEGCOL#\", \"INTCOL#\"";
        std::vector<Value> columnValues{Value(std::int64_t{number}), Value(std::int64_t{keyTables[i]}),
                                        Value(std::int64_t{column.column}), Value(static_cast<std::int64_t>(i + 1)),
                                        Value(std::int64_t{column.internal})};
        if (profile_.serverType() >= 6) {
            columnSql += ", \"SPARE1\") VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6)";
            columnValues.push_back(Value(std::int64_t{expression ? 1 : 0}));
        } else {
            columnSql += ") VALUES (?1, ?2, ?3, ?4, ?5, ?5)";
        }
        run(columnSql, columnValues);
    }
    const auto internalOf = [&](int object, const std::string& name, const std::string& tableName) {
        for (const ColumnNumbers& entry : columns_[object]) {
            if (entry.name == name)
                return entry.internal;
        }
        throw std::invalid_argument("unknown column " + name + " of " + tableName);
    };
    // The first side of each condition is always the indexed table and the second the joined one.
    // Both tables need their columns added, and an unknown name on either side throws.
    for (const JoinCondition& join : index.joins) {
        const int joined = objectNumber(join.tableOwner.empty() ? index.tableOwner : join.tableOwner, join.table, 2);
        run("INSERT INTO \"JIJOIN$\" (\"OBJ#\", \"TAB1OBJ#\", \"TAB1COL#\", \"TAB2OBJ#\", \"TAB2COL#\", \"JOINOP\","
            " \"FLAGS\") VALUES (?1, ?2, ?3, ?4, ?5, 0, 0)",
            {Value(std::int64_t{number}), Value(std::int64_t{table}),
             Value(std::int64_t{internalOf(table, join.column, index.table)}), Value(std::int64_t{joined}),
             Value(std::int64_t{internalOf(joined, join.joinedColumn, join.table)})});
    }
    if (!index.parameters.empty()) {
        if (profile_.serverType() < 6)
            throw std::invalid_argument("domain indexes exist from 8.1");
        run("INSERT INTO \"ORAEMU_INDEX_PARAMETERS$\" (\"OBJ#\", \"PARAMETERS\") VALUES (?1, ?2)",
            {Value(std::int64_t{number}), Value(index.parameters)});
    }
    return number;
}

// Adds the LOB segment, its index and the LOB$ row that connects both with the column. The result
// is the object number of the segment, not of the index.
int DictionaryBuilder::addLob(const Lob& lob)
{
    if (profile_.serverType() < 5)
        throw std::invalid_argument("LOBs exist from 8.0");
    const int table = objectNumber(lob.owner, lob.table, 2);
    ColumnNumbers column;
    bool found = false;
    for (const ColumnNumbers& entry : columns_[table]) {
        if (entry.name == lob.column) {
            column = entry;
            found = true;
        }
    }
    if (!found)
        throw std::invalid_argument("unknown column " + lob.column + " of " + lob.table);
    // For a LOB inside an object column, the hidden column added here replaces the outer one in
    // everything below, so generated names and LOB$ use its internal number.
    if (!lob.attribute.empty()) {
        // The attribute is a hidden column of the table, named through attrcol$.
        const int internal = static_cast<int>(columns_[table].size()) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "SYS_NC%05d$", internal);
        addColumn(table, lob.owner, {name, lob.attributeType, true, {}, true}, 0, internal, 1);
        column = columns_[table].back();
        // ATTRCOL$ holds the full path with each part quoted, as in "DOC"."BODY".
        run("INSERT INTO \"ATTRCOL$\" (\"OBJ#\", \"INTCOL#\", \"NAME\") VALUES (?1, ?2, ?3)",
            {Value(std::int64_t{table}), Value(std::int64_t{internal}),
             Value("\"" + lob.column + "\".\"" + lob.attribute + "\"")});
    }
    char generated[48];
    // Table 120 and internal column 3 give SYS_LOB0000000120C00003$$, and below
    // SYS_IL0000000120C00003$$ for the index. The buffer is reused for the second name only after
    // addObject has taken the first.
    std::snprintf(generated, sizeof generated, "SYS_LOB%010dC%05d$$", table, column.internal);
    const int segment = addObject(lob.owner, lob.segmentName.empty() ? generated : lob.segmentName, 21);
    if (lob.segmentName.empty())
        setObjectFlags(segment, 4);
    // The index has no key columns in the list, so addIndex writes an IND$ row with COLS 0 and no
    // ICOL$ rows.
    Index index;
    index.owner = lob.owner;
    std::snprintf(generated, sizeof generated, "SYS_IL%010dC%05d$$", table, column.internal);
    index.name = lob.indexName.empty() ? generated : lob.indexName;
    index.tableOwner = lob.owner;
    index.table = lob.table;
    index.kind = IndexKind::Lob;
    index.segment.tablespace = lob.tablespace;
    index.unique = true;
    const int indexNumber = addIndex(index);
    // Flag 4 marks a generated name. Overwriting is harmless to other bits here, since addIndex
    // sets none for an index that has a name and is not temporary.
    if (lob.indexName.empty())
        setObjectFlags(indexNumber, 4);
    // The data has a segment separate from the one addIndex made. Apart from the tablespace it
    // uses the default settings of Segment.
    Segment storage;
    storage.tablespace = lob.tablespace;
    const std::array<int, 3> place = addSegment(lob.owner, storage, false);
    const auto blockSize = blockSizes_.find(place[0]);
    const int block = blockSize != blockSizes_.end() && blockSize->second > 0 ? blockSize->second : 8192;
    // A fully cached LOB stays at 0, with or without logging. For the other two modes the value
    // also tells whether changes are logged.
    int flags = 0;
    if (lob.cache == LobCache::NoCache)
        flags = lob.logging ? 1 : 2;
    else if (lob.cache == LobCache::CacheReads)
        flags = lob.logging ? 8 : 16;
    const int property = (lob.inRow ? 2 : 0) | (lob.endianSpecific ? 512 : 0);
    std::string sql = "INSERT INTO \"LOB$\" (\"OBJ#\", \"COL#\", \"INTCOL#\", \"LOBJ#\", \"IND#\", \"TS#\", \"FILE#\","
                      " \"BLOCK#\", \"CHUNK\", \"PCTVERSION$\", \"FLAGS\", \"PROPERTY\"";
    // The chunk is stored in blocks and rounded up: 16384 bytes are 2 blocks of 8192. A missing
    // PCTVERSION becomes 101, a value no percentage can have.
    std::vector<Value> values{Value(std::int64_t{table}),
                              Value(std::int64_t{column.column}),
                              Value(std::int64_t{column.internal}),
                              Value(std::int64_t{segment}),
                              Value(std::int64_t{indexNumber}),
                              Value(std::int64_t{place[0]}),
                              Value(std::int64_t{place[1]}),
                              Value(std::int64_t{place[2]}),
                              Value(std::int64_t{(lob.chunk + block - 1) / block}),
                              Value(std::int64_t{lob.pctVersion.value_or(101)}),
                              Value(std::int64_t{flags}),
                              Value(std::int64_t{property})};
    // RETENTION and FREEPOOLS exist from 9.2. Unset values are written as -1 and 0, not as NULL.
    if (profile_.serverType() >= 10) {
        sql += ", \"RETENTION\", \"FREEPOOLS\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
        values.push_back(Value(std::int64_t{lob.retention.value_or(-1)}));
        values.push_back(Value(std::int64_t{lob.freePools.value_or(0)}));
    } else {
        sql += ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
    }
    run(sql, values);
    return segment;
}

// Resolves or creates what the constraint needs, then writes CON$, CDEF$ and one CCOL$ row per
// column, and finally makes the name known to foreign keys.
int DictionaryBuilder::addConstraint(const Constraint& constraint)
{
    const int number = nextConstraint_++;
    const int table = objectNumber(constraint.owner, constraint.table, 2);
    const bool generated = constraint.name.empty();
    char generatedName[32];
    // Number 57 gives SYS_C0000057. The text is built in every case but used only when no name was
    // given.
    std::snprintf(generatedName, sizeof generatedName, "SYS_C%07d", number);
    const std::string name = generated ? std::string(generatedName) : constraint.name;
    const int kind = static_cast<int>(constraint.kind);
    const bool key = constraint.kind == ConstraintKind::Primary || constraint.kind == ConstraintKind::Unique;
    Value enabled;
    // Three meanings share the column: NULL for disabled, 1 for an enabled constraint without an
    // index, and the index's object number for an enabled key.
    if (constraint.enabled) {
        enabled = Value(std::int64_t{1});
        if (key) {
            // Without an index name the key's index has the name of the constraint. An index of
            // that name added earlier is used as it is; its columns are not compared.
            const std::string index = constraint.index.empty() ? name : constraint.index;
            const auto found = objects_.find({constraint.owner, index, 1});
            if (found != objects_.end()) {
                enabled = Value(std::int64_t{found->second});
            } else {
                // The key's own index: unique unless the key is deferrable.
                Index own;
                // A deferrable key can hold duplicates until the end of the transaction, which a
                // unique index would not allow. byConstraint records that the key created the
                // index.
                own.owner = constraint.owner;
                own.name = index;
                own.tableOwner = constraint.owner;
                own.table = constraint.table;
                own.unique = !constraint.deferrable;
                own.byConstraint = true;
                for (const std::string& column : constraint.columns)
                    own.columns.push_back({column, {}, false, {}});
                enabled = Value(std::int64_t{addIndex(own)});
            }
        }
    }
    // Returns a copy of the entry, so it stays valid whatever is added to columns_ later.
    const auto columnOf = [&](const std::string& column) {
        for (const ColumnNumbers& entry : columns_[table]) {
            if (entry.name == column)
                return entry;
        }
        throw std::invalid_argument("unknown column " + column + " of " + constraint.owner + "." + constraint.table);
    };
    std::string condition = constraint.condition;
    if (constraint.kind == ConstraintKind::NotNull) {
        if (constraint.columns.size() != 1)
            throw std::invalid_argument("a NOT NULL constraint has one column");
        // Quoted from 8.0 on.
        const std::string& column = constraint.columns.front();
        condition = (profile_.serverType() < 5 ? column : "\"" + column + "\"") + " IS NOT NULL";
        // NULL$ becomes 1 for an enabled constraint and -1 for a disabled one, over whatever
        // addColumn wrote there.
        run("UPDATE \"COL$\" SET \"NULL$\" = ?3 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
            {Value(std::int64_t{table}), Value(column), Value(std::int64_t{constraint.enabled ? 1 : -1})});
    }
    Value referenced;
    if (constraint.kind == ConstraintKind::Foreign) {
        // The referenced key must already have been added, also when it is in the same table. One
        // with a generated name can be found too, under that name.
        const auto found = constraints_.find({constraint.refOwner, constraint.refName});
        if (found == constraints_.end())
            throw std::invalid_argument("unknown key " + constraint.refOwner + "." + constraint.refName);
        referenced = Value(std::int64_t{found->second});
    }
    run("INSERT INTO \"CON$\" (\"OWNER#\", \"NAME\", \"CON#\") VALUES (?1, ?2, ?3)",
        {Value(std::int64_t{userNumber(constraint.owner)}), Value(name), Value(std::int64_t{number})});
    const bool old = profile_.serverType() < 5;
    // Independent bits: a validated constraint with a generated name has 4 | 8 = 12. Before 8.0
    // there is no column for them and they are dropped.
    int defer = (constraint.deferrable ? 1 : 0) | (constraint.deferred ? 2 : 0) | (constraint.validated ? 4 : 0) |
                (generated ? 8 : 0) | (constraint.bad ? 16 : 0) | (constraint.rely ? 32 : 0);
    std::vector<Value> values{Value(std::int64_t{number}),
                              Value(std::int64_t{table}),
                              Value(static_cast<std::int64_t>(constraint.columns.size())),
                              Value(std::int64_t{kind}),
                              referenced,
                              constraint.kind == ConstraintKind::Foreign
                                  ? Value(std::int64_t{static_cast<int>(constraint.deleteRule)})
                                  : Value(),
                              enabled,
                              condition.empty() ? Value() : Value(static_cast<std::int64_t>(condition.size())),
                              Value(condition),
                              Value(std::string(kCreated))};
    std::string sql = std::string("INSERT INTO \"CDEF$\" (\"CON#\", \"OBJ#\", \"COLS\", ") +
                      (old ? "\"TYPE\"" : "\"TYPE#\"") +
                      ", \"RCON#\", \"REFACT\", \"ENABLED\", \"CONDLENGTH\", \"CONDITION\", \"MTIME\"" +
                      (old ? ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
                           : ", \"DEFER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    if (!old)
        values.push_back(Value(std::int64_t{defer}));
    run(sql, values);
    // The map knows only the constraint number of the key, so its table is read from the CDEF$ row
    // written when that key was added.
    if (constraint.kind == ConstraintKind::Foreign)
        run("UPDATE \"CDEF$\" SET \"ROBJ#\" = (SELECT \"OBJ#\" FROM \"CDEF$\" WHERE \"CON#\" = ?2) WHERE \"CON#\" = ?1",
            {Value(std::int64_t{number}), referenced});
    // Order matters for keys and foreign keys, where column i matches column i of the other side.
    // Check and NOT NULL constraints store no position.
    const bool positioned = constraint.kind != ConstraintKind::Check && constraint.kind != ConstraintKind::NotNull;
    // The primary key step further down reads these rows to find its columns, so they have to be
    // written before it.
    for (std::size_t i = 0; i < constraint.columns.size(); ++i) {
        const ColumnNumbers column = columnOf(constraint.columns[i]);
        run("INSERT INTO \"CCOL$\" (\"CON#\", \"OBJ#\", \"COL#\", \"POS#\", \"INTCOL#\") VALUES (?1, ?2, ?3, ?4, ?5)",
            {Value(std::int64_t{number}), Value(std::int64_t{table}), Value(std::int64_t{column.column}),
             positioned ? Value(static_cast<std::int64_t>(i + 1)) : Value(), Value(std::int64_t{column.internal})});
    }
    // Generated names are entered as well, under the name that CON$ shows.
    constraints_[{constraint.owner, name}] = number;
    // A server keeps the columns of an enabled primary key NOT NULL without a constraint of their own.
    if (constraint.kind == ConstraintKind::Primary && constraint.enabled)
        run("UPDATE \"COL$\" SET \"NULL$\" = 1 WHERE \"OBJ#\" = ?1 AND ifnull(\"NULL$\", 0) <= 0 AND \"INTCOL#\" IN"
            " (SELECT \"INTCOL#\" FROM \"CCOL$\" WHERE \"CON#\" = ?2)",
            {Value(std::int64_t{table}), Value(std::int64_t{number})});
    return number;
}

// Fills any dictionary table directly, with names quoted and values bound. Nothing is entered in
// the maps, so objects written this way cannot be found by the add methods.
void DictionaryBuilder::insertRow(const std::string& table, const std::vector<std::pair<std::string, Value>>& values)
{
    std::string columns;
    std::string marks;
    std::vector<Value> bound;
    for (const auto& [name, value] : values) {
        columns += (columns.empty() ? "" : ", ") + SqlEmitter::quoted(name);
        // Marks are numbered from the values bound so far: two pairs give "?1, ?2". An empty list
        // makes SQL that SQLite refuses, which run reports as an exception.
        marks += (marks.empty() ? "?" : ", ?") + std::to_string(bound.size() + 1);
        bound.push_back(value);
    }
    run("INSERT INTO " + SqlEmitter::quoted(table) + " (" + columns + ") VALUES (" + marks + ")", bound);
}

// Ends the build. Nothing can be added afterwards, because the connection is gone.
void DictionaryBuilder::commit()
{
    // Open statements would keep sqlite3_close from closing. Clearing the map afterwards stops the
    // destructor from finalizing them again.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    try {
        // If this throws, committed_ is still false and db_ still set, so the destructor closes
        // the connection and deletes the temporary file.
        execSql(db_, "COMMIT");
    } catch (const OraError& error) {
        throw std::runtime_error(error.message());
    }
    sqlite3_close(db_);
    // Keeps the destructor from closing the connection a second time.
    db_ = nullptr;
    // Comes after the close, so the file is complete and no longer open when it takes its final
    // name. An existing output file is replaced. If the rename fails, committed_ stays false and
    // the temporary file is removed.
    std::filesystem::rename(temporary_, output_);
    committed_ = true;
}

} // namespace oraemu
