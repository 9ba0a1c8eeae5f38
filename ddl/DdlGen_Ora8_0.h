// The generator for Oracle 8.0.
#pragma once

#include "ddl/DdlGen_Ora7_3.h"

namespace orvo::schema {

class DdlGen_Ora8_0 : public DdlGen_Ora7_3 {
public:
    DdlGen_Ora8_0(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora8_0(const DdlGen_Ora8_0& other);
    ~DdlGen_Ora8_0() override;

    DdlGenerator* clone() const override;
    /// "Oracle 8 (8.0)".
    std::wstring getServerName() const override;

    // Capabilities that change with this release.
    bool canSetNotNullState() const override;

    // Materialized views and clusters in the form of this release.
    void writeCreateMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatView(std::wostream& out, const MatView& matView) override;
    void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;
    void writeMatViewRefresh(std::wostream& out, const MatView& matView) override;
    void writeClusterTypeClause(std::wostream& out, const Cluster& cluster) override;

    // Spellings and clauses first written by Oracle 8.0.
    int writeSimpleType(std::wostream& out, const SimpleDataType& type) override;
    /// Keeps the buffer pool, unlike Oracle 7.3.
    bool writeSegmentAttributes(std::wostream& out, int indent, const SegmentAttributes& attributes, unsigned mask,
                                const DbObject* owner) override;
    void writeLoggingClause(std::wostream& out, int indent, bool logging, bool always) override;
    void writeCacheClause(std::wostream& out, int indent, bool cached, bool always) override;
    void writeMonitoringClause(std::wostream& out, int indent, bool monitoring, bool always) override;
    void writeParallelClause(std::wostream& out, int indent, const ParallelSpec& parallel, bool always) override;
    void writeLobStorageClause(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow,
                               unsigned flags, const Table& table) override;
    void writeLobParameters(std::wostream& out, int indent, const LOBStorage& storage, bool withInRow, unsigned flags,
                            const Table& table) override;
    void writeDeferrableClause(std::wostream& out, int indent, int deferrability, bool writeNotDeferrable) override;
    /// Cascade and set null.
    void writeOnDeleteClause(std::wostream& out, int indent, int action) override;
    /// Range partitioning.
    void writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                const TablePartitioning& partitioning) override;

    // Tables renamed by ALTER TABLE, and the logging clause of a supporting index.
    void renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                     const sql::Identifier& newName) override;
    void writeUsingIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags) override;
    /// Partitions come with this release.
    void writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const IndexPartition& partition) override;
};

} // namespace orvo::schema
