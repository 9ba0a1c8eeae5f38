// The common state, options and dialect-neutral writers of every generator.
#pragma once

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/util/WideChunk.h"

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::sql {
class QualifiedName;
}

namespace orvo::schema {

class CharacterDataType;
class DateTimeDataType;
class IntervalDataType;
class NumericDataType;
class QualMemberName;
class SchemaObject;
class SimpleDataType;
class TableComponent;
class TableColumn;
class VarLengthDataType;

/// The refusal of a name that holds a control character, which no statement may write (a line feed would put
/// the rest of the name at the start of a line, where SQL*Plus reads "#host ..." as a command).
class RefusedNameError : public std::invalid_argument {
public:
    RefusedNameError(const std::string& message, std::wstring shownName)
        : std::invalid_argument(message), shownName_(std::move(shownName))
    {
    }
    /// The refused name with each control character as its code point.
    const std::wstring& shownName() const noexcept { return shownName_; }

private:
    std::wstring shownName_;
};

class DdlGen_Base : public DdlGenerator {
public:
    /// The map may be null and must outlive the generator.
    DdlGen_Base(const DdlOptions& options, const IdentMap* schemaMap);
    /// Copies every setting, the password templates included.
    DdlGen_Base(const DdlGen_Base& other);
    ~DdlGen_Base() override;

    // Options.
    bool setCurrentSchema(const sql::Identifier& schema) override;
    void setIdentMap(const IdentMap* map) override;
    void setPrettyPrint(bool on) override;
    void setIndentWidth(int width) override;
    void setOptions(const DdlOptions& options) override;
    void setStatementTerminator(const std::wstring& text) override;
    void setBlockTerminator(const std::wstring& text) override;
    void setSchemaPrefixMode(SchemaPrefixMode mode) override;
    void setSchemaPrefixTemplate(const std::wstring& text) override;
    void setLengthSemantics(int semantics) override;
    void setLogStream(std::wostream* log) override;
    unsigned getLeftOutCount() const override;
    void noteCreateWritten(const void* object, std::uint64_t form) override;
    bool wasCreateWritten(const void* object, std::uint64_t form) const override;

    /// An object and form that noteCreateWritten was given.
    using CreateNote = std::pair<const void*, std::uint64_t>;
    /// While set, every later note is also appended to the journal (null stops it); a copy keeps no journal.
    /// For a generator that writes a part of a script on another thread, whose notes are replayed in order.
    void setCreateJournal(std::vector<CreateNote>* journal);
    /// Takes over every CREATE that `other` noted, in place of those noted here.
    void copyCreateNotes(const DdlGen_Base& other);

    // Capabilities: which changes the target can make in place.
    bool canAddColumn() const override;
    bool canAddColumns() const override;
    bool canAddColumnWithDefault() const override;
    bool canAddNotNullColumn() const override;
    bool canSetNotNullState() const override;
    bool canDropColumn() const override;
    bool canDropColumns() const override;
    bool canDropColumnCascade() const override;
    bool canSetColumnUnused() const override;
    bool canRenameColumn() const override;
    bool canRenameClusteredColumn() const override;
    bool canReorderColumns() const override;
    bool canAlterColumnType() const override;
    bool canAddColumnDefault() const override;
    bool canAlterColumnDefault() const override;
    bool canDropColumnDefault() const override;
    bool canAddClusteredColumnDefault() const override;
    bool canAlterClusteredColumnDefault() const override;
    bool canDropClusteredColumnDefault() const override;
    bool isReservedCapability31() const override;
    bool canRenameDatabaseLink() const override;
    bool isReservedCapability33() const override;
    bool canRenameLibrary() const override;
    bool canRenameSynonym() const override;
    bool canRenameSequence() const override;
    bool canRenameCluster() const override;
    bool canRenameTable() const override;
    bool canRenameView() const override;
    bool canRenameMatView() const override;
    bool canRenameIndex() const override;
    bool canRenameConstraint() const override;
    bool canRenameTrigger() const override;
    bool canRenameProgramUnit() const override;
    bool canRenameUdt() const override;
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
    bool canAlterUpdateRule() const override;
    bool canAlterDeleteRule() const override;
    bool canAlterMatchType() const override;
    bool canAlterNotNullDeferrability() const override;
    bool canAlterCheckDeferrability() const override;
    bool canAlterPrimaryKeyDeferrability() const override;
    bool canAlterUniqueKeyDeferrability() const override;
    bool canAlterForeignKeyDeferrability() const override;
    bool canAlterNotNullInitialState() const override;
    bool canAlterCheckInitialState() const override;
    bool canAlterPrimaryKeyInitialState() const override;
    bool canAlterUniqueKeyInitialState() const override;
    bool canAlterForeignKeyInitialState() const override;
    bool canRebuildIndex() const override;
    bool canDisableUniqueKeyCascade() const override;
    bool canDropUniqueKeyCascade() const override;
    bool canDropTableCascade() const override;
    bool canDropClusterIncludingTables() const override;
    bool canDropClusterCascade() const override;
    bool canModifyUdt() const override;
    bool canKeepSupportingIndex() const override;
    bool canNameSupportingIndex() const override;
    bool canQualifySupportingIndex() const override;
    bool canDirectLoadInsert() const override;
    bool canDropUniqueKeyWithForeignIndex() const override;
    bool canDropKeyWithoutDisable() const override;

    // Target description.
    int getMaxIdentifierLength() const override;

    // Option getters.
    const DdlOptions& getOptions() const override;
    const sql::Identifier& getCurrentSchema() const override;
    const IdentMap* getIdentMap() const override;
    SchemaPrefixMode getSchemaPrefixMode() const override;
    int getLengthSemantics() const override;
    const std::wstring& getStatementTerminator() const override;

    // Index and constraint questions.
    bool isIndexCreatedByConstraint(const Index& index) const override;
    bool isIndexOfEnabledKey(const Index& index) const override;
    bool isConstraintIndexImplicit(const UniqueConstraint& key) const override;
    bool usesNonUniqueIndex(const UniqueConstraint& key) const override;

    // Comments.
    void writeCommentOnTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const std::wstring& text) override;
    void writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                              const sql::Identifier& column, const std::wstring& text) override;

    // Directories, libraries, database links, synonyms.
    void writeCreateDirectory(std::wostream& out, const Directory& directory, bool orReplace) override;
    void writeDropDirectory(std::wostream& out, const Directory& directory) override;
    void writeAlterDirectory(std::wostream& out, const Directory& oldDirectory, const Directory& newDirectory,
                             unsigned changes) override;
    void writeCreateLibrary(std::wostream& out, const Library& library, bool orReplace) override;
    void writeDropLibrary(std::wostream& out, const Library& library) override;
    void writeAlterLibrary(std::wostream& out, const Library& oldLibrary, const Library& newLibrary,
                           unsigned changes) override;
    void writeCreateDatabaseLink(std::wostream& out, const DatabaseLink& link, bool usePasswordTemplates) override;
    void writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    bool shared, const std::wstring& userName, const std::wstring& password,
                                    const std::wstring& authUserName, const std::wstring& authPassword,
                                    const std::wstring& host, bool usePasswordTemplates) override;
    void writeDropDatabaseLink(std::wostream& out, const DatabaseLink& link) override;
    void writeRenameDatabaseLink(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                 const sql::Identifier& newName) override;
    void writeCreateSynonym(std::wostream& out, const Synonym& synonym) override;
    void writeDropSynonym(std::wostream& out, const Synonym& synonym) override;
    void renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;

    // Sequences.
    void writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith) override;
    void writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence, const dbi::Number& start) override;
    void writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber) override;
    void writeDropSequence(std::wostream& out, const Sequence& sequence) override;
    void writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                 const sql::Identifier& name) override;
    void renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                        const sql::Identifier& newName) override;
    void writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options) override;

    // Clusters.
    void writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags) override;
    void writeDropCluster(std::wostream& out, const Cluster& cluster) override;
    void writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                            const sql::Identifier& newName) override;
    void writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes) override;

    // Tables.
    void writeCreateTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                          const ColumnList* columns, int columnsNotNullMode) override;
    bool leavesOutTable(const Table& table, unsigned flags) const override;
    bool leavesOutIndex(const Index& index, unsigned flags) const override;

    // Table and column changes.
    void writeDropTable(std::wostream& out, const Table& table, bool cascade) override;
    void writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                              bool cascade) override;
    void renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                     const sql::Identifier& newName) override;
    void writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes) override;
    void writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                bool logging) override;
    bool writeTableComment(std::wostream& out, const Table& table, bool always) override;
    bool writeColumnComment(std::wostream& out, const Table& table, unsigned position, bool always) override;
    void writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                           const sql::Identifier& column, const sql::Identifier& newName) override;
    void writeModifyColumnType(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const DataType& type) override;
    void writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                 const sql::Identifier& column, const std::wstring& defaultText) override;
    void writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const sql::Identifier& column) override;
    void writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const std::wstring& defaultText) override;
    void writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column, bool withDefault,
                        int notNullMode) override;
    void writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                         const sql::Identifier& column, int dropMode, bool setUnused) override;
    void writeAddColumns(std::wostream& out, const Table& table, const ColumnList& columns, bool withDefault,
                         int notNullMode) override;
    void writeDropColumns(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                          const ColumnList& columns, int dropMode, bool setUnused) override;

    // Views.
    void writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force) override;
    void writeDropView(std::wostream& out, const View& view) override;
    void renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                    const sql::Identifier& newName) override;
    void writeCompileView(std::wostream& out, const View& view) override;
    bool writeViewComment(std::wostream& out, const View& view, bool force) override;
    bool writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force) override;

    // Materialized views.
    void writeCreateMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView) override;
    void writeCompileMatView(std::wostream& out, const MatView& matView) override;
    void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;

    // Triggers.
    void writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace) override;
    void writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised) override;
    void writeDropTrigger(std::wostream& out, const Trigger& trigger) override;
    void writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                            const sql::Identifier& newName) override;
    void writeCompileTrigger(std::wostream& out, const Trigger& trigger) override;
    void writeEnableTrigger(std::wostream& out, const Trigger& trigger, bool enable) override;

    // Indexes.
    void writeCreateIndex(std::wostream& out, const Index& index, unsigned flags) override;
    void writeDropIndex(std::wostream& out, const Index& index) override;
    void writeRenameIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                          const sql::Identifier& newName) override;
    void writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                         const Index& index, unsigned changes) override;
    void writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const IndexPartition& partition) override;
    void writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       const IndexSubpartition& subpartition) override;

    // Constraints. A state is 0 disabled, 1 enabled without validation, other values enabled.
    void writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const sql::Identifier& name) override;
    void writeEnableConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& name, int state) override;
    void writeRenameConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& oldName, const sql::Identifier& newName) override;
    void writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& name, int mask, int values) override;
    void writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    int mask, int values) override;
    void writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const ColumnList& columns, int mask, int values) override;
    void writeAddNotNull(std::wostream& out, const NotNullConstraint& constraint, int state) override;
    void writeDropNotNull(std::wostream& out, const NotNullConstraint& constraint, bool byName) override;
    void writeAddCheckConstraint(std::wostream& out, const CheckConstraint& constraint, int state) override;
    void writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, int enableMode,
                               int validateMode, int usingIndexMode, bool omitName) override;
    void writeDropKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                bool keepIndex) override;
    void writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, bool validate,
                                  bool byName, int usingIndexMode) override;
    void writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& name, const sql::Identifier& indexOwner,
                                         const sql::Identifier& indexName, bool validate) override;
    void writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                         bool validate) override;
    void writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const ColumnList& columns, const sql::Identifier& indexOwner,
                                     const sql::Identifier& indexName, bool validate) override;
    void writeEnableKeyUsingIndex(std::wostream& out, const UniqueConstraint& key, const sql::Identifier& indexOwner,
                                  const sql::Identifier& indexName, bool validate, bool byName) override;
    void writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                   bool keepIndex) override;
    void writeAddPrimaryKey(std::wostream& out, const PrimaryKey& key, unsigned flags, int enableMode, int validateMode,
                            int usingIndexMode, bool omitName) override;
    void writeDropPrimaryKey(std::wostream& out, const PrimaryKey& key, bool byName, bool cascade,
                             bool keepIndex) override;
    void writeAddUniqueKey(std::wostream& out, const UniqueKey& key, unsigned flags, int enableMode, int validateMode,
                           int usingIndexMode, bool omitName) override;
    void writeDropUniqueKey(std::wostream& out, const UniqueKey& key, bool byName, bool cascade,
                            bool keepIndex) override;
    void writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                            const sql::Identifier& name, const ColumnList& columns, const sql::Identifier& refOwner,
                            const sql::Identifier& refTable, const ColumnList& refColumns, int deferrability,
                            int updateAction, int deleteAction, int matchType, int state) override;
    void writeAddForeignKeyConstraint(std::wostream& out, const ForeignKey& key, int state) override;

    // Program units.
    void writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace) override;
    void writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit) override;
    void writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit) override;

    // Grants. A null column means an object-level grant.
    void writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column) override;
    void writeRevoke(std::wostream& out, const Priv& privilege) override;
    void writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                             const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                             const sql::Identifier* column) override;
    void writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                              const sql::Identifier& name, const sql::Identifier& grantee) override;

    // Renames, terminators and sizes.
    void writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                              const sql::Identifier& newName) override;
    void renameObject(std::wostream& out, int objectType, const sql::Identifier& owner, const sql::Identifier& oldName,
                      const sql::Identifier& newName) override;
    void writeStatementEnd(std::wostream& out) override;
    void writeBlockEnd(std::wostream& out) override;
    void writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth) override;

    // Data types.
    int writeDataType(std::wostream& out, const DataType& type) override;

    // Keywords, names and column lists. Each writer returns the number of characters written.
    int writeKeyword(std::wostream& out, const wchar_t* text) override;
    int writeKeyword(std::wostream& out, const std::wstring& text) override;
    /// writeKeyword for a keyword literal, whose length is known without a scan.
    template <std::size_t N> int writeKeywordLiteral(std::wostream& out, const wchar_t (&text)[N])
    {
        return writeKeywordText(out, text, N - 1);
    }
    /// writeKeyword for `count` characters.
    int writeKeywordText(std::wostream& out, const wchar_t* text, std::size_t count);
    int writeIdentifier(std::wostream& out, const sql::Identifier& name) override;
    int writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name) override;
    void writeColumnNameList(std::wostream& out, const ColumnList& columns, int startColumn, int layout,
                             int rightMargin) override;

    // Identifier test.
    /// True when the identifier can be written without quotes in the dialect; never in the base.
    virtual bool isPlainIdentifier(const sql::Identifier& name) const;
    /// The identifier as writeIdentifier writes it, placed at `target` (room for its size and two quotes) with
    /// its length added to `written`; null, with nothing added, for a name the general writer must write.
    [[gnu::always_inline]] wchar_t* placeIdentifier(wchar_t* target, const sql::Identifier& name, int& written) const
    {
        // Every name goes through here: the usual one, plain by the verdict its value keeps and written as it
        // stands or in ASCII lower case, is placed inline without asking the dialect.
        const int style = options_.identifierStyle;
        if (plainVerdicts_ != sql::Identifier::Dialect{} && style != DdlOptions::kIdentifierQuoted &&
            style != DdlOptions::kIdentifierInitCaps && name.dialectVerdict(plainVerdicts_) == 1) {
            const std::size_t size = name.size();
            if (style != DdlOptions::kIdentifierLower) {
                if (size > 64)
                    std::char_traits<wchar_t>::copy(target, name.begin(), size);
                else
                    util::chunk::placeMapped<false>(target, name.begin(), size, util::chunk::AsWritten{});
            } else if (name.isAscii()) {
                util::chunk::placeMapped<false>(target, name.begin(), size, util::chunk::AsciiLower{});
            } else {
                return nullptr;
            }
            written += static_cast<int>(name.length());
            return target + size;
        }
        return placeIdentifierSlowly(target, name, written);
    }
    /// placeIdentifier for a name that the dialect is asked about.
    wchar_t* placeIdentifierSlowly(wchar_t* target, const sql::Identifier& name, int& written) const;

    // Constraint states.
    virtual void writeConstraintStateChanges(std::wostream& out, int mask, int values);

    // Data-type spellings; each returns the number of characters written.
    virtual int writeCharacterType(std::wostream& out, const CharacterDataType& type);
    virtual int writeNumericType(std::wostream& out, const NumericDataType& type);
    virtual int writeRawType(std::wostream& out, const VarLengthDataType& type);
    virtual int writeSimpleType(std::wostream& out, const SimpleDataType& type);
    virtual int writeDateTimeType(std::wostream& out, const DateTimeDataType& type);
    virtual int writeIntervalType(std::wostream& out, const IntervalDataType& type);

    // Table creation.
    virtual void writeCreateRelationalTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                            const ColumnList* columns, int columnsNotNullMode);
    virtual void writeCreateObjectTable(std::wostream& out, const Table& table, unsigned flags);
    virtual void writeCreateXmlTypeTable(std::wostream& out, const Table& table, unsigned flags);
    // Whether the writer of the same form above leaves the table out; each beside its writer.
    virtual bool leavesOutRelationalTable(const Table& table, unsigned flags) const;
    virtual bool leavesOutObjectTable(const Table& table, unsigned flags) const;
    virtual bool leavesOutXmlTypeTable(const Table& table, unsigned flags) const;

    // Statement heads and clauses.
    virtual void writeAlterTable(std::wostream& out, const Table& table);
    virtual void writeAlterTableName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name);
    /// `onDelete` 0 for the update rule.
    virtual void writeReferentialAction(std::wostream& out, int indent, int onDelete, int action);
    /// Writes nothing in every generator.
    virtual void writeOnUpdateClause(std::wostream& out, int indent, int action);
    virtual void writeOnDeleteClause(std::wostream& out, int indent, int action);
    /// Writes nothing in every generator.
    virtual void writeMatchClause(std::wostream& out, int indent, int matchType);
    virtual void writeSynonymName(std::wostream& out, const Synonym& synonym);
    virtual void writeDeferrableClause(std::wostream& out, int indent, int deferrability, bool writeNotDeferrable);
    virtual void writeClusterColumn(std::wostream& out, int nameWidth, const ClusterColumn& column);
    virtual void writeClusterTypeClause(std::wostream& out, const Cluster& cluster);
    virtual void writeInlineKeyConstraint(std::wostream& out, int indent, const UniqueConstraint& key, bool enabled,
                                          bool usingIndex, bool omitName);
    virtual void writeCreateTableHead(std::wostream& out, const Table& table);
    virtual void writeOnCommitClause(std::wostream& out, int indent, const Table& table);

    // Name helpers.
    /// For texts held in upper case: keyword style 0 writes them as they are, 1 and 2 in lower case.
    int writeUpperText(std::wostream& out, const wchar_t* text);
    /// The owner part of a qualified name by the prefix mode, or nothing.
    int writeSchemaPrefix(std::wostream& out, const sql::Identifier& owner);
    int writeQualifiedName(std::wostream& out, const sql::QualifiedName& name);
    /// The head column, then a period and each attribute of the path.
    int writeMemberPath(std::wostream& out, const QualMemberName& path);

    // Layout helpers.
    /// `count` blanks in one write; nothing for zero or less.
    static void writeBlanks(std::wostream& out, int count);
    /// A line feed and `indent` blanks; a single blank for a negative indent (layout off).
    static void writeNewLineIndent(std::wostream& out, int indent);
    /// A line break and "enable" or "disable", unless `state` equals `defaultState` (-1 always writes).
    void writeEnableKeyword(std::wostream& out, int indent, bool state, int defaultState);
    /// The text and a line feed unless it already ends in one (trailing blanks and controls skipped);
    /// nothing for an empty text.
    static void writeEndOfLine(std::wostream& out, const std::wstring& text);
    /// The parenthesised names of a key column list, kept within `width` where it fits; `column` is the
    /// current text column, a negative `offset` aligns continuation lines after the parenthesis.
    void writeKeyColumns(std::wostream& out, const ColumnList& columns, int column, int indent, int offset, int width);
    /// indentWidth while the multi-line layout is on, else -1.
    int workingIndent() const { return prettyPrint_ ? indentWidth_ : -1; }
    /// True when the name equals the current schema.
    bool isCurrentSchema(const sql::Identifier& name)
    {
        return name.sameValue(currentSchema_) || name.sameValue(currentSchemaAlias_) || matchesCurrentSchema(name);
    }
    bool matchesCurrentSchema(const sql::Identifier& name);
    /// indent + step, or -1 for a negative indent.
    static int deeper(int indent, int step) { return indent < 0 ? -1 : indent + step; }

protected:
    /// The ALTER TABLE head of a constraint's table: its owner without schema mapping and its name.
    void writeAlterTableOf(std::wostream& out, const TableComponent& component);
    /// "not deferrable" is never written by the constraint statements; the deferrable forms only when set.
    void writeConstraintDeferrability(std::wostream& out, int indent, int deferrability);
    /// " enable" or " disable" by the state, then " novalidate" for state 1.
    void writeConstraintState(std::wostream& out, int state);

    /// The name, its blanks up to `nameWidth`, the data type, its blanks up to `typeWidth`, the default when
    /// asked and the inline NOT NULL constraint by the not-null mode.
    void writeColumnDefinition(std::wostream& out, int nameWidth, int typeWidth, const TableColumn& column,
                               bool withDefault, int notNullMode);
    class LineStream;
    /// A stream in which a column line or a whole column list is built, so that it goes out in one write. It
    /// takes the generator's kept stream, whose buffer stays between uses, or a new one while that is taken.
    class ColumnLine {
    public:
        explicit ColumnLine(DdlGen_Base& generator);
        ColumnLine(const ColumnLine&) = delete;
        ColumnLine& operator=(const ColumnLine&) = delete;
        ~ColumnLine();
        std::wostream& stream();
        /// Writes what was built to `out` and starts again empty.
        void writeTo(std::wostream& out);
        // Layout added straight to the buffer, as writeBlanks and writeNewLineIndent write it.
        void appendBlanks(int count);
        void appendNewLineIndent(int indent);
        void append(const wchar_t* text, std::size_t count);
        /// The name as the generator's writeIdentifier writes it, placed straight into the buffer; returns the
        /// number of characters written.
        int appendIdentifier(const sql::Identifier& name);
        /// The keyword literal as the generator's writeKeyword writes it; returns the number of characters.
        template <std::size_t N> int appendKeyword(const wchar_t (&text)[N]) { return appendKeywordText(text, N - 1); }
        /// The head column, then a period and each attribute of the path, as writeMemberPath writes them.
        int appendMemberPath(const QualMemberName& path);
        /// The characters built so far.
        std::wstring_view view() const;
        /// Drops what was built after the first `size` characters.
        void truncate(std::size_t size);

    private:
        /// `text` holds `count` characters and a NUL.
        int appendKeywordText(const wchar_t* text, std::size_t count);

        DdlGen_Base& generator_;
        std::unique_ptr<LineStream> stream_;
    };
    /// writeColumnNameList into a line being built.
    void appendColumnNameList(ColumnLine& line, const ColumnList& columns, int startColumn, int layout,
                              int rightMargin);
    /// writeKeyColumns into a line being built.
    void appendKeyColumns(ColumnLine& line, const ColumnList& columns, int column, int indent, int offset, int width);
    /// writeColumnDefinition into a column line being built.
    void appendColumnDefinition(ColumnLine& line, int nameWidth, int typeWidth, const TableColumn& column,
                                bool withDefault, int notNullMode);
    /// The table's column of that name; std::invalid_argument when it has none or a name is unsafe.
    const TableColumn& columnToAdd(const char* operation, const Table& table, const sql::Identifier& column);
    /// False, with the warning written, when the default text is not script-safe.
    bool checkColumnDefault(std::wostream& out, const char* operation, const sql::Identifier& owner,
                            const sql::Identifier& table, const sql::Identifier& column,
                            const std::wstring& defaultText);

    /// " is", the comment as a literal and the terminator.
    void writeCommentText(std::wostream& out, const std::wstring& text);

    // Statement helpers shared by the object writers.
    /// "Create" or "Alter", " sequence ", the name and the options of `mask` (seqoption bits; kCreate
    /// writes all), each after a line break at `indent`; "start with" only for create and a non-empty
    /// `startWith`.
    void writeSequenceStatement(std::wostream& out, int indent, const Sequence& sequence, unsigned mask,
                                const std::wstring& startWith);
    /// DROP of the object by its object-type name in lower case.
    void writeDropObject(std::wostream& out, const SchemaObject& object);
    /// "Drop ", the kind keyword, the qualified name, the option keyword when not null, the terminator.
    void writeDropStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                            const sql::Identifier& name, const wchar_t* option);
    /// "Alter ", the kind keyword, the qualified name, " rename to ", the new name, the terminator.
    void writeAlterRenameStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                   const sql::Identifier& oldName, const sql::Identifier& newName);
    /// "Alter ", the kind keyword, the qualified name, " compile", the terminator.
    void writeCompileStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                               const sql::Identifier& name);
    /// A database link name as stored; quoted when it holds characters that could change the statement.
    void writeLinkName(std::wostream& out, const sql::Identifier& name);
    /// The grantee of a GRANT or REVOKE: "public", the template where one is configured, else the mapped name.
    void writeGrantee(std::wostream& out, const sql::Identifier& grantee);
    /// For a GRANT or REVOKE (`kind`) one of whose names holds a control character: writes the warning, counts
    /// it left out and returns true.
    bool leavesOutUnsafeGrant(std::wostream& out, const wchar_t* kind, const std::wstring& privilege,
                              const sql::Identifier& owner, const sql::Identifier& name, const sql::Identifier& grantee,
                              const sql::Identifier* column);

public:
    // Script safety. Texts written as they stand must not hold a line that SQL*Plus would run or end a
    // statement with, and names must not hold control characters.
    /// The length from which SQL*Plus refuses a line.
    static constexpr std::size_t kSqlPlusLineLimit = 2500;
    /// False when a line of a statement's text, blanks aside, is "/" or ".", starts with "#" or ends with ";",
    /// or is too long for SQL*Plus once the statement's head or tail joins it.
    static bool isScriptSafeText(const std::wstring& text);
    /// The same for a text inside a PL/SQL block, where a line may end with ";".
    static bool isScriptSafeBlockText(const std::wstring& text);
    /// A program unit's source, written after "Create ": a block when it starts with the kind of a PL/SQL unit.
    static bool isScriptSafeSource(const std::wstring& source);
    /// False when the name holds a control character.
    static bool isSafeName(const sql::Identifier& name) noexcept { return !name.hasControl(); }
    /// isSafeName for every name of the list; empty positions are skipped.
    static bool areColumnNamesSafe(const ColumnList& columns);
    /// isSafeName for the names CREATE TABLE writes besides the table's and its columns': its inline NOT NULL
    /// constraints, the primary key of an index-organized table, its cluster, an object table's type and, as
    /// the flags ask, its partitions and subpartitions and its LOB segments.
    static bool areTableClauseNamesSafe(const Table& table, unsigned flags);
    /// isSafeName for the names CREATE INDEX writes: the index's, its table's, its columns' and partitions'.
    static bool areIndexNamesSafe(const Index& index);
    /// isSafeName for every name any form of CREATE INDEX may write for the index: those of areIndexNamesSafe,
    /// its columns' member paths and join tables, its and its partitions' tablespaces and subpartitions, its
    /// index type and its join conditions. When true, no name of its CREATE INDEX is refused.
    static bool areIndexStatementNamesSafe(const Index& index);
    /// areIndexStatementNamesSafe without the names of areIndexNamesSafe, for an index whose table's part names
    /// were found safe.
    static bool areIndexOtherStatementNamesSafe(const Index& index);
    /// isSafeName for every name the statements of a table and of its parts write: the table's and its
    /// columns', those above, its constraints and keys (and the keys its foreign keys reference), its indexes
    /// and triggers. A synchronisation leaves out a table of which one is false, as a whole.
    static bool areTablePartNamesSafe(const Table& table);
    // The first name that each of the four checks above refuses; null when they pass.
    static const sql::Identifier* findUnsafeColumnName(const ColumnList& columns);
    static const sql::Identifier* findUnsafeClauseName(const Table& table, unsigned flags);
    static const sql::Identifier* findUnsafeIndexName(const Index& index);
    static const sql::Identifier* findUnsafeTablePartName(const Table& table);
    /// isSafeName for the object's owner and name, and for the other names its CREATE writes: a synonym's
    /// target and link, a view's or a cluster's columns, a link's user names, a trigger's table, columns and
    /// correlation names.
    static bool areObjectNamesSafe(const SchemaObject& object);
    static bool areObjectNamesSafe(const Synonym& synonym);
    static bool areObjectNamesSafe(const View& view);
    static bool areObjectNamesSafe(const Cluster& cluster);
    static bool areObjectNamesSafe(const DatabaseLink& link);
    static bool areObjectNamesSafe(const Trigger& trigger);
    // The first name that each of the checks above refuses; null when they pass.
    static const sql::Identifier* findUnsafeObjectName(const SchemaObject& object);
    static const sql::Identifier* findUnsafeObjectName(const Synonym& synonym);
    static const sql::Identifier* findUnsafeObjectName(const View& view);
    static const sql::Identifier* findUnsafeObjectName(const Cluster& cluster);
    static const sql::Identifier* findUnsafeObjectName(const DatabaseLink& link);
    static const sql::Identifier* findUnsafeObjectName(const Trigger& trigger);
    /// The one safe-name check of every name a statement writes: throws RefusedNameError, naming the operation,
    /// when the name holds a control character.
    static void requireSafeName(const char* operation, const std::wstring& name);
    /// Inline: the usual name costs one look at the flag its value keeps.
    static void requireSafeName(const char* operation, const sql::Identifier& name)
    {
        if (name.hasControl()) [[unlikely]]
            refuseUnsafeName(operation, name);
    }
    static void requireSafeNames(const char* operation, std::initializer_list<const sql::Identifier*> names)
    {
        for (const sql::Identifier* name : names)
            requireSafeName(operation, *name);
    }
    /// Throws the RefusedNameError of requireSafeName for the name.
    [[noreturn]] static void refuseUnsafeName(const char* operation, const sql::Identifier& name);
    /// requireSafeName for each column name of the list; empty positions are skipped.
    static void requireSafeColumnNames(const char* operation, const ColumnList& columns);
    /// Remembers that the names and texts of `object` were found safe for the flags, so that a later pass
    /// asking whether it is left out need not read them again; kept and forgotten with the written CREATEs,
    /// never journaled.
    void noteSafeTexts(const void* object, unsigned flags);
    bool wereTextsFoundSafe(const void* object, unsigned flags) const;
    /// "/* WARNING: <text> */" and a line feed in the script, and the same line to the log stream.
    void writeWarning(std::wostream& out, const std::wstring& text);
    /// "WARNING: <text>" as a line of the log stream only.
    void logWarning(const std::wstring& text);
    /// The warning for an object left out because one of its texts is not script-safe.
    void writeUnsafeTextWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                const sql::Identifier& name);
    /// The warning for an object left out because its name or one of its columns' holds a control character;
    /// the names are shown with each control character as its code point.
    void writeUnsafeNameWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                const sql::Identifier& name);
    /// The same, showing the name that leaves the object out where it is a part's (not null).
    void writeUnsafeNameWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                const sql::Identifier& name, const sql::Identifier& refused);
    /// The warning's reason: "a name holds ..." for the object's own name, else the refused name shown.
    static std::wstring unsafeNameReason(const sql::Identifier& owner, const sql::Identifier& name,
                                         const std::wstring& refused);
    /// Writes one object's statements as `write` writes them to the stream it is given, built first in a kept
    /// buffer: when the safe-name check refuses a name they hold, nothing of them reaches `out` but the
    /// left-out warning naming the object (counted with the objects left out). False then.
    template <class Write>
    bool writeNamedObject(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                          const sql::Identifier& name, Write&& write)
    {
        ColumnLine line(*this);
        std::wostream& statement = line.stream();
        statement.flags(out.flags());
        try {
            write(statement);
        } catch (const RefusedNameError& error) {
            writeUnsafeNameWarning(out, kind, owner, name, sql::Identifier(error.shownName()));
            return false;
        }
        line.writeTo(out);
        return true;
    }

protected:
    DdlOptions options_;
    bool prettyPrint_ = true;
    int indentWidth_ = 2;
    bool trailingCommas_ = true;
    std::wstring statementTerminator_;
    std::wstring blockTerminator_;
    SchemaPrefixMode schemaPrefixMode_ = SchemaPrefixMode::OtherSchemas;
    wchar_t quoteChar_ = L'"';
    int lengthSemantics_ = 0;
    std::wstring schemaPrefixTemplate_;
    sql::Identifier currentSchema_;
    /// The last name found equal to currentSchema_, often in another value: the statements of one object name
    /// its owner many times through the same value, which then compares by its address.
    sql::Identifier currentSchemaAlias_;
    const IdentMap* identMap_ = nullptr;
    /// Written for a database link password that is not held or not to be written.
    std::wstring linkPasswordTemplate_;
    std::wstring authPasswordTemplate_;
    /// Not owned; null for no log.
    std::wostream* log_ = nullptr;
    unsigned leftOutCount_ = 0;
    /// Set by a dialect whose isPlainIdentifier answers by the verdict it keeps in a name's value, and reads
    /// one kept there as it stands, so that placeIdentifier reads it first; none by default.
    sql::Identifier::Dialect plainVerdicts_{};

private:
    /// The CREATEs written whole; a copy starts empty, so that the probe clones stay cheap.
    class WrittenCreates {
    public:
        WrittenCreates() = default;
        WrittenCreates(const WrittenCreates&) {}
        WrittenCreates& operator=(const WrittenCreates&)
        {
            keys.clear();
            return *this;
        }

        /// An open-addressing set in one array: noting a table allocates only when the array grows.
        class KeySet {
        public:
            void clear();
            void insert(const void* object, std::uint64_t form);
            bool contains(const void* object, std::uint64_t form) const;

        private:
            struct Slot {
                const void* object = nullptr;
                std::uint64_t form = 0;
            };
            std::size_t slotOf(const void* object, std::uint64_t form) const;
            void grow();

            std::vector<Slot> slots_;
            std::size_t used_ = 0;
        };
        KeySet keys;
        /// Receives every note as well while set; not copied.
        std::vector<CreateNote>* journal = nullptr;
    };
    WrittenCreates writtenCreates_;

    /// The streams kept for ColumnLine, one per line that a writer nests in another; a copy starts without any.
    struct ColumnLineSlot {
        ColumnLineSlot();
        ColumnLineSlot(const ColumnLineSlot&);
        ColumnLineSlot& operator=(const ColumnLineSlot&) { return *this; }
        ~ColumnLineSlot();
        std::vector<std::unique_ptr<LineStream>> streams;
    };
    ColumnLineSlot columnLine_;
};

} // namespace orvo::schema
