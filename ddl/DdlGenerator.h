// The interface through which every SQL text for a schema object is written.
#pragma once

#include "ddl/SchemaPrefixMode.h"
#include "foundation/sql/Identifier.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace bdt {
class Boolean;
}
namespace dbi {
class Number;
}

namespace orvo::schema {

class DdlOptions;
class BlockAttributes;
class CheckConstraint;
class Cluster;
class ClusterColumn;
class ColumnList;
class DataType;
class DatabaseLink;
class DbObject;
class Directory;
class ForeignKey;
class Index;
class IndexPartition;
class IndexSubpartition;
class LOBStorage;
class Library;
class MatView;
class NestedColumnNameList;
class NotNullConstraint;
class ParallelSpec;
class PrimaryKey;
class Priv;
class ProgramUnit;
class SegmentAttributes;
class Sequence;
class Storage;
class Synonym;
class Table;
class TablePartition;
class TablePartitioning;
class Trigger;
class UniqueConstraint;
class UniqueKey;
class View;

/// The bits of the mask and the values of writeModifyConstraintState and its key forms.
namespace constraintstate {
inline constexpr int kInitiallyDeferred = 0x1;
inline constexpr int kRely = 0x4;
} // namespace constraintstate

/// Writes DDL fragments and statements into a wide stream for one target. Obtained from create();
/// writers take the stream first and write nothing for what the target cannot express.
class DdlGenerator {
public:
    /// A new generator for the server type ("ORACLE", "SQL92", "MySQL"; exact case) and version.
    /// An empty or unparsable Oracle version gives the newest Oracle generator. The map must
    /// outlive the generator. Throws std::runtime_error for an unknown or unsupported type.
    static DdlGenerator* create(const DdlOptions& options, const std::wstring& serverType,
                                const std::wstring& serverVersion, const IdentMap* schemaMap);

    DdlGenerator() = default;
    DdlGenerator(const DdlGenerator&) = default;
    DdlGenerator& operator=(const DdlGenerator&) = delete;

    /// A new copy of the same class that writes exactly what this one writes.
    virtual DdlGenerator* clone() const = 0;
    virtual ~DdlGenerator();

    // Options.
    /// Returns true when the schema differed from the stored one.
    virtual bool setCurrentSchema(const sql::Identifier& schema) = 0;
    virtual void setIdentMap(const IdentMap* map) = 0;
    /// Switching the layout off also sets the indent width to -1.
    virtual void setPrettyPrint(bool on) = 0;
    /// Ignored while the multi-line layout is off.
    virtual void setIndentWidth(int width) = 0;
    virtual void setOptions(const DdlOptions& options) = 0;
    virtual void setStatementTerminator(const std::wstring& text) = 0;
    virtual void setBlockTerminator(const std::wstring& text) = 0;
    /// 0 never, 1 when not the current schema, 2 always, 3 template when not current, 4 template always.
    virtual void setSchemaPrefixMode(SchemaPrefixMode mode) = 0;
    /// The owner-prefix template of modes 3 and 4, with the parameter %OWNER%.
    virtual void setSchemaPrefixTemplate(const std::wstring& text) = 0;
    /// 0 always "byte" or "char", 1 BYTE is the default, 2 CHAR is the default.
    virtual void setLengthSemantics(int semantics) = 0;
    /// Receives one line for every statement left out of the script as unsafe; null (the default) for none.
    /// The stream must outlive the generator or be replaced first.
    virtual void setLogStream(std::wostream* log) = 0;
    /// How many objects this generator has left out of the script so far, for a text or a definition that
    /// it cannot write safely; a clone starts from the count of its original.
    virtual unsigned getLeftOutCount() const = 0;
    /// Remembers that the CREATE of `object` in the form `form` was written whole, or would be; a later pass
    /// over the same object asks wasCreateWritten instead of writing the CREATE again to learn it. Forgotten
    /// when a setting changes (the current schema and the log excepted); a clone starts with nothing noted.
    virtual void noteCreateWritten(const void* object, std::uint64_t form) = 0;
    virtual bool wasCreateWritten(const void* object, std::uint64_t form) const = 0;

    // Capabilities: which changes the target can make in place.
    virtual bool canAddColumn() const = 0;
    virtual bool canAddColumns() const = 0;
    virtual bool canAddColumnWithDefault() const = 0;
    virtual bool canAddNotNullColumn() const = 0;
    virtual bool canSetNotNullState() const = 0;
    virtual bool canDropColumn() const = 0;
    virtual bool canDropColumns() const = 0;
    virtual bool canDropColumnCascade() const = 0;
    virtual bool canSetColumnUnused() const = 0;
    virtual bool canRenameColumn() const = 0;
    virtual bool canRenameClusteredColumn() const = 0;
    virtual bool canReorderColumns() const = 0;
    virtual bool canAlterColumnType() const = 0;
    virtual bool canAddColumnDefault() const = 0;
    virtual bool canAlterColumnDefault() const = 0;
    virtual bool canDropColumnDefault() const = 0;
    virtual bool canAddClusteredColumnDefault() const = 0;
    virtual bool canAlterClusteredColumnDefault() const = 0;
    virtual bool canDropClusteredColumnDefault() const = 0;
    virtual bool isReservedCapability31() const = 0;
    virtual bool canRenameDatabaseLink() const = 0;
    virtual bool isReservedCapability33() const = 0;
    virtual bool canRenameLibrary() const = 0;
    virtual bool canRenameSynonym() const = 0;
    virtual bool canRenameSequence() const = 0;
    virtual bool canRenameCluster() const = 0;
    virtual bool canRenameTable() const = 0;
    virtual bool canRenameView() const = 0;
    virtual bool canRenameMatView() const = 0;
    virtual bool canRenameIndex() const = 0;
    virtual bool canRenameConstraint() const = 0;
    virtual bool canRenameTrigger() const = 0;
    virtual bool canRenameProgramUnit() const = 0;
    virtual bool canRenameUdt() const = 0;
    virtual bool canAddNotNullConstraint() const = 0;
    virtual bool canDropNotNullConstraint() const = 0;
    virtual bool canDropNotNullByIdentity() const = 0;
    virtual bool canDropCheckConstraint() const = 0;
    virtual bool canDropPrimaryKey() const = 0;
    virtual bool canDropPrimaryKeyByIdentity() const = 0;
    virtual bool canDropUniqueKey() const = 0;
    virtual bool canDropUniqueKeyByIdentity() const = 0;
    virtual bool canDropForeignKey() const = 0;
    virtual bool canAlterNotNullState() const = 0;
    virtual bool canAlterNotNullByIdentity() const = 0;
    virtual bool canAlterCheckState() const = 0;
    virtual bool canAlterPrimaryKeyState() const = 0;
    virtual bool canAlterPrimaryKeyByIdentity() const = 0;
    virtual bool canAlterUniqueKeyState() const = 0;
    virtual bool canAlterUniqueKeyByIdentity() const = 0;
    virtual bool canAlterForeignKeyState() const = 0;
    virtual bool canAlterUpdateRule() const = 0;
    virtual bool canAlterDeleteRule() const = 0;
    virtual bool canAlterMatchType() const = 0;
    virtual bool canAlterNotNullDeferrability() const = 0;
    virtual bool canAlterCheckDeferrability() const = 0;
    virtual bool canAlterPrimaryKeyDeferrability() const = 0;
    virtual bool canAlterUniqueKeyDeferrability() const = 0;
    virtual bool canAlterForeignKeyDeferrability() const = 0;
    virtual bool canAlterNotNullInitialState() const = 0;
    virtual bool canAlterCheckInitialState() const = 0;
    virtual bool canAlterPrimaryKeyInitialState() const = 0;
    virtual bool canAlterUniqueKeyInitialState() const = 0;
    virtual bool canAlterForeignKeyInitialState() const = 0;
    virtual bool canRebuildIndex() const = 0;
    virtual bool canDisableUniqueKeyCascade() const = 0;
    virtual bool canDropUniqueKeyCascade() const = 0;
    virtual bool canDropTableCascade() const = 0;
    virtual bool canDropClusterIncludingTables() const = 0;
    virtual bool canDropClusterCascade() const = 0;
    virtual bool canModifyUdt() const = 0;
    virtual bool canKeepSupportingIndex() const = 0;
    virtual bool canNameSupportingIndex() const = 0;
    virtual bool canQualifySupportingIndex() const = 0;
    virtual bool canDirectLoadInsert() const = 0;
    virtual bool canDropUniqueKeyWithForeignIndex() const = 0;
    virtual bool canDropKeyWithoutDisable() const = 0;
    // Target description.
    /// 0 when the target sets no limit.
    virtual int getMaxIdentifierLength() const = 0;
    virtual std::wstring getServerName() const = 0;

    // Option getters.
    virtual const DdlOptions& getOptions() const = 0;
    virtual const sql::Identifier& getCurrentSchema() const = 0;
    /// May be null.
    virtual const IdentMap* getIdentMap() const = 0;
    virtual SchemaPrefixMode getSchemaPrefixMode() const = 0;
    virtual int getLengthSemantics() const = 0;
    virtual const std::wstring& getStatementTerminator() const = 0;

    // Index and constraint questions.
    virtual bool isIndexCreatedByConstraint(const Index& index) const = 0;
    virtual bool isIndexOfEnabledKey(const Index& index) const = 0;
    virtual bool isConstraintIndexImplicit(const UniqueConstraint& key) const = 0;
    virtual bool usesNonUniqueIndex(const UniqueConstraint& key) const = 0;

    // Comments.
    virtual void writeCommentOnTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const std::wstring& text) = 0;
    virtual void writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                      const sql::Identifier& column, const std::wstring& text) = 0;

    // Directories, libraries, database links, synonyms.
    virtual void writeCreateDirectory(std::wostream& out, const Directory& directory, bool orReplace) = 0;
    virtual void writeDropDirectory(std::wostream& out, const Directory& directory) = 0;
    /// Writes nothing in every generator.
    virtual void writeAlterDirectory(std::wostream& out, const Directory& oldDirectory, const Directory& newDirectory,
                                     unsigned changes) = 0;
    virtual void writeCreateLibrary(std::wostream& out, const Library& library, bool orReplace) = 0;
    virtual void writeDropLibrary(std::wostream& out, const Library& library) = 0;
    /// Writes nothing in every generator.
    virtual void writeAlterLibrary(std::wostream& out, const Library& oldLibrary, const Library& newLibrary,
                                   unsigned changes) = 0;
    virtual void writeCreateDatabaseLink(std::wostream& out, const DatabaseLink& link, bool usePasswordTemplates) = 0;
    virtual void writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& name, bool shared, const std::wstring& userName,
                                            const std::wstring& password, const std::wstring& authUserName,
                                            const std::wstring& authPassword, const std::wstring& host,
                                            bool usePasswordTemplates) = 0;
    virtual void writeDropDatabaseLink(std::wostream& out, const DatabaseLink& link) = 0;
    /// Writes nothing in every generator.
    virtual void writeRenameDatabaseLink(std::wostream& out, const sql::Identifier& owner,
                                         const sql::Identifier& oldName, const sql::Identifier& newName) = 0;
    virtual void writeCreateSynonym(std::wostream& out, const Synonym& synonym) = 0;
    virtual void writeDropSynonym(std::wostream& out, const Synonym& synonym) = 0;
    virtual void renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                               const sql::Identifier& newName) = 0;

    // Sequences.
    virtual void writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith) = 0;
    virtual void writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence,
                                               const dbi::Number& start) = 0;
    virtual void writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber) = 0;
    virtual void writeDropSequence(std::wostream& out, const Sequence& sequence) = 0;
    virtual void writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                         const sql::Identifier& name) = 0;
    virtual void renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                const sql::Identifier& newName) = 0;
    /// `options`: the seqoption bits of ddl/DdlSequenceOptions.h to write.
    virtual void writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options) = 0;

    // Clusters.
    virtual void writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags) = 0;
    virtual void writeDropCluster(std::wostream& out, const Cluster& cluster) = 0;
    virtual void writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const sql::Identifier& newName) = 0;
    virtual void writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes) = 0;

    // Tables.
    /// `columns` may be null; `columnsNotNullMode` applies to the columns of that list.
    virtual void writeCreateTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                  const ColumnList* columns, int columnsNotNullMode) = 0;
    /// True when writeCreateTable with these flags would leave the table out for an unsafe text; asked without
    /// writing anything. Throws for a refused name as writeCreateTable does.
    virtual bool leavesOutTable(const Table& table, unsigned flags) const = 0;
    /// True when writeCreateIndex with these flags would leave the index out for an unsafe text; asked without
    /// writing anything. Throws for a refused name as writeCreateIndex does.
    virtual bool leavesOutIndex(const Index& index, unsigned flags) const = 0;

    // Table and column changes.
    virtual void writeDropTable(std::wostream& out, const Table& table, bool cascade) = 0;
    virtual void writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                      bool cascade) = 0;
    virtual void renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                             const sql::Identifier& newName) = 0;
    virtual void writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes) = 0;
    virtual void writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                        bool logging) = 0;
    /// Returns whether the table has a comment.
    virtual bool writeTableComment(std::wostream& out, const Table& table, bool always) = 0;
    /// `position` is 1-based; returns whether the column has a comment.
    virtual bool writeColumnComment(std::wostream& out, const Table& table, unsigned position, bool always) = 0;
    virtual void writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                   const sql::Identifier& column, const sql::Identifier& newName) = 0;
    virtual void writeModifyColumnType(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& column, const DataType& type) = 0;
    virtual void writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& column, const std::wstring& defaultText) = 0;
    virtual void writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& column) = 0;
    virtual void writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& column, const std::wstring& defaultText) = 0;
    virtual void writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column, bool withDefault,
                                int notNullMode) = 0;
    virtual void writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                 const sql::Identifier& column, int dropMode, bool setUnused) = 0;
    virtual void writeAddColumns(std::wostream& out, const Table& table, const ColumnList& columns, bool withDefault,
                                 int notNullMode) = 0;
    virtual void writeDropColumns(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                  const ColumnList& columns, int dropMode, bool setUnused) = 0;

    // Views.
    virtual void writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force) = 0;
    virtual void writeDropView(std::wostream& out, const View& view) = 0;
    virtual void renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                            const sql::Identifier& newName) = 0;
    virtual void writeCompileView(std::wostream& out, const View& view) = 0;
    virtual bool writeViewComment(std::wostream& out, const View& view, bool force) = 0;
    virtual bool writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force) = 0;

    // Materialized views.
    virtual void writeCreateMatView(std::wostream& out, const MatView& matView) = 0;
    virtual void writeDropMatView(std::wostream& out, const MatView& matView) = 0;
    /// ALTER MATERIALIZED VIEW ... COMPILE; nothing where the server has no such statement.
    virtual void writeCompileMatView(std::wostream& out, const MatView& matView) = 0;
    /// The drop that leaves the container table and its rows behind as a plain table (a prebuilt one stays
    /// anyway); nothing where the server has no such drop.
    virtual void writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView) = 0;
    virtual void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                               const sql::Identifier& newName) = 0;

    // Triggers.
    virtual void writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace) = 0;
    virtual void writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised) = 0;
    virtual void writeDropTrigger(std::wostream& out, const Trigger& trigger) = 0;
    virtual void writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                    const sql::Identifier& newName) = 0;
    virtual void writeCompileTrigger(std::wostream& out, const Trigger& trigger) = 0;
    virtual void writeEnableTrigger(std::wostream& out, const Trigger& trigger, bool enable) = 0;

    // Indexes.
    virtual void writeCreateIndex(std::wostream& out, const Index& index, unsigned flags) = 0;
    virtual void writeDropIndex(std::wostream& out, const Index& index) = 0;
    virtual void writeRenameIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName) = 0;
    virtual void writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                 const Index& index, unsigned changes) = 0;
    /// The rebuild of one partition of the index named; nothing where the server has no partitions.
    virtual void writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& name, const IndexPartition& partition) = 0;
    /// The rebuild of one subpartition of the index named; nothing where the server has no subpartitions.
    virtual void writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, const IndexSubpartition& subpartition) = 0;

    // Constraints. A state is 0 disabled, 1 enabled without validation, other values enabled.
    virtual void writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const sql::Identifier& name) = 0;
    virtual void writeEnableConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& name, int state) = 0;
    virtual void writeRenameConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& oldName, const sql::Identifier& newName) = 0;
    virtual void writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& table, const sql::Identifier& name, int mask,
                                            int values) = 0;
    virtual void writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& table, int mask, int values) = 0;
    virtual void writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const ColumnList& columns, int mask, int values) = 0;
    virtual void writeAddNotNull(std::wostream& out, const NotNullConstraint& constraint, int state) = 0;
    virtual void writeDropNotNull(std::wostream& out, const NotNullConstraint& constraint, bool byName) = 0;
    virtual void writeAddCheckConstraint(std::wostream& out, const CheckConstraint& constraint, int state) = 0;
    virtual void writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, int enableMode,
                                       int validateMode, int usingIndexMode, bool omitName) = 0;
    virtual void writeDropKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                        bool keepIndex) = 0;
    virtual void writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                          bool validate, bool byName, int usingIndexMode) = 0;
    virtual void writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                 const sql::Identifier& table, const sql::Identifier& name,
                                                 const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                                 bool validate) = 0;
    virtual void writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                 const sql::Identifier& table, const sql::Identifier& indexOwner,
                                                 const sql::Identifier& indexName, bool validate) = 0;
    virtual void writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                             const sql::Identifier& table, const ColumnList& columns,
                                             const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                             bool validate) = 0;
    virtual void writeEnableKeyUsingIndex(std::wostream& out, const UniqueConstraint& key,
                                          const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                          bool validate, bool byName) = 0;
    virtual void writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                           bool keepIndex) = 0;
    virtual void writeAddPrimaryKey(std::wostream& out, const PrimaryKey& key, unsigned flags, int enableMode,
                                    int validateMode, int usingIndexMode, bool omitName) = 0;
    virtual void writeDropPrimaryKey(std::wostream& out, const PrimaryKey& key, bool byName, bool cascade,
                                     bool keepIndex) = 0;
    virtual void writeAddUniqueKey(std::wostream& out, const UniqueKey& key, unsigned flags, int enableMode,
                                   int validateMode, int usingIndexMode, bool omitName) = 0;
    virtual void writeDropUniqueKey(std::wostream& out, const UniqueKey& key, bool byName, bool cascade,
                                    bool keepIndex) = 0;
    /// An empty `name` adds the key without a name.
    virtual void writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& name, const ColumnList& columns,
                                    const sql::Identifier& refOwner, const sql::Identifier& refTable,
                                    const ColumnList& refColumns, int deferrability, int updateAction, int deleteAction,
                                    int matchType, int state) = 0;
    virtual void writeAddForeignKeyConstraint(std::wostream& out, const ForeignKey& key, int state) = 0;

    // Program units.
    virtual void writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace) = 0;
    virtual void writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit) = 0;
    virtual void writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit) = 0;

    // Grants. A null column means an object-level grant.
    virtual void writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column) = 0;
    virtual void writeRevoke(std::wostream& out, const Priv& privilege) = 0;
    virtual void writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                     const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                                     const sql::Identifier* column) = 0;
    virtual void writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                      const sql::Identifier& name, const sql::Identifier& grantee) = 0;

    // Renames, terminators and sizes.
    virtual void writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                                      const sql::Identifier& newName) = 0;
    /// Dispatched by the object-type code; an unsupported kind throws std::logic_error.
    virtual void renameObject(std::wostream& out, int objectType, const sql::Identifier& owner,
                              const sql::Identifier& oldName, const sql::Identifier& newName) = 0;
    virtual void writeStatementEnd(std::wostream& out) = 0;
    virtual void writeBlockEnd(std::wostream& out) = 0;
    /// A size in bytes with a K or M suffix where it divides evenly.
    virtual void writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth) = 0;

    // Data types.
    /// Returns the number of characters written.
    virtual int writeDataType(std::wostream& out, const DataType& type) = 0;

    // Keywords, names and column lists. Each writer returns the number of characters written.
    /// A null text writes nothing.
    virtual int writeKeyword(std::wostream& out, const wchar_t* text) = 0;
    virtual int writeKeyword(std::wostream& out, const std::wstring& text) = 0;
    /// Plain in the identifier style, or between quote characters.
    virtual int writeIdentifier(std::wostream& out, const sql::Identifier& name) = 0;
    /// The owner prefix as the prefix mode asks, a period when one was written, then the name.
    virtual int writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name) = 0;
    /// `layout` 1 puts one name per line, 0 wraps at `rightMargin` (0 for none); continuation lines
    /// start at `startColumn`.
    virtual void writeColumnNameList(std::wostream& out, const ColumnList& columns, int startColumn, int layout,
                                     int rightMargin) = 0;
};

} // namespace orvo::schema
