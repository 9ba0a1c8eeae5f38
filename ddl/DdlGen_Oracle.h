// Oracle syntax shared by every Oracle release.
#pragma once

#include "ddl/DdlGen_Base.h"

namespace orvo::schema {

class DdlGen_Oracle : public DdlGen_Base {
public:
    DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Oracle(const DdlGen_Oracle& other);
    ~DdlGen_Oracle() override;

    /// Not empty, an upper-case letter first, then upper-case letters, digits, "_", "$" or "#";
    /// not an Oracle reserved word.
    bool isPlainIdentifier(const sql::Identifier& name) const override;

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

    // Physical attributes.
    virtual void writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes, unsigned mask);
    virtual void writeTablespaceClause(std::wostream& out, int indent, const sql::Identifier& tablespace,
                                       unsigned mask);
    virtual void writeStorageClause(std::wostream& out, int indent, const Storage& storage, unsigned mask,
                                    const DbObject* owner);
    virtual void writeSegmentAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
                                        unsigned mask, const DbObject* owner);
    virtual void writePhysicalAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes,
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
};

} // namespace orvo::schema
