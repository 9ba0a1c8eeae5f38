// The generator for Oracle 9i Release 2.
#pragma once

#include "ddl/DdlGen_Ora9_0.h"

namespace orvo::schema {

class DdlGen_Ora9iR2 : public DdlGen_Ora9_0 {
public:
    DdlGen_Ora9iR2(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora9iR2(const DdlGen_Ora9iR2& other);
    ~DdlGen_Ora9iR2() override;

    DdlGenerator* clone() const override;
    /// "Oracle 9iR2 (9.2)".
    std::wstring getServerName() const override;

    // Capabilities that change with this release.
    bool canRenameColumn() const override;
    bool canRenameClusteredColumn() const override;
    bool canRenameConstraint() const override;

    void writeRenameConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& oldName, const sql::Identifier& newName) override;

    // Compression, first written by Oracle 9i Release 2.
    void writeCompressionClause(std::wostream& out, int indent, int compression) override;
    void writeBooleanCompressionClause(std::wostream& out, int indent, const bdt::Boolean& compression,
                                       bool always) override;
};

} // namespace orvo::schema
