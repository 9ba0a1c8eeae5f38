// The generator for Oracle 11g Release 2.
#pragma once

#include "ddl/DdlGen_Ora11R1.h"

namespace orvo::schema {

class DdlGen_Ora11R2 : public DdlGen_Ora11R1 {
public:
    DdlGen_Ora11R2(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora11R2(const DdlGen_Ora11R2& other);
    ~DdlGen_Ora11R2() override;

    DdlGenerator* clone() const override;
    /// "Oracle 11 R2 (11.2)".
    std::wstring getServerName() const override;
    /// The compression forms of this release.
    void writeCompressionClause(std::wostream& out, int indent, int compression) override;
    /// Adds the hash composites.
    void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning) override;
};

} // namespace orvo::schema
