#include "sync/AddedObjectChecks.h"

#include "ddl/DdlGen_Base.h"
#include "foundation/sql/Identifier.h"
#include "foundation/util/CaseWriter.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::delta {

namespace {

using util::writeText;

constexpr const char* kOperation = "writeAddedObjectCheck";

/// Literals in one NOT IN list at most: a server takes no more than 1000 expressions in a list.
constexpr std::size_t kListBound = 500;

void requireSafe(const sql::Identifier& name)
{
    schema::DdlGen_Base::requireSafeName(kOperation, name);
}

void requireSafe(const wchar_t* name)
{
    schema::DdlGen_Base::requireSafeName(kOperation, std::wstring(name));
}

std::wstring_view textOf(const sql::Identifier& name)
{
    return {name.data(), name.size()};
}

std::wstring_view textOf(const wchar_t* name)
{
    return name;
}

/// The text as it stands inside a literal: each "'" doubled, as sql::quoteLiteral writes it.
void writeInLiteral(std::wostream& out, std::wstring_view text)
{
    const wchar_t* run = text.data();
    const wchar_t* end = text.data() + text.size();
    for (const wchar_t* pos = run; pos != end; ++pos) {
        if (*pos == L'\'') {
            // Up to and including the quote; the next run starts at it again.
            writeText(out, run, pos - run + 1);
            run = pos;
        }
    }
    writeText(out, run, end - run);
}

/// The longest name written in one piece; the usual name is far shorter.
constexpr std::size_t kBlockNameLength = 128;

/// True for a name short enough for one piece, holding no "'" to double.
bool fitsBlock(const sql::Identifier& name)
{
    return name.size() <= kBlockNameLength && textOf(name).find(L'\'') == std::wstring_view::npos;
}

wchar_t* place(wchar_t* target, const sql::Identifier& name)
{
    std::char_traits<wchar_t>::copy(target, name.data(), name.size());
    return target + name.size();
}

void writeLiteral(std::wostream& out, const sql::Identifier& name)
{
    if (fitsBlock(name)) {
        wchar_t block[kBlockNameLength + 2];
        wchar_t* end = place(block + 1, name);
        block[0] = L'\'';
        *end++ = L'\'';
        writeText(out, block, end - block);
        return;
    }
    writeText(out, L"'");
    writeInLiteral(out, textOf(name));
    writeText(out, L"'");
}

/// The table as shownTableName shows it, its names found safe (so shown as they stand); inside a literal, each
/// "'" doubled.
void writeShownTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name, bool inLiteral)
{
    if (fitsBlock(owner) && fitsBlock(name)) {
        wchar_t block[2 * kBlockNameLength + 5];
        block[0] = L'"';
        wchar_t* end = place(block + 1, owner);
        *end++ = L'"';
        *end++ = L'.';
        *end++ = L'"';
        end = place(end, name);
        *end++ = L'"';
        writeText(out, block, end - block);
        return;
    }
    writeText(out, L"\"");
    if (inLiteral)
        writeInLiteral(out, textOf(owner));
    else
        writeText(out, textOf(owner));
    writeText(out, L"\".\"");
    if (inLiteral)
        writeInLiteral(out, textOf(name));
    else
        writeText(out, textOf(name));
    writeText(out, L"\"");
}

// The objects of the model that each query leaves out, handed to `each` as the parts of their key: the check
// pass and the writing pass walk them alike, so that a refused name stops the block before its first byte.

template <class Each> void forForeignKeys(const schema::UniqueConstraint* key, Each& each)
{
    if (key == nullptr)
        return;
    for (const schema::ForeignKey* foreignKey : key->getRefByColl())
        each(foreignKey->getOwner(), foreignKey->getName());
}

template <class Each> void forForeignKeys(const schema::Table& table, Each& each)
{
    forForeignKeys(table.getPrimaryKey(), each);
    for (const schema::UniqueKey* key : table.getUniqueKeys())
        forForeignKeys(key, each);
}

/// The constraints on the table: a constraint's owner is its table's, so the name tells it apart.
template <class Each> void forConstraints(const schema::Table& table, Each& each)
{
    for (const schema::NotNullConstraint* constraint : table.getNotNullConstraints())
        each(constraint->getName());
    for (const schema::CheckConstraint* constraint : table.getCheckConstraints())
        each(constraint->getName());
    if (const schema::PrimaryKey* key = table.getPrimaryKey())
        each(key->getName());
    for (const schema::UniqueKey* key : table.getUniqueKeys())
        each(key->getName());
    for (const schema::ForeignKey* key : table.getForeignKeys())
        each(key->getName());
}

template <class Each> void forIndexes(const schema::Table& table, Each& each)
{
    for (const schema::Index* index : table.getIndexes(false))
        each(index->getSchemaName(), index->getName());
}

template <class Each> void forTriggers(const schema::Table& table, Each& each)
{
    for (const schema::Trigger* trigger : table.getTriggers())
        each(trigger->getSchemaName(), trigger->getName());
}

template <class Each> void forGrants(const schema::Table& table, Each& each)
{
    for (const schema::Priv& grant : table.getGrants())
        each(grant.getGrantor(), grant.getGrantee(), grant.getPrivTypeName());
}

template <class Each> void forColumnGrants(const schema::Table& table, Each& each)
{
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const schema::TableColumn* column = table.getColumn(id);
        if (column == nullptr)
            continue;
        for (const schema::Priv& grant : column->getGrants())
            each(column->getName(), grant.getGrantor(), grant.getGrantee(), grant.getPrivTypeName());
    }
}

/// A table's owner is its cluster's, so the name tells it apart.
template <class Each> void forClusterTables(const schema::Cluster& cluster, Each& each)
{
    for (const schema::Table* table : cluster.getTables())
        each(table->getName());
}

/// Checks each part of a key; counts the keys.
struct CheckKey {
    std::size_t count = 0;

    template <class... Parts> void operator()(const Parts&... parts)
    {
        (requireSafe(parts), ...);
        ++count;
    }
};

/// Writes the condition that the dictionary's columns, joined by a double quote, hold none of the keys handed
/// to it (each its parts joined the same way: a text that tells an object apart, as no name in the dictionary
/// holds a double quote), in lists of at most kListBound literals; nothing for none.
class NotInList {
public:
    NotInList(std::wostream& out, const wchar_t* columns) : out_(out), columns_(columns) {}

    template <class... Parts> void operator()(const Parts&... parts)
    {
        if (count_ % kListBound == 0) {
            if (count_ != 0)
                writeText(out_, L" )");
            writeText(out_, L"\n                AND ");
            writeText(out_, columns_);
            writeText(out_, L" NOT IN ( '");
        } else {
            writeText(out_, L",\n                    '");
        }
        ++count_;
        // A separator only after some text, as the parts were once joined into one string.
        bool any = false;
        (writePart(textOf(parts), any), ...);
        writeText(out_, L"'");
    }

    void finish()
    {
        if (count_ != 0)
            writeText(out_, L" )");
    }

private:
    void writePart(std::wstring_view part, bool& any)
    {
        if (any)
            writeText(out_, L"\"");
        writeInLiteral(out_, part);
        any = any || !part.empty();
    }

    std::wostream& out_;
    std::wstring_view columns_;
    std::size_t count_ = 0;
};

template <class Walk> void writeNotIn(std::wostream& out, const wchar_t* columns, const Walk& walk)
{
    NotInList list(out, columns);
    walk(list);
    list.finish();
}

/// Ends the query and starts the message of the loop that raises ORA-20002 at its first row.
void writeLoopRaise(std::wostream& out, std::wstring_view messageStart)
{
    writeText(out, L" )\n  LOOP\n    raise_application_error(-20002,\n      ");
    writeText(out, messageStart);
}

/// Ends the message and the loop.
void writeLoopEnd(std::wostream& out)
{
    writeText(out, L" is not in the captured model; nothing is dropped.');\n  END LOOP;\n");
}

/// The table's owner and name as literals, compared with the owner column the caller has written and table_name.
void writeOfTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    writeLiteral(out, owner);
    writeText(out, L" AND table_name = ");
    writeLiteral(out, name);
}

/// " FROM all_" or " FROM dba_" and the rest of the view's name.
void writeFrom(std::wostream& out, CheckViews views, std::wstring_view view)
{
    writeText(out, views == CheckViews::Dba ? L" FROM dba_" : L" FROM all_");
    writeText(out, view);
}

/// The column of the grant views that holds the table's owner.
const wchar_t* grantOwnerColumn(CheckViews views)
{
    return views == CheckViews::Dba ? L"owner" : L"table_schema";
}

/// "\n<indent>AND <column> IN ( ... )" over the columns' names, one to a line, in lists of at most kListBound literals
/// joined by OR; the columns are not empty.
void writeColumnIn(std::wostream& out, std::wstring_view indent, const wchar_t* column,
                   const std::vector<const schema::TableColumn*>& columns)
{
    const bool split = columns.size() > kListBound;
    // Each literal under the list's first.
    static constexpr std::wstring_view kSpaces =
        L"                                                                                                ";
    const std::size_t under = indent.size() + (split ? 6 : 4) + std::char_traits<wchar_t>::length(column) + 6;
    writeText(out, L"\n");
    writeText(out, indent);
    writeText(out, split ? L"AND ( " : L"AND ");
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (at % kListBound == 0) {
            if (at != 0) {
                writeText(out, L" )\n");
                writeText(out, indent);
                writeText(out, L"   OR ");
            }
            writeText(out, column);
            writeText(out, L" IN ( ");
        } else {
            writeText(out, L",\n");
            writeText(out, kSpaces.substr(0, std::min(under, kSpaces.size())));
        }
        writeLiteral(out, columns[at]->getName());
    }
    writeText(out, split ? L" ) )" : L" )");
}

/// What a block checks of its table: all of it, or what stands on the dropped columns.
struct Scope {
    const schema::Table& table;
    const sql::Identifier& owner;
    const sql::Identifier& name;
    CheckViews views;
    /// Null for the whole table.
    const std::vector<const schema::TableColumn*>* columns = nullptr;
};

void writeForeignKeysTo(std::wostream& out, const Scope& scope)
{
    writeText(out, L"  FOR r IN ( SELECT owner, constraint_name");
    writeFrom(out, scope.views, L"constraints");
    writeText(out, L"\n              WHERE constraint_type = 'R' AND r_owner = ");
    writeLiteral(out, scope.owner);
    writeText(out, L"\n                AND r_constraint_name IN ( SELECT constraint_name");
    writeFrom(out, scope.views, scope.columns != nullptr ? L"cons_columns" : L"constraints");
    writeText(out, L"\n                                            WHERE owner = ");
    writeOfTable(out, scope.owner, scope.name);
    if (scope.columns != nullptr)
        writeColumnIn(out, L"                                              ", L"column_name", *scope.columns);
    else
        writeText(out, L"\n                                              AND constraint_type IN ( 'P', 'U' )");
    writeText(out, L" )");
    writeNotIn(out, L"owner || '\"' || constraint_name", [&](auto& list) { forForeignKeys(scope.table, list); });
    writeLoopRaise(out, L"'Foreign key \"'||r.owner||'\".\"'||r.constraint_name||'\" refers to ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeText(out, L" and");
    writeLoopEnd(out);
}

void writeConstraintsOn(std::wostream& out, const Scope& scope)
{
    writeText(out, L"  FOR r IN ( SELECT owner, constraint_name");
    writeFrom(out, scope.views, L"constraints");
    writeText(out, L"\n              WHERE owner = ");
    writeOfTable(out, scope.owner, scope.name);
    writeText(out, L" AND constraint_type IN ( 'C', 'P', 'U', 'R' )");
    if (scope.columns != nullptr) {
        writeText(out, L"\n                AND constraint_name IN ( SELECT constraint_name");
        writeFrom(out, scope.views, L"cons_columns");
        writeText(out, L"\n                                          WHERE owner = ");
        writeOfTable(out, scope.owner, scope.name);
        writeColumnIn(out, L"                                            ", L"column_name", *scope.columns);
        writeText(out, L" )");
    }
    writeNotIn(out, L"constraint_name", [&](auto& list) { forConstraints(scope.table, list); });
    writeLoopRaise(out, L"'Constraint \"'||r.owner||'\".\"'||r.constraint_name||'\" on ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeLoopEnd(out);
}

void writeIndexesOn(std::wostream& out, const Scope& scope)
{
    writeText(out, L"  FOR r IN ( SELECT owner, index_name");
    writeFrom(out, scope.views, L"indexes");
    writeText(out, L"\n              WHERE table_owner = ");
    writeOfTable(out, scope.owner, scope.name);
    // A LOB's index comes and goes with its column, which the model holds.
    writeText(out, L" AND index_type <> 'LOB'");
    if (scope.columns != nullptr) {
        writeText(out,
                  L"\n                AND owner || '\"' || index_name IN ( SELECT index_owner || '\"' || index_name");
        writeFrom(out, scope.views, L"ind_columns");
        writeText(out, L"\n                                                    WHERE table_owner = ");
        writeOfTable(out, scope.owner, scope.name);
        writeColumnIn(out, L"                                                      ", L"column_name", *scope.columns);
        writeText(out, L" )");
    }
    writeNotIn(out, L"owner || '\"' || index_name", [&](auto& list) { forIndexes(scope.table, list); });
    writeLoopRaise(out, L"'Index \"'||r.owner||'\".\"'||r.index_name||'\" on ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeLoopEnd(out);
}

void writeTriggersOn(std::wostream& out, const Scope& scope)
{
    writeText(out, L"  FOR r IN ( SELECT owner, trigger_name");
    writeFrom(out, scope.views, L"triggers");
    writeText(out, L"\n              WHERE table_owner = ");
    writeOfTable(out, scope.owner, scope.name);
    writeNotIn(out, L"owner || '\"' || trigger_name", [&](auto& list) { forTriggers(scope.table, list); });
    writeLoopRaise(out, L"'Trigger \"'||r.owner||'\".\"'||r.trigger_name||'\" on ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeLoopEnd(out);
}

void writeGrantsOn(std::wostream& out, const Scope& scope)
{
    // Both forms list every grant on the table, whoever made it: the ALL views to its owner.
    writeText(out, L"  FOR r IN ( SELECT grantee, privilege");
    writeFrom(out, scope.views, L"tab_privs");
    writeText(out, L"\n              WHERE ");
    writeText(out, grantOwnerColumn(scope.views));
    writeText(out, L" = ");
    writeOfTable(out, scope.owner, scope.name);
    writeNotIn(out, L"grantor || '\"' || grantee || '\"' || privilege",
               [&](auto& list) { forGrants(scope.table, list); });
    writeLoopRaise(out, L"'Grant of '||r.privilege||' on ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeText(out, L" to \"'||r.grantee||'\"");
    writeLoopEnd(out);
}

void writeColumnGrantsOn(std::wostream& out, const Scope& scope, bool hasColumnGrants)
{
    writeText(out, L"  FOR r IN ( SELECT grantee, privilege, column_name");
    writeFrom(out, scope.views, L"col_privs");
    writeText(out, L"\n              WHERE ");
    writeText(out, grantOwnerColumn(scope.views));
    writeText(out, L" = ");
    writeOfTable(out, scope.owner, scope.name);
    if (scope.columns != nullptr)
        writeColumnIn(out, L"                ", L"column_name", *scope.columns);
    writeNotIn(out, L"column_name || '\"' || grantor || '\"' || grantee || '\"' || privilege", [&](auto& list) {
        if (hasColumnGrants)
            forColumnGrants(scope.table, list);
    });
    writeLoopRaise(out, L"'Grant of '||r.privilege||' ( \"'||r.column_name||'\" )'||' on ");
    writeShownTable(out, scope.owner, scope.name, true);
    writeText(out, L" to \"'||r.grantee||'\"");
    writeLoopEnd(out);
}

/// Checks every name the table's queries write; true when the table has a column grant.
bool checkTableNames(const schema::Table& table)
{
    CheckKey check;
    forConstraints(table, check);
    forForeignKeys(table, check);
    forIndexes(table, check);
    forTriggers(table, check);
    forGrants(table, check);
    const std::size_t beforeColumnGrants = check.count;
    forColumnGrants(table, check);
    return check.count != beforeColumnGrants;
}

} // namespace

void writeAddedObjectCheck(std::wostream& out, const schema::Table& table, CheckViews views)
{
    const sql::Identifier& owner = table.getSchemaName(nullptr);
    const sql::Identifier& name = table.getName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &name});
    const bool hasColumnGrants = checkTableNames(table);
    const Scope scope{table, owner, name, views};

    writeText(out, L"--\n-- Stopping before any drop when ");
    writeShownTable(out, owner, name, false);
    writeText(out, L" has objects that the captured model does not hold.\n--\nBEGIN\n");
    writeForeignKeysTo(out, scope);
    writeConstraintsOn(out, scope);
    writeIndexesOn(out, scope);
    writeTriggersOn(out, scope);
    writeGrantsOn(out, scope);
    writeColumnGrantsOn(out, scope, hasColumnGrants);
    writeText(out, L"END;\n/\n\n");
}

void writeDroppedColumnCheck(std::wostream& out, const schema::Table& table,
                             const std::vector<const schema::TableColumn*>& columns, CheckViews views)
{
    const sql::Identifier& owner = table.getSchemaName(nullptr);
    const sql::Identifier& name = table.getName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &name});
    for (const schema::TableColumn* column : columns)
        requireSafe(column->getName());
    const bool hasColumnGrants = checkTableNames(table);
    const Scope scope{table, owner, name, views, &columns};

    writeText(out, L"--\n-- Stopping before any drop when a column dropped from ");
    writeShownTable(out, owner, name, false);
    writeText(out, L" has objects that the captured model does not hold.\n--\nBEGIN\n");
    writeForeignKeysTo(out, scope);
    writeConstraintsOn(out, scope);
    writeIndexesOn(out, scope);
    writeColumnGrantsOn(out, scope, hasColumnGrants);
    writeText(out, L"END;\n/\n\n");
}

void writeAddedForeignKeyCheck(std::wostream& out, const schema::UniqueConstraint& key, CheckViews views)
{
    const sql::Identifier& owner = key.getOwner();
    const sql::Identifier& table = key.getTableName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &key.getName(), &table});
    CheckKey check;
    forForeignKeys(&key, check);
    const auto writeShownKey = [&](bool inLiteral) {
        writeShownTable(out, owner, key.getName(), inLiteral);
        writeText(out, L" of ");
        writeShownTable(out, owner, table, inLiteral);
    };

    writeText(out, L"--\n-- Stopping before any drop when a foreign key that the captured model does not hold refers "
                   L"to ");
    writeShownKey(false);
    writeText(out, L".\n--\nBEGIN\n");
    writeText(out, L"  FOR r IN ( SELECT owner, constraint_name");
    writeFrom(out, views, L"constraints");
    writeText(out, L"\n              WHERE constraint_type = 'R' AND r_owner = ");
    writeLiteral(out, owner);
    writeText(out, L" AND r_constraint_name = ");
    writeLiteral(out, key.getName());
    writeNotIn(out, L"owner || '\"' || constraint_name", [&](auto& list) { forForeignKeys(&key, list); });
    writeLoopRaise(out, L"'Foreign key \"'||r.owner||'\".\"'||r.constraint_name||'\" refers to the key ");
    writeShownKey(true);
    writeText(out, L" and");
    writeLoopEnd(out);
    writeText(out, L"END;\n/\n\n");
}

void writeClusterTableCheck(std::wostream& out, const schema::Cluster& cluster, CheckViews views)
{
    const sql::Identifier& owner = cluster.getSchemaName();
    const sql::Identifier& name = cluster.getName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &name});
    CheckKey check;
    forClusterTables(cluster, check);

    writeText(out, L"--\n-- Stopping before any drop when the cluster ");
    writeShownTable(out, owner, name, false);
    writeText(out, L" holds a table that the captured model does not.\n--\nBEGIN\n");
    writeText(out, L"  FOR r IN ( SELECT owner, table_name");
    writeFrom(out, views, L"tables");
    writeText(out, L"\n              WHERE owner = ");
    writeLiteral(out, owner);
    writeText(out, L" AND cluster_name = ");
    writeLiteral(out, name);
    writeNotIn(out, L"table_name", [&](auto& list) { forClusterTables(cluster, list); });
    writeLoopRaise(out, L"'Table \"'||r.owner||'\".\"'||r.table_name||'\" in the cluster ");
    writeShownTable(out, owner, name, true);
    writeLoopEnd(out);
    writeText(out, L"END;\n/\n\n");
}

} // namespace orvo::delta
