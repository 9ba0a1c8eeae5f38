// Writes a schema model as a snapshot document, and single objects in the schema report's form. The writers format
// UTF-8 through xml::Utf8XmlWriter; the wide-stream forms decode the same text onto the stream.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/OrderedFormatting.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orvo::xml {
class Utf8XmlWriter;
}

namespace orvo::schema {

class CheckConstraint;
class Cluster;
class ClusterColumn;
class ColumnObject;
class Database;
class DatabaseLink;
class DataType;
class Directory;
class ForeignKey;
class Index;
class IndexColumn;
class IndexPartition;
class IndexPartitioning;
class IndexSubpartition;
class IotOverflow;
class Library;
class LOBPartition;
class LOBPartitioning;
class LOBPartitionTemplate;
class LOBStorage;
class LOBSubpartition;
class MatView;
class ObjGrants;
class ParallelSpec;
class Priv;
class ProgramUnit;
class Schema;
class SchemaDependencyColl;
class SchemaObject;
class SegmentAttributes;
class Sequence;
class StoredPackage;
class StoredProgram;
class Storage;
class SubpartTemplate;
class Synonym;
class Table;
class TableColumn;
class TableConstraint;
class TableOrgClustered;
class TableOrgExternal;
class TableOrgHeap;
class TableOrgIot;
class TableOrgNested;
class TableOrgTemp;
class TablePartition;
class TablePartitioning;
class TableSubpartition;
class Trigger;
class TriggerColumn;
class UDT;
class UniqueConstraint;
class View;
class ViewColumn;
class BlockAttributes;

/// One document per instance: construct, set the callback, call serializeDatabase once.
class XmlSerialize {
public:
    /// Called with the context and the whole percentage done; the result is ignored.
    using ProgressCallback = int (*)(void* context, unsigned percent);

    // The save options.
    static constexpr std::uint32_t kDatabaseTriggers = 0x00001;
    static constexpr std::uint32_t kPublicDatabaseLinks = 0x00002;
    static constexpr std::uint32_t kPublicSynonyms = 0x00004;
    static constexpr std::uint32_t kDirectories = 0x00008;
    static constexpr std::uint32_t kDatabaseLinks = 0x00010;
    static constexpr std::uint32_t kSynonyms = 0x00020;
    static constexpr std::uint32_t kSequences = 0x00040;
    /// Tables, clusters and materialized views, with their indexes.
    static constexpr std::uint32_t kTables = 0x00080;
    static constexpr std::uint32_t kViews = 0x00100;
    /// Functions, procedures and packages.
    static constexpr std::uint32_t kProgramUnits = 0x00200;
    static constexpr std::uint32_t kLibraries = 0x00400;
    static constexpr std::uint32_t kUDTs = 0x00800;
    static constexpr std::uint32_t kSchemaTriggers = 0x01000;
    static constexpr std::uint32_t kObjectTriggers = 0x02000;
    static constexpr std::uint32_t kBlockAttributes = 0x04000;
    static constexpr std::uint32_t kStorage = 0x08000;
    static constexpr std::uint32_t kPlacement = 0x10000;
    static constexpr std::uint32_t kPartitioning = 0x20000;
    /// Grants and the role elements.
    static constexpr std::uint32_t kGrants = 0x40000;
    static constexpr std::uint32_t kLinkPasswords = 0x80000;
    /// The schema report's DDL and its grouped synonyms; no snapshot writer reads it.
    static constexpr std::uint32_t kDdlAndGroupedSynonyms = 0x100000;
    /// The schema report's form; never read back.
    static constexpr std::uint32_t kReportForm = 0x200000;
    /// Every option of a snapshot save.
    static constexpr std::uint32_t kAllSnapshotOptions = 0xFFFFF;

    XmlSerialize() = default;

    void setProgressCallback(ProgressCallback callback, void* context);
    /// How long runs of objects of one kind are shared out between threads; the text is the same for every
    /// setting. By default up to four threads, as the machine has them.
    void setFormattingShares(const FormattingShares& shares) { shares_ = shares; }

    /// The whole document. A null selection writes every core schema. A model without archive time stamp is
    /// written with the current time, which the document requires.
    void serializeDatabase(xml::Utf8XmlWriter& out, const std::wstring& comment, std::uint32_t options,
                           const Database& database, const sql::IdentifierSet* selection);
    /// The same text onto a wide stream, as the characters that the UTF-8 would decode to.
    void serializeDatabase(std::wostream& out, const std::wstring& comment, std::uint32_t options,
                           const Database& database, const sql::IdentifierSet* selection);

    /// Adds the weight and calls the callback when the whole percentage changes (never above 100).
    void reportProgress(unsigned weight);

    static void writeArchiveHeader(xml::Utf8XmlWriter& out, unsigned depth, const Database& database);
    void writeSchema(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Schema& schema,
                     const sql::IdentifierSet* selection);

    // Per-object writers; a DDL text (report form) is written as a `ddl` element before the end tag.
    static void writeDirectory(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                               const Directory& directory, const std::wstring* ddl = nullptr);
    static void writeLibrary(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Library& library,
                             const std::wstring* ddl = nullptr);
    static void writeDatabaseLink(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                  const DatabaseLink& link, const std::wstring* ddl = nullptr);
    static void writeSynonym(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                             const std::wstring* ddl = nullptr);
    static void writeSequence(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Sequence& sequence,
                              const std::wstring* ddl = nullptr);
    static void writeCluster(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Cluster& cluster,
                             const std::wstring* ddl = nullptr);
    static void writeTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Table& table,
                           const std::wstring* ddl = nullptr);
    static void writeView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const View& view,
                          const std::wstring* ddl = nullptr);
    static void writeMaterializedView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                      const MatView& matView, const std::wstring* ddl = nullptr);
    static void writeIndex(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Index& index,
                           const std::wstring* ddl = nullptr);
    static void writeTrigger(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                             const std::wstring* ddl = nullptr);
    static void writePackage(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                             const StoredPackage& package, const std::wstring* ddl = nullptr);
    static void writeUdt(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const UDT& type,
                         const std::wstring* ddl = nullptr);
    /// `tag` is "function" or "procedure".
    static void writeStoredProgram(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const char* tag,
                                   const StoredProgram& program, const std::wstring* ddl = nullptr);

    // The per-object writers onto a wide stream (the schema report's form).
    static void writeDirectory(std::wostream& out, unsigned depth, std::uint32_t options, const Directory& directory,
                               const std::wstring* ddl = nullptr);
    static void writeLibrary(std::wostream& out, unsigned depth, std::uint32_t options, const Library& library,
                             const std::wstring* ddl = nullptr);
    static void writeDatabaseLink(std::wostream& out, unsigned depth, std::uint32_t options, const DatabaseLink& link,
                                  const std::wstring* ddl = nullptr);
    static void writeSynonym(std::wostream& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                             const std::wstring* ddl = nullptr);
    static void writeSequence(std::wostream& out, unsigned depth, std::uint32_t options, const Sequence& sequence,
                              const std::wstring* ddl = nullptr);
    static void writeCluster(std::wostream& out, unsigned depth, std::uint32_t options, const Cluster& cluster,
                             const std::wstring* ddl = nullptr);
    static void writeTable(std::wostream& out, unsigned depth, std::uint32_t options, const Table& table,
                           const std::wstring* ddl = nullptr);
    static void writeView(std::wostream& out, unsigned depth, std::uint32_t options, const View& view,
                          const std::wstring* ddl = nullptr);
    static void writeMaterializedView(std::wostream& out, unsigned depth, std::uint32_t options, const MatView& matView,
                                      const std::wstring* ddl = nullptr);
    static void writeIndex(std::wostream& out, unsigned depth, std::uint32_t options, const Index& index,
                           const std::wstring* ddl = nullptr);
    static void writeTrigger(std::wostream& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                             const std::wstring* ddl = nullptr);
    static void writePackage(std::wostream& out, unsigned depth, std::uint32_t options, const StoredPackage& package,
                             const std::wstring* ddl = nullptr);
    static void writeUdt(std::wostream& out, unsigned depth, std::uint32_t options, const UDT& type,
                         const std::wstring* ddl = nullptr);
    static void writeStoredProgram(std::wostream& out, unsigned depth, std::uint32_t options, const wchar_t* tag,
                                   const StoredProgram& program, const std::wstring* ddl = nullptr);

    // Component writers.
    static void writeClusterColumn(xml::Utf8XmlWriter& out, unsigned depth, const ClusterColumn& column,
                                   const sql::Identifier& holderSchema);
    static void writeClusterTable(xml::Utf8XmlWriter& out, unsigned depth, const Table& table,
                                  const sql::Identifier& clusterSchema);
    /// Without line break when `compact`, else on a line of its own.
    static void writeDataType(xml::Utf8XmlWriter& out, unsigned depth, const DataType& type,
                              const sql::Identifier& holderSchema, bool compact);
    static void writeTableColumn(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                 const TableColumn& column, const sql::Identifier& tableSchema);
    static void writeViewColumn(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                const ViewColumn& column, const sql::Identifier& viewSchema);
    static void writeLobStorage(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                const LOBStorage& storage);
    static void writeHeapTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                               const TableOrgHeap& heap);
    static void writeTemporaryTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgTemp& temp);
    static void writeIndexOrganizedTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                         const TableOrgIot& iot);
    static void writeIotOverflow(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                 const IotOverflow& overflow);
    static void writeClusteredTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgClustered& clustered,
                                    const sql::Identifier& tableSchema);
    static void writeExternalTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgExternal& external);
    static void writeNestedTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgNested& nested);
    /// `key` and `foreignKey` are the constraint as the class it is, or null.
    static void writeConstraint(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const char* tag,
                                const TableConstraint& constraint, const UniqueConstraint* key,
                                const ForeignKey* foreignKey);
    static void writeSupportingIndex(xml::Utf8XmlWriter& out, unsigned depth, const UniqueConstraint& key);
    static void writeReferences(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ForeignKey& key);
    static void writeReferencedBy(xml::Utf8XmlWriter& out, unsigned depth, const UniqueConstraint& key);
    static void writeIndexColumn(xml::Utf8XmlWriter& out, unsigned depth, const IndexColumn& column,
                                 const Index& index);
    static void writeTriggerColumn(xml::Utf8XmlWriter& out, unsigned depth, const TriggerColumn& column);
    /// A `column` element carrying only the name.
    static void writeColumnName(xml::Utf8XmlWriter& out, unsigned depth, const std::wstring& name);
    /// A `column` element named by the column's SQL text.
    static void writeConstraintColumn(xml::Utf8XmlWriter& out, unsigned depth, const ColumnObject& column);
    static void writeParallel(xml::Utf8XmlWriter& out, unsigned depth, const ParallelSpec& parallel);
    static void writeSegmentAttributes(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const SegmentAttributes& attributes);
    static void writeTablespace(xml::Utf8XmlWriter& out, unsigned depth, const sql::Identifier& tablespace);
    static void writeBlockAttributes(xml::Utf8XmlWriter& out, unsigned depth, const BlockAttributes& attributes);
    static void writeStorage(xml::Utf8XmlWriter& out, unsigned depth, const Storage& storage);
    static void writeTablePartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const TablePartitioning& partitioning);
    static void writeSubpartitionTemplate(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const SubpartTemplate& subpartTemplate);
    static void writeTablePartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                    const TablePartition& partition);
    static void writeTableSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const TableSubpartition& subpartition);
    static void writeLobPartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                     const LOBPartitioning& partitioning);
    static void writeLobPartitionTemplate(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const LOBPartitionTemplate& partitionTemplate);
    static void writeLobPartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                  const LOBPartition& partition);
    static void writeLobSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                     const LOBSubpartition& subpartition);
    static void writeIndexPartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const IndexPartitioning& partitioning);
    static void writeIndexPartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                    const IndexPartition& partition);
    static void writeIndexSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const IndexSubpartition& subpartition);
    /// A `specification` or `body` element.
    static void writeProgramPart(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const ProgramUnit& part);
    /// With a column name (report form), every grant carries `column-name`.
    static void writeGrants(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ObjGrants& grants,
                            const sql::Identifier* column = nullptr);
    static void writeGrant(xml::Utf8XmlWriter& out, unsigned depth, const Priv& grant, const sql::Identifier* column);
    /// Nothing when empty; `holderSchema` decides the `owner` attributes.
    static void writeDependencies(xml::Utf8XmlWriter& out, unsigned depth, const SchemaDependencyColl& dependencies,
                                  const sql::Identifier& holderSchema);
    static void writeSource(xml::Utf8XmlWriter& out, unsigned depth, const ProgramUnit& unit);
    /// One line; `length` when the text has more than 255 UTF-16 code units.
    static void writeTextElement(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const std::wstring& text);
    static void writeTextElement(std::wostream& out, unsigned depth, const wchar_t* tag, const std::wstring& text);
    static void writeRole(xml::Utf8XmlWriter& out, unsigned depth, const sql::Identifier& name);
    /// One "left-out" element per object the capture left out of a selected schema.
    static void writeLeftOutObjects(xml::Utf8XmlWriter& out, unsigned depth, const Database& database,
                                    const sql::IdentifierSet* selection);

    // Role selection.
    /// The names of the role schemas of the database.
    static void collectRoleNames(const Database& database, sql::IdentifierSet& roles);
    /// The roles among `roles` (PUBLIC excepted) that receive a grant, of a kind the options select, on an
    /// object of a core schema.
    static void collectGrantedRoles(const Database& database, std::uint32_t options, const sql::IdentifierSet& roles,
                                    sql::IdentifierSet& granted);
    /// The grantees of the grants that are among `roles`.
    static void collectRoleGrantees(const ObjGrants& grants, const sql::IdentifierSet& roles,
                                    sql::IdentifierSet& granted);

    /// The comment text with every run of hyphens broken by blanks ("--" becomes "- -").
    static std::wstring commentText(const std::wstring& comment);

private:
    /// `triggeredTables`: the schema's tables that have triggers, in order (found while the tables were written).
    void writeSchemaTriggers(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Schema& schema,
                             const std::vector<const Table*>& triggeredTables);
    void computeTotalWeight(std::uint32_t options, const Database& database, const sql::IdentifierSet* selection);
    /// Writes each object of a list (`size()`, `collect(begin, end)`, `operator[]` giving the object) with
    /// `write(writer, object)` and reports its weight after it, in order.
    template <typename Objects, typename Write>
    void writeEach(xml::Utf8XmlWriter& out, Objects&& objects, unsigned weight, const Write& write);

    FormattingShares shares_ = defaultFormattingShares();
    ProgressCallback callback_ = nullptr;
    void* context_ = nullptr;
    unsigned totalWeight_ = 0;
    unsigned doneWeight_ = 0;
};

} // namespace orvo::schema
