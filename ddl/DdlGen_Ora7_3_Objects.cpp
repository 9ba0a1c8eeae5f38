// Oracle 7.3 forms of snapshots and hash clusters.
#include "ddl/DdlGen_Ora7_3.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "schema/Cluster.h"
#include "schema/MatView.h"

#include <ostream>
#include <stdexcept>

namespace orvo::schema {

// Writes materialized views under their older name, snapshot, and the type clause of clusters.
// Creation runs head, refresh clause and query in that order and closes with a block end; a
// prebuilt view, or one that leaveOutUnsafeMatView holds back, gets no create statement. The
// refresh clause relies on writeStartWithTime, which the Oracle 8.0 generator also calls for its
// own refresh clause.
void DdlGen_Ora7_3::writeCreateMatView(std::wostream& out, const MatView& matView)
{
    if (matView.isPrebuilt() || leaveOutUnsafeMatView(out, matView))
        return;
    writeKeywordLiteral(out, L"Create snapshot ");
    writeQualifiedName(out, matView.getSchemaName(nullptr), matView.getName());
    writeMatViewRefresh(out, matView);
    writeMatViewQuery(out, matView);
    writeBlockEnd(out);
}

void DdlGen_Ora7_3::writeMatViewRefresh(std::wostream& out, const MatView& matView)
{
    const wchar_t* type = nullptr;
    switch (matView.getRefreshType()) {
    case 1:
        type = L" complete";
        break;
    case 2:
        type = L" fast";
        break;
    case 3:
        type = L" force";
        break;
    case 4:
        type = L"";
        break;
    default:
        break;
    }
    const dbi::Timestamp start = matView.getStartWithTime();
    const std::wstring& next = matView.getNextExpression();
    if (type == nullptr && start.isNull() && next.empty())
        return;
    writeNewLineIndent(out, workingIndent());
    writeKeywordLiteral(out, L"refresh");
    writeKeyword(out, type);
    // Start and next are independent and must keep this order. With type 2 and both set, the
    // clause reads "refresh fast start with to_date(...) next sysdate + 1", where the part after
    // "next" is the stored expression, copied unchanged.
    if (!start.isNull()) {
        writeKeywordLiteral(out, L" start with ");
        writeStartWithTime(out, start);
    }
    if (!next.empty()) {
        writeKeywordLiteral(out, L" next ");
        out << next;
    }
}

void DdlGen_Ora7_3::writeStartWithTime(std::wostream& out, const dbi::Timestamp& time)
{
    const std::wstring text = dbi::GregorianCalendar::getInstance().format(time, L"%*%s%0%Y-%m-%d %T");
    writeKeywordLiteral(out, L"to_date");
    // The mask must match the text. A year before zero puts a minus sign in front, which only
    // SYYYY reads; other times use YYYY. Seconds are the finest unit, since an Oracle DATE holds
    // no fractions.
    out << L"('" << text << (text.starts_with(L'-') ? L"', 'SYYYY" : L"', 'YYYY") << L"-MM-DD HH24:MI:SS')";
}

void DdlGen_Ora7_3::writeDropMatView(std::wostream& out, const MatView& matView)
{
    writeDropStatement(out, L"snapshot", matView.getSchemaName(nullptr), matView.getName(), nullptr);
}

void DdlGen_Ora7_3::renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName)
{
    // Oracle's RENAME statement takes no owner and acts on the current schema. Another owner has
    // to be refused here, or an object of the same name in the wrong schema could be renamed.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameMatView(): owner does not match current schema!");
    requireSafeNames("DdlGen_Ora7_3::renameMatView", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

void DdlGen_Ora7_3::writeClusterTypeClause(std::wostream& out, const Cluster& cluster)
{
    const int indent = workingIndent();
    if (cluster.getClusterType() == Cluster::kIndexCluster) {
        writeKeywordLine(out, indent, L"index");
    } else if (cluster.getClusterType() == Cluster::kHashCluster) {
        // Oracle 7.3 reads HASH IS before HASHKEYS.
        if (!cluster.getHashExpression().empty()) {
            // The expression is optional and is copied as it stands. With the expression id and
            // 500 keys, the lines are "hash is id" and "hashkeys 500".
            writeKeywordLine(out, indent, L"hash is ");
            out << cluster.getHashExpression();
        }
        writeKeywordLine(out, indent, L"hashkeys ");
        // HASHKEYS is what makes a cluster a hash cluster, so the clause is written even without a
        // stored count, with 0 in its place.
        if (cluster.getHashKeys().isNull())
            out << L'0';
        else
            out << cluster.getHashKeys().toString(L'.');
    }
}

} // namespace orvo::schema
