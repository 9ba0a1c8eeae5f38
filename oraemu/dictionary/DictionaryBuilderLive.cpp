// The builder on the dictionary of an open database: its numbering read back from the rows, and the changes
// that DDL makes to rows already there (drops, renames, columns added and removed).
#include "oraemu/dictionary/DictionaryBuilder.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"
#include "oraemu/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

namespace oraemu {

namespace {

/// The base tables (names ending in '$') that have a column of the name.
std::vector<std::string> tablesWithColumn(sqlite3* db, const std::string& column)
{
    std::vector<std::string> tables;
    SqliteStatement list(db, "SELECT name FROM sys.sqlite_master WHERE type = 'table' AND name LIKE '%$'");
    std::vector<std::string> names;
    // The names are read to the end first, then each table is asked for its columns. The column
    // name is compared exactly, so it must be given in the case the table uses.
    while (list.step())
        names.push_back(list.text(0));
    for (const std::string& name : names) {
        SqliteStatement info(db, "SELECT 1 FROM pragma_table_info(?1, 'sys') WHERE name = ?2");
        info.bind(1, name);
        info.bind(2, column);
        if (info.step())
            tables.push_back(name);
    }
    return tables;
}

// Makes an SQL identifier by doubling inner quotes: a"b becomes "a""b". Names cannot be bound as
// parameters, so the statements built in this file rely on it for names that vary.
std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char ch : name) {
        out += ch;
        if (ch == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace

// Works on a dictionary that already has rows. The connection must be set before loadState, which
// queries it at once, and the tables must be reachable under the schema name sys, which later
// lookups spell out.
DictionaryBuilder::DictionaryBuilder(sqlite3* db, const ServerProfile& profile) : profile_(profile)
{
    db_ = db;
    attached_ = true;
    committed_ = true;
    loadState();
}

// Fills the lookup maps from the dictionary tables and moves each counter past the highest number
// in use, so that objects added later do not collide with stored ones. Server types below 5 name
// some columns differently or lack them, which the queries allow for.
void DictionaryBuilder::loadState()
{
    const bool old = profile_.serverType() < 5;
    users_.clear();
    SqliteStatement users(db_, "SELECT \"USER#\", \"NAME\" FROM \"USER$\"");
    while (users.step()) {
        users_[users.text(1)] = static_cast<int>(users.integer(0));
        // The counter only moves up: if it stands at 5 and the highest stored user is 90, it
        // becomes 91; with no rows it keeps its value.
        nextUser_ = std::max(nextUser_, static_cast<int>(users.integer(0)) + 1);
    }
    SqliteStatement spaces(db_, "SELECT \"TS#\", \"NAME\", \"BLOCKSIZE\" FROM \"TS$\"");
    while (spaces.step()) {
        const int number = static_cast<int>(spaces.integer(0));
        tablespaces_[spaces.text(1)] = number;
        blockSizes_[number] = spaces.isNull(2) ? 8192 : static_cast<int>(spaces.integer(2));
        nextTablespace_ = std::max(nextTablespace_, number + 1);
    }
    // Where SUBNAME and OID$ do not exist, NULL takes their place, so that the result has the same
    // column positions for both layouts.
    SqliteStatement objects(db_, std::string("SELECT o.\"OBJ#\", u.\"NAME\", o.\"NAME\", o.") +
                                     (old ? "\"TYPE\"" : "\"TYPE#\"") + (old ? ", NULL" : ", o.\"SUBNAME\"") +
                                     (old ? ", NULL" : ", o.\"OID$\"") +
                                     " FROM \"OBJ$\" o JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\"");
    while (objects.step()) {
        const int number = static_cast<int>(objects.integer(0));
        // The counter is raised before subobjects are skipped, since partitions use up object
        // numbers too. They stay out of objects_ because partitions of one object share owner,
        // name and type and would overwrite each other there.
        nextObject_ = std::max(nextObject_, number + 1);
        if (!objects.isNull(4))
            continue;
        const int type = static_cast<int>(objects.integer(3));
        objects_[{objects.text(1), objects.text(2), type}] = number;
        if (type == 13 && !objects.isNull(5))
            types_[{objects.text(1), objects.text(2)}] = {number, objects.text(5), false};
    }
    SqliteStatement blocks(db_, "SELECT max(\"BLOCK#\") FROM \"SEG$\"");
    // New segments start 8 blocks past the highest known one: after block 1000 comes 1008.
    if (blocks.step() && !blocks.isNull(0))
        nextBlock_ = std::max(nextBlock_, static_cast<int>(blocks.integer(0)) + 8);
    // The sort order matters: each table's list in columns_ is in internal order, the order that
    // modifyColumnType restores after its change.
    SqliteStatement columns(db_, "SELECT \"OBJ#\", \"NAME\", \"COL#\", \"INTCOL#\" FROM \"COL$\""
                                 " ORDER BY \"OBJ#\", \"INTCOL#\"");
    while (columns.step())
        columns_[static_cast<int>(columns.integer(0))].push_back(
            {columns.text(1), static_cast<int>(columns.integer(2)), static_cast<int>(columns.integer(3)), {}});
    SqliteStatement constraints(db_, "SELECT u.\"NAME\", c.\"NAME\", c.\"CON#\" FROM \"CON$\" c JOIN \"USER$\" u"
                                     " ON u.\"USER#\" = c.\"OWNER#\"");
    while (constraints.step()) {
        const int number = static_cast<int>(constraints.integer(2));
        constraints_[{constraints.text(0), constraints.text(1)}] = number;
        nextConstraint_ = std::max(nextConstraint_, number + 1);
    }
    // CDEF$ is looked at as well as CON$, so that a constraint number without a named row in CON$
    // is not given out twice.
    SqliteStatement hashes(db_, "SELECT max(\"CON#\") FROM \"CDEF$\"");
    if (hashes.step() && !hashes.isNull(0))
        nextConstraint_ = std::max(nextConstraint_, static_cast<int>(hashes.integer(0)) + 1);
    // The subquery counts the tables already in the cluster, by the cluster number they hold in
    // BOBJ#.
    SqliteStatement clusters(db_, "SELECT c.\"OBJ#\", u.\"NAME\", o.\"NAME\", c.\"TS#\", c.\"FILE#\", c.\"BLOCK#\","
                                  " c.\"PCTFREE$\", c.\"PCTUSED$\", c.\"INITRANS\", c.\"MAXTRANS\","
                                  " (SELECT count(*) FROM \"TAB$\" t WHERE t.\"BOBJ#\" = c.\"OBJ#\")"
                                  " FROM \"CLU$\" c JOIN \"OBJ$\" o ON o.\"OBJ#\" = c.\"OBJ#\""
                                  " JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\"");
    while (clusters.step()) {
        ClusterInfo info;
        info.objectNumber = static_cast<int>(clusters.integer(0));
        info.place = {static_cast<int>(clusters.integer(3)), static_cast<int>(clusters.integer(4)),
                      static_cast<int>(clusters.integer(5))};
        info.segment.pctFree = static_cast<int>(clusters.integer(6));
        info.segment.pctUsed = static_cast<int>(clusters.integer(7));
        info.segment.iniTrans = static_cast<int>(clusters.integer(8));
        info.segment.maxTrans = static_cast<int>(clusters.integer(9));
        info.tables = static_cast<int>(clusters.integer(10));
        clusters_[{clusters.text(1), clusters.text(2)}] = info;
    }
    SqliteStatement grants(db_, "SELECT max(\"SEQUENCE#\") FROM \"OBJAUTH$\"");
    if (grants.step() && !grants.isNull(0))
        nextGrant_ = static_cast<int>(grants.integer(0)) + 1;
    // Continues the numbering of addDependency: a dependent with rows 0, 1 and 2 gets 3 next. A
    // dependent without rows has no entry and starts at 0.
    if (profile_.serverType() >= 5) {
        SqliteStatement order(db_, "SELECT \"D_OBJ#\", max(\"ORDER#\") FROM \"DEPENDENCY$\" GROUP BY \"D_OBJ#\"");
        while (order.step())
            dependencyOrder_[static_cast<int>(order.integer(0))] = static_cast<int>(order.integer(1)) + 1;
    }
}

namespace {

bool isNameChar(char ch)
{
    // Bytes from 0x80 up count as part of a name, so a multi-byte letter next to a match does not
    // pass for the end of a word.
    return ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '$' || ch == '#' ||
           static_cast<unsigned char>(ch) >= 0x80;
}

/// Whether a view's text may read the column: "*", or the name as a word (any case) or quoted.
bool textMayRead(const std::string& text, const std::string& column)
{
    // Errs towards yes: a star used for multiplication also counts, which at worst invalidates a
    // view that did not need it.
    if (text.find('*') != std::string::npos)
        return true;
    if (text.find("\"" + column + "\"") != std::string::npos)
        return true;
    // Looks for the name as a whole word. With column ID, "v_id" is passed over because of the
    // underscore before it, and " id," matches. Only the text is put in upper case, so a column
    // with lower-case letters in its name can match in quotes alone.
    for (std::size_t at = 0; at + column.size() <= text.size(); ++at) {
        if (at > 0 && isNameChar(text[at - 1]))
            continue;
        std::size_t k = 0;
        while (k < column.size() && ascii::toUpper(text[at + k]) == column[k])
            ++k;
        // The name must also end here: ID does not match the start of IDX.
        if (k == column.size() && (at + k == text.size() || !isNameChar(text[at + k])))
            return true;
    }
    return false;
}

} // namespace

// Walks DEPENDENCY$ breadth first from the changed object and invalidates the views it reaches,
// then the views built on those. With an empty column name, each dependent view counts as
// affected. Below server type 5 it does nothing.
void DictionaryBuilder::invalidateDependentViews(int objectNumber, const std::string& column)
{
    if (profile_.serverType() < 5)
        return;
    // The views that read the column become invalid.
    const bool byColumn = !column.empty();
    // Holds the objects already handled, so that a view reached by two paths is treated once and a
    // cycle cannot keep the walk going.
    std::set<int> seen{objectNumber};
    std::deque<std::pair<int, bool>> pending{{objectNumber, byColumn}};
    while (!pending.empty()) {
        // The column name is tested only against direct dependents. One level further the views
        // read another view, not the column itself, so the flag is false there.
        const auto [parent, checkColumn] = pending.front();
        pending.pop_front();
        // Views, and from 8.1 materialized views, which keep their container and its rows.
        const bool snapshots = profile_.serverType() >= 6;
        // Type 4 rows are views and type 42 rows materialized views. Each must also have its row
        // in VIEW$ or ORAEMU_SNAPSHOTS$; COALESCE then gives the query text of whichever one it
        // is.
        SqliteStatement views(
            db_,
            std::string("SELECT d.\"D_OBJ#\", ") + (snapshots ? "COALESCE(v.\"TEXT\", s.\"QUERY\")" : "v.\"TEXT\"") +
                ", u.\"NAME\", o.\"NAME\", o.\"TYPE#\" FROM \"DEPENDENCY$\" d JOIN \"OBJ$\" o ON o.\"OBJ#\" ="
                " d.\"D_OBJ#\" JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\" LEFT JOIN \"VIEW$\" v ON v.\"OBJ#\" ="
                " o.\"OBJ#\"" +
                (snapshots ? " LEFT JOIN \"ORAEMU_SNAPSHOTS$\" s ON s.\"OBJ#\" = o.\"OBJ#\"" : "") +
                " WHERE d.\"P_OBJ#\" = ?1 AND (o.\"TYPE#\" = 4 AND v.\"OBJ#\" IS NOT NULL" +
                (snapshots ? " OR o.\"TYPE#\" = 42 AND s.\"OBJ#\" IS NOT NULL)" : ")"));
        views.bind(1, static_cast<long long>(parent));
        // Results are gathered first, so the query has ended before the loops below change OBJ$,
        // which it reads.
        std::vector<std::pair<int, std::string>> found;
        std::vector<int> materialized;
        while (views.step()) {
            const int view = static_cast<int>(views.integer(0));
            // This test comes before the view is marked as seen. A view that does not read the
            // column may still depend on one that does, and must stay reachable by that path.
            if (checkColumn && !textMayRead(views.text(1), column))
                continue;
            if (!seen.insert(view).second)
                continue;
            if (views.integer(4) == 42)
                materialized.push_back(view);
            else
                found.emplace_back(view, views.text(2) == "SYS" ? views.text(3) : views.text(2) + "." + views.text(3));
        }
        // Materialized views are not queued, so views that depend only on them keep their state.
        for (const int view : materialized)
            setMaterializedViewValid(view, false);
        for (const auto& [view, stored] : found) {
            // An invalid view has no stored view until it is compiled again from its text.
            run("UPDATE \"OBJ$\" SET \"STATUS\" = 5 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{view})});
            execute("DROP VIEW IF EXISTS sys." + quoted(stored));
            // Queued only after it has been invalidated itself; its own dependents follow whatever
            // columns they read.
            pending.emplace_back(view, false);
        }
    }
}

// Swaps the column rows of a view for new ones while its object number stays, so that grants and
// dependencies stored under that number still apply.
void DictionaryBuilder::replaceViewColumns(const std::string& owner, const std::string& view,
                                           const std::vector<Column>& columns)
{
    const int number = objectNumber(owner, view, 4);
    // Not each dictionary layout has all three tables, so a table is looked up before its rows are
    // deleted; a DELETE on a missing table would be an error in SQLite.
    for (const char* table : {"COL$", "COLTYPE$", "ATTRCOL$"}) {
        bool present = false;
        {
            SqliteStatement exists(db_, "SELECT 1 FROM sys.sqlite_master WHERE type = 'table' AND name = ?1");
            exists.bind(1, std::string(table));
            present = exists.step();
        }
        if (present)
            run(std::string("DELETE FROM ") + quoted(table) + " WHERE \"OBJ#\" = ?1", {Value(std::int64_t{number})});
    }
    // The remembered columns must go too, or the old names would stay beside those that
    // addViewColumns registers.
    columns_.erase(number);
    addViewColumns(owner, view, columns);
}

// Answers from the map alone, without a query. Partitions are left out when the map is loaded, so
// this finds whole objects only.
std::optional<int> DictionaryBuilder::findObject(const std::string& owner, const std::string& name,
                                                 int typeNumber) const
{
    const auto found = objects_.find({owner, name, typeNumber});
    if (found == objects_.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> DictionaryBuilder::findConstraint(const std::string& owner, const std::string& name) const
{
    const auto found = constraints_.find({owner, name});
    if (found == constraints_.end())
        return std::nullopt;
    return found->second;
}

// Gives the names in the order of columns_, hidden columns included; an unknown number gives an
// empty list.
std::vector<std::string> DictionaryBuilder::columnNames(int tableNumber) const
{
    std::vector<std::string> names;
    const auto found = columns_.find(tableNumber);
    if (found != columns_.end()) {
        for (const ColumnNumbers& column : found->second)
            names.push_back(column.name);
    }
    return names;
}

// Reads the owner, name and type from the rows, the reverse of findObject. A partition or
// subpartition gives no key, as it has the parent's name: a caller that used it to erase map
// entries could hit the wrong one.
std::optional<std::tuple<std::string, std::string, int>> DictionaryBuilder::objectKey(int objectNumber) const
{
    const bool old = profile_.serverType() < 5;
    SqliteStatement row(db_,
                        std::string("SELECT u.\"NAME\", o.\"NAME\", o.") + (old ? "\"TYPE\"" : "\"TYPE#\"") +
                            (old ? ", NULL" : ", o.\"SUBNAME\"") +
                            " FROM \"OBJ$\" o JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
    row.bind(1, static_cast<long long>(objectNumber));
    if (!row.step() || !row.isNull(3))
        return std::nullopt;
    return std::make_tuple(row.text(0), row.text(1), static_cast<int>(row.integer(2)));
}

std::optional<std::pair<std::string, std::string>> DictionaryBuilder::constraintKey(int constraintNumber) const
{
    SqliteStatement row(db_, "SELECT u.\"NAME\", c.\"NAME\" FROM \"CON$\" c JOIN \"USER$\" u ON u.\"USER#\" ="
                             " c.\"OWNER#\" WHERE c.\"CON#\" = ?1");
    row.bind(1, static_cast<long long>(constraintNumber));
    if (!row.step())
        return std::nullopt;
    return std::make_pair(row.text(0), row.text(1));
}

// Tells an index that a key created for itself from one that it found in place. An index without a
// row in IND$ counts as not made by a constraint.
bool DictionaryBuilder::madeByConstraint(int indexNumber) const
{
    const auto rows = integerRows("SELECT ifnull(\"PROPERTY\", 0) FROM \"IND$\" WHERE \"OBJ#\" = ?1", {indexNumber});
    return !rows.empty() && (rows[0][0] & kIndexByConstraint) != 0;
}

// Removes a constraint's rows and its map entry. For kinds 2 and 3, the keys, the index that the
// key made goes as well, unless keepIndex is set.
void DictionaryBuilder::dropConstraint(int constraintNumber, bool keepIndex)
{
    const auto rows =
        integerRows(std::string("SELECT ifnull(\"ENABLED\", 0), ") +
                        (profile_.serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"") + " FROM \"CDEF$\" WHERE \"CON#\" = ?1",
                    {std::int64_t{constraintNumber}});
    // For a key, ENABLED holds the object number of its index, as setConstraintState writes it.
    // The value 1 only says "enabled" and 0 stands for NULL, so an index is looked for above 1.
    if (!rows.empty() && !keepIndex && (rows[0][1] == 2 || rows[0][1] == 3) && rows[0][0] > 1 &&
        madeByConstraint(static_cast<int>(rows[0][0])))
        dropObject(static_cast<int>(rows[0][0]));
    // The key comes from CON$ and so must be read before the rows are deleted below. The entry is
    // erased only if it still has this number, in case the name now belongs to another constraint.
    if (const auto key = constraintKey(constraintNumber)) {
        const auto found = constraints_.find(*key);
        if (found != constraints_.end() && found->second == constraintNumber)
            constraints_.erase(found);
    }
    for (const char* table : {"CDEF$", "CCOL$", "CON$"})
        run(std::string("DELETE FROM ") + quoted(table) + " WHERE \"CON#\" = ?1",
            {Value(std::int64_t{constraintNumber})});
}

// Removes an object with what hangs on it, by recursion: first the dependents, then segments, rows
// and map entries, and at the end the hidden columns an index leaves behind. The order matters, as
// later steps find their targets through rows that the following ones delete. An unknown number is
// ignored.
void DictionaryBuilder::dropObject(int objectNumber)
{
    const bool old = profile_.serverType() < 5;
    const auto typeRows =
        integerRows(std::string("SELECT ") + (old ? "\"TYPE\"" : "\"TYPE#\"") + " FROM \"OBJ$\" WHERE \"OBJ#\" = ?1",
                    {std::int64_t{objectNumber}});
    // Deletions can lead back here: an index drops a hidden column, that drops its constraints,
    // and these may drop an index. An object already being dropped is skipped.
    if (typeRows.empty() || !dropping_.insert(objectNumber).second)
        return;
    // The destructor takes the number out of dropping_ on each way out, including an exception, so
    // that a failed drop can be tried again.
    struct Dropped {
        std::set<int>& dropping;
        int number;
        ~Dropped() { dropping.erase(number); }
    } dropped{dropping_, objectNumber};
    const int type = static_cast<int>(typeRows[0][0]);
    if (type == 2 || type == 3) {
        // A table's indexes, LOB segments, triggers, constraints, overflow and partitions go with it.
        std::set<std::int64_t> dependents;
        for (const auto& row : integerRows("SELECT \"OBJ#\" FROM \"IND$\" WHERE \"BO#\" = ?1", {objectNumber}))
            dependents.insert(row[0]);
        for (const auto& row : integerRows("SELECT \"LOBJ#\" FROM \"LOB$\" WHERE \"OBJ#\" = ?1", {objectNumber}))
            dependents.insert(row[0]);
        // For tables only: the tables of a cluster also have its number in BOBJ#, and dropping the
        // cluster does not drop them here.
        if (type == 2) {
            // An index-organised table's overflow segment and mapping table name it in bobj#.
            for (const auto& row : integerRows("SELECT \"OBJ#\" FROM \"TAB$\" WHERE \"BOBJ#\" = ?1", {objectNumber}))
                dependents.insert(row[0]);
            if (profile_.serverType() >= 5) {
                for (const auto& row :
                     integerRows("SELECT \"OBJ#\" FROM \"TRIGGER$\" WHERE \"BASEOBJECT\" = ?1", {objectNumber}))
                    dependents.insert(row[0]);
            }
        }
        // A row that names the object itself must not count as its dependent.
        dependents.erase(objectNumber);
        for (std::int64_t dependent : dependents)
            dropObject(static_cast<int>(dependent));
        // The indexes are already gone at this point, so the constraints are told to leave them
        // alone.
        for (const auto& row : integerRows("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1", {objectNumber}))
            dropConstraint(static_cast<int>(row[0]), true);
    }
    // An index's expressions are hidden columns of its table that go with it, unless another index keys them.
    std::vector<std::pair<int, std::string>> expressions;
    // Collected now, while ICOL$ and COL$ still link the index to its columns, and dropped at the
    // very end. The NOT EXISTS part leaves out a column that a second index also uses.
    if (type == 1 && profile_.serverType() >= 6) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(
                db_,
                "SELECT c.\"OBJ#\", c.\"NAME\" FROM \"ICOL$\" ic JOIN \"COL$\" c ON c.\"OBJ#\" = ic.\"BO#\""
                " AND c.\"INTCOL#\" = ic.\"INTCOL#\" WHERE ic.\"OBJ#\" = ?1 AND c.\"PROPERTY\" & 65536 <> 0"
                " AND NOT EXISTS (SELECT 1 FROM \"ICOL$\" o WHERE o.\"BO#\" = ic.\"BO#\" AND"
                " o.\"INTCOL#\" = ic.\"INTCOL#\" AND o.\"OBJ#\" <> ic.\"OBJ#\")",
                -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, objectNumber);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                expressions.emplace_back(sqlite3_column_int(stmt, 0),
                                         reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    // Partitions and subpartitions are objects of their own with the parent's name.
    if (!old) {
        // Matches by owner and name, so a partition that is being dropped finds its siblings too.
        // Later calls in the loop then meet numbers that are gone or in progress, and return.
        for (const auto& row : integerRows("SELECT o.\"OBJ#\" FROM \"OBJ$\" o JOIN \"OBJ$\" p ON p.\"OWNER#\" ="
                                           " o.\"OWNER#\" AND p.\"NAME\" = o.\"NAME\" WHERE p.\"OBJ#\" = ?1 AND"
                                           " o.\"SUBNAME\" IS NOT NULL AND o.\"TYPE#\" IN (19, 20, 34, 35, 40, 41)",
                                           {objectNumber}))
            dropObject(static_cast<int>(row[0]));
    }
    // Segments are found by their place; a clustered table's is its cluster's.
    for (const char* table : {"TAB$", "IND$", "CLU$", "LOB$"}) {
        const std::string name = table;
        const std::string key = name == "LOB$" ? "\"LOBJ#\"" : "\"OBJ#\"";
        const std::string own = name == "TAB$" ? " AND t.\"PROPERTY\" & 1024 = 0" : "";
        run("DELETE FROM \"SEG$\" WHERE EXISTS (SELECT 1 FROM " + quoted(name) + " t WHERE t." + key + " = ?1" + own +
                " AND t.\"TS#\" = \"SEG$\".\"TS#\" AND t.\"FILE#\" = \"SEG$\".\"FILE#\""
                " AND t.\"BLOCK#\" = \"SEG$\".\"BLOCK#\")",
            {Value(std::int64_t{objectNumber})});
    }
    // Read while the OBJ$ row exists; the loop below deletes that row along with the others.
    const auto key = objectKey(objectNumber);
    // The list of tables with an OBJ# column is built at the first drop and kept, as finding it
    // takes a query for each table.
    if (objectTables_.empty())
        objectTables_ = tablesWithColumn(db_, "OBJ#");
    for (const std::string& table : objectTables_) {
        // In LOB$ the column OBJ# is the table's number. When a LOB segment or its index is
        // dropped, the row has to be found through LOBJ# or IND#.
        if (table == "LOB$" && type != 2)
            run("DELETE FROM \"LOB$\" WHERE \"LOBJ#\" = ?1 OR \"IND#\" = ?1", {Value(std::int64_t{objectNumber})});
        run("DELETE FROM " + quoted(table) + " WHERE \"OBJ#\" = ?1", {Value(std::int64_t{objectNumber})});
    }
    // DEPENDENCY$ names the object in D_OBJ#, which the loop does not cover. Rows in which other
    // objects depend on this one, through P_OBJ#, are kept.
    run("DELETE FROM \"DEPENDENCY$\" WHERE \"D_OBJ#\" = ?1", {Value(std::int64_t{objectNumber})});
    run("DELETE FROM \"ICOL$\" WHERE \"BO#\" = ?1", {Value(std::int64_t{objectNumber})});
    // Empty for a partition, whose parent keeps its entries in the maps.
    if (key) {
        const auto found = objects_.find(*key);
        if (found != objects_.end() && found->second == objectNumber)
            objects_.erase(found);
        const std::pair<std::string, std::string> named{std::get<0>(*key), std::get<1>(*key)};
        if (type == 3) {
            const auto cluster = clusters_.find(named);
            if (cluster != clusters_.end() && cluster->second.objectNumber == objectNumber)
                clusters_.erase(cluster);
        } else if (type == 5) {
            synonyms_.erase(named);
        }
    }
    columns_.erase(objectNumber);
    // Comes last, when the index no longer refers to the columns. The check passes over tables
    // without known columns, for which dropColumn would throw.
    for (const auto& [table, column] : expressions) {
        if (columns_.count(table) != 0)
            dropColumn(table, column);
    }
}

// Changes the name in OBJ$ and moves the map entry to the new key; the object number, by which
// other tables refer to it, stays the same.
void DictionaryBuilder::renameObject(int objectNumber, const std::string& name)
{
    auto key = objectKey(objectNumber);
    // This must come before the object's own update, because partitions are found by the name they
    // still share with it. Tables look for types 19 and 34, indexes for 20 and 35; for other types
    // the CASE gives NULL, which matches nothing.
    if (profile_.serverType() >= 5) {
        // A table's or index's partitions and subpartitions carry its name.
        run("UPDATE \"OBJ$\" SET \"NAME\" = ?2 WHERE \"OBJ#\" IN (SELECT s.\"OBJ#\" FROM \"OBJ$\" s JOIN \"OBJ$\" p ON"
            " p.\"OWNER#\" = s.\"OWNER#\" AND p.\"NAME\" = s.\"NAME\" WHERE p.\"OBJ#\" = ?1 AND s.\"SUBNAME\" IS NOT"
            " NULL AND s.\"TYPE#\" IN (CASE p.\"TYPE#\" WHEN 2 THEN 19 WHEN 1 THEN 20 END, CASE p.\"TYPE#\" WHEN 2"
            " THEN 34 WHEN 1 THEN 35 END))",
            {Value(std::int64_t{objectNumber}), Value(name)});
    }
    run("UPDATE \"OBJ$\" SET \"NAME\" = ?2 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{objectNumber}), Value(name)});
    if (key) {
        const auto found = objects_.find(*key);
        if (found != objects_.end() && found->second == objectNumber)
            objects_.erase(found);
        // Only the name part changes; owner and type stay in the key.
        std::get<1>(*key) = name;
        objects_[*key] = objectNumber;
    }
}

// Appends a column after the existing ones. A NOT NULL column is first added as nullable and then
// gets a constraint, so that the rule is recorded as a constraint like any other.
void DictionaryBuilder::addTableColumn(const std::string& owner, const std::string& table, const Column& column)
{
    const int number = objectNumber(owner, table, 2);
    int visible = 0;
    int internal = 0;
    // The two numbers run separately: with three visible columns and a hidden fourth whose COL# is
    // 0, the new column gets COL# 4 and INTCOL# 5.
    for (const ColumnNumbers& entry : columns_[number]) {
        visible = std::max(visible, entry.column);
        internal = std::max(internal, entry.internal);
    }
    Column added = column;
    added.nullable = true;
    addColumn(number, owner, added, visible + 1, internal + 1);
    run("UPDATE \"TAB$\" SET \"COLS\" = \"COLS\" + 1 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{number})});
    if (!column.nullable) {
        Constraint notNull;
        notNull.owner = owner;
        notNull.table = table;
        notNull.kind = ConstraintKind::NotNull;
        notNull.columns = {column.name};
        addConstraint(notNull);
    }
}

// Updates the row and the remembered name together, since later calls look columns up by name in
// columns_. Constraints and indexes refer to INTCOL# and need no change.
void DictionaryBuilder::renameColumn(int tableNumber, const std::string& column, const std::string& name)
{
    run("UPDATE \"COL$\" SET \"NAME\" = ?3 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
        {Value(std::int64_t{tableNumber}), Value(column), Value(name)});
    for (ColumnNumbers& entry : columns_[tableNumber]) {
        if (entry.name == column)
            entry.name = name;
    }
}

void DictionaryBuilder::dropColumn(int tableNumber, const std::string& column)
{
    std::vector<ColumnNumbers>& columns = columns_[tableNumber];
    const auto found =
        std::find_if(columns.begin(), columns.end(), [&](const ColumnNumbers& entry) { return entry.name == column; });
    // An unknown name is refused before anything has been changed.
    if (found == columns.end())
        throw std::invalid_argument("unknown column " + column);
    // A copy, because the numbers are still needed after the entry has been erased from the list.
    const ColumnNumbers dropped = *found;
    // Constraints on the column go with it.
    for (const auto& row : integerRows("SELECT DISTINCT \"CON#\" FROM \"CCOL$\" WHERE \"OBJ#\" = ?1 AND"
                                       " \"INTCOL#\" = ?2",
                                       {std::int64_t{tableNumber}, std::int64_t{dropped.internal}}))
        dropConstraint(static_cast<int>(row[0]), false);
    run("DELETE FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
        {Value(std::int64_t{tableNumber}), Value(std::int64_t{dropped.internal})});
    // COL# in COM$ is matched with the visible number below server type 6 and with the internal
    // number from there on.
    run("DELETE FROM \"COM$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" = ?2",
        {Value(std::int64_t{tableNumber}),
         Value(std::int64_t{profile_.serverType() < 6 ? dropped.column : dropped.internal})});
    // Visible numbers close the gap: after column 2 of 4 is dropped, 3 and 4 become 2 and 3.
    // INTCOL# keeps its gap, so constraints and indexes still point at the right columns. A column
    // with COL# 0 is not counted in COLS, so nothing is renumbered for it.
    if (dropped.column > 0) {
        run("UPDATE \"COL$\" SET \"COL#\" = \"COL#\" - 1 WHERE \"OBJ#\" = ?1 AND \"COL#\" > ?2",
            {Value(std::int64_t{tableNumber}), Value(std::int64_t{dropped.column})});
        run("UPDATE \"TAB$\" SET \"COLS\" = \"COLS\" - 1 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{tableNumber})});
    }
    // The same renumbering is applied to the list in memory, which would otherwise give wrong
    // numbers to the next column added.
    columns.erase(found);
    for (ColumnNumbers& entry : columns) {
        if (dropped.column > 0 && entry.column > dropped.column)
            --entry.column;
    }
}

} // namespace oraemu

namespace oraemu {

void DictionaryBuilder::renameConstraint(int constraintNumber, const std::string& name)
{
    // The old key has to be read before the update, as afterwards the row only has the new name.
    const auto key = constraintKey(constraintNumber);
    run("UPDATE \"CON$\" SET \"NAME\" = ?2 WHERE \"CON#\" = ?1", {Value(std::int64_t{constraintNumber}), Value(name)});
    if (key) {
        constraints_.erase(*key);
        constraints_[{key->first, name}] = constraintNumber;
    }
}

// Enables or disables a constraint by what it writes to ENABLED: NULL when disabled, 1 when
// enabled, and for keys (kinds 2 and 3) the number of the index that serves them. An enabled key
// takes the index named by the caller, else the one it already has, else a fitting one on the
// table, and creates one as a last resort.
void DictionaryBuilder::setConstraintState(int constraintNumber, bool enabled, bool validated, const std::string& index,
                                           bool keepIndex)
{
    const bool old = profile_.serverType() < 5;
    const auto rows = integerRows(std::string("SELECT \"OBJ#\", ") + (old ? "\"TYPE\"" : "\"TYPE#\"") +
                                      ", ifnull(\"ENABLED\", 0) FROM \"CDEF$\" WHERE \"CON#\" = ?1",
                                  {std::int64_t{constraintNumber}});
    if (rows.empty())
        throw std::invalid_argument("unknown constraint");
    const int table = static_cast<int>(rows[0][0]);
    const int kind = static_cast<int>(rows[0][1]);
    const std::int64_t was = rows[0][2];
    const bool key = kind == 2 || kind == 3;
    // Left as it is, this is NULL, the value for a disabled constraint.
    Value state;
    if (enabled) {
        state = Value(std::int64_t{1});
        if (key) {
            // A key that was enabled before keeps its index; 0 means that one has yet to be found.
            std::int64_t indexNumber = was > 1 ? was : 0;
            std::string owner;
            std::string tableName;
            std::string name;
            if (const auto key = objectKey(table)) {
                owner = std::get<0>(*key);
                tableName = std::get<1>(*key);
            }
            if (const auto key = constraintKey(constraintNumber))
                name = key->second;
            if (!index.empty()) {
                indexNumber = objectNumber(owner, index, 1);
            } else if (indexNumber == 0) {
                // An index whose leading columns are the key's serves it; else the key makes its own.
                const auto keyColumns = integerRows("SELECT \"INTCOL#\" FROM \"CCOL$\" WHERE \"CON#\" = ?1 ORDER BY"
                                                    " \"POS#\"",
                                                    {std::int64_t{constraintNumber}});
                for (const auto& candidate :
                     integerRows("SELECT \"OBJ#\" FROM \"IND$\" WHERE \"BO#\" = ?1 ORDER BY \"OBJ#\"", {table})) {
                    const auto indexColumns = integerRows("SELECT \"INTCOL#\" FROM \"ICOL$\" WHERE \"OBJ#\" = ?1"
                                                          " ORDER BY \"POS#\"",
                                                          {candidate[0]});
                    // The key's columns must come first in the index and in the same order: a key
                    // on columns 1, 2 fits an index on 1, 2, 5 but not one on 2, 1. Among several
                    // that fit, the lowest object number wins.
                    if (indexColumns.size() >= keyColumns.size() &&
                        std::equal(keyColumns.begin(), keyColumns.end(), indexColumns.begin())) {
                        indexNumber = candidate[0];
                        break;
                    }
                }
                if (indexNumber == 0) {
                    // The new index takes the constraint's name. It is marked as made by the
                    // constraint, which decides whether it goes away when the key is disabled or
                    // dropped.
                    Index own;
                    own.owner = owner;
                    own.name = name;
                    own.tableOwner = owner;
                    own.table = tableName;
                    own.unique = true;
                    own.byConstraint = true;
                    for (const auto& column : keyColumns) {
                        // The key's columns are known by internal number, while an index is
                        // described by column names, so each number is turned back into its name.
                        // The outer loop keeps the key's order.
                        for (const ColumnNumbers& entry : columns_[table]) {
                            if (entry.internal == column[0])
                                own.columns.push_back({entry.name, {}, false, {}});
                        }
                    }
                    indexNumber = addIndex(own);
                }
            }
            state = Value(indexNumber);
        }
    } else if (key && was > 1 && !keepIndex && madeByConstraint(static_cast<int>(was))) {
        // The key's own index goes when it is disabled; an index it found in place stays.
        dropObject(static_cast<int>(was));
    }
    run("UPDATE \"CDEF$\" SET \"ENABLED\" = ?2 WHERE \"CON#\" = ?1", {Value(std::int64_t{constraintNumber}), state});
    // Only bit 4, "validated", is replaced and the others stay: a DEFER of 5 becomes 1 when the
    // constraint is not validated. Server types below 5 skip this step.
    if (!old)
        run("UPDATE \"CDEF$\" SET \"DEFER\" = (ifnull(\"DEFER\", 0) & ~4) | ?2 WHERE \"CON#\" = ?1",
            {Value(std::int64_t{constraintNumber}), Value(std::int64_t{validated ? 4 : 0})});
    // Kind 7 is NOT NULL, whose state is repeated in the column's own row: 1 while enabled, -1
    // while disabled.
    if (kind == 7)
        run("UPDATE \"COL$\" SET \"NULL$\" = ?3 WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" IN (SELECT \"INTCOL#\" FROM"
            " \"CCOL$\" WHERE \"CON#\" = ?2)",
            {Value(std::int64_t{table}), Value(std::int64_t{constraintNumber}), Value(std::int64_t{enabled ? 1 : -1})});
}

} // namespace oraemu

namespace oraemu {

// Works out NULL$ anew for all columns of a table from the constraints as they stand, so it
// belongs after changes to them.
void DictionaryBuilder::refreshColumnNulls(int tableNumber)
{
    // Ends at the type column on purpose: the two uses below add their own test to it. The
    // references to COL$ tie it to the row being updated.
    const std::string constraintsOfColumn =
        std::string("SELECT 1 FROM \"CCOL$\" cc JOIN \"CDEF$\" cd ON cd.\"CON#\" = cc.\"CON#\" WHERE cc.\"OBJ#\" ="
                    " \"COL$\".\"OBJ#\" AND cc.\"INTCOL#\" = \"COL$\".\"INTCOL#\" AND cd.") +
        (profile_.serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"");
    // 1 for a column held NOT NULL, -1 for one whose NOT NULL constraints are all disabled.
    run("UPDATE \"COL$\" SET \"NULL$\" = CASE WHEN EXISTS (" + constraintsOfColumn +
            " IN (2, 7) AND cd.\"ENABLED\" IS NOT NULL) THEN 1 WHEN EXISTS (" + constraintsOfColumn +
            " = 7) THEN -1 ELSE 0 END WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{tableNumber})});
}

// Replaces the column's row with one built by addColumn for the new type. Position, default text,
// hidden state and NULL$ are carried over, and as INTCOL# stays the same, constraints and indexes
// still find the column.
void DictionaryBuilder::modifyColumnType(int tableNumber, const std::string& owner, const std::string& column,
                                         const std::string& type)
{
    std::vector<ColumnNumbers>& columns = columns_[tableNumber];
    const auto found =
        std::find_if(columns.begin(), columns.end(), [&](const ColumnNumbers& entry) { return entry.name == column; });
    if (found == columns.end())
        throw std::invalid_argument("unknown column " + column);
    const ColumnNumbers numbers = *found;
    // What has to survive is read here, before the row is deleted. Bit 32 of PROPERTY marks a
    // hidden column.
    SqliteStatement row(db_, "SELECT \"NULL$\", \"DEFAULT$\", \"PROPERTY\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND"
                             " \"INTCOL#\" = ?2");
    row.bind(1, static_cast<long long>(tableNumber));
    row.bind(2, static_cast<long long>(numbers.internal));
    if (!row.step())
        throw std::invalid_argument("unknown column " + column);
    const long long nullFlag = row.isNull(0) ? 0 : row.integer(0);
    const std::string defaultText = row.isNull(1) ? std::string() : row.text(1);
    const bool hidden = !row.isNull(2) && (row.integer(2) & 32) != 0;
    run("DELETE FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
        {Value(std::int64_t{tableNumber}), Value(std::int64_t{numbers.internal})});
    if (profile_.serverType() >= 5)
        run("DELETE FROM \"COLTYPE$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
            {Value(std::int64_t{tableNumber}), Value(std::int64_t{numbers.internal})});
    columns.erase(found);
    // The column is added as nullable whatever it was, and the saved NULL$ is put back afterwards,
    // which also preserves the -1 of a disabled NOT NULL.
    addColumn(tableNumber, owner, {column, type, true, defaultText, hidden}, numbers.column, numbers.internal);
    run("UPDATE \"COL$\" SET \"NULL$\" = ?3 WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
        {Value(std::int64_t{tableNumber}), Value(std::int64_t{numbers.internal}), Value(std::int64_t{nullFlag})});
    // Keep the columns in internal order.
    std::sort(columns.begin(), columns.end(),
              [](const ColumnNumbers& a, const ColumnNumbers& b) { return a.internal < b.internal; });
}

} // namespace oraemu
