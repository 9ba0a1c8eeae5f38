// A DDL generator that answers capabilities as the factory's generator of a profile does and writes
// one token line per statement, for tests of code that drives a generator.
#pragma once

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Identifier.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orvo::testsupport {

/// Statement writers write "<", the operation's name, its arguments separated by blanks, ">" and a line
/// feed: names as owner.name (owner through the current map, no quotes), model objects by their qualified
/// name, scalars as name=value (booleans 0 or 1, masks in hex), texts double-quoted with escapes, a null
/// pointer as "-". Fragment writers write plain text. Options are kept and read back.
class RecordingDdlGenerator : public schema::DdlGenerator {
public:
    using Capability = bool (schema::DdlGenerator::*)() const;

    /// The profile's generator comes from DdlGenerator::create; its errors pass through.
    RecordingDdlGenerator(const std::wstring& serverType, const std::wstring& serverVersion);
    // Declaring the copy constructor and the destructor suppresses the implicit move constructor,
    // so a recorder initialised from a moved one is copied through here instead. When a field is
    // added to the class, check that a copy still carries it.
    RecordingDdlGenerator(const RecordingDdlGenerator& other);
    // The base destructor is virtual, as override requires, so a recorder may be deleted through a
    // schema::DdlGenerator pointer.
    ~RecordingDdlGenerator() override;

    /// Overrides one capability's answer.
    void setCapability(Capability capability, bool answer);
    /// The generator whose answers this one gives.
    const schema::DdlGenerator& profile() const noexcept { return *profile_; }
    /// Every capability query of the interface.
    static const std::vector<Capability>& capabilities();

    // The result is a raw pointer typed as the interface, so nothing in the type releases the
    // copy. Code that needs the recorder's own getters, such as getBlockTerminator, has to cast it
    // back to RecordingDdlGenerator first.
    schema::DdlGenerator* clone() const override;

    // The one setter here that returns a value. A driver may branch on it, so a change to what it
    // returns can change which statements a test sees.
    bool setCurrentSchema(const sql::Identifier& schema) override;
    // The map is handed over by pointer and the field behind it is a raw pointer, so the recorder
    // does not own it. Keep the map alive while names are still to be written, or set another one
    // first.
    void setIdentMap(const IdentMap* map) override;
    void setPrettyPrint(bool on) override;
    void setIndentWidth(int width) override;
    void setOptions(const schema::DdlOptions& options) override;
    // Statement and block terminators are set apart from each other. Of the two getters only
    // getStatementTerminator belongs to the interface, while getBlockTerminator exists just on
    // this class.
    void setStatementTerminator(const std::wstring& text) override;
    void setBlockTerminator(const std::wstring& text) override;
    void setSchemaPrefixMode(schema::SchemaPrefixMode mode) override;
    void setSchemaPrefixTemplate(const std::wstring& text) override;
    void setLengthSemantics(int semantics) override;
    // The stream stays the caller's and has to outlive its use here. It is separate from the
    // stream passed to the writers, which receives the token lines.
    void setLogStream(std::wostream* log) override;
    unsigned getLeftOutCount() const override;
    // Identifies a written create by the object's address together with the form. Noting form 1
    // and form 2 of one table gives two entries, while noting form 1 twice leaves a single one,
    // since the pairs are kept in a set.
    void noteCreateWritten(const void* object, std::uint64_t form) override;
    // Asks by address and form, not by content: a copy of a noted object counts as a different
    // object. Use the same pointer and the same form value that were given to noteCreateWritten.
    bool wasCreateWritten(const void* object, std::uint64_t form) const override;

    // From here to canDropKeyWithoutDisable the queries share one signature, const, no arguments
    // and a bool result, which is the one Capability describes. Any of them can therefore be named
    // in setCapability, for instance as &schema::DdlGenerator::canAddColumn. A query added to the
    // interface needs an override here and an entry in capabilities(), or tests that walk that
    // list will miss it.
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
    // A query like its neighbours in spite of the name: the signature fits Capability, so
    // setCapability accepts it as well.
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
    // The ByIdentity queries are capabilities of their own beside the plain ones. Overriding
    // canDropNotNullConstraint leaves this answer as it was, so a test that wants both changed has
    // to set both.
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

    // This query and getServerName return an int and a string, so they do not fit Capability and
    // setCapability cannot change them.
    int getMaxIdentifierLength() const override;
    std::wstring getServerName() const override;

    // A reference is returned, so a test that compares the options before and after setOptions has
    // to copy the first value.
    const schema::DdlOptions& getOptions() const override;
    const sql::Identifier& getCurrentSchema() const override;
    const IdentMap* getIdentMap() const override;
    schema::SchemaPrefixMode getSchemaPrefixMode() const override;
    int getLengthSemantics() const override;
    const std::wstring& getStatementTerminator() const override;
    // Not an override, like the four getters that follow it: these values can be read through a
    // RecordingDdlGenerator but not through a pointer to the interface.
    const std::wstring& getBlockTerminator() const noexcept { return blockTerminator_; }
    const std::wstring& getSchemaPrefixTemplate() const noexcept { return prefixTemplate_; }
    // Null until setLogStream is given a stream. The stream is not const although the getter is,
    // because the recorder holds a pointer and constness does not pass through it.
    std::wostream* getLogStream() const noexcept { return logStream_; }
    bool getPrettyPrint() const noexcept { return prettyPrint_; }
    int getIndentWidth() const noexcept { return indentWidth_; }

    /// Answered as the profile's generator answers.
    bool isIndexCreatedByConstraint(const schema::Index& index) const override;
    // Takes a model object, so it does not match Capability and cannot be overridden through
    // setCapability. A test that needs another answer has to change the model or use another
    // profile. The same holds for the two queries below.
    bool isIndexOfEnabledKey(const schema::Index& index) const override;
    bool isConstraintIndexImplicit(const schema::UniqueConstraint& key) const override;
    bool usesNonUniqueIndex(const schema::UniqueConstraint& key) const override;

    // Statement writers; the comment writers return false.
    void writeCommentOnTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const std::wstring& text) override;
    // Takes bare names and the text and returns nothing. The forms that start from the model,
    // writeTableComment and writeColumnComment, return a bool.
    void writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                              const sql::Identifier& column, const std::wstring& text) override;
    void writeCreateDirectory(std::wostream& out, const schema::Directory& directory, bool orReplace) override;
    void writeDropDirectory(std::wostream& out, const schema::Directory& directory) override;
    // Takes both states of the directory as well as the mask, and both are of one type, so swapped
    // arguments compile. The order is old before new, as in writeAlterLibrary.
    void writeAlterDirectory(std::wostream& out, const schema::Directory& oldDirectory,
                             const schema::Directory& newDirectory, unsigned changes) override;
    void writeCreateLibrary(std::wostream& out, const schema::Library& library, bool orReplace) override;
    void writeDropLibrary(std::wostream& out, const schema::Library& library) override;
    void writeAlterLibrary(std::wostream& out, const schema::Library& oldLibrary, const schema::Library& newLibrary,
                           unsigned changes) override;
    void writeCreateDatabaseLink(std::wostream& out, const schema::DatabaseLink& link,
                                 bool usePasswordTemplates) override;
    // Takes the link's parts singly, so the statement can be written without a DatabaseLink
    // object. Five strings of the same type follow one another, and the compiler cannot notice two
    // in the wrong order; a test that gives each a different value can.
    void writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    bool shared, const std::wstring& userName, const std::wstring& password,
                                    const std::wstring& authUserName, const std::wstring& authPassword,
                                    const std::wstring& host, bool usePasswordTemplates) override;
    void writeDropDatabaseLink(std::wostream& out, const schema::DatabaseLink& link) override;
    // Owner, old name and new name share one type, so their order is a matter of care in this and
    // the other rename methods: owner first, then old, then new.
    void writeRenameDatabaseLink(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                 const sql::Identifier& newName) override;
    void writeCreateSynonym(std::wostream& out, const schema::Synonym& synonym) override;
    void writeDropSynonym(std::wostream& out, const schema::Synonym& synonym) override;
    void renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;
    // One of three ways to create a sequence with a chosen start: as text here, as a number in
    // writeCreateSequenceStartingAt, or through an int switch in writeCreateSequenceFromModel. The
    // operation's name in the token line tells a test which of them the driver called.
    void writeCreateSequence(std::wostream& out, const schema::Sequence& sequence,
                             const std::wstring& startWith) override;
    void writeCreateSequenceStartingAt(std::wostream& out, const schema::Sequence& sequence,
                                       const dbi::Number& start) override;
    void writeCreateSequenceFromModel(std::wostream& out, const schema::Sequence& sequence, int useLastNumber) override;
    void writeDropSequence(std::wostream& out, const schema::Sequence& sequence) override;
    // Needs just the names, so a driver can drop a sequence it has no model object for. Because
    // the operation's name differs from writeDropSequence, the two calls stay distinguishable in
    // the output.
    void writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                 const sql::Identifier& name) override;
    void renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                        const sql::Identifier& newName) override;
    void writeAlterSequence(std::wostream& out, const schema::Sequence& sequence, unsigned options) override;
    void writeCreateCluster(std::wostream& out, const schema::Cluster& cluster, unsigned flags) override;
    void writeDropCluster(std::wostream& out, const schema::Cluster& cluster) override;
    void writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                            const sql::Identifier& newName) override;
    void writeAlterCluster(std::wostream& out, const schema::Cluster& cluster, unsigned changes) override;
    // The column list is a pointer and may be absent, in which case the class's rule for null
    // pointers applies. It stands between two not-null modes, one for the table and one that goes
    // with the list; both are plain ints, so mixing them up compiles.
    void writeCreateTable(std::wostream& out, const schema::Table& table, unsigned flags, int notNullMode,
                          const schema::ColumnList* columns, int columnsNotNullMode) override;
    // A const query without a stream, so it cannot add a token line to the driver's output. Its
    // arguments keep it out of setCapability's reach, as with leavesOutIndex.
    bool leavesOutTable(const schema::Table& table, unsigned flags) const override;
    bool leavesOutIndex(const schema::Index& index, unsigned flags) const override;
    void writeDropTable(std::wostream& out, const schema::Table& table, bool cascade) override;
    void writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                              bool cascade) override;
    void renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                     const sql::Identifier& newName) override;
    void writeAlterTableAttributes(std::wostream& out, const schema::Table& table, unsigned changes) override;
    void writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                bool logging) override;
    bool writeTableComment(std::wostream& out, const schema::Table& table, bool always) override;
    // The column is chosen by its position in the table and not by name, unlike in
    // writeCommentOnColumn.
    bool writeColumnComment(std::wostream& out, const schema::Table& table, unsigned position, bool always) override;
    void writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                           const sql::Identifier& column, const sql::Identifier& newName) override;
    void writeModifyColumnType(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const schema::DataType& type) override;
    // Has exactly the parameters of writeSetColumnDefault. With equal arguments, the operation's
    // name is all that separates the two lines, so the expected text in a test has to name the
    // right one.
    void writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                 const sql::Identifier& column, const std::wstring& defaultText) override;
    void writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const sql::Identifier& column) override;
    void writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& column, const std::wstring& defaultText) override;
    // Adding a column takes the model's table and the name of one of its columns, while
    // writeDropColumn takes bare names. A driver can thus drop a column without a table object but
    // cannot add one without it.
    void writeAddColumn(std::wostream& out, const schema::Table& table, const sql::Identifier& column, bool withDefault,
                        int notNullMode) override;
    void writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                         const sql::Identifier& column, int dropMode, bool setUnused) override;
    void writeAddColumns(std::wostream& out, const schema::Table& table, const schema::ColumnList& columns,
                         bool withDefault, int notNullMode) override;
    // The table is given by name and the columns as a list, so one call stands for several
    // columns. A driver that asks canDropColumns may choose between this and repeated
    // writeDropColumn calls; overriding that capability lets a test reach both paths.
    void writeDropColumns(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                          const schema::ColumnList& columns, int dropMode, bool setUnused) override;
    // Two bools stand side by side, orReplace before force. Written as name=value they can be told
    // apart in the line, so a swapped call shows up as soon as the two values differ.
    void writeCreateView(std::wostream& out, const schema::View& view, bool orReplace, bool force) override;
    void writeDropView(std::wostream& out, const schema::View& view) override;
    void renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                    const sql::Identifier& newName) override;
    void writeCompileView(std::wostream& out, const schema::View& view) override;
    bool writeViewComment(std::wostream& out, const schema::View& view, bool force) override;
    bool writeViewColumnComment(std::wostream& out, const schema::View& view, unsigned position, bool force) override;
    void writeCreateMatView(std::wostream& out, const schema::MatView& matView) override;
    void writeDropMatView(std::wostream& out, const schema::MatView& matView) override;
    // Same parameters as writeDropMatView but an operation of its own, so the token line shows
    // whether the driver meant to keep the table.
    void writeDropMatViewKeepingTable(std::wostream& out, const schema::MatView& matView) override;
    void writeCompileMatView(std::wostream& out, const schema::MatView& matView) override;
    void renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                       const sql::Identifier& newName) override;
    void writeCreateTrigger(std::wostream& out, const schema::Trigger& trigger, bool orReplace) override;
    void writeTriggerSpec(std::wostream& out, const schema::Trigger& trigger, bool capitalised) override;
    void writeDropTrigger(std::wostream& out, const schema::Trigger& trigger) override;
    void writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                            const sql::Identifier& newName) override;
    void writeCompileTrigger(std::wostream& out, const schema::Trigger& trigger) override;
    void writeEnableTrigger(std::wostream& out, const schema::Trigger& trigger, bool enable) override;
    void writeCreateIndex(std::wostream& out, const schema::Index& index, unsigned flags) override;
    void writeDropIndex(std::wostream& out, const schema::Index& index) override;
    void writeRenameIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                          const sql::Identifier& newName) override;
    // Owner and name come in addition to the index, so the statement can address the index by a
    // name that differs from the one in the model object, for example before or after a rename.
    void writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                         const schema::Index& index, unsigned changes) override;
    void writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const schema::IndexPartition& partition) override;
    // Follows the partition form above: the index is given by owner and name, and the model object
    // supplies just the part to rebuild.
    void writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       const schema::IndexSubpartition& subpartition) override;
    void writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                             const sql::Identifier& name) override;
    void writeEnableConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& name, int state) override;
    void writeRenameConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                               const sql::Identifier& oldName, const sql::Identifier& newName) override;
    // The first of three methods that take the same mask and values and differ in how the
    // constraint is found: by its name here, as the table's primary key in
    // writeModifyPrimaryKeyState, and by its columns in writeModifyUniqueState. Mask comes before
    // values in all three, and both are ints.
    void writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& name, int mask, int values) override;
    void writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    int mask, int values) override;
    void writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                const schema::ColumnList& columns, int mask, int values) override;
    void writeAddNotNull(std::wostream& out, const schema::NotNullConstraint& constraint, int state) override;
    void writeDropNotNull(std::wostream& out, const schema::NotNullConstraint& constraint, bool byName) override;
    void writeAddCheckConstraint(std::wostream& out, const schema::CheckConstraint& constraint, int state) override;
    // Three int modes follow one another after the flags: enable, validate, then using index. The
    // compiler accepts them in any order, so keep them in this one. writeAddPrimaryKey and
    // writeAddUniqueKey have the same trailing parameters.
    void writeAddKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key, unsigned flags, int enableMode,
                               int validateMode, int usingIndexMode, bool omitName) override;
    // Three bools end the list: byName, cascade, keepIndex. The drop methods for primary and
    // unique keys and writeDisableKeyConstraint use the same order, which lets a driver pass them
    // on unchanged.
    void writeDropKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key, bool byName, bool cascade,
                                bool keepIndex) override;
    void writeEnableKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key, unsigned flags,
                                  bool validate, bool byName, int usingIndexMode) override;
    // One of four ways to enable a key with a given index: by constraint name here, then as the
    // primary key, by the unique key's columns, and from the key object. In the forms without a
    // key object, the table's owner and the index's owner are separate arguments and may differ.
    void writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& name, const sql::Identifier& indexOwner,
                                         const sql::Identifier& indexName, bool validate) override;
    void writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                         bool validate) override;
    void writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const schema::ColumnList& columns, const sql::Identifier& indexOwner,
                                     const sql::Identifier& indexName, bool validate) override;
    void writeEnableKeyUsingIndex(std::wostream& out, const schema::UniqueConstraint& key,
                                  const sql::Identifier& indexOwner, const sql::Identifier& indexName, bool validate,
                                  bool byName) override;
    void writeDisableKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key, bool byName, bool cascade,
                                   bool keepIndex) override;
    void writeAddPrimaryKey(std::wostream& out, const schema::PrimaryKey& key, unsigned flags, int enableMode,
                            int validateMode, int usingIndexMode, bool omitName) override;
    void writeDropPrimaryKey(std::wostream& out, const schema::PrimaryKey& key, bool byName, bool cascade,
                             bool keepIndex) override;
    void writeAddUniqueKey(std::wostream& out, const schema::UniqueKey& key, unsigned flags, int enableMode,
                           int validateMode, int usingIndexMode, bool omitName) override;
    void writeDropUniqueKey(std::wostream& out, const schema::UniqueKey& key, bool byName, bool cascade,
                            bool keepIndex) override;
    // Spells out the whole foreign key, with the referencing side before the referenced one. Five
    // ints then follow in a row: deferrability, update action, delete action, match type and
    // state. writeAddForeignKeyConstraint takes the key object and needs just the state beside it.
    void writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                            const sql::Identifier& name, const schema::ColumnList& columns,
                            const sql::Identifier& refOwner, const sql::Identifier& refTable,
                            const schema::ColumnList& refColumns, int deferrability, int updateAction, int deleteAction,
                            int matchType, int state) override;
    void writeAddForeignKeyConstraint(std::wostream& out, const schema::ForeignKey& key, int state) override;
    void writeCreateProgramUnit(std::wostream& out, const schema::ProgramUnit& unit, bool orReplace) override;
    void writeDropProgramUnit(std::wostream& out, const schema::ProgramUnit& unit) override;
    void writeCompileProgramUnit(std::wostream& out, const schema::ProgramUnit& unit) override;
    // The column is a pointer so that a grant without one can be expressed. writeRevoke has no
    // such parameter.
    void writeGrant(std::wostream& out, const schema::Priv& privilege, const sql::Identifier* column) override;
    void writeRevoke(std::wostream& out, const schema::Priv& privilege) override;
    void writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                             const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                             const sql::Identifier* column) override;
    void writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                              const sql::Identifier& name, const sql::Identifier& grantee) override;
    // Has no owner parameter, in contrast to renameObject, which takes an object type and an owner
    // as well.
    void writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                              const sql::Identifier& newName) override;
    void renameObject(std::wostream& out, int objectType, const sql::Identifier& owner, const sql::Identifier& oldName,
                      const sql::Identifier& newName) override;
    void writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth) override;

    // Fragment writers.
    void writeStatementEnd(std::wostream& out) override;
    // Writes a fragment, so its text is not enclosed in angle brackets like a statement's token
    // line. Tests that compare the whole output have to expect both kinds.
    void writeBlockEnd(std::wostream& out) override;
    int writeDataType(std::wostream& out, const schema::DataType& type) override;
    // Both overloads are overridden because overriding one alone would hide the other from calls
    // made through this class. A wide string literal picks this one, without building a
    // std::wstring.
    int writeKeyword(std::wostream& out, const wchar_t* text) override;
    int writeKeyword(std::wostream& out, const std::wstring& text) override;
    int writeIdentifier(std::wostream& out, const sql::Identifier& name) override;
    int writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name) override;
    // Three ints close the list: start column, layout and right margin. Mixing them up compiles.
    void writeColumnNameList(std::wostream& out, const schema::ColumnList& columns, int startColumn, int layout,
                             int rightMargin) override;

private:
    // Declared here and used in the sources that include testsupport/RecordingTokenLine.h. A
    // writer constructs it with the recorder, the stream and the operation's name, adds the
    // arguments in the order they are to appear, and calls end() last. Being a nested class, it
    // may read the recorder's private fields.
    class TokenLine;

    // The capability pointer refers to virtual functions of the interface. Applied to *profile_ it
    // reaches the profile's own answer; applied to this object it would dispatch back to the
    // recorder's override.
    bool answer(Capability capability) const;

    // Shared and const: several recorders can hold one profile generator, and none can change it
    // through this pointer. Settings made on a recorder therefore cannot be passed on to the
    // profile from here.
    std::shared_ptr<const schema::DdlGenerator> profile_;
    // A list of pairs and not a std::map, since pointers to member functions have no ordering and
    // can just be compared for equality. An entry is found by walking the list.
    std::vector<std::pair<Capability, bool>> overrides_;
    // Constructed with arguments so that a recorder has options to return before setOptions is
    // called.
    schema::DdlOptions options_{1, 1};
    sql::Identifier currentSchema_;
    // Not owned. Null stands for no map having been set.
    const IdentMap* identMap_ = nullptr;
    bool prettyPrint_ = true;
    int indentWidth_ = 2;
    // Ends in two line feeds, so a blank line separates what was terminated from what comes next.
    std::wstring statementTerminator_ = L";\n\n";
    // Has no line feed before the slash, so the slash stands on a line of its own only if the text
    // before it already ended with one.
    std::wstring blockTerminator_ = L"/\n\n";
    schema::SchemaPrefixMode prefixMode_ = schema::SchemaPrefixMode::OtherSchemas;
    std::wstring prefixTemplate_;
    int lengthSemantics_ = 0;
    // Not owned, and null until a stream is set, so it has to be checked before use.
    std::wostream* logStream_ = nullptr;
    // Holds addresses that are compared and need not be followed, so an entry does not keep its
    // object alive. If an object is destroyed and another is created at the same address, the old
    // entry matches the new object too; model objects should outlive the recording.
    std::set<std::pair<const void*, std::uint64_t>> createsWritten_;
};

} // namespace orvo::testsupport
