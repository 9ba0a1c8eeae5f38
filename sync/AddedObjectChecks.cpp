#include "sync/AddedObjectChecks.h"

#include "ddl/DdlGen_Base.h"
#include "foundation/sql/Literal.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "sync/RebuildChecks.h"

#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::delta {

namespace {

constexpr const char* kOperation = "writeAddedObjectCheck";

/// Literals in one NOT IN list at most: a server takes no more than 1000 expressions in a list.
constexpr std::size_t kListBound = 500;

/// Names joined by a double quote, which no name in the dictionary holds: one text that tells an object apart.
class Keys {
public:
    void add(std::initializer_list<std::wstring> parts)
    {
        std::wstring key;
        for (const std::wstring& part : parts) {
            schema::DdlGen_Base::requireSafeName(kOperation, part);
            if (!key.empty())
                key += L'"';
            key += part;
        }
        keys_.push_back(std::move(key));
    }

    /// The condition that the dictionary's columns, joined the same way, hold none of the keys, in lists of at most
    /// kListBound literals; nothing for none.
    void writeNotIn(std::wostream& out, const wchar_t* columns) const
    {
        for (std::size_t at = 0; at < keys_.size(); ++at) {
            if (at % kListBound == 0)
                out << (at == 0 ? L"" : L" )") << L"\n                AND " << columns << L" NOT IN ( ";
            else
                out << L",\n                    ";
            out << sql::quoteLiteral(keys_[at]);
        }
        if (!keys_.empty())
            out << L" )";
    }

private:
    std::vector<std::wstring> keys_;
};

void addForeignKeys(Keys& keys, const schema::UniqueConstraint* key)
{
    if (key == nullptr)
        return;
    for (const schema::ForeignKey* foreignKey : key->getRefByColl())
        keys.add({foreignKey->getOwner().toString(), foreignKey->getName().toString()});
}

void addGrants(Keys& keys, const schema::ObjGrants& grants, const sql::Identifier* column)
{
    for (const schema::Priv& grant : grants) {
        std::wstring privilege = grant.getPrivTypeName();
        if (column != nullptr)
            keys.add({column->toString(), grant.getGrantor().toString(), grant.getGrantee().toString(),
                      std::move(privilege)});
        else
            keys.add({grant.getGrantor().toString(), grant.getGrantee().toString(), std::move(privilege)});
    }
}

/// The loop that raises ORA-20002 with the message expression at the query's first row.
void writeLoop(std::wostream& out, const std::wstring& query, const std::wstring& message)
{
    out << L"  FOR r IN ( " << query << L" )\n  LOOP\n    raise_application_error(-20002,\n      " << message
        << L");\n  END LOOP;\n";
}

/// The message of an object named by the row's owner and name columns.
std::wstring namedObjectMessage(const wchar_t* kind, const wchar_t* ownerColumn, const wchar_t* nameColumn,
                                const std::wstring& rest)
{
    return sql::quoteLiteral(std::wstring(kind) + L" \"") + L"||r." + ownerColumn + L"||'\".\"'||r." + nameColumn +
           L"||" + sql::quoteLiteral(L"\" " + rest + L" is not in the captured model; nothing is dropped.");
}

std::wstring literal(const sql::Identifier& name)
{
    return sql::quoteLiteral(name);
}

/// The message of a grant, with the column for a column grant.
std::wstring grantMessage(const std::wstring& shown, bool column)
{
    return L"'Grant of '||r.privilege||" + std::wstring(column ? L"' ( \"'||r.column_name||'\" )'||" : L"") +
           sql::quoteLiteral(L" on " + shown + L" to \"") + L"||r.grantee||" +
           sql::quoteLiteral(L"\" is not in the captured model; nothing is dropped.");
}

} // namespace

void writeAddedObjectCheck(std::wostream& out, const schema::Table& table)
{
    const sql::Identifier& owner = table.getSchemaName(nullptr);
    const sql::Identifier& name = table.getName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &name});
    const std::wstring shown = shownTableName(owner, name);
    const std::wstring ownerLiteral = literal(owner);
    const std::wstring nameLiteral = literal(name);
    const std::wstring ofTable = L"table_owner = " + ownerLiteral + L" AND table_name = " + nameLiteral;

    Keys foreignKeys;
    addForeignKeys(foreignKeys, table.getPrimaryKey());
    for (const schema::UniqueKey* key : table.getUniqueKeys())
        addForeignKeys(foreignKeys, key);
    Keys indexes;
    for (const schema::Index* index : table.getIndexes(false))
        indexes.add({index->getSchemaName().toString(), index->getName().toString()});
    Keys triggers;
    for (const schema::Trigger* trigger : table.getTriggers())
        triggers.add({trigger->getSchemaName().toString(), trigger->getName().toString()});
    Keys grants;
    addGrants(grants, table.getGrants(), nullptr);
    Keys columnGrants;
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const auto* column = dynamic_cast<const schema::TableColumn*>(table.getColumn(id));
        if (column != nullptr)
            addGrants(columnGrants, column->getGrants(), &column->getName());
    }

    out << L"--\n-- Stopping before any drop when " << shown
        << L" has objects that the captured model does not hold.\n--\nBEGIN\n";
    std::wostringstream query;
    query << L"SELECT owner, constraint_name FROM all_constraints\n"
             L"              WHERE constraint_type = 'R' AND r_owner = "
          << ownerLiteral
          << L"\n                AND r_constraint_name IN ( SELECT constraint_name FROM all_constraints\n"
             L"                                            WHERE owner = "
          << ownerLiteral << L" AND table_name = " << nameLiteral
          << L"\n                                              AND constraint_type IN ( 'P', 'U' ) )";
    foreignKeys.writeNotIn(query, L"owner || '\"' || constraint_name");
    writeLoop(out, query.str(),
              namedObjectMessage(L"Foreign key", L"owner", L"constraint_name", L"refers to " + shown + L" and"));

    query.str({});
    // A LOB's index comes and goes with its column, which the model holds.
    query << L"SELECT owner, index_name FROM all_indexes\n              WHERE " << ofTable
          << L" AND index_type <> 'LOB'";
    indexes.writeNotIn(query, L"owner || '\"' || index_name");
    writeLoop(out, query.str(), namedObjectMessage(L"Index", L"owner", L"index_name", L"on " + shown));

    query.str({});
    query << L"SELECT owner, trigger_name FROM all_triggers\n              WHERE " << ofTable;
    triggers.writeNotIn(query, L"owner || '\"' || trigger_name");
    writeLoop(out, query.str(), namedObjectMessage(L"Trigger", L"owner", L"trigger_name", L"on " + shown));

    // Connected as the owner, the ALL views list every grant on its table, whoever made it.
    query.str({});
    query << L"SELECT grantee, privilege FROM all_tab_privs\n              WHERE table_schema = " << ownerLiteral
          << L" AND table_name = " << nameLiteral;
    grants.writeNotIn(query, L"grantor || '\"' || grantee || '\"' || privilege");
    writeLoop(out, query.str(), grantMessage(shown, false));

    query.str({});
    query << L"SELECT grantee, privilege, column_name FROM all_col_privs\n              WHERE table_schema = "
          << ownerLiteral << L" AND table_name = " << nameLiteral;
    columnGrants.writeNotIn(query, L"column_name || '\"' || grantor || '\"' || grantee || '\"' || privilege");
    writeLoop(out, query.str(), grantMessage(shown, true));
    out << L"END;\n/\n\n";
}

void writeAddedForeignKeyCheck(std::wostream& out, const schema::UniqueConstraint& key)
{
    const sql::Identifier& owner = key.getOwner();
    const sql::Identifier& table = key.getTableName();
    schema::DdlGen_Base::requireSafeNames(kOperation, {&owner, &key.getName(), &table});
    const std::wstring shownKey = shownTableName(owner, key.getName()) + L" of " + shownTableName(owner, table);
    Keys foreignKeys;
    addForeignKeys(foreignKeys, &key);

    out << L"--\n-- Stopping before any drop when a foreign key that the captured model does not hold refers to "
        << shownKey << L".\n--\nBEGIN\n";
    std::wostringstream query;
    query << L"SELECT owner, constraint_name FROM all_constraints\n"
             L"              WHERE constraint_type = 'R' AND r_owner = "
          << literal(owner) << L" AND r_constraint_name = " << literal(key.getName());
    foreignKeys.writeNotIn(query, L"owner || '\"' || constraint_name");
    writeLoop(
        out, query.str(),
        namedObjectMessage(L"Foreign key", L"owner", L"constraint_name", L"refers to the key " + shownKey + L" and"));
    out << L"END;\n/\n\n";
}

} // namespace orvo::delta
