// The generator for Oracle 7.3.
#pragma once

#include "ddl/DdlGen_Oracle.h"

namespace orvo::schema {

class DdlGen_Ora7_3 : public DdlGen_Oracle {
public:
    DdlGen_Ora7_3(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora7_3(const DdlGen_Ora7_3& other);
    ~DdlGen_Ora7_3() override;

    DdlGenerator* clone() const override;
    /// "Oracle 7.3".
    std::wstring getServerName() const override;
    int getMaxIdentifierLength() const override;

    // Capabilities that change with this release.
    bool canAddColumn() const override;
    bool canAddColumns() const override;
    bool canAddColumnWithDefault() const override;
    bool canAddNotNullColumn() const override;
    bool canAlterColumnType() const override;
    bool canDropColumnDefault() const override;
    bool canRenameSynonym() const override;
    bool canRenameSequence() const override;
    bool canRenameTable() const override;
    bool canRenameView() const override;
    bool canAddNotNullConstraint() const override;
    bool canDropNotNullConstraint() const override;
    bool canDropNotNullByIdentity() const override;
    bool canDropCheckConstraint() const override;
    bool canDropPrimaryKey() const override;
    bool canDropPrimaryKeyByIdentity() const override;
    bool canDropUniqueKey() const override;
    bool canDropUniqueKeyByIdentity() const override;
    bool canDropForeignKey() const override;
    bool canAlterNotNullState() const override;
    bool canAlterNotNullByIdentity() const override;
    bool canAlterCheckState() const override;
    bool canAlterPrimaryKeyState() const override;
    bool canAlterPrimaryKeyByIdentity() const override;
    bool canAlterUniqueKeyState() const override;
    bool canAlterUniqueKeyByIdentity() const override;
    bool canAlterForeignKeyState() const override;
    bool canRebuildIndex() const override;
    bool canDisableUniqueKeyCascade() const override;
    bool canDropUniqueKeyCascade() const override;
    bool canDropTableCascade() const override;
    bool canDropClusterIncludingTables() const override;
    bool canDropClusterCascade() const override;

    // Materialized views and clusters in the form of this release.
    void writeCreateMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatView(std::wostream& out, const MatView& matView) override;
    /// std::logic_error when the owner is not the current schema.
    void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;
    void writeMatViewRefresh(std::wostream& out, const MatView& matView) override;
    void writeClusterTypeClause(std::wostream& out, const Cluster& cluster) override;
};

} // namespace orvo::schema
