// The data types, physical clauses and LOB storage that Oracle 8.0 adds.
#include "ddl/DdlGen_Ora8_0.h"

#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableConstraint.h"

#include <ostream>

namespace orvo::schema {

// Supplies the LOB types and the physical clauses that Oracle 7.3 lacks. The logging, cache,
// monitoring and parallel writers share one rule: with always false, a setting that is off or
// serial is left out, and with always true it is spelled out, which ALTER statements need to
// switch something off. LOB storage is written in two steps, the clause head and then its
// bracketed parameters, and the second step reuses the logging writer.
int DdlGen_Ora8_0::writeSimpleType(std::wostream& out, const SimpleDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kNClob:
        return writeKeywordLiteral(out, L"nclob");
    case datatype::kClob:
        return writeKeywordLiteral(out, L"clob");
    case datatype::kBlob:
        return writeKeywordLiteral(out, L"blob");
    case datatype::kBFile:
        return writeKeywordLiteral(out, L"bfile");
    case datatype::kCFile:
        return writeKeywordLiteral(out, L"cfile");
    default:
        return DdlGen_Ora7_3::writeSimpleType(out, type);
    }
}

bool DdlGen_Ora8_0::writeSegmentAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                           unsigned mask, const DbObject* owner)
{
    // The mask is passed on whole, so a buffer pool bit in it is not filtered out before the
    // attributes are written.
    return writePhysicalAttributes(out, indent, attributes, mask, owner);
}

void DdlGen_Ora8_0::writeLoggingClause(std::wostream& out, int indent, bool logging, bool always)
{
    // The negative word needs always. With always false, logging true writes "logging" and logging
    // false writes nothing, so "nologging" appears only on request.
    if (!always && !logging)
        return;
    writeKeywordLine(out, indent, logging ? L"logging" : L"nologging");
}

void DdlGen_Ora8_0::writeCacheClause(std::wostream& out, int indent, bool cached, bool always)
{
    if (!always && !cached)
        return;
    writeKeywordLine(out, indent, cached ? L"cache" : L"nocache");
}

void DdlGen_Ora8_0::writeMonitoringClause(std::wostream& out, int indent, bool monitoring, bool always)
{
    if (!always && !monitoring)
        return;
    writeKeywordLine(out, indent, monitoring ? L"monitoring" : L"nomonitoring");
}

void DdlGen_Ora8_0::writeParallelClause(std::wostream& out, int indent, const ParallelSpec& parallel, bool always)
{
    const bdt::NInteger& degree = parallel.getDegree();
    const bdt::NInteger& instances = parallel.getInstances();
    // One process on one instance counts as serial. A null degree or instance count means the
    // server's default instead, and is written as such below.
    const bool serial = degree == bdt::NInteger(1) && instances == bdt::NInteger(1);
    if (!always && serial)
        return;
    writeNewLineIndent(out, indent);
    if (serial) {
        writeKeywordLiteral(out, L"noparallel");
    } else if (degree.isNull() && instances.isNull()) {
        // The shortest spelling that still says everything is chosen. Degree 4 on 1 instance gives
        // "parallel 4", and both null gives plain "parallel". Degree 4 on 2 instances needs
        // "parallel ( degree 4 instances 2 )", and a null degree on 2 instances "parallel ( degree
        // default instances 2 )".
        writeKeywordLiteral(out, L"parallel");
    } else if (!degree.isNull() && instances == bdt::NInteger(1)) {
        writeKeywordLiteral(out, L"parallel ");
        out << degree.getValue();
    } else {
        writeKeywordLiteral(out, L"parallel ( degree ");
        if (degree.isNull())
            writeKeywordLiteral(out, L"default");
        else
            out << degree.getValue();
        writeKeywordLiteral(out, L" instances ");
        if (instances.isNull())
            writeKeywordLiteral(out, L"default");
        else
            out << instances.getValue();
        out << L" )";
    }
}

void DdlGen_Ora8_0::writeLobStorageClause(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow,
                                          unsigned flags, const Table& table)
{
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"lob ( ");
    writeMemberPath(out, storage.getColumnName());
    writeKeywordLiteral(out, L" ) store as");
    // A segment name that the server generated is left out, so the server can pick a new one.
    // Writing it would tie the script to a name that may already be in use.
    if (!storage.isGeneratedName()) {
        out << L' ';
        writeIdentifier(out, storage.getSegmentName());
    }
    writeLobParameters(out, indent, storage, withInRow, flags, table);
}

void DdlGen_Ora8_0::writeLobParameters(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow,
                                       unsigned flags, const Table& table)
{
    writeNewLineIndent(out, indent);
    out << L"( ";
    // Only pretty printing indents the parameters: indent 2 becomes 4 with it and stays 2 without.
    // The closing bracket goes back to the outer indent.
    const int inner = prettyPrint_ ? indent + 2 : indent;
    // Tablespace and storage come from the index attached to the LOB storage. It may be null, in
    // which case both clauses are left out and the rest is still written.
    const Index* index = storage.getIndex();
    if (index != nullptr && !index->getSegmentAttributes().getTablespace().empty())
        writeTablespaceClause(out, inner, index->getSegmentAttributes().getTablespace(), flags & physflag::kTablespace);
    // The caller decides whether the in-row setting appears at all; its value then picks "enable"
    // or "disable".
    if (withInRow) {
        writeNewLineIndent(out, inner);
        writeKeyword(out, storage.isInRow() ? L"enable" : L"disable");
        writeKeywordLiteral(out, L" storage in row");
    }
    writeNewLineIndent(out, inner);
    writeKeywordLiteral(out, L"chunk ");
    out << storage.getChunk();
    if (!storage.getPctVersion().isNull()) {
        writeNewLineIndent(out, inner);
        writeKeywordLiteral(out, L"pctversion ");
        out << storage.getPctVersion().getValue();
    }
    switch (storage.getCacheType()) {
    case lobcache::kCached:
        // No logging clause follows CACHE, because Oracle does not accept NOLOGGING for a cached
        // LOB. The other two cases always state it, so "nocache" is followed by "logging" or
        // "nologging".
        writeKeywordLine(out, inner, L"cache");
        break;
    case lobcache::kNotCached:
        writeKeywordLine(out, inner, L"nocache");
        writeLoggingClause(out, inner, storage.isLogging(), true);
        break;
    default:
        writeKeywordLine(out, inner, L"cache reads");
        writeLoggingClause(out, inner, storage.isLogging(), true);
        break;
    }
    if (index != nullptr)
        writeStorageClause(out, inner, index->getSegmentAttributes().getStorage(), flags & physflag::kStorage, &table);
    writeNewLineIndent(out, indent);
    out << L')';
}

void DdlGen_Ora8_0::writeDeferrableClause(std::wostream& out, int indent, int mode, bool writeNotDeferrable)
{
    switch (mode) {
    case deferrability::kInitiallyImmediate:
        writeKeywordLine(out, indent, L"deferrable initially immediate");
        break;
    case deferrability::kInitiallyDeferred:
        writeKeywordLine(out, indent, L"deferrable initially deferred");
        break;
    default:
        // A constraint is not deferrable by default, so any other mode writes nothing unless the
        // caller wants the default spelled out.
        if (writeNotDeferrable)
            writeKeywordLine(out, indent, L"not deferrable");
        break;
    }
}

} // namespace orvo::schema
