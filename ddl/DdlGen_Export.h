// The generator of the DDL inside an export dump: a configured copy of another generator, plus the few
// statements that the dump writes in a syntax of its own.
#pragma once

#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"

#include <functional>
#include <memory>

namespace orvo::schema {

/// Owns a clone of the generator it wraps, set to quoted names, upper-case keywords, one line per statement
/// ending in a line feed, no block terminator and owner prefixes outside the current schema. Every operation
/// but the comments, column defaults, views, triggers and program units is forwarded to that clone. Those
/// write into an odx::ExportStream: another kind of stream fails with std::bad_cast before anything is
/// written, and a name holding a control character with std::invalid_argument.
class DdlGen_Export : public DdlGenerator {
public:
    /// The time that stamps the compile lines of program units.
    using Clock = std::function<dbi::Timestamp()>;

    // The argument is needed only during the call, since the constructor clones it. Being
    // explicit, it keeps a plain generator from being wrapped unnoticed where a DdlGen_Export is
    // expected.
    explicit DdlGen_Export(const DdlGenerator& generator);
    /// Wraps a clone of the other's wrapped generator; the clock is carried over.
    DdlGen_Export(const DdlGen_Export& other);
    // Deleting the clone through a DdlGenerator pointer works because the base destructor is
    // virtual, which the override here requires.
    ~DdlGen_Export() override;

    // The caller owns the returned object. It holds a further clone of the wrapped generator, so
    // settings changed on one copy leave the other alone. The return type is the base class, so
    // setClock and writeExportLiteral are out of reach without a cast.
    DdlGenerator* clone() const override;

    /// An empty clock restores the current time.
    void setClock(Clock clock);

    /// The text as an SQL string literal, written as one line of the dump.
    void writeExportLiteral(std::wostream& out, const std::wstring& text);

    // Written in the dump's own syntax.
    void writeCommentOnTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const std::wstring& text) override;
    // The owner does not appear in the output. Column C of table T is written as "T"."C" whatever
    // schema it comes from, unlike names written by the wrapped generator, which follow the prefix
    // mode.
    void writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                              const sql::Identifier& column, const std::wstring& text) override;
    // Returns whether the table has a comment, even when nothing had to be written. With always
    // set, an empty comment is written too, and the result is still false.
    bool writeTableComment(std::wostream& out, const Table& table, bool always) override;
    // The position is handed to Table::getColumn and the column is used at once, so it must exist.
    // The result follows the rule of writeTableComment, applied to the column's comment.
    bool writeColumnComment(std::wostream& out, const Table& table, unsigned position, bool always) override;
    // Produces two parts: a line in the dump's syntax that names the table, then the complete
    // statement of the wrapped generator. Only the second part depends on the options, terminator
    // and prefix settings, so changing those affects half of the output.
    void writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                 const sql::Identifier& column, const std::wstring& defaultText) override;
    // The column list is left out for a view without columns. A view with unsafe names is passed
    // to the wrapped generator instead, so the caller gets no exception for it and can go on with
    // the next object.
    void writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force) override;
    // Shares writeCommentOnTable with tables, so the dump line says TABLE for a view as well. A
    // change to that method therefore changes the comments of both.
    bool writeViewComment(std::wostream& out, const View& view, bool force) override;
    // Goes through writeCommentOnColumn, the same path as table columns. The column must exist,
    // and the result tells whether it has a comment, not whether a line was written.
    bool writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force) override;
    // Writes three things in a fixed order: the header with the trigger's specification, the body,
    // and an ALTER line that carries the enabled state. The last line names the trigger, so it has
    // to follow the text that creates it.
    void writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace) override;
    // The unit's type decides the kind words, its source is passed on in lines, and a closing line
    // stamps it with the time from the clock. That makes this the one writer here whose output
    // changes from run to run unless setClock fixes the time.
    void writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace) override;

    // Forwarded to the wrapped generator.
    bool setCurrentSchema(const sql::Identifier& schema) override;
    // Kept by the wrapped generator, as are the other settings below; this class has no field for
    // them. Names in the dump's own lines are quoted directly and do not consult the map.
    void setIdentMap(const IdentMap* map) override;
    // The constructor turns this off so that a statement stays on one line. Turning it on again
    // lets the wrapped generator break lines, also inside the text that writeAlterColumnDefault
    // collects.
    void setPrettyPrint(bool on) override;
    void setIndentWidth(int width) override;
    // Replaces the options as a whole, including the quoted names and upper-case keywords chosen
    // by the constructor. To change one option, copy getOptions(), alter the copy and pass it
    // back.
    void setOptions(const DdlOptions& options) override;
    // The text also ends the statement collected by writeAlterColumnDefault, where it becomes part
    // of the dump piece. Something other than the line feed set by the constructor would therefore
    // show up inside that piece.
    void setStatementTerminator(const std::wstring& text) override;
    void setBlockTerminator(const std::wstring& text) override;
    // The constructor chooses OtherSchemas: with current schema A, a table T of A is written "T"
    // and one of B is written "B"."T". The comment lines stay without an owner in every mode.
    void setSchemaPrefixMode(SchemaPrefixMode mode) override;
    void setSchemaPrefixTemplate(const std::wstring& text) override;
    void setLengthSemantics(int semantics) override;
    // The warnings about left-out views come from the wrapped generator, so it is the one that
    // needs the log.
    void setLogStream(std::wostream* log) override;
    // Comes from the wrapped generator. Nothing in this class counts, so an object refused by an
    // exception here is not added.
    unsigned getLeftOutCount() const override;
    // The note is kept on the wrapped side, so a note made through this object and one made by the
    // wrapped generator itself meet in the same place. The object is identified by its address and
    // has to be passed as the same pointer again.
    void noteCreateWritten(const void* object, std::uint64_t form) override;
    // Needs the same pair of address and form that was given to noteCreateWritten.
    bool wasCreateWritten(const void* object, std::uint64_t form) const override;
    // This and the queries after it describe the wrapped generator's dialect. They say nothing
    // about the dump's own syntax and do not change with the stream in use.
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
    // Answers for the wrapped generator even though writeAlterColumnDefault is overridden here,
    // because that method still takes its actual statement from there.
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
    // A yes does not cover every owner: with a wrapped DdlGen_Base, renameView throws
    // std::logic_error for a view outside the current schema.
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
    int getMaxIdentifierLength() const override;
    // Gives the wrapped generator's answer, so callers cannot tell from it that the text is bound
    // for a dump.
    std::wstring getServerName() const override;
    // The reference comes from the wrapped generator, so it should not be kept beyond the life of
    // this object. Take a copy before changing anything, as the constructor does.
    const DdlOptions& getOptions() const override;
    // Names of this schema are the ones written without an owner under the prefix mode set by the
    // constructor.
    const sql::Identifier& getCurrentSchema() const override;
    const IdentMap* getIdentMap() const override;
    SchemaPrefixMode getSchemaPrefixMode() const override;
    int getLengthSemantics() const override;
    // A line feed after construction, until setStatementTerminator changes it.
    const std::wstring& getStatementTerminator() const override;
    bool isIndexCreatedByConstraint(const Index& index) const override;
    bool isIndexOfEnabledKey(const Index& index) const override;
    bool isConstraintIndexImplicit(const UniqueConstraint& key) const override;
    bool usesNonUniqueIndex(const UniqueConstraint& key) const override;
    // The forwarded writers from here on need no ExportStream of their own accord; the stream is
    // passed along as it is, and the wrapped generator writes ordinary SQL to it.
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
    void writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith) override;
    void writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence, const dbi::Number& start) override;
    void writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber) override;
    void writeDropSequence(std::wostream& out, const Sequence& sequence) override;
    void writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                 const sql::Identifier& name) override;
    void renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                        const sql::Identifier& newName) override;
    void writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options) override;
    void writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags) override;
    void writeDropCluster(std::wostream& out, const Cluster& cluster) override;
    void writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                            const sql::Identifier& newName) override;
    void writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes) override;
    // Runs entirely inside the wrapped generator, and calls it makes on itself do not come back to
    // the overrides here. To get comments in the dump's form, call writeTableComment and
    // writeColumnComment on this object.
    void writeCreateTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                          const ColumnList* columns, int columnsNotNullMode) override;
    bool leavesOutTable(const Table& table, unsigned flags) const override;
    bool leavesOutIndex(const Index& index, unsigned flags) const override;
    void writeDropTable(std::wostream& out, const Table& table, bool cascade) override;
    void writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                              bool cascade) override;
    void renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                     const sql::Identifier& newName) override;
    void writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes) override;
    void writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                bool logging) override;
    void writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                           const sql::Identifier& column, const sql::Identifier& newName) override;
    void writeModifyColumnType(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const DataType& type) override;
    // Forwarded, unlike writeAlterColumnDefault, so no MODIFY DEFAULT line precedes the statement.
    void writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const sql::Identifier& column) override;
    // Also forwarded: the same default text passed to writeAlterColumnDefault comes out in the
    // dump's form, here as plain SQL. The two are not interchangeable in a dump.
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
    void writeDropView(std::wostream& out, const View& view) override;
    // With a wrapped DdlGen_Base the owner must equal the schema given to setCurrentSchema; the
    // statement itself cannot name an owner.
    void renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                    const sql::Identifier& newName) override;
    // Plain SQL without a time stamp, in contrast to the closing line of writeCreateProgramUnit.
    void writeCompileView(std::wostream& out, const View& view) override;
    void writeCreateMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatView(std::wostream& out, const MatView& matView) override;
    void writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView) override;
    void writeCompileMatView(std::wostream& out, const MatView& matView) override;
    void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;
    // writeCreateTrigger calls this with a string collector, not with the dump, so it must go on
    // accepting an ordinary wide stream. It passes false for capitalised because the text
    // continues after "CREATE ".
    void writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised) override;
    void writeDropTrigger(std::wostream& out, const Trigger& trigger) override;
    void writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                            const sql::Identifier& newName) override;
    void writeCompileTrigger(std::wostream& out, const Trigger& trigger) override;
    // Not needed after writeCreateTrigger in a dump, which already ends with an ENABLE or DISABLE
    // line for the trigger.
    void writeEnableTrigger(std::wostream& out, const Trigger& trigger, bool enable) override;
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
    // The index has an owner of its own because it may lie in a different schema from the table.
    // Under the prefix mode set by the constructor, each name gets its prefix by its own owner.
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
    // SQL pairs the two column lists by position, so their order and length must match: columns
    // (A, B) with refColumns (X, Y) tie A to X and B to Y.
    void writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                            const sql::Identifier& name, const ColumnList& columns, const sql::Identifier& refOwner,
                            const sql::Identifier& refTable, const ColumnList& refColumns, int deferrability,
                            int updateAction, int deleteAction, int matchType, int state) override;
    void writeAddForeignKeyConstraint(std::wostream& out, const ForeignKey& key, int state) override;
    void writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit) override;
    // Writes the dialect's ordinary compile statement. The stamped COMPILE line of the dump comes
    // from writeCreateProgramUnit alone.
    void writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit) override;
    void writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column) override;
    void writeRevoke(std::wostream& out, const Priv& privilege) override;
    void writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                             const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                             const sql::Identifier* column) override;
    void writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                              const sql::Identifier& name, const sql::Identifier& grantee) override;
    // Takes no owner, so a direct caller has to make sure that the object is in the current
    // schema. DdlGen_Base::renameView makes that check before it gets here.
    void writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                              const sql::Identifier& newName) override;
    void renameObject(std::wostream& out, int objectType, const sql::Identifier& owner, const sql::Identifier& oldName,
                      const sql::Identifier& newName) override;
    // Ends with the terminator held by the wrapped generator, the line feed from the constructor
    // unless it was replaced.
    void writeStatementEnd(std::wostream& out) override;
    // DdlGen_Base::writeCreateView finishes with this, but the view, trigger and unit writers of
    // this class close their text themselves, so the block terminator has no effect on them.
    void writeBlockEnd(std::wostream& out) override;
    void writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth) override;
    int writeDataType(std::wostream& out, const DataType& type) override;
    int writeKeyword(std::wostream& out, const wchar_t* text) override;
    int writeKeyword(std::wostream& out, const std::wstring& text) override;
    // Follows the identifier style in the options, which setOptions can change. The dump's own
    // lines use quotedName instead and stay quoted whatever the style.
    int writeIdentifier(std::wostream& out, const sql::Identifier& name) override;
    int writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name) override;
    // Used for the column list of a view by DdlGen_Base but not by writeCreateView here, which
    // joins quoted names with bare commas. Layout changes made for the one do not reach the other.
    void writeColumnNameList(std::wostream& out, const ColumnList& columns, int startColumn, int layout,
                             int rightMargin) override;

private:
    // Set by both constructors and not reset afterwards, so methods use it without a null test.
    // Declaring the copy constructor rules out an implicit move, which would have left it empty,
    // and the unique_ptr rules out copy assignment. A const method can still change the object
    // behind it, so const forwards should call const operations.
    std::unique_ptr<DdlGenerator> wrapped_;
    // Holds a callable at all times: the first constructor supplies the current time, a copy takes
    // over the other's clock, and setClock replaces an empty one. A copied clock that refers to
    // outside state shares that state with the original.
    Clock clock_;
};

} // namespace orvo::schema
