// The generator for Oracle 7.3.
#pragma once

#include "ddl/DdlGen_Oracle.h"

namespace dbi {
class Timestamp;
}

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

    // Bitmap indexes, written from this release on.
    void writeCreateBitmapIndex(std::wostream& out, const Index& index, unsigned flags) override;

    // Table and column changes in the Oracle form. `changes`: physflag::kSegmentAttributes and the alterflag
    // bits; external tables read the extparam bits instead.
    /// Writes nothing when no clause applies to the table's organisation.
    void writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes) override;
    /// Writes nothing when the release has no logging clause.
    void writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                bool logging) override;
    /// The approximation " modify ( <column> default null )".
    void writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const sql::Identifier& column) override;
    void writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const std::wstring& defaultText) override;
    void writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column, bool withDefault,
                        int notNullMode) override;
    void writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                         const sql::Identifier& column, int dropMode, bool setUnused) override;

protected:
    /// A refresh's start time as a date expression that every release reads: TO_DATE of the time as shown in
    /// its own displacement, to the second.
    void writeStartWithTime(std::wostream& out, const dbi::Timestamp& time);
};

} // namespace orvo::schema
