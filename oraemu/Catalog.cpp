/*
 * Resolves object names to tables and views in the SQLite schema named sys and decides whether the
 * session's user may use them. resolve is the centre: it looks for the object, follows synonyms,
 * then checks privileges against the sets that loadPrivileges fills, so roles and system
 * privileges count only after that call. Existence, invalid views and columns are cached on first
 * use, and invalidate has to follow a schema change or old answers remain.
 */
#include "oraemu/Catalog.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"
#include "oraemu/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace oraemu {

namespace {

// Bounds a chain of synonyms, so that two that point at each other end in a not-found error and
// not in an endless loop.
constexpr int kMaxSynonymHops = 10;

// Only text is folded, so the prefix has to be given in upper case.
bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii::toUpper(text[i]) != prefix[i])
            return false;
    }
    return true;
}

bool equalNoCase(const std::string& left, const std::string& right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (ascii::toUpper(left[i]) != ascii::toUpper(right[i]))
            return false;
    }
    return true;
}

// These names are compared with the privilege column of oraemu_tab_privs, and resolve also builds
// names such as INSERT ANY TABLE from them. The return after the switch serves a value that no
// case lists.
const char* privilegeName(ObjectAccess access)
{
    switch (access) {
    case ObjectAccess::Select:
        return "SELECT";
    case ObjectAccess::Insert:
        return "INSERT";
    case ObjectAccess::Update:
        return "UPDATE";
    case ObjectAccess::Delete:
        return "DELETE";
    case ObjectAccess::Ddl:
        return "DROP";
    case ObjectAccess::Alter:
        return "ALTER";
    case ObjectAccess::Index:
        return "INDEX";
    case ObjectAccess::References:
        return "REFERENCES";
    }
    return "SELECT";
}

} // namespace

// SCOTT and EMP give SCOTT.EMP, while SYS and DUAL give plain DUAL. A SYS name that contains a dot
// keeps the prefix, because A.B alone would be the stored name of B owned by A.
std::string Catalog::storedName(const std::string& owner, const std::string& name)
{
    if (owner == "SYS") {
        // The emulator's own tables and SQLite's are no SYS objects.
        if (startsWithNoCase(name, "ORAEMU_") || startsWithNoCase(name, "SQLITE_") ||
            name.find('.') != std::string::npos)
            return "SYS." + name;
        return name;
    }
    return owner + "." + name;
}

// currentSchema_ is copied from user_ because the parameter has been moved from by then; this
// needs user_ to be declared before currentSchema_ in the class.
Catalog::Catalog(sqlite3* db, std::string user) : db_(db), user_(std::move(user)), currentSchema_(user_) {}

Catalog::~Catalog() = default;

// Roles are collected first because the second loop tests grantees against them. The recursive
// query starts from the user's default roles and adds the roles granted to those, default or not;
// UNION drops rows already found, so a cycle of grants ends.
void Catalog::loadPrivileges()
{
    roles_.clear();
    privileges_.clear();
    static constexpr const char* kRoles =
        "WITH RECURSIVE r(role) AS ("
        " SELECT granted_role FROM sys.oraemu_role_grants WHERE grantee = ?1 AND default_role = 1"
        " UNION SELECT g.granted_role FROM sys.oraemu_role_grants g JOIN r ON g.grantee = r.role)"
        " SELECT role FROM r";
    SqliteStatement roles(db_, kRoles);
    roles.bind(1, user_);
    while (roles.step())
        roles_.insert(roles.text(0));
    SqliteStatement privileges(db_, "SELECT grantee, privilege FROM sys.oraemu_sys_privs");
    while (privileges.step()) {
        const std::string grantee = privileges.text(0);
        if (grantee == user_ || grantee == "PUBLIC" || roles_.count(grantee) != 0)
            privileges_.insert(privileges.text(1));
    }
}

// A grant to any of these names counts for the session, so the object privilege checks compare
// with the whole list.
std::vector<std::string> Catalog::grantees() const
{
    std::vector<std::string> list{user_, "PUBLIC"};
    list.insert(list.end(), roles_.begin(), roles_.end());
    return list;
}

namespace {

/// Name lookups in SQLite's schema cost in proportion to the schema; after this many since the last change, the
/// names are read at once.
constexpr int kLookupsBeforeFullRead = 256;

/// A statement kept prepared, reset when its rows are read so that it holds no read transaction.
struct ResetAfter {
    // Held by reference, so the statement has to outlive the guard. The reset also runs when
    // reading a row throws.
    SqliteStatement& statement;
    ~ResetAfter() { statement.reset(); }
};

/// SQLite's names match without regard to ASCII case.
std::string foldedName(const std::string& name)
{
    std::string folded = name;
    for (char& ch : folded)
        ch = ascii::toUpper(ch);
    return folded;
}

} // namespace

// Answers from exists_ when the name was asked before. Otherwise it probes for the single name
// until the count passes kLookupsBeforeFullRead: the 257th uncached lookup since invalidate reads
// all names into storedNames_, and later ones need no query.
bool Catalog::exists(const std::string& stored)
{
    const auto found = exists_.find(stored);
    if (found != exists_.end())
        return found->second;
    if (!storedNames_ && ++lookups_ > kLookupsBeforeFullRead) {
        // A view that no longer compiles (its table dropped) exists too.
        storedNames_.emplace();
        SqliteStatement names(db_, "SELECT name FROM sys.sqlite_master WHERE type IN ('table', 'view')");
        while (names.step())
            storedNames_->insert(foldedName(names.text(0)));
    }
    // Starts as true because a probe that throws leaves it untouched, which is how a view that no
    // longer compiles counts as present.
    bool present = true;
    if (storedNames_) {
        present = storedNames_->count(foldedName(stored)) != 0;
    } else {
        // From SQLite's schema hash: a table or view has columns; a view that no longer compiles exists too.
        try {
            SqliteStatement query(db_, "SELECT 1 FROM pragma_table_info(?1, 'sys') LIMIT 1");
            query.bind(1, stored);
            present = query.step();
        } catch (const OraError&) {
        }
    }
    // Absence is remembered too, so an object created later stays unseen until invalidate runs.
    exists_.emplace(stored, present);
    return present;
}

bool Catalog::invalidView(const std::string& owner, const std::string& name)
{
    if (!invalidViews_) {
        // Read once until the next change: the partial index of the objects that are not valid serves it, so a
        // name's lookup does not grow with the dictionary.
        invalidViews_.emplace();
        // The set is already in place, so after a failure the query is not tried again until
        // invalidate.
        try {
            SqliteStatement query(db_,
                                  std::string("SELECT u.\"NAME\", o.\"NAME\" FROM sys.\"OBJ$\" o JOIN sys.\"USER$\" u"
                                              " ON u.\"USER#\" = o.\"OWNER#\" WHERE o.") +
                                      (serverType_ < 5 ? "\"TYPE\"" : "\"TYPE#\"") + " = 4 AND o.\"STATUS\" <> 1");
            while (query.step())
                invalidViews_->emplace(query.text(0), query.text(1));
        } catch (const OraError&) {
            // a database without a dictionary
        }
    }
    return invalidViews_->count({owner, name}) != 0;
}

// Finds the object number and text first, then uses the number to read the column names in COL#
// order. A missing view and a failing query both give an empty result, so a caller cannot tell
// them apart.
std::optional<StoredView> Catalog::storedView(const std::string& owner, const std::string& name)
{
    // The type column is called TYPE below serverType_ 5 and TYPE# from 5 on, so the query is put
    // together at run time.
    const std::string type = serverType_ < 5 ? "\"TYPE\"" : "\"TYPE#\"";
    try {
        SqliteStatement text(db_,
                             "SELECT o.\"OBJ#\", v.\"TEXT\" FROM sys.\"OBJ$\" o JOIN sys.\"USER$\" u ON u.\"USER#\" ="
                             " o.\"OWNER#\" JOIN sys.\"VIEW$\" v ON v.\"OBJ#\" = o.\"OBJ#\" WHERE u.\"NAME\" = ?1"
                             " AND o.\"NAME\" = ?2 AND o." +
                                 type + " = 4");
        text.bind(1, owner).bind(2, name);
        if (!text.step())
            return std::nullopt;
        StoredView view;
        const long long number = text.integer(0);
        view.text = text.text(1);
        SqliteStatement columns(db_, "SELECT \"NAME\" FROM sys.\"COL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"COL#\"");
        columns.bind(1, number);
        while (columns.step())
            view.columns.push_back(columns.text(0));
        return view;
    } catch (const OraError&) {
        return std::nullopt; // a database without a dictionary
    }
}

std::optional<std::string> Catalog::materializedViewQuery(const std::string& owner, const std::string& name)
{
    try {
        SqliteStatement query(db_, "SELECT s.\"QUERY\" FROM sys.\"ORAEMU_SNAPSHOTS$\" s JOIN sys.\"USER$\" u ON"
                                   " u.\"USER#\" = s.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND s.\"NAME\" = ?2");
        query.bind(1, owner).bind(2, name);
        if (query.step())
            return query.text(0);
    } catch (const OraError&) {
        // a database without a dictionary
    }
    return std::nullopt;
}

// Follows a single link; resolve walks the chain. Nothing is caught here, so an error of the query
// reaches the caller.
std::optional<std::pair<std::string, std::string>> Catalog::synonym(const std::string& owner, const std::string& name)
{
    SqliteStatement query(db_, "SELECT table_owner, table_name FROM sys.oraemu_synonyms"
                               " WHERE owner = ?1 AND synonym_name = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step())
        return std::nullopt;
    return std::make_pair(query.text(0), query.text(1));
}

// A grant of ALL satisfies whatever privilege is asked for.
bool Catalog::hasObjectPrivilege(const std::string& owner, const std::string& name, const std::string& privilege)
{
    SqliteStatement query(db_,
                          "SELECT grantee, privilege FROM sys.oraemu_tab_privs WHERE owner = ?1 AND table_name = ?2");
    query.bind(1, owner).bind(2, name);
    const auto who = grantees();
    while (query.step()) {
        const std::string grantee = query.text(0);
        const std::string granted = query.text(1);
        if ((granted == privilege || granted == "ALL") && std::find(who.begin(), who.end(), grantee) != who.end())
            return true;
    }
    return false;
}

// Settles which error resolve raises, as a grant of any kind makes the object visible to the
// session.
bool Catalog::hasAnyObjectPrivilege(const std::string& owner, const std::string& name)
{
    SqliteStatement query(db_, "SELECT grantee FROM sys.oraemu_tab_privs WHERE owner = ?1 AND table_name = ?2");
    query.bind(1, owner).bind(2, name);
    const auto who = grantees();
    while (query.step()) {
        if (std::find(who.begin(), who.end(), query.text(0)) != who.end())
            return true;
    }
    return false;
}

// Finds the object, then judges the access. The search covers the given schema, or currentSchema_
// when there is none, and then synonyms. Privileges are checked on the owner and name finally
// found, not on those of the synonym. A failure in either part is thrown, so a returned object is
// one the user may use.
ResolvedObject Catalog::resolve(const std::optional<std::string>& schema, const std::string& name, ObjectAccess access)
{
    const auto lookup = [&](const std::string& owner, const std::string& object) -> std::optional<ResolvedObject> {
        std::string stored = storedName(owner, object);
        // A SYS object that is present skips the check for invalid views; a SYS name that is
        // absent may still be listed among them.
        const bool present = exists(stored);
        // An invalid view (made with FORCE, or whose objects changed) may be dropped or replaced as it stands; any
        // other use compiles it first.
        if ((owner != "SYS" || !present) && invalidView(owner, object)) {
            if (access != ObjectAccess::Ddl) {
                // A view listed in uncompiledViews_, which may be null, raises error 4063; another
                // invalid view raises ViewNeedsCompile, which names the view to compile.
                if (uncompiledViews_ != nullptr && uncompiledViews_->count({owner, object}) != 0)
                    throw OraError(4063, "view \"" + owner + "." + object + "\"");
                throw ViewNeedsCompile(owner, object);
            }
        } else if (!present) {
            return std::nullopt;
        }
        return ResolvedObject{owner, object, std::move(stored)};
    };
    const std::string owner = schema ? *schema : currentSchema_;
    std::optional<ResolvedObject> object = lookup(owner, name);
    if (!object) {
        // A synonym of the schema itself hides a PUBLIC one of the same name, and a name written
        // with a schema never reaches PUBLIC.
        auto target = synonym(owner, name);
        if (!target && !schema)
            target = synonym("PUBLIC", name);
        // Each turn tries the target as an object and, failing that, as a synonym of its owner. If
        // A.X stands for B.Y and B.Y for C.T, the first turn misses B.Y and moves on to C.T, which
        // the second turn finds. PUBLIC is not searched again within the chain.
        for (int hop = 0; target && !object && hop < kMaxSynonymHops; ++hop) {
            object = lookup(target->first, target->second);
            if (!object)
                target = synonym(target->first, target->second);
        }
    }
    if (!object)
        throw OraError(ora::kTableNotFound);
    // SYS and the object's owner pass without a privilege lookup.
    if (user_ == "SYS" || object->owner == user_)
        return *object;
    const std::string privilege = privilegeName(access);
    const bool dictionary = object->owner == "SYS";
    // The dictionary opens to SELECT ANY TABLE before 9.2 and to SELECT ANY DICTIONARY from then on;
    // SELECT_CATALOG_ROLE opens the catalog views only.
    const char* dictionaryPrivilege = serverType_ < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    const bool catalogView = dictionary && startsWithNoCase(object->name, "DBA_");
    const bool anyRead = privileges_.count(dictionary ? dictionaryPrivilege : "SELECT ANY TABLE") != 0 ||
                         (catalogView && roles_.count("SELECT_CATALOG_ROLE") != 0);
    // Each branch returns on success and otherwise falls through to the error at the end. Ddl
    // needs DROP ANY TABLE and References an object grant, while Alter and Index take either a
    // system privilege or an object grant. The last branch serves access to rows: INSERT ANY TABLE
    // lets an insert into SCOTT.EMP pass but does not count for a SYS object.
    if (access == ObjectAccess::Ddl) {
        if (privileges_.count("DROP ANY TABLE") != 0)
            return *object;
    } else if (access == ObjectAccess::Alter) {
        if (privileges_.count("ALTER ANY TABLE") != 0 || hasObjectPrivilege(object->owner, object->name, privilege))
            return *object;
    } else if (access == ObjectAccess::Index) {
        if (privileges_.count("CREATE ANY INDEX") != 0 || hasObjectPrivilege(object->owner, object->name, privilege))
            return *object;
    } else if (access == ObjectAccess::References) {
        if (hasObjectPrivilege(object->owner, object->name, privilege))
            return *object;
    } else if (hasObjectPrivilege(object->owner, object->name, privilege) ||
               (access == ObjectAccess::Select && anyRead) ||
               (!dictionary && privileges_.count(privilege + " ANY TABLE") != 0)) {
        return *object;
    }
    // An object the session can see at all but not use this way is a privilege error.
    const bool visible = anyRead || hasAnyObjectPrivilege(object->owner, object->name);
    // Without a grant or a general read privilege the error is the same as for a name that does
    // not exist.
    throw OraError(visible ? ora::kInsufficientPrivileges : ora::kTableNotFound);
}

std::string Catalog::storedNameFor(const std::string& owner, const std::string& name) const
{
    return storedName(owner, name);
}

// Loads the column list and, with it, the declared types in overrides_, so columnType and
// columnDeclaredType have to call this before they read overrides_. The result refers into
// columns_ and must not be used after invalidate.
const std::vector<Catalog::Column>& Catalog::columns(const std::string& stored)
{
    const auto found = columns_.find(stored);
    if (found != columns_.end())
        return found->second;
    std::vector<Column> list;
    // Prepared once: each preparation looks its names up in SQLite's schema, which grows with the database.
    if (!columnsQuery_)
        columnsQuery_ =
            std::make_unique<SqliteStatement>(db_, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1, 'sys')");
    {
        const ResetAfter query{columnsQuery_->reset().bind(1, stored)};
        while (query.statement.step())
            list.push_back(Column{query.statement.text(0), query.statement.text(1), query.statement.integer(2) != 0});
    }
    auto& overrides = overrides_[stored];
    try {
        if (!typesQuery_)
            typesQuery_ = std::make_unique<SqliteStatement>(
                db_, "SELECT column_name, data_type FROM sys.oraemu_column_types WHERE table_name = ?1");
        const ResetAfter types{typesQuery_->reset().bind(1, stored)};
        while (types.statement.step())
            overrides.emplace(types.statement.text(0), types.statement.text(1));
    } catch (const OraError&) {
        // A database without the table of declared view column types.
    }
    return columns_.emplace(stored, std::move(list)).first->second;
}

// A declared type from overrides_ replaces the one SQLite reports, but nullable comes from the
// column's own notNull flag in both cases. The result is empty when the column is unknown or its
// type cannot be parsed.
std::optional<OracleType> Catalog::columnType(const std::string& stored, const std::string& column)
{
    for (const Column& entry : columns(stored)) {
        if (!equalNoCase(entry.name, column))
            continue;
        const auto& overrides = overrides_[stored];
        // Looked up by the column's stored spelling, not the caller's, which may differ in case.
        const auto declared = overrides.find(entry.name);
        auto type =
            parseDeclaredType(declared != overrides.end() ? declared->second : entry.declared, maxBytesPerChar_);
        if (type)
            type->nullable = !entry.notNull;
        return type;
    }
    return std::nullopt;
}

// Makes the same choice as columnType but returns the type's text unparsed.
std::optional<std::string> Catalog::columnDeclaredType(const std::string& stored, const std::string& column)
{
    for (const Column& entry : columns(stored)) {
        if (!equalNoCase(entry.name, column))
            continue;
        const auto& overrides = overrides_[stored];
        const auto declared = overrides.find(entry.name);
        return declared != overrides.end() ? declared->second : entry.declared;
    }
    return std::nullopt;
}

std::vector<std::string> Catalog::columnNames(const std::string& stored)
{
    std::vector<std::string> names;
    for (const Column& entry : columns(stored))
        names.push_back(entry.name);
    return names;
}

// Drops the cached answers, found and not found alike, and restarts the lookup count, so single
// probes are used again at first. Roles and system privileges are left alone: a change to those
// needs loadPrivileges. Object grants and synonyms are queried on each use and need neither call.
void Catalog::invalidate()
{
    exists_.clear();
    storedNames_.reset();
    lookups_ = 0;
    invalidViews_.reset();
    columns_.clear();
    overrides_.clear();
}

} // namespace oraemu
