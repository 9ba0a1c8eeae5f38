/*
 * Answers small catalog questions while a capture step is reading its rows: which user a number
 * stands for, whether a name is a role, and what a qualified name leads to. A lookup chooses its
 * SQL text by catalog mode, gets its statement through lookupStatement, binds, executes and reads
 * at most one row. User names and resolved names are kept in maps for later calls, while role
 * checks query again each time.
 */
#include "capture/DbCapture.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"

#include <ostream>

namespace orvo::schema {

const std::vector<int>& DbCapture::nameResolutionTypes()
{
    static const int candidates[] = {2, 4, 5, 6, 7, 8, 9, 13, 19, 22, 29, 32, 33, -1};
    static const std::vector<int> types =
        typeNosForMask(~(capture_mask::kPrivateSynonyms | capture_mask::kPublicSynonyms), candidates);
    return types;
}

std::wstring DbCapture::userNameQuery() const
{
    return L"SELECT /*+RULE*/ name FROM sys.user$ WHERE user# = :userid";
}

// The selected value is NULL because isRole looks only for the presence of a row. In user-views
// mode the query searches users instead of roles, so a row there means the opposite, and isRole
// inverts it.
std::wstring DbCapture::roleQuery() const
{
    if (catalogMode_ == CatalogMode::UserViews)
        return util::expandTemplate(L"SELECT /*+RULE*/ NULL FROM %CatType%_users WHERE username = :name",
                                    {{L"CatType", catalogPrefixAll_}});
    return util::expandTemplate(L"SELECT /*+RULE*/ NULL FROM %CatType%_roles WHERE role = :name",
                                {{L"CatType", catalogPrefixDba_}});
}

// The row holds the synonym's target, not the synonym. Its third column is 5 when the target is
// local and -1 when it lies behind a database link.
std::wstring DbCapture::publicSynonymQuery() const
{
    if (catalogMode_ == CatalogMode::SysTables)
        return L"SELECT /*+CHOOSE*/ s.owner, s.name, decode(s.node, NULL,5, -1) FROM sys.syn$ s, sys.obj$ o WHERE "
               L"o.obj# = s.obj# AND o.owner# = 1 AND o.namespace = 1 AND o.name = :syn_name";
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ table_owner, table_name, decode(db_link, NULL,5, -1) FROM %CatType%_synonyms WHERE "
        L"owner = 'PUBLIC' AND synonym_name = :syn_name",
        {{L"CatType", catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_}});
}

// The first half of the union finds a synonym and yields its target with 5 or -1; the second finds
// an object and yields the object itself with its type number. Both halves need the same three
// columns, since resolveName reads them by position.
std::wstring DbCapture::objectQuery() const
{
    // Before Oracle 8.0 obj$ names its type column "type" and the object views have no subobjects.
    const wchar_t* nameOfTypeColumn = serverType_ < 5 ? L"type" : L"type#";
    if (catalogMode_ == CatalogMode::SysTables)
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ s.owner, s.name, decode(s.node, NULL,5, -1) FROM sys.syn$ s, sys.obj$ o, sys.user$ u "
            L"WHERE u.name = :obj_owner AND o.owner# = u.user# AND o.%NameOfTypeColumn% = 5 AND o.name = :obj_name "
            L"AND o.namespace = 1 AND s.obj# = o.obj# UNION ALL SELECT u.name, o.name, o.%NameOfTypeColumn% FROM "
            L"sys.obj$ o, sys.user$ u WHERE u.name = :obj_owner AND o.owner# = u.user# AND o.name = :obj_name AND "
            L"o.namespace = 1 AND o.%NameOfTypeColumn% IN (%ObjTypes%)",
            {{L"ObjTypes", makeIdList(nameResolutionTypes())}, {L"NameOfTypeColumn", nameOfTypeColumn}});
    // The catalog views give type names, so a decode turns them into a value for the numeric third
    // column. Partitions repeat their table's object_name and differ in SUBOBJECT_NAME, hence the
    // predicate on it.
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ table_owner, table_name, Decode(db_link, NULL,5, -1) FROM %CatType%_synonyms WHERE "
        L"synonym_name = :obj_name AND owner = :obj_owner UNION ALL SELECT /*+CHOOSE*/ owner, object_name, "
        L"decode(object_type, %ObjTypeNameDecode%) FROM %CatType%_objects WHERE object_type IN (%ObjTypes%)"
        L"%SubobjectPred% AND object_name = :obj_name AND owner = :obj_owner",
        {{L"CatType", catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_},
         {L"ObjTypes", makeTypeNameList(nameResolutionTypes(), typeNames())},
         {L"ObjTypeNameDecode", makeTypeNameDecode(nameResolutionTypes(), typeNames())},
         {L"SubobjectPred", serverType_ < 5 ? L"" : L" AND SUBOBJECT_NAME IS NULL"}});
}

// The reference is to the caller's own statement member, which the first call fills. Later calls
// ignore the text, so a member must stay paired with one query whose text does not change while
// the statement exists.
dbi::Statement* DbCapture::lookupStatement(dbi::Statement*& statement, const std::wstring& text)
{
    // Prepared once per run: a step's result set stays open on runStatement while the lookups run.
    if (statement == nullptr) {
        if (logSqlText_)
            logSql(text);
        statement = connection_->createStatement(text);
    }
    return statement;
}

// An empty cached name does not count as a hit and is queried again. A number without a row is not
// cached, and yields an empty identifier.
sql::Identifier DbCapture::lookupUserName(const dbi::Number& userNo)
{
    ++nameLookups_;
    auto found = userNames_.find(userNo);
    if (found != userNames_.end() && !found->second.empty())
        return found->second;
    ++nameMisses_;
    dbi::Statement* statement = lookupStatement(userNameStatement_, userNameQuery());
    statement->setNumber(L"USERID", userNo);
    dbi::ResultSet* rs = statement->executeQuery();
    rs->setFetchRows(1);
    if (rs->next())
        userNames_[userNo] = sql::Identifier(rs->getString(1));
    found = userNames_.find(userNo);
    const sql::Identifier name = found != userNames_.end() ? found->second : sql::Identifier();
    if (logSqlText_ && log_ != nullptr)
        *log_ << L"Query of ID #" << userNo.toString(L'.') << L" returned name \"" << name << L"\"\n";
    return name;
}

// The flag must match the column's type: queries on base tables select owner#, those on catalog
// views select the name.
sql::Identifier DbCapture::readOwner(dbi::ResultSet* rs, int column, bool byNumber)
{
    if (byNumber)
        return lookupUserName(rs->getNumber(column));
    return sql::Identifier(rs->getString(column));
}

// A name that is neither user nor role gives true in user-views mode and false in the other modes.
bool DbCapture::isRole(const sql::Identifier& name)
{
    ++roleLookups_;
    dbi::Statement* statement = lookupStatement(roleStatement_, roleQuery());
    statement->setString(L"NAME", name.toString(), 0);
    dbi::ResultSet* rs = statement->executeQuery();
    rs->setFetchRows(1);
    const bool found = rs->next();
    // A name that is no user visible to a plain login is taken for a role.
    return catalogMode_ == CatalogMode::UserViews ? !found : found;
}

// The map owns the result and null means that nothing was found. Misses are stored too, so
// repeating one costs no query. A synonym is followed one level only.
const DbCapture::SynMapItem* DbCapture::resolveName(const sql::QualifiedName& name)
{
    ++objectLookups_;
    const auto cached = nameResolutions_.find(name);
    if (cached != nameResolutions_.end())
        return cached->second.get();
    dbi::Statement* statement = nullptr;
    if (name.getSchema() == sql::PUBLIC()) {
        ++synonymQueries_;
        statement = lookupStatement(publicSynonymStatement_, publicSynonymQuery());
        statement->setString(L"SYN_NAME", name.getName().toString(), 0);
    } else {
        ++objectQueries_;
        statement = lookupStatement(objectStatement_, objectQuery());
        statement->setString(L"OBJ_OWNER", name.getSchema().toString(), 0);
        statement->setString(L"OBJ_NAME", name.getName().toString(), 0);
    }
    dbi::ResultSet* rs = statement->executeQuery();
    rs->setFetchRows(1);
    std::unique_ptr<SynMapItem> item;
    if (rs->next())
        item = std::make_unique<SynMapItem>(SynMapItem{
            sql::QualifiedName(sql::Identifier(rs->getString(1)), sql::Identifier(rs->getString(2))), rs->getInt(3)});
    // Taken before the move, which leaves item empty; the object itself stays at the same address.
    const SynMapItem* result = item.get();
    nameResolutions_.emplace(name, std::move(item));
    return result;
}

} // namespace orvo::schema
