// Oracle 8.0 forms of materialized views and hash clusters, kept by the later releases.
#include "ddl/DdlGen_Ora8_0.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "schema/Cluster.h"
#include "schema/MatView.h"

#include <ostream>

namespace orvo::schema {

// Writes materialized views under that name, where the Oracle 7.3 generator says snapshot, and
// clusters with a possible single table form. Creation emits header, refresh clause and query in
// order, then the block end, and writes no statement for prebuilt views or those that
// leaveOutUnsafeMatView holds back. The refresh clause is driven by three separate codes, for
// mode, type and method, and mode decides first.
void DdlGen_Ora8_0::writeCreateMatView(std::wostream& out, const MatView& matView)
{
    if (matView.isPrebuilt() || leaveOutUnsafeMatView(out, matView))
        return;
    writeMatViewHeader(out, matView);
    writeMatViewRefresh(out, matView);
    writeMatViewQuery(out, matView);
    writeBlockEnd(out);
}

void DdlGen_Ora8_0::writeMatViewRefresh(std::wostream& out, const MatView& matView)
{
    writeNewLineIndent(out, workingIndent());
    const int mode = matView.getRefreshMode();
    // NEVER REFRESH stands in for the whole clause, so type, timing and method are ignored in mode
    // 0 and the method returns at once.
    if (mode == 0) {
        writeKeywordLiteral(out, L"never refresh");
        return;
    }
    writeKeywordLiteral(out, L"refresh");
    switch (matView.getRefreshType()) {
    case 1:
        writeKeywordLiteral(out, L" complete");
        break;
    case 2:
        writeKeywordLiteral(out, L" fast");
        break;
    case 3:
        writeKeywordLiteral(out, L" force");
        break;
    default:
        break;
    }
    // Only mode 3 reads the start time and the next expression; in modes 1 and 2 stored values are
    // passed over, because ON DEMAND and ON COMMIT take the place of a schedule. Type 2, mode 2
    // and method 2 together give "refresh fast on commit with primary key".
    if (mode == 1) {
        writeKeywordLiteral(out, L" on demand");
    } else if (mode == 2) {
        writeKeywordLiteral(out, L" on commit");
    } else if (mode == 3) {
        const dbi::Timestamp start = matView.getStartWithTime();
        if (!start.isNull()) {
            writeKeywordLiteral(out, L" start with ");
            writeStartWithTime(out, start);
        }
        if (!matView.getNextExpression().empty()) {
            writeKeywordLiteral(out, L" next ");
            out << matView.getNextExpression();
        }
    }
    if (matView.getRefreshMethod() == 1)
        writeKeywordLiteral(out, L" with rowid");
    else if (matView.getRefreshMethod() == 2)
        writeKeywordLiteral(out, L" with primary key");
}

void DdlGen_Ora8_0::writeDropMatView(std::wostream& out, const MatView& matView)
{
    writeDropStatement(out, L"materialized view", matView.getSchemaName(nullptr), matView.getName(), nullptr);
}

void DdlGen_Ora8_0::renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName)
{
    // The ALTER form carries the owner, so this needs no comparison with the current schema as the
    // Oracle 7.3 version does.
    writeAlterRenameStatement(out, L"materialized view", owner, oldName, newName);
}

void DdlGen_Ora8_0::writeClusterTypeClause(std::wostream& out, const Cluster& cluster)
{
    const int indent = workingIndent();
    if (cluster.getClusterType() == Cluster::kIndexCluster) {
        writeKeywordLine(out, indent, L"index");
    } else if (cluster.getClusterType() == Cluster::kHashCluster) {
        // The line is opened once here, so that "single table" and "hashkeys" share it.
        writeNewLineIndent(out, indent);
        if (cluster.isSingleTable())
            writeKeywordLiteral(out, L"single table ");
        writeKeywordLiteral(out, L"hashkeys ");
        if (cluster.getHashKeys().isNull())
            out << L'0';
        else
            out << cluster.getHashKeys().toString(L'.');
        // HASH IS follows HASHKEYS here, the reverse of the Oracle 7.3 order, which is why this
        // method repeats the branch instead of calling the base.
        if (!cluster.getHashExpression().empty()) {
            writeKeywordLine(out, indent, L"hash is ");
            out << cluster.getHashExpression();
        }
    }
}

} // namespace orvo::schema
