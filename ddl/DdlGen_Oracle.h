// Oracle syntax shared by every Oracle release.
#pragma once

#include "ddl/DdlGen_Base.h"

namespace bdt {
class NInteger;
}

namespace orvo::schema {

class TableColumn;
class TableOrgExternal;

class DdlGen_Oracle : public DdlGen_Base {
public:
    DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Oracle(const DdlGen_Oracle& other);
    ~DdlGen_Oracle() override;

    /// Not empty, an upper-case letter first, then upper-case letters, digits, "_", "$" or "#";
    /// not an Oracle reserved word.
    bool isPlainIdentifier(const sql::Identifier& name) const override;

    // Database links and synonyms.
    void writeCreateDatabaseLink(std::wostream& out, const DatabaseLink& link, bool usePasswordTemplates) override;
    /// A password is written only when given and templates are not asked for, as a quoted identifier; else
    /// the password template.
    void writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    bool shared, const std::wstring& userName, const std::wstring& password,
                                    const std::wstring& authUserName, const std::wstring& authPassword,
                                    const std::wstring& host, bool usePasswordTemplates) override;
    void writeDropDatabaseLink(std::wostream& out, const DatabaseLink& link) override;
    void writeSynonymName(std::wostream& out, const Synonym& synonym) override;
    void writeCreateSynonym(std::wostream& out, const Synonym& synonym) override;
    void writeDropSynonym(std::wostream& out, const Synonym& synonym) override;
    /// std::logic_error when the owner is not the current schema.
    void renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;

    // Clusters.
    void writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags) override;
    void writeDropCluster(std::wostream& out, const Cluster& cluster) override;
    void writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                            const sql::Identifier& newName) override;
    /// `changes`: 0x1fff physical attributes, 0x10000 size, 0x20000 parallel, 0x40000 cache.
    void writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes) override;
    void writeClusterColumn(std::wostream& out, int nameWidth, const ClusterColumn& column) override;

    // Materialized views.
    virtual void writeMatViewHeader(std::wostream& out, const MatView& matView);
    virtual void writeMatViewRefresh(std::wostream& out, const MatView& matView);
    virtual void writeMatViewQuery(std::wostream& out, const MatView& matView);

    // Indexes.
    virtual void writeCreateNormalIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateBitmapIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateClusterIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateDomainIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateBitmapJoinIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeUsingIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags);

    // Partitioning and organisation.
    virtual void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                        const TablePartitioning& partitioning);
    virtual void writeRangePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                        const TablePartitioning& partitioning);
    virtual void writePartitionByRange(std::wostream& out, int indent, unsigned flags,
                                       const NestedColumnNameList& keyColumns);
    virtual void writePartitionName(std::wostream& out, int indent, const TablePartition& partition, unsigned flags);
    virtual void writeIndexPartitionName(std::wostream& out, int indent, const IndexPartition& partition,
                                         unsigned flags);
    virtual void writeRangeBound(std::wostream& out, int indent, const std::wstring& highValue);
    virtual void writeIntervalClause(std::wostream& out, int indent, unsigned flags, const Table& table,
                                     const TablePartitioning& partitioning);
    virtual void writeListValues(std::wostream& out, int indent, unsigned flags, const TablePartition& partition);
    virtual void writeSubpartitionTemplate(std::wostream& out, int indent, unsigned flags,
                                           const TablePartitioning& partitioning);
    /// Whether the hash partitions can be written as a count; `sameTablespace` tells whether they share one.
    virtual bool isUniformHashPartitioning(const TablePartitioning& partitioning, bool& sameTablespace) const;
    virtual void writeHashPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                       const TablePartitioning& partitioning);
    virtual void writeListPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                       const TablePartitioning& partitioning);
    virtual void writeCompositeRangePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                 const TablePartitioning& partitioning);
    /// Writes nothing in every generator.
    virtual void writeCompositeHashPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                const TablePartitioning& partitioning);
    /// Writes nothing in every generator.
    virtual void writeCompositeListPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                const TablePartitioning& partitioning);
    virtual void writeSystemPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                         const TablePartitioning& partitioning);
    virtual void writeReferencePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning);
    virtual void writeListSubpartitioning(std::wostream& out, int indent, unsigned flags,
                                          const TablePartitioning& partitioning);
    virtual void writeIotMappingClause(std::wostream& out, int indent, bool mapped);

    // Physical attributes; each returns true when it wrote anything. `mask` selects the items (0x1 pctfree,
    // 0x2 pctused, 0x4 initrans, 0x8 maxtrans, 0x10 initial ... 0x800 buffer_pool, 0x2000 tablespace).
    virtual bool writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes, unsigned mask);
    virtual bool writeTablespaceClause(std::wostream& out, int indent, const sql::Identifier& tablespace,
                                       unsigned mask);
    /// `owner` is the table, index or cluster of the segment; not used.
    virtual bool writeStorageClause(std::wostream& out, int indent, const Storage& storage, unsigned mask,
                                    const DbObject* owner);
    virtual bool writeSegmentAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                        unsigned mask, const DbObject* owner);
    virtual bool writePhysicalAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                         unsigned mask, const DbObject* owner);

    // Table physical clauses.
    virtual void writeLoggingClause(std::wostream& out, int indent, bool logging, bool always);
    virtual void writeCacheClause(std::wostream& out, int indent, bool cached, bool always);
    virtual void writeMonitoringClause(std::wostream& out, int indent, bool monitoring, bool always);
    virtual void writeRowDependenciesClause(std::wostream& out, int indent, const bdt::Boolean& rowDependencies,
                                            bool always);
    virtual void writeParallelClause(std::wostream& out, int indent, const ParallelSpec& parallel, bool always);
    virtual void writeTableOrganization(std::wostream& out, const Table& table, unsigned flags);
    virtual void writeTableProperties(std::wostream& out, const Table& table, unsigned flags);
    virtual void writeLobStorageClause(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow,
                                       unsigned flags, const Table& table);
    virtual void writeLobParameters(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow,
                                    unsigned flags, const Table& table);
    virtual void writeCompressionClause(std::wostream& out, int indent, int compression);
    virtual void writeBooleanCompressionClause(std::wostream& out, int indent, const bdt::Boolean& compression,
                                               bool always);

    // Data-type spellings of the Oracle releases.
    int writeCharacterType(std::wostream& out, const CharacterDataType& type) override;
    int writeNumericType(std::wostream& out, const NumericDataType& type) override;
    int writeRawType(std::wostream& out, const VarLengthDataType& type) override;
    int writeSimpleType(std::wostream& out, const SimpleDataType& type) override;
    int writeDateTimeType(std::wostream& out, const DateTimeDataType& type) override;
    int writeIntervalType(std::wostream& out, const IntervalDataType& type) override;

    // Table creation.
    void writeCreateRelationalTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                    const ColumnList* columns, int columnsNotNullMode) override;
    void writeInlineKeyConstraint(std::wostream& out, int indent, const UniqueConstraint& key, bool enabled,
                                  bool usingIndex, bool omitName) override;
    void writeDeferrableClause(std::wostream& out, int indent, int deferrability, bool writeNotDeferrable) override;

    // Clause helpers.
    /// A line break and the keyword; nothing for null.
    void writeKeywordLine(std::wostream& out, int indent, const wchar_t* keyword);
    /// Unless `always` or `on` equals `reference`, nothing; else a line break, "no" when off, the keyword.
    void writeOptionalKeyword(std::wostream& out, int indent, const wchar_t* keyword, bool on, bool reference,
                              bool always);
    /// "compress" with a positive prefix length, "compress" for 0 or less, "nocompress" for null when `always`.
    void writeKeyCompression(std::wostream& out, int indent, const bdt::NInteger& prefixLength, bool always);
    /// "compress" for true, "nocompress " for false when `always`, nothing for null.
    void writeBooleanCompression(std::wostream& out, int indent, const bdt::Boolean& compression, bool always);
    /// The parts of an external organisation that the mask selects (0x10000 type, 0x20000 default directory,
    /// 0x40000 access parameters, 0x80000 locations).
    void writeExternalParameters(std::wostream& out, int indent, const TableOrgExternal& external, unsigned mask);
    /// "reject limit " and the limit or "unlimited".
    void writeRejectLimit(std::wostream& out, const TableOrgExternal& external);

protected:
    /// The parenthesised column definitions of CREATE TABLE, with the inline primary key of an
    /// index-organized table.
    void writeColumnList(std::wostream& out, int indent, const Table& table, int notNullMode, const ColumnList* columns,
                         int columnsNotNullMode, bool withDefaults);
    void writeColumnDefinition(std::wostream& out, int nameWidth, int typeWidth, const TableColumn& column,
                               bool withDefault, int notNullMode);
    /// The omit-name flag of an inline primary key.
    static bool omitsKeyName(const UniqueConstraint& key);
    /// Checks the names of the table and its columns (std::invalid_argument for a control character) and
    /// its texts written as they stand; for an unsafe text writes the warning instead and returns false.
    bool checkTableTexts(std::wostream& out, const Table& table, unsigned flags);
    /// Refuses names with control characters; writes the warning and returns true when a text of the
    /// materialized view is not script-safe.
    bool leaveOutUnsafeMatView(std::wostream& out, const MatView& matView, const char* operation);
};

} // namespace orvo::schema
