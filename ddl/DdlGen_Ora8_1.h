// The generator for Oracle 8i.
#pragma once

#include "ddl/DdlGen_Ora8_0.h"

namespace orvo::schema {

class DdlGen_Ora8_1 : public DdlGen_Ora8_0 {
public:
    DdlGen_Ora8_1(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora8_1(const DdlGen_Ora8_1& other);
    ~DdlGen_Ora8_1() override;

    DdlGenerator* clone() const override;
    /// "Oracle 8i (8.1)".
    std::wstring getServerName() const override;

    // Capabilities that change with this release.
    bool canDropColumn() const override;
    bool canDropColumns() const override;
    bool canDropColumnCascade() const override;
    bool canSetColumnUnused() const override;
    bool canRenameIndex() const override;
    bool canAlterCheckInitialState() const override;
    bool canAlterPrimaryKeyInitialState() const override;
    bool canAlterUniqueKeyInitialState() const override;
    bool canAlterForeignKeyInitialState() const override;
    bool canDirectLoadInsert() const override;

    // Object tables.
    virtual void writeSubstitutableClause(std::wostream& out, int indent, bool negated);
    virtual void writeObjectIdentifierClause(std::wostream& out, int indent, bool systemGenerated);
    virtual void writeOidIndexClause(std::wostream& out, int indent, const Index& index, unsigned flags);
};

} // namespace orvo::schema
