// Oracle syntax shared by every Oracle release.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <string_view>

namespace orvo::schema {

DdlGen_Oracle::DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap) {}

DdlGen_Oracle::DdlGen_Oracle(const DdlGen_Oracle& other) = default;

DdlGen_Oracle::~DdlGen_Oracle() = default;

bool DdlGen_Oracle::isPlainIdentifier(const sql::Identifier& name) const
{
    if (name.empty() || !util::isUpper(*name.begin()))
        return false;
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        if (!util::isUpper(*ch) && !util::isDigit(*ch) && *ch != L'_' && *ch != L'$' && *ch != L'#')
            return false;
    }
    return !isOracleReservedWord(std::wstring_view(name.begin(), name.size()));
}

// Operations not written yet throw; the few that write nothing in every generator are empty.

void DdlGen_Oracle::writeCreateNormalIndex(std::wostream&, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeCreateNormalIndex");
}

void DdlGen_Oracle::writeCreateBitmapIndex(std::wostream&, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeCreateBitmapIndex");
}

void DdlGen_Oracle::writeCreateClusterIndex(std::wostream&, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeCreateClusterIndex");
}

void DdlGen_Oracle::writeCreateDomainIndex(std::wostream&, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeCreateDomainIndex");
}

void DdlGen_Oracle::writeCreateBitmapJoinIndex(std::wostream&, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeCreateBitmapJoinIndex");
}

void DdlGen_Oracle::writeUsingIndexAttributes(std::wostream&, int, const Index&, unsigned)
{
    notYet("DdlGen_Oracle::writeUsingIndexAttributes");
}

void DdlGen_Oracle::writeTablePartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeTablePartitioning");
}

void DdlGen_Oracle::writeRangePartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeRangePartitioning");
}

void DdlGen_Oracle::writePartitionByRange(std::wostream&, int, unsigned, const NestedColumnNameList&)
{
    notYet("DdlGen_Oracle::writePartitionByRange");
}

void DdlGen_Oracle::writePartitionName(std::wostream&, int, const TablePartition&, unsigned)
{
    notYet("DdlGen_Oracle::writePartitionName");
}

void DdlGen_Oracle::writeIndexPartitionName(std::wostream&, int, const IndexPartition&, unsigned)
{
    notYet("DdlGen_Oracle::writeIndexPartitionName");
}

void DdlGen_Oracle::writeRangeBound(std::wostream&, int, const std::wstring&)
{
    notYet("DdlGen_Oracle::writeRangeBound");
}

void DdlGen_Oracle::writeIntervalClause(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeIntervalClause");
}

void DdlGen_Oracle::writeListValues(std::wostream&, int, unsigned, const TablePartition&)
{
    notYet("DdlGen_Oracle::writeListValues");
}

void DdlGen_Oracle::writeSubpartitionTemplate(std::wostream&, int, unsigned, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeSubpartitionTemplate");
}

bool DdlGen_Oracle::isUniformHashPartitioning(const TablePartitioning&, bool&) const
{
    notYet("DdlGen_Oracle::isUniformHashPartitioning");
}

void DdlGen_Oracle::writeHashPartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeHashPartitioning");
}

void DdlGen_Oracle::writeListPartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeListPartitioning");
}

void DdlGen_Oracle::writeCompositeRangePartitioning(std::wostream&, int, unsigned, const Table&,
                                                    const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeCompositeRangePartitioning");
}

void DdlGen_Oracle::writeCompositeHashPartitioning(std::wostream&, int, unsigned, const Table&,
                                                   const TablePartitioning&)
{
}

void DdlGen_Oracle::writeCompositeListPartitioning(std::wostream&, int, unsigned, const Table&,
                                                   const TablePartitioning&)
{
}

void DdlGen_Oracle::writeSystemPartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeSystemPartitioning");
}

void DdlGen_Oracle::writeReferencePartitioning(std::wostream&, int, unsigned, const Table&, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeReferencePartitioning");
}

void DdlGen_Oracle::writeListSubpartitioning(std::wostream&, int, unsigned, const TablePartitioning&)
{
    notYet("DdlGen_Oracle::writeListSubpartitioning");
}

} // namespace orvo::schema
