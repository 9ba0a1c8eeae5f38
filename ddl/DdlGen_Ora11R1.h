// The generator for Oracle 11g Release 1.
#pragma once

#include "ddl/DdlGen_Ora10R2.h"

namespace orvo::schema {

class DdlGen_Ora11R1 : public DdlGen_Ora10R2 {
public:
    DdlGen_Ora11R1(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora11R1(const DdlGen_Ora11R1& other);
    ~DdlGen_Ora11R1() override;

    DdlGenerator* clone() const override;
    /// "Oracle 11 (11.1)".
    std::wstring getServerName() const override;
    /// The compression forms of this release.
    void writeCompressionClause(std::wostream& out, int indent, int compression) override;
    /// Adds system, reference, range-range and the list composites.
    void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning) override;
    void writeIntervalClause(std::wostream& out, int indent, unsigned flags, const Table& table,
                             const TablePartitioning& partitioning) override;
};

} // namespace orvo::schema
