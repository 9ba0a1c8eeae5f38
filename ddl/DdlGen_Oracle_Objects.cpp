// Oracle statements of database links, synonyms, clusters and the parts of materialized views that every
// release shares.
#include "ddl/DdlGen_Oracle.h"

#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "foundation/sql/Literal.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/Template.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/ColumnList.h"
#include "schema/DatabaseLink.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/MatView.h"
#include "schema/SegmentAttributes.h"
#include "schema/Synonym.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

namespace {

// A password can stand as a quoted identifier only without double quotes and control characters.
bool isQuotablePassword(const std::wstring& password)
{
    // An empty password also passes this test, so writePassword checks for emptiness itself. A
    // text such as ab"c fails, because the inner quote would close the quoted identifier after ab.
    return std::none_of(password.begin(), password.end(), [](wchar_t ch) { return ch == L'"' || util::isCntrl(ch); });
}

} // namespace

// Database links.

void DdlGen_Oracle::writeCreateDatabaseLink(std::wostream& out, const DatabaseLink& link, bool usePasswordTemplates)
{
    // An unsafe name puts a warning into the output in place of the statement. This runs before
    // anything is written, so a refused link leaves no half statement behind.
    if (const sql::Identifier* refused = findUnsafeObjectName(link)) {
        writeUnsafeNameWarning(out, L"Database link", link.getSchemaName(nullptr), link.getName(), *refused);
        return;
    }
    writeDatabaseLinkStatement(out, link.getSchemaName(nullptr), link.getName(), link.isShared(),
                               link.getUserName().toString(), link.getPassword(), link.getAuthUserName().toString(),
                               link.getAuthPassword(), link.getHost(), usePasswordTemplates);
}

// Builds the statement from plain values, with the clauses in the order Oracle expects: connect
// to, authenticated by, using. An empty userName, authUserName or host leaves its clause out, and
// an empty password leads to the placeholder.
void DdlGen_Oracle::writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, bool shared, const std::wstring& userName,
                                               const std::wstring& password, const std::wstring& authUserName,
                                               const std::wstring& authPassword, const std::wstring& host,
                                               bool usePasswordTemplates)
{
    const char* const operation = "DdlGen_Oracle::writeDatabaseLinkStatement";
    requireSafeNames(operation, {&owner, &name});
    requireSafeName(operation, userName);
    requireSafeName(operation, authUserName);
    // The host is free text rather than a name, so it gets the text check and, if refused, a
    // warning instead of the statement. This has to stay ahead of the first write to out.
    if (!isScriptSafeText(host)) {
        writeUnsafeTextWarning(out, L"Database link", owner, name);
        return;
    }

    // Values that a password placeholder may refer to. The passwords are not among them, so
    // expanding a template cannot reveal one.
    const util::paramMap params{{L"OWNER", owner.toString()},
                                {L"NAME", name.toString()},
                                {L"USERNAME", userName},
                                {L"AUTH_USERNAME", authUserName}};
    // A password is written only when asked for, and then as a quoted identifier so that no character
    // of it can end the statement; the password itself never reaches the log.
    const auto writePassword = [&](const std::wstring& secret, const std::wstring& placeholder) {
        if (!usePasswordTemplates && !secret.empty() && isQuotablePassword(secret)) {
            out << L'"' << secret << L'"';
            return;
        }
        // The warning is logged only for a password that exists but cannot be quoted. An empty
        // password, or a caller that asked for templates, gets the placeholder without a message.
        if (!usePasswordTemplates && !secret.empty())
            logWarning(L"A password of database link \"" + owner.toString() + L"\".\"" + name.toString() +
                       L"\" cannot be written as a quoted identifier; the placeholder is written instead.");
        util::expandTemplate(out, placeholder, params);
    };

    const int indent = workingIndent();
    writeKeywordLiteral(out, L"Create");
    if (shared)
        writeKeywordLiteral(out, L" shared");
    // The owner shows up only as the word public. Oracle does not let a link name be qualified
    // with a schema, so a private link is created in the schema of the user who runs the script.
    if (owner == sql::PUBLIC())
        writeKeywordLiteral(out, L" public");
    writeKeywordLiteral(out, L" database link ");
    writeLinkName(out, name);
    if (!userName.empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"connect to ");
        // CURRENT_USER without a password is Oracle's keyword for connecting as the calling user
        // and takes no "identified by". With a password it is an ordinary user of that name, and
        // the explicit quotes below keep Oracle from reading it as the keyword.
        if (userName == L"CURRENT_USER" && password.empty()) {
            writeKeywordLiteral(out, L"current_user");
        } else {
            if (userName == L"CURRENT_USER")
                out << L"\"CURRENT_USER\"";
            else
                writeIdentifier(out, sql::Identifier(userName));
            writeKeywordLiteral(out, L" identified by ");
            writePassword(password, linkPasswordTemplate_);
        }
    }
    if (!authUserName.empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"authenticated by ");
        writeIdentifier(out, sql::Identifier(authUserName));
        writeKeywordLiteral(out, L" identified by ");
        writePassword(authPassword, authPasswordTemplate_);
    }
    if (!host.empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"using ");
        sql::writeQuotedLiteral(out, host);
    }
    writeStatementEnd(out);
}

// The drop has to name the link just as the create does: public for an owner of PUBLIC, otherwise
// the bare link name without a schema.
void DdlGen_Oracle::writeDropDatabaseLink(std::wostream& out, const DatabaseLink& link)
{
    const sql::Identifier& owner = link.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Oracle::writeDropDatabaseLink", {&owner, &link.getName()});
    writeKeywordLiteral(out, L"Drop");
    if (owner == sql::PUBLIC())
        writeKeywordLiteral(out, L" public");
    writeKeywordLiteral(out, L" database link ");
    writeLinkName(out, link.getName());
    writeStatementEnd(out);
}

// Synonyms.

void DdlGen_Oracle::writeSynonymName(std::wostream& out, const Synonym& synonym)
{
    // Shared by create and drop, so both name the synonym alike: "public synonym X" for an owner
    // of PUBLIC, which is never written as a qualifier, and "synonym A.X" for an owner A.
    const sql::Identifier& owner = synonym.getSchemaName(nullptr);
    if (owner == sql::PUBLIC()) {
        writeKeywordLiteral(out, L"public synonym ");
        writeIdentifier(out, synonym.getName());
    } else {
        writeKeywordLiteral(out, L"synonym ");
        writeQualifiedName(out, owner, synonym.getName());
    }
}

// The synonym's own name and its target are separate: the first comes from writeSynonymName, the
// second is the qualified name after "for". With a database link the target becomes, for example,
// S.T@L.
void DdlGen_Oracle::writeCreateSynonym(std::wostream& out, const Synonym& synonym)
{
    const sql::Identifier& targetOwner = synonym.getObjectOwner(nullptr);
    if (const sql::Identifier* refused = findUnsafeObjectName(synonym)) {
        writeUnsafeNameWarning(out, L"Synonym", synonym.getSchemaName(nullptr), synonym.getName(), *refused);
        return;
    }
    writeKeywordLiteral(out, L"Create ");
    writeSynonymName(out, synonym);
    writeKeywordLiteral(out, L" for ");
    writeQualifiedName(out, targetOwner, synonym.getObjectName());
    if (!synonym.getDatabaseLink().empty()) {
        out << L'@';
        writeLinkName(out, synonym.getDatabaseLink());
    }
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeDropSynonym(std::wostream& out, const Synonym& synonym)
{
    requireSafeNames("DdlGen_Oracle::writeDropSynonym", {&synonym.getSchemaName(nullptr), &synonym.getName()});
    writeKeywordLiteral(out, L"Drop ");
    writeSynonymName(out, synonym);
    writeStatementEnd(out);
}

void DdlGen_Oracle::renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName)
{
    // Oracle's RENAME statement takes no schema and acts on the objects of the current user. With
    // another owner it would hit a different object or none, so this throws before anything is
    // written.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameSynonym(): owner does not match current schema!");
    requireSafeNames("DdlGen_Oracle::renameSynonym", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

// Clusters.

void DdlGen_Oracle::writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags)
{
    const sql::Identifier& owner = cluster.getSchemaName(nullptr);
    if (const sql::Identifier* refused = findUnsafeObjectName(cluster)) {
        writeUnsafeNameWarning(out, L"Cluster", owner, cluster.getName(), *refused);
        return;
    }
    // The tablespace is a name of its own and is checked only when flags ask for it. This and the
    // two neighbouring checks stand before the first write, so a refused cluster yields a warning
    // and no partial statement.
    if ((flags & physflag::kTablespace) != 0 && !isSafeName(cluster.getSegmentAttributes().getTablespace())) {
        writeUnsafeNameWarning(out, L"Cluster", owner, cluster.getName(),
                               cluster.getSegmentAttributes().getTablespace());
        return;
    }
    if (!isScriptSafeText(cluster.getHashExpression())) {
        writeUnsafeTextWarning(out, L"Cluster", owner, cluster.getName());
        return;
    }

    const int indent = workingIndent();
    writeKeywordLiteral(out, L"Create cluster ");
    writeQualifiedName(out, owner, cluster.getName());
    writeNewLineIndent(out, indent);
    out << L"( ";
    // On one line (negative indent) the width stays 1, so writeClusterColumn puts a single blank
    // after each name. Otherwise types line up four columns past the longest name: with names of 6
    // and 2 characters the width is 10, leaving 4 and 8 blanks.
    int nameWidth = 1;
    if (indent >= 0) {
        std::size_t longest = 1;
        for (unsigned id = 1; id <= cluster.getColumnCount(); ++id)
            longest = std::max(longest, cluster.getColumnName(id).length());
        nameWidth = static_cast<int>(longest) + 4;
    }
    // Column ids start at 1. On separate lines, later columns are indented by 2, the width of "(
    // ", and so stand beneath the first one.
    for (unsigned id = 1; id <= cluster.getColumnCount(); ++id) {
        if (id > 1) {
            if (indent < 0) {
                out << L", ";
            } else {
                out << L',';
                writeNewLineIndent(out, indent + 2);
            }
        }
        writeClusterColumn(out, nameWidth, *cluster.getColumn(id));
    }
    out << L" )";
    // A null key size leaves the clause out, and Oracle then applies its own default.
    if (!cluster.getKeySize().isNull()) {
        writeKeywordLine(out, indent, L"size ");
        writeSize(out, dbi::Number(cluster.getKeySize().getValue()), 0, 0);
    }
    writeClusterTypeClause(out, cluster);
    // The mask passes on the physical bits alone; other bits in flags do not reach the segment
    // clause.
    writeSegmentAttributes(out, indent, cluster.getSegmentAttributes(), flags & physflag::kAll, &cluster);
    writeCacheClause(out, indent, cluster.isCache(), false);
    writeParallelClause(out, indent, cluster.getParallel(), false);
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeClusterColumn(std::wostream& out, int nameWidth, const ClusterColumn& column)
{
    const int written = writeIdentifier(out, column.getName());
    // At least one blank is kept even when the name fills or exceeds the width, since name and
    // type would otherwise run together.
    writeBlanks(out, std::max(1, nameWidth - written));
    writeDataType(out, column.getDataType());
}

// The bits in changes select the clauses, and they come from both clusteralter and physflag. The
// two sets must therefore stay disjoint, or one change would trigger the clause of another.
void DdlGen_Oracle::writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes)
{
    const sql::Identifier& owner = cluster.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Oracle::writeAlterCluster", {&owner, &cluster.getName()});
    // The clauses go to a buffer first: with none of them the statement would be "Alter cluster X;",
    // which is not valid, so nothing is written then.
    const int indent = workingIndent();
    std::wostringstream clauses;
    // A changed size that is now null adds no clause. If it was the only change, the buffer stays
    // empty and no statement is written.
    if ((changes & clusteralter::kSize) != 0 && !cluster.getKeySize().isNull()) {
        writeKeywordLine(clauses, indent, L"size ");
        writeSize(clauses, dbi::Number(cluster.getKeySize().getValue()), 0, 0);
    }
    // The mask limits the clause to the physical attributes that changed; the cache, parallel and
    // size bits are handled by their own tests.
    if ((changes & physflag::kSegmentAttributes) != 0)
        writePhysicalAttributes(clauses, indent, cluster.getSegmentAttributes(), changes & physflag::kSegmentAttributes,
                                &cluster);
    if ((changes & clusteralter::kCache) != 0)
        writeCacheClause(clauses, indent, cluster.isCache(), true);
    if ((changes & clusteralter::kParallel) != 0)
        writeParallelClause(clauses, indent, cluster.getParallel(), true);
    if (clauses.view().empty())
        return;
    writeKeywordLiteral(out, L"Alter cluster ");
    writeQualifiedName(out, owner, cluster.getName());
    out << clauses.view();
    writeStatementEnd(out);
}

// Oracle refuses to drop a cluster that still holds tables, so they are dropped with it. Cascade
// constraints also removes foreign keys in other tables that refer to them.
void DdlGen_Oracle::writeDropCluster(std::wostream& out, const Cluster& cluster)
{
    writeDropStatement(out, L"cluster", cluster.getSchemaName(nullptr), cluster.getName(),
                       L"including tables cascade constraints");
}

void DdlGen_Oracle::writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       const sql::Identifier& newName)
{
    writeAlterRenameStatement(out, L"cluster", owner, name, newName);
}

// Materialized views.

bool DdlGen_Oracle::leaveOutUnsafeMatView(std::wostream& out, const MatView& matView)
{
    // Returns true when the view must be left out; the warning is then already in the output and
    // the caller has to write nothing more for it. False means that no part of the statement has
    // been written yet.
    const sql::Identifier& owner = matView.getSchemaName(nullptr);
    if (const sql::Identifier* refused = findUnsafeObjectName(static_cast<const SchemaObject&>(matView))) {
        writeUnsafeNameWarning(out, L"Materialized view", owner, matView.getName(), *refused);
        return true;
    }
    // Both the subquery and the next expression are SQL text that cannot be checked as names. If
    // either one fails, a single warning covers the view.
    if (isScriptSafeText(matView.getSubquery()) && isScriptSafeText(matView.getNextExpression()))
        return false;
    writeUnsafeTextWarning(out, L"Materialized view", owner, matView.getName());
    return true;
}

// Leaves the statement open and writes no line break after the name; the clause that follows
// brings its own separator, as writeMatViewQuery does.
void DdlGen_Oracle::writeMatViewHeader(std::wostream& out, const MatView& matView)
{
    writeKeywordLiteral(out, L"Create materialized view ");
    writeQualifiedName(out, matView.getSchemaName(nullptr), matView.getName());
}

// Contributes no refresh clause and no separator, so calling it leaves the statement unchanged.
void DdlGen_Oracle::writeMatViewRefresh(std::wostream&, const MatView&) {}

// The query is the last clause of the statement in Oracle, so this has to run after all other
// clauses. With prettyPrint_ the word "as" gets a line of its own; otherwise single blanks
// separate it.
void DdlGen_Oracle::writeMatViewQuery(std::wostream& out, const MatView& matView)
{
    out << (prettyPrint_ ? L'\n' : L' ');
    writeKeywordLiteral(out, L"as");
    out << (prettyPrint_ ? L'\n' : L' ');
    writeEndOfLine(out, matView.getSubquery());
}

} // namespace orvo::schema
