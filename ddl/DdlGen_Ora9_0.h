// The generator for Oracle 9i.
#pragma once

#include "ddl/DdlGen_Ora8_1.h"

namespace orvo::schema {

// Generates DDL for Oracle 9i by overriding the 8i generator where the release differs. Capability
// methods answer questions that inherited code asks before it chooses a form, while the write
// methods supply whole types, clauses or statements. Among those that enable a key with an
// existing index, writeEnableKeyUsingIndex is the entry that picks one of the other three. The
// class declares no fields, so its state is what the base classes hold.
class DdlGen_Ora9_0 : public DdlGen_Ora8_1 {
public:
    DdlGen_Ora9_0(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora9_0(const DdlGen_Ora9_0& other);
    ~DdlGen_Ora9_0() override;

    // Has to be overridden here: the inherited version would build a DdlGen_Ora8_1, and the copy
    // would lose the 9i forms.
    DdlGenerator* clone() const override;
    /// "Oracle 9i (9.0)".
    std::wstring getServerName() const override;

    // Capabilities that change with this release.
    bool canRenameTrigger() const override;
    bool canModifyUdt() const override;
    // With true, a request to keep the index turns the inherited "modify ... disable" into
    // "disable ... keep index".
    bool canKeepSupportingIndex() const override;
    // The inherited methods that add and enable a key pass this answer to writeUsingIndexClause,
    // so they need no override for 9i.
    bool canNameSupportingIndex() const override;
    bool canQualifySupportingIndex() const override;
    bool canDropUniqueKeyWithForeignIndex() const override;

    // XMLType tables.
    virtual void writeXmlSchemaClause(std::wostream& out, int indent, const std::wstring& url,
                                      const std::wstring& element);

    // Materialized views with the build, index and update clauses.
    void writeCreateMatView(std::wostream& out, const MatView& matView) override;

    // Spellings and clauses first written by Oracle 9i.
    int writeCharacterType(std::wostream& out, const CharacterDataType& type) override;
    int writeDateTimeType(std::wostream& out, const DateTimeDataType& type) override;
    int writeIntervalType(std::wostream& out, const IntervalDataType& type) override;
    void writeRowDependenciesClause(std::wostream& out, int indent, const bdt::Boolean& rowDependencies,
                                    bool always) override;
    void writeIotMappingClause(std::wostream& out, int indent, bool mapped) override;
    void writeCreateXmlTypeTable(std::wostream& out, const Table& table, unsigned flags) override;
    // Takes no stream, so a caller can ask this without writing anything.
    bool leavesOutXmlTypeTable(const Table& table, unsigned flags) const override;

    // Enabling a key with an index that already exists.
    void writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& name, const sql::Identifier& indexOwner,
                                         const sql::Identifier& indexName, bool validate) override;
    // Needs neither a constraint name nor columns, since an Oracle table has at most one primary
    // key.
    void writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                         bool validate) override;
    // A table can have several unique keys, so the columns are what tells them apart.
    void writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const ColumnList& columns, const sql::Identifier& indexOwner,
                                     const sql::Identifier& indexName, bool validate) override;
    // With byName the constraint name is used whatever the kind of key; otherwise the key's type
    // decides between the primary key and the unique form.
    void writeEnableKeyUsingIndex(std::wostream& out, const UniqueConstraint& key, const sql::Identifier& indexOwner,
                                  const sql::Identifier& indexName, bool validate, bool byName) override;
    /// Adds list and range-list partitioning.
    void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning) override;

    // Bitmap join indexes, written from this release on.
    void writeCreateBitmapJoinIndex(std::wostream& out, const Index& index, unsigned flags) override;
};

} // namespace orvo::schema
