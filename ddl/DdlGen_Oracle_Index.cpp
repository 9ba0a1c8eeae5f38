// CREATE INDEX in its forms, the index attributes and partitioning clauses, and ALTER INDEX, for every Oracle
// release. The forms that a release lacks write nothing here; the release classes that have them override them.
#include "ddl/DdlGen_Oracle.h"

#include "foundation/sql/Literal.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/CaseWriter.h"
#include "schema/ColumnList.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartitioning.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {

namespace {

// Calls `visit` with each of the index's columns in position order; a position that holds no column is skipped.
// No list is built: every index statement walks its columns, and most indexes have no hole to look for.
template <typename Visit> void forEachColumn(const Index& index, Visit&& visit)
{
    const ColumnList& list = index.getColumns();
    const unsigned count = list.getColumnCount();
    // A complete list has no holes, so each lookup can be dereferenced directly, without the cost
    // of guarding it. Positions count from 1.
    if (list.isComplete()) {
        for (unsigned id = 1; id <= count; ++id)
            visit(*index.getColumn(id));
        return;
    }
    for (unsigned id = 1; id <= count; ++id) {
        const IndexColumn* column = nullptr;
        // A hole shows itself as a runtime_error from the lookup. With three positions and a hole
        // at 2, columns 1 and 3 are visited. The call to `visit` stays outside the try block, so
        // that an error raised while writing a column reaches the caller and is not mistaken for a
        // hole.
        try {
            column = index.getColumn(id);
        } catch (const std::runtime_error&) {
            continue;
        }
        visit(*column);
    }
}

std::vector<const IndexPartition*> partitionsOf(const IndexPartitioning& partitioning)
{
    // The list holds plain pointers into the partitioning and must not outlive it. Positions count
    // from 1, and one without a partition is skipped, so the list can be shorter than
    // getPartitionCount().
    std::vector<const IndexPartition*> partitions;
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos) {
        if (const IndexPartition* partition = partitioning.getIndexPartitioning(pos))
            partitions.push_back(partition);
    }
    return partitions;
}

// The distinct non-empty tablespaces of the partitions, in order of first appearance.
std::vector<sql::Identifier> tablespacesOf(const IndexPartitioning& partitioning)
{
    std::vector<sql::Identifier> names;
    for (const IndexPartition* partition : partitionsOf(partitioning)) {
        const sql::Identifier& tablespace = partition->getSegmentAttributes().getTablespace();
        // The linear search keeps the first-seen order, which a sorted set would lose. Partitions
        // in A, B, none and A give the list A, B.
        if (!tablespace.empty() && std::find(names.begin(), names.end(), tablespace) == names.end())
            names.push_back(tablespace);
    }
    return names;
}

// The partitioning of the index's table, for a heap or index-organized table.
const TablePartitioning* tablePartitioningOf(const Index& index)
{
    // The cast also covers an index with no table and one whose owner is not a Table, such as a
    // cluster: both give null.
    const auto* table = dynamic_cast<const Table*>(index.getTable());
    if (table == nullptr)
        return nullptr;
    // The static casts below rely on the organization type matching the object's class, so a new
    // case needs the cast that belongs to its type.
    switch (table->getOrganizationType()) {
    case tableorg::kHeap:
        return static_cast<const TableOrgHeap*>(table->getOrganization())->getPartitioning();
    case tableorg::kIndexOrganized:
        return static_cast<const TableOrgIot*>(table->getOrganization())->getPartitioning();
    default:
        return nullptr;
    }
}

// Callers pass one word of flags that also carries index options such as ONLINE; this mask picks
// out the part handed to the segment clauses.
constexpr unsigned kPhysicalFlags = physflag::kAll;
constexpr unsigned kPartitioningFlag = physflag::kPartitioning;

} // namespace

// CREATE INDEX.

namespace {

/// IOT, nested-table, secondary, ANSI and LOB indexes come with their table or LOB.
bool isCreatedOnItsOwn(const Index& index)
{
    switch (index.getIndexType()) {
    case Index::kNormal:
    case Index::kBitmap:
    case Index::kCluster:
    case Index::kDomain:
    case Index::kBitmapJoin:
        return true;
    default:
        return false;
    }
}

} // namespace

void DdlGen_Oracle::writeCreateIndex(std::wostream& out, const Index& index, unsigned flags)
{
    // This test comes before the name and text checks, so an index that arrives with its table or
    // LOB is passed over silently, with no warning in the script.
    if (!isCreatedOnItsOwn(index))
        return;
    const sql::Identifier& owner = index.getSchemaName(nullptr);
    // Names are checked first because their warning can tell which name was refused. Each check
    // returns at once, so an index with both a bad name and a bad text gets one warning.
    if (const sql::Identifier* refused = findUnsafeIndexName(index)) {
        writeUnsafeNameWarning(out, L"Index", owner, index.getName(), *refused);
        return;
    }
    if (leaveOutUnsafeIndex(out, index))
        return;
    // Any other name the statement writes (a tablespace, a joined table) leaves the index out as well.
    writeNamedObject(out, L"Index", owner, index.getName(), [&](std::wostream& statement) {
        // isCreatedOnItsOwn has already let through just five types, so the default branch can
        // only be the bitmap join index. A type added there needs its own case here.
        switch (index.getIndexType()) {
        case Index::kNormal:
            writeCreateNormalIndex(statement, index, flags);
            break;
        case Index::kBitmap:
            writeCreateBitmapIndex(statement, index, flags);
            break;
        case Index::kCluster:
            writeCreateClusterIndex(statement, index, flags);
            break;
        case Index::kDomain:
            writeCreateDomainIndex(statement, index, flags);
            break;
        default:
            writeCreateBitmapJoinIndex(statement, index, flags);
            break;
        }
    });
}

void DdlGen_Oracle::writeCreateNormalIndex(std::wostream& out, const Index& index, unsigned flags)
{
    const int indent = workingIndent();
    // The head ends with " on ", so the indexed table must follow directly, and the tail can only
    // come after the closing bracket of the columns.
    writeIndexHead(out, index.isUnique() ? L"Create unique index " : L"Create index ", index);
    writeIndexedColumns(out, indent, index);
    writeIndexTail(out, indent, index, flags);
    writeStatementEnd(out);
}

// Oracle 7.3 and later.
void DdlGen_Oracle::writeCreateBitmapIndex(std::wostream&, const Index&, unsigned) {}

void DdlGen_Oracle::writeCreateClusterIndex(std::wostream& out, const Index& index, unsigned flags)
{
    writeIndexHead(out, L"Create index ", index);
    // A cluster index has no column list, since it is built on the cluster key. This call also
    // writes the index attributes, so writeIndexTail, with its partitioning clause, is not used.
    writeClusterIndexTarget(out, index, flags);
    writeStatementEnd(out);
}

// Oracle 8i and later.
void DdlGen_Oracle::writeCreateDomainIndex(std::wostream&, const Index&, unsigned) {}

// Oracle 9i and later.
void DdlGen_Oracle::writeCreateBitmapJoinIndex(std::wostream&, const Index&, unsigned) {}

void DdlGen_Oracle::writeUsingIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags)
{
    // USING INDEX gets the segment attributes alone; options such as REVERSE or key compression
    // are not written on this path.
    writeSegmentAttributes(out, indent, index.getSegmentAttributes(), flags & kPhysicalFlags, &index);
}

// Index clauses.

void DdlGen_Oracle::writeIndexHead(std::wostream& out, const wchar_t* keyword, const Index& index)
{
    writeKeyword(out, keyword);
    writeQualifiedName(out, index.getSchemaName(nullptr), index.getName());
    writeKeywordLiteral(out, L" on ");
}

void DdlGen_Oracle::writeIndexColumnSeparator(std::wostream& out, int indent, bool& first)
{
    // `first` belongs to the caller and lives through one list. At indent 2, trailing commas put
    // the next column at 4; leading commas start the line at 2, and the two characters of ", "
    // bring the column to 4 as well. With the layout off, everything stays on one line.
    if (first) {
        first = false;
    } else if (indent < 0) {
        util::writeText(out, L", ", 2);
    } else if (trailingCommas_) {
        util::writeText(out, L",", 1);
        writeNewLineIndent(out, indent + 2);
    } else {
        writeNewLineIndent(out, indent);
        util::writeText(out, L", ", 2);
    }
}

void DdlGen_Oracle::writeIndexedColumns(std::wostream& out, int indent, const Index& index)
{
    writeQualifiedName(out, index.getTableOwner(nullptr), index.getTableName());
    writeNewLineIndent(out, indent);
    util::writeText(out, L"(", 1);
    writeNewLineIndent(out, deeper(indent, 2));
    bool first = true;
    forEachColumn(index, [&](const IndexColumn& column) {
        writeIndexColumnSeparator(out, indent, first);
        writeIndexColumn(out, column);
    });
    writeNewLineIndent(out, indent);
    util::writeText(out, L")", 1);
}

void DdlGen_Oracle::writeIndexColumn(std::wostream& out, const IndexColumn& column)
{
    // An expression marks a function-based column and is written exactly as stored, with no
    // quoting. That is why writeCreateIndex runs areIndexTextsSafe before it comes this far.
    if (column.getExpression().empty())
        writeMemberPath(out, column.getQualMemberName());
    else
        out << column.getExpression();
    if (column.isDescending())
        writeKeywordLiteral(out, L" desc");
}

void DdlGen_Oracle::writeIndexTail(std::wostream& out, int indent, const Index& index, unsigned flags)
{
    // The partitioning clause comes first; the index-level attributes follow it, so that a reverse-key or
    // compressed partitioned index keeps REVERSE and COMPRESS.
    const IndexPartitioning* partitioning = index.getPartitioning();
    // Without the partitioning flag a partitioned index is written as a plain one. Anything that
    // is not local goes to the global writer, which checks the locality again and writes nothing
    // for other values.
    if ((flags & kPartitioningFlag) != 0 && partitioning != nullptr) {
        if (partitioning->getLocality() == IndexPartitioning::kLocal)
            writeLocalIndexPartitioning(out, indent, index, *partitioning, flags);
        else
            writeGlobalIndexPartitioning(out, indent, *partitioning, flags);
    }
    writeIndexAttributes(out, indent, index, flags);
}

void DdlGen_Oracle::writeIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags)
{
    // Oracle accepts neither LOGGING nor storage clauses for an index on a temporary table, so
    // both this clause and the segment attributes further down are skipped.
    if (!index.isTemporary())
        writeLoggingClause(out, indent, index.isLogging(), true);
    // ONLINE, COMPUTE STATISTICS and NOSORT describe how the index is built, not what it is, so
    // they come from the caller's flags and not from the index.
    if ((flags & physflag::kOnline) != 0)
        writeKeywordLine(out, indent, L"online");
    if ((flags & physflag::kComputeStatistics) != 0)
        writeKeywordLine(out, indent, L"compute statistics");
    writeKeyCompression(out, indent, index.getPrefixLength(), false);
    // Oracle does not allow NOSORT together with REVERSE. The lasting property of the index wins,
    // and the build hint is dropped.
    if (index.isReversed())
        writeKeywordLine(out, indent, L"reverse");
    else if ((flags & physflag::kNoSort) != 0)
        writeKeywordLine(out, indent, L"nosort");
    if (!index.isTemporary())
        writeSegmentAttributes(out, indent, index.getSegmentAttributes(), flags & kPhysicalFlags, &index);
    writeParallelClause(out, indent, index.getParallel(), false);
}

void DdlGen_Oracle::writeClusterIndexTarget(std::wostream& out, const Index& index, unsigned flags)
{
    writeKeywordLiteral(out, L"cluster ");
    writeQualifiedName(out, index.getTableOwner(nullptr), index.getTableName());
    writeIndexAttributes(out, workingIndent(), index, flags);
}

void DdlGen_Oracle::writeDomainIndexClause(std::wostream& out, const Index& index)
{
    const int indent = workingIndent();
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"indextype is ");
    writeQualifiedName(out, index.getDomainIndexTypeOwner(nullptr), index.getDomainIndexTypeName());
    writeParallelClause(out, indent, index.getParallel(), false);
    writeDomainIndexParameters(out, indent, index.getParameters());
}

bool DdlGen_Oracle::writeDomainIndexParameters(std::wostream& out, int indent, const std::wstring& text)
{
    // An empty text writes no clause at all, and the result tells the caller whether anything was
    // written.
    if (text.empty())
        return false;
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"parameters ( ");
    // The parameters are free text inside a string literal, so they go through the literal writer,
    // which takes care of the quotes.
    sql::writeQuotedLiteral(out, text);
    out << L" )";
    return true;
}

void DdlGen_Oracle::writeBitmapJoinIndexBody(std::wostream& out, const Index& index, unsigned flags)
{
    const int indent = workingIndent();
    using TableName = std::pair<sql::Identifier, sql::Identifier>;
    // Alias numbers are the positions in this list; the fact table is 0.
    std::vector<TableName> tables{{index.getTableOwner(nullptr), index.getTableName()}};
    // A table that is not in the list gives tables.size(). The column walk reads that as the next
    // free number, the join conditions as a failed lookup.
    const auto aliasOf = [&tables](const TableName& table) {
        return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), table) - tables.begin());
    };
    writeQualifiedName(out, tables.front().first, tables.front().second);
    writeNewLineIndent(out, indent);
    out << L'(';
    writeNewLineIndent(out, deeper(indent, 2));
    bool first = true;
    forEachColumn(index, [&](const IndexColumn& column) {
        writeIndexColumnSeparator(out, indent, first);
        const sql::Identifier& owner = column.getTableOwner(nullptr);
        // A column without a table owner is written bare, and its table does not enter the FROM
        // list.
        if (!owner.empty()) {
            const TableName table{owner, column.getTableName()};
            // The number is taken before the table is appended, so it equals the position the
            // table then gets. Columns from two dimension tables, then the first again, give J1,
            // J2, J1; a column of the fact table gives F.
            std::size_t alias = aliasOf(table);
            if (alias == tables.size())
                tables.push_back(table);
            writeIdentifier(out, makeJoinAlias(static_cast<unsigned>(alias)));
            out << L'.';
        }
        writeMemberPath(out, column.getQualMemberName());
        if (column.isDescending())
            writeKeywordLiteral(out, L" desc");
    });
    writeNewLineIndent(out, indent);
    out << L')';
    writeNewLineIndent(out, deeper(indent, 1));
    writeKeywordLiteral(out, L"from ");
    // The FROM list has to follow the columns, because walking them is what fills `tables`.
    // Further tables are indented by 6, which lines them up after "from ": one for its own indent
    // and five for its characters.
    for (std::size_t alias = 0; alias < tables.size(); ++alias) {
        if (alias > 0) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 6));
        }
        writeQualifiedName(out, tables[alias].first, tables[alias].second);
        out << L' ';
        writeIdentifier(out, makeJoinAlias(static_cast<unsigned>(alias)));
    }
    // Join conditions count from 0, unlike columns and partitions. The leading blanks in "  and "
    // make it as wide as "where ", so the conditions line up.
    for (unsigned pos = 0; pos < index.getJoinConditionCount(); ++pos) {
        const int condition = static_cast<int>(pos);
        writeNewLineIndent(out, indent);
        writeKeyword(out, pos == 0 ? L"where " : L"  and ");
        writeIdentifier(out, makeJoinAlias(0));
        out << L'.';
        writeIdentifier(out, index.getFactColumnName(condition));
        out << L" = ";
        // This lookup adds no table, as the FROM list is already written. If no indexed column
        // brought the table in, an SQL comment stands in the alias's place to mark the spot in the
        // script.
        const std::size_t alias =
            aliasOf({index.getJoinTableOwner(condition, nullptr), index.getJoinTableName(condition)});
        if (alias < tables.size()) {
            writeIdentifier(out, makeJoinAlias(static_cast<unsigned>(alias)));
            out << L'.';
        } else {
            out << L"/* ERROR: Join table not found in FROM tables */ ";
        }
        writeIdentifier(out, index.getJoinColumnName(condition));
    }
    const IndexPartitioning* partitioning = index.getPartitioning();
    // Oracle has no global partitioning for bitmap indexes, so only a local one is written here;
    // that is why the shared writeIndexTail is not used.
    if ((flags & kPartitioningFlag) != 0 && partitioning != nullptr &&
        partitioning->getLocality() == IndexPartitioning::kLocal)
        writeLocalIndexPartitioning(out, indent, index, *partitioning, flags);
    writeIndexAttributes(out, indent, index, flags);
}

sql::Identifier DdlGen_Oracle::makeJoinAlias(unsigned number)
{
    // The fact table is always number 0 and becomes F; number 3 becomes J3. The FROM list, columns
    // and conditions all take their aliases from here, so they agree.
    return sql::Identifier(number == 0 ? std::wstring(L"F") : L"J" + std::to_wstring(number));
}

// Index partitioning. With the layout off, the partition lists stay on the statement's line, as every other list
// does.

void DdlGen_Oracle::writeGlobalIndexPartitioning(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                                 unsigned flags)
{
    const int method = partitioning.getPartitioningType();
    // Oracle partitions a global index by range or by hash. Anything else is turned away before
    // the first word is written, so no half clause is left behind.
    if (partitioning.getLocality() != IndexPartitioning::kGlobal ||
        (method != IndexPartitioning::kTypeRange && method != IndexPartitioning::kTypeHash))
        return;
    writeNewLineIndent(out, indent);
    // The column is summed up so that the key columns wrap under their own list: at indent 2,
    // "global partition by " adds 20 and "range" 5, which gives 27.
    int column = indent + writeKeywordLiteral(out, L"global partition by ");
    column += writeKeyword(out, method == IndexPartitioning::kTypeRange ? L"range" : L"hash");
    writeKeyColumns(out, partitioning.getPartitioningKeyColumns(), column, column, 3, 80);
    // The hash form gives a number of partitions and their tablespaces, and so ends before the
    // list of named partitions with bounds.
    if (method == IndexPartitioning::kTypeHash) {
        writeHashIndexPartitions(out, indent, partitioning, flags);
        return;
    }
    writeNewLineIndent(out, indent);
    // These four characters set the first partition at indent + 4, the same depth that later ones
    // get after their comma.
    out << L"  ( ";
    bool first = true;
    for (const IndexPartition* partition : partitionsOf(partitioning)) {
        if (!first) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 4));
        }
        first = false;
        writeIndexPartition(out, deeper(indent, 4), *partition, flags);
    }
    out << L" )";
}

void DdlGen_Oracle::writeIndexPartition(std::wostream& out, int indent, const IndexPartition& partition, unsigned flags)
{
    writeIndexPartitionName(out, indent, partition, flags);
    writeRangeBound(out, indent, partition.getHighValue());
    // A null value means that the partition has no setting of its own. Leaving the clause out lets
    // it take the index's setting, where writing NOLOGGING would change it.
    if (!partition.getLogging().isNull())
        writeLoggingClause(out, deeper(indent, indentWidth_), partition.getLogging().isTrue(), true);
    writeSegmentAttributes(out, deeper(indent, indentWidth_), partition.getSegmentAttributes(), flags & kPhysicalFlags,
                           nullptr);
}

void DdlGen_Oracle::writeIndexPartitionName(std::wostream& out, int, const IndexPartition& partition, unsigned)
{
    writeKeywordLiteral(out, L"partition");
    // A generated name is not repeated, so the database gives the partition a new one; the word
    // PARTITION alone is enough.
    if (!partition.isGenerated()) {
        out << L' ';
        writeIdentifier(out, partition.getName());
    }
}

void DdlGen_Oracle::writeHashIndexPartitions(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                             unsigned flags)
{
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"partitions ");
    // The count takes in all positions while STORE IN lists distinct tablespaces: four partitions
    // spread over A and B give "partitions 4" and a list of A, B. Oracle deals the partitions out
    // over that list in turn.
    out << partitioning.getPartitionCount();
    const std::vector<sql::Identifier> tablespaces = tablespacesOf(partitioning);
    if (tablespaces.empty())
        return;
    writeNewLineIndent(out, indent);
    writeStoreInClause(out, indent, tablespaces, flags);
}

void DdlGen_Oracle::writeLocalIndexPartitioning(std::wostream& out, int indent, const Index& index,
                                                const IndexPartitioning& partitioning, unsigned flags)
{
    if (partitioning.getLocality() != IndexPartitioning::kLocal)
        return;
    writeNewLineIndent(out, indent);
    // This column, just past "local ", serves the hash form, whose STORE IN list continues on the
    // same line.
    const int column = deeper(indent, writeKeywordLiteral(out, L"local "));
    const TablePartitioning* tablePartitioning = tablePartitioningOf(index);
    // LOCAL on its own is a complete clause: Oracle then derives the index partitions from those
    // of the table. An index whose table is not at hand therefore still gets a valid statement.
    if (tablePartitioning == nullptr)
        return;
    // The table's method decides, not the index's, because a local index follows its table
    // partition by partition. Methods without a case keep the bare LOCAL.
    switch (tablePartitioning->getType()) {
    case 1: // range
    case 4: // list
        writeLocalIndexPartitions(out, indent, index, partitioning, flags);
        break;
    case 2: // hash
        writeLocalHashIndexPartitions(out, column, partitioning, flags);
        break;
    default: // system, reference and the composite methods
        break;
    }
}

void DdlGen_Oracle::writeLocalIndexPartitions(std::wostream& out, int indent, const Index& index,
                                              const IndexPartitioning& partitioning, unsigned flags)
{
    // The model holds no default key compression of the partitions: it is unknown (0), or off (1) for an
    // index without key compression.
    const int defaultCompression = index.getPrefixLength().isNull() ? 1 : 0;
    const bdt::Boolean& defaultLogging = partitioning.getLogging();
    const int attributeIndent = deeper(indent, 2 + indentWidth_);
    out << L"( ";
    bool first = true;
    for (const IndexPartition* partition : partitionsOf(partitioning)) {
        if (!first) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 2));
        }
        first = false;
        writeIndexPartitionName(out, deeper(indent, 2), *partition, flags);
        // The entry still has to be there, since Oracle matches the list to the table's partitions
        // by position. For a generated partition it is just the word PARTITION, without
        // attributes.
        if (partition->isGenerated())
            continue;
        const bdt::Boolean& compression = partition->getCompression();
        // True maps to 2 and false to 1, to compare with the default. In an index without key
        // compression, a partition with compression off writes nothing; in a compressed index the
        // default is 0, which equals neither, so a set value is written out.
        if (!compression.isNull() && (compression.isTrue() ? 2 : 1) != defaultCompression)
            writeBooleanCompression(out, attributeIndent, compression, true);
        const bdt::Boolean& logging = partition->getLogging();
        // Only a setting that differs from the default of the partitioning is written, which keeps
        // long partition lists short.
        if (!logging.isNull() && logging != defaultLogging)
            writeLoggingClause(out, attributeIndent, logging.isTrue(), true);
        writeSegmentAttributes(out, attributeIndent, partition->getSegmentAttributes(), flags & kPhysicalFlags,
                               nullptr);
    }
    out << L" )";
}

void DdlGen_Oracle::writeLocalHashIndexPartitions(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                                  unsigned flags)
{
    // When no partition names a tablespace the list is empty, nothing is added, and the statement
    // keeps the plain LOCAL already written.
    writeStoreInClause(out, indent, tablespacesOf(partitioning), flags);
}

void DdlGen_Oracle::writeStoreInClause(std::wostream& out, int column, const std::vector<sql::Identifier>& names,
                                       unsigned)
{
    // STORE IN needs at least one name: without any the clause is left out.
    if (names.empty())
        return;
    // Further names line up under the first: the eleven characters of "store in ( " move a start
    // at column 8 to 19.
    column = deeper(column, writeKeywordLiteral(out, L"store in ( "));
    bool first = true;
    for (const sql::Identifier& name : names) {
        if (!first) {
            out << L',';
            writeNewLineIndent(out, column);
        }
        first = false;
        writeIdentifier(out, name);
    }
    out << L" )";
}

bool DdlGen_Oracle::leavesOutIndex(const Index& index, unsigned) const
{
    // This answers in advance whether writeCreateIndex would put a warning in place of the
    // statement, so it must repeat the same checks. An index that comes with its table gives
    // false: it is never written, but not refused either.
    return isCreatedOnItsOwn(index) && (!areIndexNamesSafe(index) || !areIndexTextsSafe(index));
}

bool DdlGen_Oracle::leaveOutUnsafeIndex(std::wostream& out, const Index& index)
{
    if (areIndexTextsSafe(index))
        return false;
    // The warning is written here, so a caller that gets true has only to return.
    writeUnsafeTextWarning(out, L"Index", index.getSchemaName(nullptr), index.getName());
    return true;
}

bool DdlGen_Oracle::areIndexTextsSafe(const Index& index)
{
    // These are the stored texts that reach the script as free text: the parameters, the column
    // expressions and the partition bounds. A clause that writes another such text needs its check
    // added here. One failure settles the result; later texts are then no longer tested.
    bool safe = isScriptSafeText(index.getParameters());
    forEachColumn(index, [&](const IndexColumn& column) { safe = safe && isScriptSafeText(column.getExpression()); });
    if (const IndexPartitioning* partitioning = index.getPartitioning()) {
        for (const IndexPartition* partition : partitionsOf(*partitioning))
            safe = safe && isScriptSafeText(partition->getHighValue());
    }
    return safe;
}

// ALTER INDEX.

void DdlGen_Oracle::writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const Index& index, unsigned changes)
{
    // The names come from the caller, not from `index`, and are checked before any output, so that
    // no part of a statement is written under a refused name.
    requireSafeNames("DdlGen_Oracle::writeAlterIndex", {&owner, &name});
    // Only a domain index has parameters, so the change bit is ignored for other types.
    const bool withParameters = (changes & indexalter::kParameters) != 0 && index.getIndexType() == Index::kDomain;
    // The parameters are the only free text this statement writes, so no other text is checked. If
    // refused, the whole statement is left out, including changes that do not depend on them.
    if (withParameters && !isScriptSafeText(index.getParameters())) {
        writeUnsafeTextWarning(out, L"Alter index", owner, name);
        return;
    }
    // A fixed indent: every clause on its own line, whatever the layout.
    constexpr int kIndent = 2;
    writeKeywordLiteral(out, L"Alter index ");
    writeQualifiedName(out, owner, name);
    // A rebuild restates logging, segment attributes and parallel degree from the index whether or
    // not they changed, since the index is built anew. Without it, each clause needs its own
    // change bit.
    if ((changes & indexalter::kRebuild) != 0) {
        writeKeywordLine(out, kIndent, L"rebuild");
        // REVERSE applies to B-tree indexes, so other types, such as bitmap ones, are rebuilt
        // without the keyword.
        if (index.getIndexType() == Index::kNormal || index.getIndexType() == Index::kCluster)
            writeOptionalKeyword(out, kIndent, L"reverse", index.isReversed(), true, true);
        if ((changes & indexalter::kCompression) != 0)
            writeKeyCompression(out, kIndent, index.getPrefixLength(), true);
        writeLoggingClause(out, kIndent, index.isLogging(), true);
        writeSegmentAttributes(out, kIndent, index.getSegmentAttributes(), changes & kPhysicalFlags, &index);
        writeParallelClause(out, kIndent, index.getParallel(), false);
        if (index.isAnalyzed())
            writeKeywordLine(out, kIndent, L"compute statistics");
    } else {
        // `changes` holds the physical flags beside the alter bits. Without a rebuild only the
        // physical attributes are written, because moving an index to another tablespace takes a
        // rebuild.
        if ((changes & kPhysicalFlags) != 0)
            writePhysicalAttributes(out, kIndent, index.getSegmentAttributes(), changes & kPhysicalFlags, &index);
        if ((changes & indexalter::kLogging) != 0)
            writeLoggingClause(out, kIndent, index.isLogging(), true);
        if ((changes & indexalter::kParallel) != 0)
            writeParallelClause(out, kIndent, index.getParallel(), true);
    }
    // The parameters follow either branch, so a domain index can be rebuilt with them or have them
    // changed alone.
    if (withParameters)
        writeDomainIndexParameters(out, kIndent, index.getParameters());
    writeStatementEnd(out);
}

} // namespace orvo::schema
