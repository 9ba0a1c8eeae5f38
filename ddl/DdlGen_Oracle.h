// Oracle syntax shared by every Oracle release.
#pragma once

#include "ddl/DdlGen_Base.h"
#include "schema/DdlPhysicalFlags.h"

#include <vector>

namespace bdt {
class NInteger;
}

namespace orvo::schema {

class IndexColumn;
class IndexPartitioning;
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
    /// `changes`: physflag::kSegmentAttributes and the clusteralter bits.
    void writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes) override;
    void writeClusterColumn(std::wostream& out, int nameWidth, const ClusterColumn& column) override;

    // Materialized views.
    virtual void writeMatViewHeader(std::wostream& out, const MatView& matView);
    virtual void writeMatViewRefresh(std::wostream& out, const MatView& matView);
    virtual void writeMatViewQuery(std::wostream& out, const MatView& matView);

    // Indexes.
    /// By index type: normal, bitmap, cluster, domain and bitmap join indexes; nothing for the others.
    void writeCreateIndex(std::wostream& out, const Index& index, unsigned flags) override;
    bool leavesOutIndex(const Index& index, unsigned flags) const override;
    /// `changes`: physflag::kAll and the indexalter bits. Every clause on its own line at indent 2.
    void writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                         const Index& index, unsigned changes) override;
    virtual void writeCreateNormalIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateBitmapIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateClusterIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateDomainIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeCreateBitmapJoinIndex(std::wostream& out, const Index& index, unsigned flags);
    virtual void writeUsingIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags);

    // Partitioning and organisation.
    /// The partitioning clause, or a warning comment for a method this release cannot write.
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
    /// Range partitions with their subpartitioning.
    virtual void writeCompositeRangePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                 const TablePartitioning& partitioning);
    /// Hash partitions with their subpartitioning.
    virtual void writeCompositeHashPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                const TablePartitioning& partitioning);
    /// List partitions with their subpartitioning.
    virtual void writeCompositeListPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                                const TablePartitioning& partitioning);
    virtual void writeSystemPartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                         const TablePartitioning& partitioning);
    virtual void writeReferencePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning);
    virtual void writeListSubpartitioning(std::wostream& out, int indent, unsigned flags,
                                          const TablePartitioning& partitioning);
    virtual void writeIotMappingClause(std::wostream& out, int indent, bool mapped);

    // Physical attributes; each returns true when it wrote anything. `mask` selects the items by the
    // physflag bits of schema/DdlPhysicalFlags.h.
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
    int writeRawType(std::wostream& out, const VarLengthDataType& type) override;
    int writeSimpleType(std::wostream& out, const SimpleDataType& type) override;
    int writeDateTimeType(std::wostream& out, const DateTimeDataType& type) override;
    int writeIntervalType(std::wostream& out, const IntervalDataType& type) override;

    // Table creation.
    void writeCreateRelationalTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                    const ColumnList* columns, int columnsNotNullMode) override;
    bool leavesOutRelationalTable(const Table& table, unsigned flags) const override;
    void writeInlineKeyConstraint(std::wostream& out, int indent, const UniqueConstraint& key, bool enabled,
                                  bool usingIndex, bool omitName) override;
    void writeDeferrableClause(std::wostream& out, int indent, int deferrability, bool writeNotDeferrable) override;

    // Constraints in the Oracle 7.3 and 8.0 forms.
    void writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const sql::Identifier& name) override;
    void writeEnableConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& name, int state) override;
    void writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, int enableMode,
                               int validateMode, int usingIndexMode, bool omitName) override;
    void writeDropKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                bool keepIndex) override;
    void writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, bool validate,
                                  bool byName, int usingIndexMode) override;
    void writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                   bool keepIndex) override;
    /// Cascade only.
    void writeOnDeleteClause(std::wostream& out, int indent, int action) override;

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
    /// The parts of an external organisation that the mask selects (extparam bits of schema/DdlPhysicalFlags.h).
    void writeExternalParameters(std::wostream& out, int indent, const TableOrgExternal& external, unsigned mask);
    /// "reject limit " and the limit or "unlimited".
    void writeRejectLimit(std::wostream& out, const TableOrgExternal& external);

protected:
    // Partitioning pieces.
    /// A line break, the method keyword and the key columns.
    void writeMethodClause(std::wostream& out, int indent, const wchar_t* keyword, const NestedColumnNameList& keys);
    /// The partition's attributes that differ from the partitioning's defaults.
    void writePartitionAttributes(std::wostream& out, int indent, unsigned flags, const Table& table,
                                  const TablePartitioning& partitioning, const TablePartition& partition);
    void writeHashPartitionAttributes(std::wostream& out, int indent, unsigned flags, const Table& table,
                                      const TablePartitioning& partitioning, const TablePartition& partition);
    void writeHashPartitionList(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning);
    void writeHashPartitionCount(std::wostream& out, int indent, unsigned flags, const Table& table,
                                 const TablePartitioning& partitioning, bool sameTablespace);
    /// -1 without partitions, the count when every partition has the defaults and a generated name, else 0.
    static int systemPartitionCount(const TablePartitioning& partitioning);
    /// The subpartition method clause of a composite partitioning, with its template.
    void writeSubpartitioning(std::wostream& out, int indent, unsigned flags, const TablePartitioning& partitioning);
    /// The partition's own subpartitions, for a composite partitioning without a template.
    void writeSubpartitionList(std::wostream& out, int indent, unsigned flags, const TablePartitioning& partitioning,
                               const TablePartition& partition);
    /// The warning comment, in place of a partitioning that this release cannot write.
    void writeUnwritablePartitioning(std::wostream& out, int indent, const Table& table,
                                     const TablePartitioning& partitioning);
    /// False when a bound, list value, interval or template text holds a line SQL*Plus would run.
    static bool arePartitionTextsSafe(const TablePartitioning& partitioning);

    // Constraint pieces.
    /// The head, "add [constraint <name>]", the key type and its columns.
    void writeAddKeyHead(std::wostream& out, const UniqueConstraint& key, bool omitName);
    /// "using index" with the index's attributes (mode 1) or, when `named` allows, its name (mode 2).
    void writeUsingIndexClause(std::wostream& out, const UniqueConstraint& key, unsigned flags, int usingIndexMode,
                               bool named);
    /// "enable" or "disable" on a line of its own, " novalidate" by the validate mode, the terminator.
    void writeAddKeyEnd(std::wostream& out, const UniqueConstraint& key, bool enabled, int validateMode);
    /// "constraint <name>", "primary key" or "unique" with the key columns; `column` is the current column.
    void writeKeyReference(std::wostream& out, const UniqueConstraint& key, bool byName, int column);

    // Index clauses. `flags`: physflag::kAll, kPartitioning, kComputeStatistics, kNoSort and kOnline.
    /// The head keyword ("Create index " and its kinds), the index's qualified name and " on ".
    void writeIndexHead(std::wostream& out, const wchar_t* keyword, const Index& index);
    /// Nothing before the first index column, then the separator of the layout.
    void writeIndexColumnSeparator(std::wostream& out, int indent, bool& first);
    /// The table's qualified name and the parenthesised index columns.
    void writeIndexedColumns(std::wostream& out, int indent, const Index& index);
    /// The column path or the expression, then " desc" for a descending column.
    void writeIndexColumn(std::wostream& out, const IndexColumn& column);
    /// The partitioning clause when asked for and the index is partitioned, then the index attributes.
    void writeIndexTail(std::wostream& out, int indent, const Index& index, unsigned flags);
    void writeIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags);
    /// "cluster ", the cluster's qualified name and the index attributes.
    void writeClusterIndexTarget(std::wostream& out, const Index& index, unsigned flags);
    /// The indextype, the parallel clause and the parameters of a domain index.
    void writeDomainIndexClause(std::wostream& out, const Index& index);
    /// "parameters ( '<text>' )" after a line break; false, writing nothing, for an empty text.
    bool writeDomainIndexParameters(std::wostream& out, int indent, const std::wstring& text);
    /// The fact table, the aliased columns, the FROM list and the join conditions of a bitmap join index,
    /// then its local partitioning and attributes.
    void writeBitmapJoinIndexBody(std::wostream& out, const Index& index, unsigned flags);
    /// "F" for 0, else "J" and the number.
    static sql::Identifier makeJoinAlias(unsigned number);
    void writeGlobalIndexPartitioning(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                      unsigned flags);
    void writeIndexPartition(std::wostream& out, int indent, const IndexPartition& partition, unsigned flags);
    void writeHashIndexPartitions(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                  unsigned flags);
    /// "local ", then the partitions in the form of the table's partitioning.
    void writeLocalIndexPartitioning(std::wostream& out, int indent, const Index& index,
                                     const IndexPartitioning& partitioning, unsigned flags);
    void writeLocalIndexPartitions(std::wostream& out, int indent, const Index& index,
                                   const IndexPartitioning& partitioning, unsigned flags);
    void writeLocalHashIndexPartitions(std::wostream& out, int indent, const IndexPartitioning& partitioning,
                                       unsigned flags);
    /// "store in ( " and the names, continuation lines aligned after the parenthesis; nothing for no names.
    void writeStoreInClause(std::wostream& out, int column, const std::vector<sql::Identifier>& names, unsigned flags);
    /// Writes the warning and returns true when an expression, the parameters or a partition bound of the
    /// index is not script-safe.
    bool leaveOutUnsafeIndex(std::wostream& out, const Index& index);
    /// True when the index's texts are script-safe.
    static bool areIndexTextsSafe(const Index& index);

    /// The parenthesised column definitions of CREATE TABLE, with the inline primary key of an
    /// index-organized table.
    void writeColumnList(std::wostream& out, int indent, const Table& table, int notNullMode, const ColumnList* columns,
                         int columnsNotNullMode, bool withDefaults);
    /// The omit-name flag of an inline primary key.
    static bool omitsKeyName(const UniqueConstraint& key);
    /// Checks the names of the table and its columns (std::invalid_argument for a control character) and
    /// its texts written as they stand; for an unsafe text writes the warning instead and returns false.
    bool checkTableTexts(std::wostream& out, const Table& table, unsigned flags);
    /// checkTableTexts without the warning: true when every text is safe.
    static bool areTableTextsSafe(const Table& table, unsigned flags);
    /// The texts of the table's clauses (external parameters, partitioning, XML schema) written as they stand.
    static bool areClauseTextsSafe(const Table& table, unsigned flags);
    /// What one pass over a relational table's names and texts finds, the names first.
    enum class TableScan { kSafe, kUnsafeName, kUnsafeText };
    static TableScan scanTable(const Table& table, unsigned flags);
    /// The flags that scanTable's verdict depends on.
    static unsigned scanFlags(unsigned flags)
    {
        return flags & (physflag::kColumnDefaults | physflag::kPartitioning | physflag::kLobStorage);
    }
    /// Writes the left-out warning and returns true when the materialized view's name holds a control
    /// character or one of its texts is not script-safe.
    bool leaveOutUnsafeMatView(std::wostream& out, const MatView& matView);
};

} // namespace orvo::schema
