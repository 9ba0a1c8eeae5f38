// Oracle 7.3 data-type spellings, physical attribute clauses, table organisation and table properties.
// The clauses that Oracle 7.3 lacks write nothing here; the release classes that have them override them.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/DdlTypeText.h"
#include "foundation/sql/Literal.h"
#include "schema/BlockAttributes.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/IntervalDataType.h"
#include "schema/IotOverflow.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/SimpleDataType.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/TablePartitioning.h"
#include "schema/VarLengthDataType.h"

#include <ostream>
#include <sstream>
#include <string>

namespace orvo::schema {

// Data types, Oracle 7.3 forms.

int DdlGen_Oracle::writeCharacterType(std::wostream& out, const CharacterDataType& type)
{
    // Only the two variable-length spellings are handled here, so a length of 30 gives varchar2
    // (30) or nvarchar2 (30). Every other character type goes to the base class with the type
    // unchanged. The returned value is passed straight through from the helper that wrote the
    // text.
    const int length = type.getLength().getValue();
    switch (type.getDataType()) {
    case datatype::kVarchar2:
        return writeTypeText(*this, out, L"varchar2 (%d)", length);
    case datatype::kNVarchar2:
        return writeTypeText(*this, out, L"nvarchar2 (%d)", length);
    default:
        return DdlGen_Base::writeCharacterType(out, type);
    }
}

// Bit strings have no type of their own here and become varchar2 with the same number as length,
// so a bit type of length 8 gives varchar2 (8). Unlike writeCharacterType, the default branch does
// not ask the base class: a type code not listed is answered here.
int DdlGen_Oracle::writeRawType(std::wostream& out, const VarLengthDataType& type)
{
    const int length = type.getLength().getValue();
    switch (type.getDataType()) {
    case datatype::kURowid:
        return writeTypeText(*this, out, L"urowid (%d)", length);
    case datatype::kRaw:
        return writeTypeText(*this, out, L"raw (%d)", length);
    case datatype::kBit:
    case datatype::kBitVarying:
        return writeTypeText(*this, out, L"varchar2 (%d)", length);
    default:
        return writeKeywordLiteral(out, L"undefined");
    }
}

// The cases are the types whose spelling is fixed by this class, and the rest fall back to the
// base class. A boolean is written as char with no length, which Oracle reads as a single
// character.
int DdlGen_Oracle::writeSimpleType(std::wostream& out, const SimpleDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kRowid:
        return writeKeywordLiteral(out, L"rowid");
    case datatype::kMlsLabel:
        return writeKeywordLiteral(out, L"mlslabel");
    case datatype::kLong:
        return writeKeywordLiteral(out, L"long");
    case datatype::kLongRaw:
        return writeKeywordLiteral(out, L"long raw");
    case datatype::kBoolean:
        return writeKeywordLiteral(out, L"char");
    default:
        return DdlGen_Base::writeSimpleType(out, type);
    }
}

// The type argument is unnamed because it is never consulted: each date-time type comes out as
// date, whatever its precision. An Oracle date holds whole seconds, so fractional seconds and time
// zones are lost in this spelling.
int DdlGen_Oracle::writeDateTimeType(std::wostream& out, const DateTimeDataType&)
{
    return writeKeywordLiteral(out, L"date");
}

// Both interval kinds are stored as a plain number without precision. Any other type code writes
// nothing and returns 0.
int DdlGen_Oracle::writeIntervalType(std::wostream& out, const IntervalDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kIntervalYM:
    case datatype::kIntervalDS:
        return writeKeywordLiteral(out, L"number");
    default:
        return 0;
    }
}

// Physical attributes.

bool DdlGen_Oracle::writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes,
                                         unsigned mask)
{
    // Each row ties one mask bit to its keyword and value, so a new attribute needs just a new row
    // in the table below. The keyword carries its own trailing blank because the value is streamed
    // right after it.
    struct Item {
        unsigned bit;
        const wchar_t* keyword;
        const bdt::NInteger& value;
    };
    // The order of the rows is the order of the clauses in the script.
    const Item items[] = {
        {physflag::kPctFree, L"pctfree ", attributes.getPctFree()},
        {physflag::kPctUsed, L"pctused ", attributes.getPctUsed()},
        {physflag::kIniTrans, L"initrans ", attributes.getIniTrans()},
        {physflag::kMaxTrans, L"maxtrans ", attributes.getMaxTrans()},
    };
    bool wrote = false;
    for (const Item& item : items) {
        // An attribute is written when the caller asked for it and the model holds a value. A
        // value of zero is not null, so it is still written.
        if ((mask & item.bit) == 0 || item.value.isNull())
            continue;
        // The line break is delayed until the first attribute that is really written, and later
        // ones get a blank. With pctfree 10, pctused null and initrans 2 the result is one line,
        // pctfree 10 initrans 2, with no gap for the skipped item. If all four are skipped, not
        // even a line break goes out.
        if (wrote)
            out << L' ';
        else
            writeNewLineIndent(out, indent);
        writeKeyword(out, item.keyword);
        out << item.value.getValue();
        wrote = true;
    }
    return wrote;
}

// The result tells the caller whether a line was written. Both tests repeat those in
// writePhysicalAttributes, so a direct call with an empty name or without the tablespace bit also
// leaves the stream untouched.
bool DdlGen_Oracle::writeTablespaceClause(std::wostream& out, int indent, const sql::Identifier& tablespace,
                                          unsigned mask)
{
    if ((mask & physflag::kTablespace) == 0 || tablespace.empty())
        return false;
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"tablespace ");
    writeIdentifier(out, tablespace);
    return true;
}

// The items are collected in a separate stream first, because only then is it known whether the
// clause has any content. Writing straight to the output could leave an empty pair of parentheses
// when each requested item is null. The owner argument is not used in this form of the clause.
bool DdlGen_Oracle::writeStorageClause(std::wostream& out, int indent, const Storage& storage, unsigned mask,
                                       const DbObject*)
{
    if ((mask & physflag::kStorageItems) == 0)
        return false;
    std::wostringstream items;
    // Each item brings its own leading blank, and the closing text brings one too. With
    // pctincrease 50 and freelists 2 the buffer holds those two items with a blank before each,
    // and the clause reads storage ( pctincrease 50 freelists 2 ). Keep the leading blank when
    // adding an item, or it runs into the one before.
    if ((mask & physflag::kInitial) != 0 && !storage.getInitial().isNull()) {
        writeKeyword(items, L" initial ");
        writeSize(items, storage.getInitial(), 2, 1);
    }
    if ((mask & physflag::kNext) != 0 && !storage.getNext().isNull()) {
        writeKeyword(items, L" next ");
        writeSize(items, storage.getNext(), 2, 1);
    }
    if ((mask & physflag::kPctIncrease) != 0 && !storage.getPctIncrease().isNull()) {
        writeKeyword(items, L" pctincrease ");
        items << storage.getPctIncrease().getValue();
    }
    // Besides null, a raw value of 2147483645 or more also drops minextents, so 2147483644 is the
    // largest that can appear. The null test comes first, so the comparison only sees a real
    // value.
    if ((mask & physflag::kMinExtents) != 0 && !storage.getMinExtents().isNull() &&
        storage.getMinExtents().raw() < 2147483645) {
        writeKeyword(items, L" minextents ");
        items << storage.getMinExtents().getValue();
    }
    // The null test comes before the unlimited test, so an unlimited setting is written only when
    // the value itself is not null. The keyword then replaces the number.
    if ((mask & physflag::kMaxExtents) != 0 && !storage.getMaxExtents().isNull()) {
        writeKeyword(items, L" maxextents ");
        if (storage.isMaxExtentsUnlimited())
            writeKeyword(items, L"unlimited");
        else
            items << storage.getMaxExtents().getValue();
    }
    if ((mask & physflag::kFreeLists) != 0 && !storage.getFreeLists().isNull()) {
        writeKeyword(items, L" freelists ");
        items << storage.getFreeLists().getValue();
    }
    if ((mask & physflag::kFreeListGroups) != 0 && !storage.getFreeListGroups().isNull()) {
        writeKeyword(items, L" freelist groups ");
        items << storage.getFreeListGroups().getValue();
    }
    // The buffer pool has no null state; a dedicated enumerator marks it as not set. Calls through
    // writeSegmentAttributes never get this far, because that method clears the bit from the mask.
    if ((mask & physflag::kBufferPool) != 0 && storage.getBufferPool() != Storage::kBufferPoolUnspecified) {
        writeKeyword(items, L" buffer_pool ");
        writeUpperText(items, storage.getBufferPoolText());
    }
    // An empty buffer means no item passed its tests. The method then reports false and the output
    // has neither a line break nor a keyword.
    const std::wstring text = items.str();
    if (text.empty())
        return false;
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"storage (");
    out << text;
    out << L" )";
    return true;
}

// This is the entry used for tables, indexes and overflow segments alike. It changes only the mask
// and leaves the work to writePhysicalAttributes, which does honour the buffer pool bit when
// called directly.
bool DdlGen_Oracle::writeSegmentAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                           unsigned mask, const DbObject* owner)
{
    // No BUFFER_POOL before Oracle 8.0.
    return writePhysicalAttributes(out, indent, attributes, mask & ~physflag::kBufferPool, owner);
}

bool DdlGen_Oracle::writePhysicalAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                            unsigned mask, const DbObject* owner)
{
    // Without pretty printing the indent is forced to -1, the value used here for single-line
    // layout. It is set before any clause is written, so the three parts below agree on the layout
    // even if the caller passed a real indent.
    if (!prettyPrint_)
        indent = -1;
    // The parts always come in the order block attributes, storage, tablespace. The operator |=
    // evaluates its right side even when wrote is already true. Turning it into a short-circuiting
    // || would drop the later clauses once one had been written.
    bool wrote = false;
    if ((mask & physflag::kBlockAttributes) != 0 && !attributes.getBlockAttributes().isNull())
        wrote |= writeBlockAttributes(out, indent, attributes.getBlockAttributes(), mask & physflag::kBlockAttributes);
    if ((mask & physflag::kStorage) != 0 && !attributes.getStorage().isEmpty())
        wrote |= writeStorageClause(out, indent, attributes.getStorage(), mask & physflag::kStorage, owner);
    if ((mask & physflag::kTablespace) != 0 && !attributes.getTablespace().empty())
        wrote |= writeTablespaceClause(out, indent, attributes.getTablespace(), mask);
    return wrote;
}

// Single clauses: none of them exists in Oracle 7.3.

void DdlGen_Oracle::writeLoggingClause(std::wostream&, int, bool, bool) {}

// The empty bodies let writeTableOrganization and writeTableProperties follow one sequence for
// each release: they call each clause in its place, and here the call has no effect. A caller must
// therefore not write a separator or a line break on behalf of such a clause.
void DdlGen_Oracle::writeCacheClause(std::wostream&, int, bool, bool) {}

void DdlGen_Oracle::writeMonitoringClause(std::wostream&, int, bool, bool) {}

void DdlGen_Oracle::writeRowDependenciesClause(std::wostream&, int, const bdt::Boolean&, bool) {}

void DdlGen_Oracle::writeParallelClause(std::wostream&, int, const ParallelSpec&, bool) {}

// This form takes the integer default compression of a partitioned heap table. The Boolean form
// that follows serves the heap table without partitions, so an override of one does not change the
// other.
void DdlGen_Oracle::writeCompressionClause(std::wostream&, int, int) {}

void DdlGen_Oracle::writeBooleanCompressionClause(std::wostream&, int, const bdt::Boolean&, bool) {}

void DdlGen_Oracle::writeIotMappingClause(std::wostream&, int, bool) {}

// writeTableProperties calls this once for each LOB storage of the table, after the other
// properties.
void DdlGen_Oracle::writeLobStorageClause(std::wostream&, int, const LOBStorage&, bool, unsigned, const Table&) {}

void DdlGen_Oracle::writeLobParameters(std::wostream&, int, const LOBStorage&, bool, unsigned, const Table&) {}

// Clause helpers.

void DdlGen_Oracle::writeKeywordLine(std::wostream& out, int indent, const wchar_t* keyword)
{
    // A null keyword means there is nothing to say, and the test comes before the line break so
    // that no blank line is left behind.
    if (keyword == nullptr)
        return;
    writeNewLineIndent(out, indent);
    writeKeyword(out, keyword);
}

// The keyword is written when the state equals the reference state, or in any case when always is
// set. With keyword logging, reference false and always false, a state of false gives nologging
// and a state of true gives nothing. The reference is thus the state worth mentioning, not the one
// to suppress.
void DdlGen_Oracle::writeOptionalKeyword(std::wostream& out, int indent, const wchar_t* keyword, bool on,
                                         bool reference, bool always)
{
    if (keyword == nullptr || !(always || on == reference))
        return;
    writeNewLineIndent(out, indent);
    // The prefix is joined to the keyword without a blank, so the keyword must be passed in its
    // positive form and without a leading blank.
    if (!on)
        writeKeywordLiteral(out, L"no");
    writeKeyword(out, keyword);
}

void DdlGen_Oracle::writeKeyCompression(std::wostream& out, int indent, const bdt::NInteger& prefixLength, bool always)
{
    // Null means no compression, which is mentioned only on request. A prefix length of 2 gives
    // compress 2, while zero or less gives the bare keyword and leaves the number of prefix
    // columns to Oracle.
    if (prefixLength.isNull()) {
        if (always)
            writeKeywordLine(out, indent, L"nocompress");
        return;
    }
    writeNewLineIndent(out, indent);
    if (prefixLength.getValue() > 0) {
        writeKeywordLiteral(out, L"compress ");
        out << prefixLength.getValue();
    } else {
        writeKeywordLiteral(out, L"compress");
    }
}

void DdlGen_Oracle::writeBooleanCompression(std::wostream& out, int indent, const bdt::Boolean& compression,
                                            bool always)
{
    // A null setting writes nothing even when always is set, which differs from
    // writeKeyCompression, where null counts as uncompressed.
    if (compression.isNull())
        return;
    if (compression.isTrue())
        writeKeywordLine(out, indent, L"compress");
    else if (always)
        writeKeywordLine(out, indent, L"nocompress ");
}

// Each part has its own mask bit and starts its own line, so a caller can write any subset.
// writeTableOrganization asks for the full set.
void DdlGen_Oracle::writeExternalParameters(std::wostream& out, int indent, const TableOrgExternal& external,
                                            unsigned mask)
{
    if ((mask & extparam::kType) != 0) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"type ");
        writeIdentifier(out, external.getDriverTypeName());
    }
    if ((mask & extparam::kDefaultDirectory) != 0) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"default directory ");
        writeIdentifier(out, external.getDefaultDirName());
    }
    if ((mask & extparam::kAccessParameters) != 0) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"access parameters ( ");
        // The access parameters go out exactly as stored, without quoting. For CREATE TABLE,
        // areClauseTextsSafe checks this text before any of the statement is written.
        out << external.getAccessParameters() << L" )";
    }
    if ((mask & extparam::kLocations) != 0) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"location ( ");
        for (unsigned location = 0; location < external.getLocationCount(); ++location) {
            if (location > 0) {
                out << L',';
                // The opening text, location and its parenthesis with blanks, is 11 characters
                // long, so the extra 11 puts later locations under the first one.
                writeNewLineIndent(out, deeper(indent, 11));
            }
            const sql::Identifier& directory = external.getLocationDirectory(location);
            // The directory is optional for each location. With directory D1 and file a.dat the
            // entry is D1:'a.dat'; with an empty directory both name and colon are left out, and
            // Oracle then uses the default directory.
            if (!directory.empty()) {
                writeIdentifier(out, directory);
                out << L':';
            }
            sql::writeQuotedLiteral(out, external.getLocationSpec(location));
        }
        out << L" )";
    }
}

// No line break is written here, as the text continues the line with the closing parenthesis. A
// null limit means unlimited and is spelled out, because leaving the clause out would make Oracle
// apply its default of zero.
void DdlGen_Oracle::writeRejectLimit(std::wostream& out, const TableOrgExternal& external)
{
    writeKeywordLiteral(out, L"reject limit ");
    if (external.getRejectLimit().isNull())
        writeKeywordLiteral(out, L"unlimited");
    else
        out << external.getRejectLimit().toString(L'.');
}

// Organisation and properties.

void DdlGen_Oracle::writeTableOrganization(std::wostream& out, const Table& table, unsigned flags)
{
    const int indent = workingIndent();
    const unsigned physical = flags & physflag::kAll;
    const TableOrg* organization = table.getOrganization();
    // The casts in the branches rely on the type code matching the real class of the organisation
    // object, and on that object being present. A type without a branch writes nothing.
    switch (table.getOrganizationType()) {
    case tableorg::kHeap: {
        const auto& heap = static_cast<const TableOrgHeap&>(*organization);
        const TablePartitioning* partitioning = heap.getPartitioning();
        // For a partitioned table the table-level attributes come from the partitioning object,
        // and the heap's own segment attributes are ignored.
        writeSegmentAttributes(
            out, indent, partitioning != nullptr ? partitioning->getSegmentAttributes() : heap.getSegmentAttributes(),
            physical, &table);
        if (partitioning != nullptr) {
            // The logging clause is skipped for a cached table. For a partitioned one it also
            // needs a default that is not null, since null means that no table-wide choice was
            // made.
            if (!heap.isCached() && !partitioning->getDefaultLogging().isNull())
                writeLoggingClause(out, indent, partitioning->getDefaultLogging().isTrue(), true);
            writeCompressionClause(out, indent, partitioning->getDefaultCompression());
        } else {
            if (!heap.isCached())
                writeLoggingClause(out, indent, heap.isLogging(), true);
            writeBooleanCompressionClause(out, indent, heap.getCompression(), false);
        }
        break;
    }
    case tableorg::kIndexOrganized: {
        const auto& iot = static_cast<const TableOrgIot&>(*organization);
        const PrimaryKey* key = table.getPrimaryKey();
        const Index* index = key != nullptr ? key->getSupportingIndex() : nullptr;
        // The physical attributes of an index-organised table live on the index behind its primary
        // key. Without a key or such an index the whole organisation clause is left out, and
        // writeTableProperties leaves the matching properties out under the same condition.
        if (index == nullptr)
            break;
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"organization index ");
        if (iot.isMapped())
            writeIotMappingClause(out, indent, true);
        writeKeyCompression(out, indent, index->getPrefixLength(), false);
        // The index is passed as owner here, while the overflow segment below passes the table.
        writeSegmentAttributes(out, indent, index->getSegmentAttributes(), physical, index);
        writeLoggingClause(out, indent, index->isLogging(), true);
        if (!iot.getPctThreshold().isNull()) {
            writeNewLineIndent(out, indent);
            writeKeywordLiteral(out, L"pctthreshold ");
            out << iot.getPctThreshold().getValue();
        }
        // The including column is written only when there is an overflow, because it names the
        // point where a row is split between index and overflow. It has to come before the
        // overflow keyword.
        if (const IotOverflow* overflow = iot.getOverflow()) {
            const sql::Identifier& include = iot.getIncludeColumnName();
            if (!include.empty()) {
                writeNewLineIndent(out, indent);
                writeKeywordLiteral(out, L"including ");
                writeIdentifier(out, include);
            }
            writeKeywordLine(out, indent, L"overflow");
            // Attributes after the overflow keyword apply to the overflow segment, not the index,
            // so their position matters. They are indented two further to show this.
            const int inner = deeper(indent, 2);
            writeLoggingClause(out, inner, overflow->isLogging(), true);
            writeSegmentAttributes(out, inner, overflow->getSegmentAttributes(), physical, &table);
        }
        break;
    }
    case tableorg::kClustered: {
        const auto& clustered = static_cast<const TableOrgClustered&>(*organization);
        writeNewLineIndent(out, indent);
        // The widths returned by the two writers are added up so that writeKeyColumns knows how
        // far the line has already run when it places the columns.
        int column = writeKeywordLiteral(out, L"cluster ");
        column += writeQualifiedName(out, clustered.getClusterOwner(nullptr), clustered.getClusterName());
        writeKeyColumns(out, clustered.getClusterColumns(), column, indent, indent, 80);
        break;
    }
    case tableorg::kExternal: {
        const auto& external = static_cast<const TableOrgExternal&>(*organization);
        writeKeywordLine(out, indent, L"organization external ");
        writeNewLineIndent(out, indent);
        out << L'(';
        writeExternalParameters(out, deeper(indent, 2), external, extparam::kAll);
        writeNewLineIndent(out, indent);
        out << L") ";
        writeRejectLimit(out, external);
        break;
    }
    default:
        break;
    }
}

void DdlGen_Oracle::writeTableProperties(std::wostream& out, const Table& table, unsigned flags)
{
    const int indent = workingIndent();
    const TableOrg* organization = table.getOrganization();
    const int organizationType = table.getOrganizationType();
    // Partitioning comes before the other properties and only on request. Only heap and
    // index-organised tables can supply a partitioning object here; for the rest the pointer stays
    // null.
    if ((flags & physflag::kPartitioning) != 0) {
        const TablePartitioning* partitioning = nullptr;
        if (organizationType == tableorg::kHeap)
            partitioning = static_cast<const TableOrgHeap&>(*organization).getPartitioning();
        else if (organizationType == tableorg::kIndexOrganized)
            partitioning = static_cast<const TableOrgIot&>(*organization).getPartitioning();
        if (partitioning != nullptr)
            writeTablePartitioning(out, indent, flags, table, *partitioning);
    }
    const bdt::Boolean rowDependencies(table.hasRowDependencies());
    // This stays true except for an index-organised table that has its index but no overflow
    // segment. The value is handed to each LOB clause at the end, so it must be settled before
    // that loop.
    bool inRow = true;
    switch (organizationType) {
    case tableorg::kHeap: {
        const auto& heap = static_cast<const TableOrgHeap&>(*organization);
        writeCacheClause(out, indent, heap.isCached(), false);
        writeMonitoringClause(out, indent, heap.isMonitoring(), false);
        writeParallelClause(out, indent, heap.getParallel(), false);
        writeRowDependenciesClause(out, indent, rowDependencies, false);
        break;
    }
    case tableorg::kTemporary:
        // A temporary table calls the cache clause only when it is cached, whereas a heap table
        // passes its setting either way and lets the clause decide.
        if (static_cast<const TableOrgTemp&>(*organization).isCached())
            writeCacheClause(out, indent, true, false);
        break;
    case tableorg::kIndexOrganized: {
        const auto& iot = static_cast<const TableOrgIot&>(*organization);
        const PrimaryKey* key = table.getPrimaryKey();
        const Index* index = key != nullptr ? key->getSupportingIndex() : nullptr;
        if (index == nullptr)
            break;
        writeMonitoringClause(out, indent, iot.isMonitoring(), false);
        writeParallelClause(out, indent, index->getParallel(), false);
        writeRowDependenciesClause(out, indent, rowDependencies, false);
        if (iot.getOverflow() == nullptr)
            inRow = false;
        break;
    }
    case tableorg::kClustered:
        writeMonitoringClause(out, indent, static_cast<const TableOrgClustered&>(*organization).isMonitoring(), false);
        writeRowDependenciesClause(out, indent, rowDependencies, false);
        break;
    default:
        break;
    }
    // Tables of XML type are excluded even when LOB storage was requested.
    if ((flags & physflag::kLobStorage) != 0 && table.getTableType() != tabletype::kXmlType) {
        for (const LOBStorage* lob : table.getLOBStorages())
            writeLobStorageClause(out, indent, *lob, inRow, flags, table);
    }
}

} // namespace orvo::schema
