// The partitioning clause of CREATE TABLE: methods, partition lists, bounds, templates and subpartitions.
// DdlGen_Oracle writes no method at all; each release class adds the methods it introduced.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/SegmentAttributesDiff.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/SegmentAttributes.h"
#include "schema/SubpartTemplate.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"

#include <ostream>
#include <sstream>
#include <string>

namespace orvo::schema {

namespace {

// kNone covers each type outside the composite range, and both writeSubpartitioning and
// writeSubpartitionList write nothing for it.
enum class Subpartitioning { kNone, kRange, kHash, kList };

// The subpartition method of a composite partitioning type (6 range-range ... 14 list-list).
Subpartitioning subpartitioningOf(const TablePartitioning& partitioning)
{
    const int type = partitioning.getType();
    if (type < 6 || type > 14)
        return Subpartitioning::kNone;
    // Composite types come in groups of three, one group per partition method, each ordered range,
    // hash, list. Type 7 gives 1 % 3 = 1, hash; type 11 gives 5 % 3 = 2, list; type 12 gives 6 % 3
    // = 0, range. A new type code must keep this order or be handled before the switch.
    switch ((type - 6) % 3) {
    case 0:
        return Subpartitioning::kRange;
    case 1:
        return Subpartitioning::kHash;
    default:
        return Subpartitioning::kList;
    }
}

// Null equals null.
bool sameBoolean(const bdt::Boolean& left, const bdt::Boolean& right)
{
    // A null on one side only counts as a difference, so an unknown setting is not taken for
    // false.
    if (left.isNull() || right.isNull())
        return left.isNull() && right.isNull();
    return left.isTrue() == right.isTrue();
}

// Writes the entries of a partition list: "  ( ", the entries separated by "," and a line break, " )".
template <class WriteEntry>
void writeEntryList(std::wostream& out, int indent, int entryIndent, unsigned count, WriteEntry writeEntry)
{
    // Positions passed to writeEntry start at 1, as the partition getters expect. Apart from the
    // system method, callers set entryIndent four deeper than indent, which is the width of "  (
    // ", so later entries stand beneath the first.
    DdlGen_Base::writeNewLineIndent(out, indent);
    out << L"  ( ";
    for (unsigned position = 1; position <= count; ++position) {
        if (position > 1) {
            out << L',';
            DdlGen_Base::writeNewLineIndent(out, entryIndent);
        }
        writeEntry(position);
    }
    out << L" )";
}

// " values ( ", the list values ("DEFAULT" alone as a keyword, else as stored), " )".
void writeValueList(DdlGen_Oracle& generator, std::wostream& out, const std::wstring& values)
{
    generator.writeKeywordLiteral(out, L" values ( ");
    // Only a list that consists of DEFAULT and nothing else matches. Other text holds literals
    // whose letter case matters, so it must not pass through the keyword writer.
    if (values == L"DEFAULT")
        generator.writeKeyword(out, values);
    else
        out << values;
    out << L" )";
}

} // namespace

// Dispatch: Oracle 7.3 has no partitioning; every method is added by the release that introduced it.

void DdlGen_Oracle::writeTablePartitioning(std::wostream& out, int indent, unsigned, const Table& table,
                                           const TablePartitioning& partitioning)
{
    // Type 0 is a table without partitions and adds nothing. For any other type the clause is
    // replaced by a warning comment, and the table is still created.
    if (partitioning.getType() != 0)
        writeUnwritablePartitioning(out, indent, table, partitioning);
}

void DdlGen_Oracle::writeUnwritablePartitioning(std::wostream& out, int indent, const Table& table,
                                                const TablePartitioning& partitioning)
{
    // The comment stands inside the statement, so the line feed that ends a warning line is left out:
    // the clauses that follow start their own lines.
    std::wostringstream warning;
    writeWarning(warning, std::wstring(L"Table \"") + table.getSchemaName(nullptr).toString() + L"\".\"" +
                              table.getName().toString() + L"\": " + partitioning.getTypeText() +
                              L" partitioning cannot be written for " + getServerName() +
                              L"; the table is created without it.");
    std::wstring text = warning.str();
    // Only one trailing line feed is removed. The test for empty text comes first because back()
    // on an empty string is undefined.
    if (!text.empty() && text.back() == L'\n')
        text.pop_back();
    writeNewLineIndent(out, indent);
    out << text;
}

// Covers the texts that the writers below copy into the statement unchanged: the interval,
// template bounds, partition bounds and subpartition bounds. Those writers do not test them again,
// so this has to be asked before the clause is begun. The first refused text ends the search;
// names are not looked at.
bool DdlGen_Oracle::arePartitionTextsSafe(const TablePartitioning& partitioning)
{
    if (!isScriptSafeText(partitioning.getInterval()))
        return false;
    // Template entries, partitions and subpartitions are all numbered from 1. A count of 0 skips
    // the loop, so a table with none of them passes on its interval alone.
    for (unsigned position = 1; position <= partitioning.getSubpartTemplateCount(); ++position) {
        if (!isScriptSafeText(partitioning.getSubpartTemplate(position)->getHighValue()))
            return false;
    }
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        if (!isScriptSafeText(partition.getHighValue()))
            return false;
        for (unsigned sub = 1; sub <= partition.getSubpartitionCount(); ++sub) {
            if (!isScriptSafeText(partition.getTableSubpartitioning(sub)->getHighValue()))
                return false;
        }
    }
    return true;
}

// Shared pieces.

void DdlGen_Oracle::writeMethodClause(std::wostream& out, int indent, const wchar_t* keyword,
                                      const NestedColumnNameList& keys)
{
    writeNewLineIndent(out, indent);
    // The written width of the keyword is added to the indent to tell writeKeyColumns where the
    // current line stands. With indent 2, the 18 characters of "partition by range" give column
    // 20, from which wrapped key columns can be aligned.
    const int column = indent + writeKeyword(out, keyword);
    writeKeyColumns(out, keys, column, indentWidth_, indentWidth_, 80);
}

// Used by both the plain and the composite range method, so a change here affects both.
void DdlGen_Oracle::writePartitionByRange(std::wostream& out, int indent, unsigned,
                                          const NestedColumnNameList& keyColumns)
{
    writeMethodClause(out, indent, L"partition by range", keyColumns);
}

// Writes nothing, but its callers place it right after the range key columns and before any
// subpartitioning, which is where Oracle's grammar puts the interval. Text added here must keep to
// that position.
void DdlGen_Oracle::writeIntervalClause(std::wostream&, int, unsigned, const Table&, const TablePartitioning&) {}

// A generated name is left out so that the server assigns a fresh one. Writing the old system name
// would turn it into a user-given name and could collide with an existing one. The result is
// "partition P1" or just "partition".
void DdlGen_Oracle::writePartitionName(std::wostream& out, int, const TablePartition& partition, unsigned)
{
    writeKeywordLiteral(out, L"partition");
    if (!partition.isGenerated()) {
        out << L' ';
        writeIdentifier(out, partition.getName());
    }
}

// The keyword form applies only when the whole bound is MAXVALUE. A bound over several columns,
// such as "10, MAXVALUE", does not match and is written as stored.
void DdlGen_Oracle::writeRangeBound(std::wostream& out, int, const std::wstring& highValue)
{
    writeKeywordLiteral(out, L" values less than ( ");
    if (highValue == L"MAXVALUE")
        writeKeyword(out, highValue);
    else
        out << highValue;
    out << L" )";
}

void DdlGen_Oracle::writeListValues(std::wostream& out, int, unsigned, const TablePartition& partition)
{
    writeValueList(*this, out, partition.getHighValue());
}

// Writes only what the partition does not inherit from the table's partitioning defaults, so the
// script stays short and a partition without settings of its own adds little or nothing.
void DdlGen_Oracle::writePartitionAttributes(std::wostream& out, int indent, unsigned flags, const Table& table,
                                             const TablePartitioning& partitioning, const TablePartition& partition)
{
    // The difference is taken between the partitioning defaults and the partition, in that order;
    // the result describes the partition's own deviations.
    writeSegmentAttributes(out, indent,
                           diffSegmentAttributes(partitioning.getSegmentAttributes(), partition.getSegmentAttributes()),
                           flags & physflag::kAll, &table);
    const bdt::Boolean& logging = partition.getLogging();
    // With no default there is nothing the partition could inherit from, so the clause is written
    // for each partition. With a default it is written only where the partition departs from it.
    if (partitioning.getDefaultLogging().isNull() || !sameBoolean(partitioning.getDefaultLogging(), logging))
        writeLoggingClause(out, indent, !logging.isNull() && logging.isTrue(), true);
    // Compression is written for heap tables only. A value of -1 means that none is recorded and
    // is skipped, and a value equal to the default is inherited and need not be repeated.
    if (table.getOrganizationType() == tableorg::kHeap && partition.getCompression() != -1 &&
        partition.getCompression() != partitioning.getDefaultCompression())
        writeCompressionClause(out, indent, partition.getCompression());
}

// The subpartitioning of composite methods.

void DdlGen_Oracle::writeListSubpartitioning(std::wostream& out, int indent, unsigned flags,
                                             const TablePartitioning& partitioning)
{
    // Reached through writeSubpartitioning for composite types whose second method is list. The
    // template, if there is one, follows the key columns directly.
    writeMethodClause(out, indent, L"subpartition by list", partitioning.getSubpartitionKeyColumns());
    if (partitioning.getSubpartTemplateCount() != 0)
        writeSubpartitionTemplate(out, deeper(indent, 2), flags, partitioning);
}

// Writes the "subpartition by" clause that stands between the partition keys and the partition
// list. List is handed on to its own method, a type without subpartitions writes nothing, and hash
// and range share the rest.
void DdlGen_Oracle::writeSubpartitioning(std::wostream& out, int indent, unsigned flags,
                                         const TablePartitioning& partitioning)
{
    const Subpartitioning method = subpartitioningOf(partitioning);
    if (method == Subpartitioning::kList) {
        writeListSubpartitioning(out, indent, flags, partitioning);
        return;
    }
    if (method == Subpartitioning::kNone)
        return;
    writeMethodClause(out, indent,
                      method == Subpartitioning::kHash ? L"subpartition by hash" : L"subpartition by range",
                      partitioning.getSubpartitionKeyColumns());
    // A template and explicit subpartitions exclude each other: as soon as a template is written
    // here, writeSubpartitionList leaves the subpartitions of each partition out. Both conditions
    // test the same count and have to change together.
    if (partitioning.getSubpartTemplateCount() != 0)
        writeSubpartitionTemplate(out, deeper(indent, 2), flags, partitioning);
}

// Expects a composite type and at least one template entry; the callers check the count. Without
// entries the brackets would be empty.
void DdlGen_Oracle::writeSubpartitionTemplate(std::wostream& out, int indent, unsigned flags,
                                              const TablePartitioning& partitioning)
{
    const Subpartitioning method = subpartitioningOf(partitioning);
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"subpartition template");
    // The opening bracket stands two deeper than the keyword line, and entries after the first
    // stand four deeper, which puts them right after "( ".
    writeNewLineIndent(out, deeper(indent, 2));
    out << L"( ";
    for (unsigned position = 1; position <= partitioning.getSubpartTemplateCount(); ++position) {
        const SubpartTemplate& entry = *partitioning.getSubpartTemplate(position);
        if (position > 1) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 4));
        }
        writeKeywordLiteral(out, L"subpartition ");
        // As with partitions, a generated name is omitted and the server chooses one.
        if (!entry.isGenerated()) {
            out << L' ';
            writeIdentifier(out, entry.getName());
        }
        // Hash subpartitions have no bounds; range subpartitions have upper bounds, list ones values.
        if (method != Subpartitioning::kHash) {
            // The bound is copied as stored, on a line of its own below the entry. For range the
            // result reads "values less than ( 100 )", for list "values ( 'A', 'B' )".
            writeKeyword(out, method == Subpartitioning::kRange ? L" values less than" : L" values");
            writeNewLineIndent(out, deeper(indent, 4));
            out << L" ( " << entry.getHighValue() << L" )";
        }
        // The indent of -1 keeps the tablespace on the line of its entry instead of starting a new
        // one. An entry without a tablespace leaves the choice to the defaults.
        if ((flags & physflag::kTablespace) != 0 && !entry.getTablespace().empty())
            writeTablespaceClause(out, -1, entry.getTablespace(), physflag::kTablespace);
    }
    out << L" )";
}

// Writes the subpartitions of one partition, and must come after that partition's attributes
// because Oracle expects them last in the entry.
void DdlGen_Oracle::writeSubpartitionList(std::wostream& out, int indent, unsigned flags,
                                          const TablePartitioning& partitioning, const TablePartition& partition)
{
    const Subpartitioning method = subpartitioningOf(partitioning);
    // Three cases write nothing: the type has no subpartitions, the template already describes
    // them, or this partition has none. The last test also prevents an empty pair of brackets.
    if (method == Subpartitioning::kNone || partitioning.getSubpartTemplateCount() != 0 ||
        partition.getSubpartitionCount() == 0)
        return;
    writeNewLineIndent(out, indent);
    out << L"( ";
    for (unsigned position = 1; position <= partition.getSubpartitionCount(); ++position) {
        const TableSubpartition& subpartition = *partition.getTableSubpartitioning(position);
        if (position > 1) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 2));
        }
        writeKeywordLiteral(out, L"subpartition");
        if (!subpartition.isGenerated()) {
            out << L' ';
            writeIdentifier(out, subpartition.getName());
        }
        // Range subpartitions carry an upper bound and list ones their values. Hash matches
        // neither branch, since Oracle spreads the rows itself and accepts no bound there.
        if (method == Subpartitioning::kRange) {
            writeRangeBound(out, deeper(indent, 2), subpartition.getHighValue());
        } else if (method == Subpartitioning::kList) {
            writeValueList(*this, out, subpartition.getHighValue());
        }
        if ((flags & physflag::kTablespace) != 0)
            writeTablespaceClause(out, -1, subpartition.getSegmentAttributes().getTablespace(), physflag::kTablespace);
    }
    out << L" )";
}

// Range and list.

void DdlGen_Oracle::writeRangePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                           const TablePartitioning& partitioning)
{
    // Key columns, interval and partition list have to follow each other in this order. The
    // interval step may write nothing and needs no test here.
    writePartitionByRange(out, indent, flags, partitioning.getPartitionKeyColumns());
    writeIntervalClause(out, indent, flags, table, partitioning);
    // The lambda captures by reference, which is sound because writeEntryList calls it before it
    // returns and does not keep it.
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        writeRangeBound(out, deeper(indent, 4), partition.getHighValue());
        // The attributes are indented two deeper than the entries, so they stand apart from the
        // next "partition" line.
        writePartitionAttributes(out, deeper(indent, 6), flags, table, partitioning, partition);
    });
}

// Extends the plain range layout by two steps: the subpartition method is declared before the
// partition list, and each entry ends with its own subpartitions. Either step may write nothing,
// depending on type and template.
void DdlGen_Oracle::writeCompositeRangePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                    const TablePartitioning& partitioning)
{
    writePartitionByRange(out, indent, flags, partitioning.getPartitionKeyColumns());
    writeIntervalClause(out, indent, flags, table, partitioning);
    writeSubpartitioning(out, deeper(indent, 2), flags, partitioning);
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        // The bound is copied as stored here without going through writeRangeBound, so a change
        // made in that method does not reach composite range partitions.
        writeKeywordLiteral(out, L" values less than ( ");
        out << partition.getHighValue() << L" )";
        writePartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
        // Indented two deeper than the partition's attributes, so the nested brackets can be told
        // from the outer list.
        writeSubpartitionList(out, deeper(indent, 6), flags, partitioning, partition);
    });
}

void DdlGen_Oracle::writeListPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                          const TablePartitioning& partitioning)
{
    // List partitioning has no interval step here; the partition list follows the key columns
    // directly. Each entry takes its values through writeListValues, as the composite form also
    // does.
    writeMethodClause(out, indent, L"partition by list", partitioning.getPartitionKeyColumns());
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        writeListValues(out, deeper(indent, 4), flags, partition);
        writePartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
    });
}

// Combines the list entries of writeListPartitioning with the subpartition steps of the composite
// range method. The subpartition method must be declared before the first entry that may contain
// subpartitions.
void DdlGen_Oracle::writeCompositeListPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                   const TablePartitioning& partitioning)
{
    writeMethodClause(out, indent, L"partition by list", partitioning.getPartitionKeyColumns());
    writeSubpartitioning(out, deeper(indent, 2), flags, partitioning);
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        writeListValues(out, deeper(indent, 4), flags, partition);
        writePartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
        writeSubpartitionList(out, deeper(indent, 6), flags, partitioning, partition);
    });
}

// Hash.

bool DdlGen_Oracle::isUniformHashPartitioning(const TablePartitioning& partitioning, bool& sameTablespace) const
{
    // Both answers are needed: the return value tells whether a bare partition count can describe
    // the table, and sameTablespace whether that count also needs a "store in" list. With no
    // partitions the result is false, which also guards the access to partition 1 below.
    sameTablespace = true;
    if (partitioning.getPartitionCount() == 0)
        return false;
    // Without a default the first partition sets the standard for the rest. With default -1,
    // compressions 0, 0, 0 are uniform, while 0, 0, 1 are not. With a default, each partition has
    // to match that default.
    int reference = partitioning.getDefaultCompression();
    if (reference == -1)
        reference = partitioning.getTablePartitioning(1)->getCompression();
    const sql::Identifier& tablespace = partitioning.getSegmentAttributes().getTablespace();
    bool uniform = true;
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        // A user-given name would be lost in the count form, so a single one forces the explicit
        // list.
        if (!partition.isGenerated())
            uniform = false;
        // A different tablespace does not end uniformity, because "store in" can still express it.
        // It only clears the flag.
        if (partition.getSegmentAttributes().getTablespace() != tablespace)
            sameTablespace = false;
        if (partition.getCompression() != reference)
            uniform = false;
    }
    return uniform;
}

void DdlGen_Oracle::writeHashPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                          const TablePartitioning& partitioning)
{
    // Without partitions the whole clause is omitted, key columns included. This has to come
    // before the method clause, which would otherwise stand there incomplete.
    if (partitioning.getPartitionCount() == 0)
        return;
    writeMethodClause(out, indent, L"partition by hash", partitioning.getPartitionKeyColumns());
    bool sameTablespace = true;
    // The short form "partitions n" is used if it loses nothing, otherwise each partition is
    // listed. The call sets sameTablespace before the arguments below read it; with "store in" to
    // follow, the lines are moved two deeper.
    if (isUniformHashPartitioning(partitioning, sameTablespace))
        writeHashPartitionCount(out, sameTablespace ? indent : deeper(indent, 2), flags, table, partitioning,
                                sameTablespace);
    else
        writeHashPartitionList(out, indent, flags, table, partitioning);
}

// Relies on isUniformHashPartitioning having returned true: there is at least one partition, none
// has a user-given name and all share one compression.
void DdlGen_Oracle::writeHashPartitionCount(std::wostream& out, int indent, unsigned flags, const Table&,
                                            const TablePartitioning& partitioning, bool sameTablespace)
{
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"partitions ");
    out << partitioning.getPartitionCount();
    if ((flags & physflag::kTablespace) != 0 && !sameTablespace) {
        writeNewLineIndent(out, indent);
        // The width of "store in ( " gives the column for the following names: with indent 2 and
        // 11 characters they stand in column 13, beneath the first one.
        const int column = deeper(indent, writeKeywordLiteral(out, L"store in ( "));
        // One tablespace is written per partition, in partition order and with repeats. Oracle
        // hands them out in turn, so T1, T2, T1 puts the third partition back into T1; dropping
        // duplicates could move partitions.
        for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
            if (position > 1) {
                out << L',';
                writeNewLineIndent(out, column);
            }
            writeIdentifier(out, partitioning.getTablePartitioning(position)->getSegmentAttributes().getTablespace());
        }
        out << L" )";
    }
    // The first partition can speak for all because they were found uniform. The clause is needed
    // only when there is no default; otherwise all partitions match the default and nothing
    // differs.
    const int firstCompression = partitioning.getTablePartitioning(1)->getCompression();
    if (partitioning.getDefaultCompression() == -1 && firstCompression != -1)
        writeCompressionClause(out, indent, firstCompression);
}

// The long form, for partitions with names of their own or differing compression. Each entry keeps
// its position in the table, since hash partitions have no bounds that would identify them.
void DdlGen_Oracle::writeHashPartitionList(std::wostream& out, int indent, unsigned flags, const Table& table,
                                           const TablePartitioning& partitioning)
{
    writeNewLineIndent(out, indent);
    out << L"( ";
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        if (position > 1) {
            out << L',';
            writeNewLineIndent(out, deeper(indent, 2));
        }
        writePartitionName(out, deeper(indent, 2), partition, flags);
        out << L" /* " << position << L" */";
        writeHashPartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
    }
    out << L" )";
}

// Oracle accepts far fewer attributes for a single hash partition than for a range or list one, so
// only tablespace and compression are written, without the general segment clause. The tablespace
// appears even if it equals the default.
void DdlGen_Oracle::writeHashPartitionAttributes(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                 const TablePartitioning& partitioning, const TablePartition& partition)
{
    const sql::Identifier& tablespace = partition.getSegmentAttributes().getTablespace();
    if ((flags & physflag::kTablespace) != 0 && !tablespace.empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"TABLESPACE ");
        writeIdentifier(out, tablespace);
    }
    if (table.getOrganizationType() == tableorg::kHeap && partition.getCompression() != -1 &&
        partition.getCompression() != partitioning.getDefaultCompression())
        writeCompressionClause(out, indent, partition.getCompression());
}

// Lists the partitions one by one and has no short count form, because each entry may carry
// subpartitions. Hash entries have no bound, so the attributes follow the name directly.
void DdlGen_Oracle::writeCompositeHashPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                   const TablePartitioning& partitioning)
{
    writeMethodClause(out, indent, L"partition by hash", partitioning.getPartitionKeyColumns());
    writeSubpartitioning(out, deeper(indent, 2), flags, partitioning);
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        writePartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
        writeSubpartitionList(out, deeper(indent, 6), flags, partitioning, partition);
    });
}

// System and reference.

int DdlGen_Oracle::systemPartitionCount(const TablePartitioning& partitioning)
{
    // The result has three meanings: -1 for no partitions, 0 when they must be listed one by one,
    // and a positive number when "partitions n" describes them fully. writeSystemPartitioning
    // depends on all three.
    const unsigned count = partitioning.getPartitionCount();
    if (count == 0)
        return -1;
    const sql::Identifier& tablespace = partitioning.getSegmentAttributes().getTablespace();
    // If one of the defaults is missing, it cannot be shown that the partitions merely inherit it,
    // so the explicit list is chosen.
    if (tablespace.empty() || partitioning.getDefaultLogging().isNull() || partitioning.getDefaultCompression() == -1)
        return 0;
    for (unsigned position = 1; position <= count; ++position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        // One partition with its own name, logging, tablespace or compression is enough to require
        // the list. Four generated partitions that match all defaults give 4.
        if (!partition.isGenerated() || !sameBoolean(partition.getLogging(), partitioning.getDefaultLogging()) ||
            partition.getSegmentAttributes().getTablespace() != tablespace ||
            partition.getCompression() != partitioning.getDefaultCompression())
            return 0;
    }
    return static_cast<int>(count);
}

void DdlGen_Oracle::writeSystemPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning)
{
    writeKeywordLine(out, indent, L"partition by system");
    const int count = systemPartitionCount(partitioning);
    // A count of -1 takes neither branch and leaves a bare "partition by system", for which Oracle
    // creates a single partition.
    if (count > 0) {
        writeKeywordLiteral(out, L" partitions ");
        out << count;
    } else if (count == 0) {
        // System partitions have neither keys nor bounds, since the application names the
        // partition when it inserts. An entry is therefore only a name and its attributes.
        writeEntryList(out, indent, deeper(indent, 2), partitioning.getPartitionCount(), [&](unsigned position) {
            const TablePartition& partition = *partitioning.getTablePartitioning(position);
            writePartitionName(out, deeper(indent, 2), partition, flags);
            writePartitionAttributes(out, deeper(indent, 2), flags, table, partitioning, partition);
        });
    }
}

// The table is partitioned through a foreign key, so the clause names that constraint instead of
// key columns. Entries carry no bounds because rows follow the partition of their parent row; only
// names and attributes can be set here.
void DdlGen_Oracle::writeReferencePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                               const TablePartitioning& partitioning)
{
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"partition by reference ( ");
    writeIdentifier(out, partitioning.getRefPtnConstraintName());
    out << L" )";
    writeEntryList(out, indent, deeper(indent, 4), partitioning.getPartitionCount(), [&](unsigned position) {
        const TablePartition& partition = *partitioning.getTablePartitioning(position);
        writePartitionName(out, deeper(indent, 4), partition, flags);
        writePartitionAttributes(out, deeper(indent, 4), flags, table, partitioning, partition);
    });
}

} // namespace orvo::schema
