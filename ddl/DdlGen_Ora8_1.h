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

    /// The plain drop of a view on a prebuilt table, which keeps the table; nothing for any other view.
    void writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView) override;
    /// ALTER MATERIALIZED VIEW comes with this release.
    void writeCompileMatView(std::wostream& out, const MatView& matView) override;
    /// Composite partitioning, and with it subpartitions, comes with this release.
    void writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       const IndexSubpartition& subpartition) override;

    // Directories and libraries, written from this release on.
    void writeCreateDirectory(std::wostream& out, const Directory& directory, bool orReplace) override;
    void writeDropDirectory(std::wostream& out, const Directory& directory) override;
    void writeCreateLibrary(std::wostream& out, const Library& library, bool orReplace) override;
    void writeDropLibrary(std::wostream& out, const Library& library) override;

    // Temporary and object tables.
    /// With "global temporary " or "local temporary " by the table's duration.
    void writeCreateTableHead(std::wostream& out, const Table& table) override;
    void writeOnCommitClause(std::wostream& out, int indent, const Table& table) override;
    void writeCreateObjectTable(std::wostream& out, const Table& table, unsigned flags) override;
    bool leavesOutObjectTable(const Table& table, unsigned flags) const override;

    // Constraints: the modify forms with novalidate and deferrability.
    void writeEnableConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& name, int state) override;
    void writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, int enableMode,
                               int validateMode, int usingIndexMode, bool omitName) override;
    void writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, bool validate,
                                  bool byName, int usingIndexMode) override;
    void writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                   bool keepIndex) override;
    /// Adds hash and range-hash partitioning.
    void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning) override;

    // Domain indexes, written from this release on.
    void writeCreateDomainIndex(std::wostream& out, const Index& index, unsigned flags) override;

protected:
    /// "(" and the primary key inline, then ")", for a table whose object identifier is the key.
    void writeKeyOfObjectTable(std::wostream& out, int indent, const Table& table);
    /// The object identifier clause and, for a system-generated identifier, the OID index clause.
    void writeObjectIdentity(std::wostream& out, int indent, const Table& table, bool systemGenerated, unsigned flags);
};

} // namespace orvo::schema
