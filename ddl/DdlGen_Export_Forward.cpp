// The operations that the export-format generator hands to the generator it wraps.
#include "ddl/DdlGen_Export.h"

namespace orvo::schema {

// Relays each call to the generator held in wrapped_, using the same method name and the same
// arguments in the same order, and hands back the result where there is one. Settings, capability
// answers and statement text therefore all come from that one object, and a setting made here
// reaches the writers because both end up in it. The functions test neither wrapped_ nor their
// arguments, so wrapped_ must point to a live generator before the first call. Once a call is
// inside the wrapped generator, any further method it calls on itself runs there and does not come
// back through this class. Exceptions are not caught, so they reach the caller.
bool DdlGen_Export::setCurrentSchema(const sql::Identifier& schema)
{
    // The result must be returned and not dropped, because it is the caller's only sign through
    // this call of how the wrapped generator took the new schema.
    return wrapped_->setCurrentSchema(schema);
}

// The pointer itself is passed on, null included, and nothing is copied or taken over here.
// getIdentMap reads it back from the same wrapped generator, so this class has no second pointer
// that could go stale.
void DdlGen_Export::setIdentMap(const IdentMap* map)
{
    wrapped_->setIdentMap(map);
}

void DdlGen_Export::setPrettyPrint(bool on)
{
    wrapped_->setPrettyPrint(on);
}

// No range check is made at this level: a width of 0 or -1 reaches the wrapped generator as 0 or
// -1. Any limit has to be applied there or by the caller.
void DdlGen_Export::setIndentWidth(int width)
{
    wrapped_->setIndentWidth(width);
}

// The options go straight to the wrapped generator and no copy stays behind here. Keeping one
// would create two sets that drift apart as soon as someone configures the wrapped generator
// directly.
void DdlGen_Export::setOptions(const DdlOptions& options)
{
    wrapped_->setOptions(options);
}

// writeStatementEnd goes to the same object, so the terminator given here and the code that ends a
// statement meet in the wrapped generator. Storing the text in this class instead would leave that
// code unaware of it.
void DdlGen_Export::setStatementTerminator(const std::wstring& text)
{
    wrapped_->setStatementTerminator(text);
}

void DdlGen_Export::setBlockTerminator(const std::wstring& text)
{
    wrapped_->setBlockTerminator(text);
}

// The mode and the template of setSchemaPrefixTemplate travel in separate calls, and nothing here
// ties them together or checks that they agree.
void DdlGen_Export::setSchemaPrefixMode(SchemaPrefixMode mode)
{
    wrapped_->setSchemaPrefixMode(mode);
}

void DdlGen_Export::setSchemaPrefixTemplate(const std::wstring& text)
{
    wrapped_->setSchemaPrefixTemplate(text);
}

// A plain int, unlike the typed mode of setSchemaPrefixMode, so the compiler accepts any integer
// here and this layer does not reject one either.
void DdlGen_Export::setLengthSemantics(int semantics)
{
    wrapped_->setLengthSemantics(semantics);
}

// Passes the bare pointer without taking ownership here, and a null pointer goes through as null.
// This class writes nothing to the stream itself in these functions, so they add no log lines to
// those of the wrapped generator.
void DdlGen_Export::setLogStream(std::wostream* log)
{
    wrapped_->setLogStream(log);
}

// No count is kept at this level. The number is read from the wrapped generator at each call, so
// it also reflects work done on that generator directly and not only through this object.
unsigned DdlGen_Export::getLeftOutCount() const
{
    return wrapped_->getLeftOutCount();
}

// Works as a pair with wasCreateWritten: both must reach the same object with the same two values,
// or a question would be put to a generator that was never told. The object travels as an untyped
// address, and with multiple inheritance a base pointer and a derived pointer to one object can
// differ, so callers should use the same pointer type in both calls.
void DdlGen_Export::noteCreateWritten(const void* object, std::uint64_t form)
{
    wrapped_->noteCreateWritten(object, form);
}

// The form must stay 64 bits wide on the way through. Cut to 32 bits, 0x100000001 would become 1
// and could no longer be told from a form that really is 1.
bool DdlGen_Export::wasCreateWritten(const void* object, std::uint64_t form) const
{
    return wrapped_->wasCreateWritten(object, form);
}

// The capability queries from here on share one signature, no arguments and a bool result, so
// forwarding to a neighbour by mistake would compile without a word. When adding or changing one,
// compare the name on both sides. The answers are fetched at each call and not cached, so they
// follow whatever the wrapped generator says at that moment.
bool DdlGen_Export::canAddColumn() const
{
    return wrapped_->canAddColumn();
}

bool DdlGen_Export::canAddColumns() const
{
    return wrapped_->canAddColumns();
}

// Easily confused with canAddColumnDefault further down. They are separate questions with separate
// answers, and neither is worked out from the other here.
bool DdlGen_Export::canAddColumnWithDefault() const
{
    return wrapped_->canAddColumnWithDefault();
}

bool DdlGen_Export::canAddNotNullColumn() const
{
    return wrapped_->canAddNotNullColumn();
}

// Distinct from canAlterNotNullState, despite the near-identical name. Each goes to its own
// counterpart, so a caller that picks the wrong one gets an answer to another question and no
// compile error.
bool DdlGen_Export::canSetNotNullState() const
{
    return wrapped_->canSetNotNullState();
}

bool DdlGen_Export::canDropColumn() const
{
    return wrapped_->canDropColumn();
}

// Asked separately from canDropColumn: this layer does not conclude from a yes for one column that
// several can be dropped, or the other way round.
bool DdlGen_Export::canDropColumns() const
{
    return wrapped_->canDropColumns();
}

bool DdlGen_Export::canDropColumnCascade() const
{
    return wrapped_->canDropColumnCascade();
}

bool DdlGen_Export::canSetColumnUnused() const
{
    return wrapped_->canSetColumnUnused();
}

bool DdlGen_Export::canRenameColumn() const
{
    return wrapped_->canRenameColumn();
}

// The clustered variants have their own queries, here and for the column defaults below. A caller
// holding a clustered column must ask these, since nothing here combines them with the general
// ones.
bool DdlGen_Export::canRenameClusteredColumn() const
{
    return wrapped_->canRenameClusteredColumn();
}

bool DdlGen_Export::canReorderColumns() const
{
    return wrapped_->canReorderColumns();
}

bool DdlGen_Export::canAlterColumnType() const
{
    return wrapped_->canAlterColumnType();
}

bool DdlGen_Export::canAddColumnDefault() const
{
    return wrapped_->canAddColumnDefault();
}

bool DdlGen_Export::canAlterColumnDefault() const
{
    return wrapped_->canAlterColumnDefault();
}

bool DdlGen_Export::canDropColumnDefault() const
{
    return wrapped_->canDropColumnDefault();
}

bool DdlGen_Export::canAddClusteredColumnDefault() const
{
    return wrapped_->canAddClusteredColumnDefault();
}

bool DdlGen_Export::canAlterClusteredColumnDefault() const
{
    return wrapped_->canAlterClusteredColumnDefault();
}

bool DdlGen_Export::canDropClusteredColumnDefault() const
{
    return wrapped_->canDropClusteredColumnDefault();
}

// Forwarded like its neighbours instead of answering with a constant, so a wrapped generator that
// gives this query a result is still heard through this class.
bool DdlGen_Export::isReservedCapability31() const
{
    return wrapped_->isReservedCapability31();
}

bool DdlGen_Export::canRenameDatabaseLink() const
{
    return wrapped_->canRenameDatabaseLink();
}

bool DdlGen_Export::isReservedCapability33() const
{
    return wrapped_->isReservedCapability33();
}

bool DdlGen_Export::canRenameLibrary() const
{
    return wrapped_->canRenameLibrary();
}

bool DdlGen_Export::canRenameSynonym() const
{
    return wrapped_->canRenameSynonym();
}

bool DdlGen_Export::canRenameSequence() const
{
    return wrapped_->canRenameSequence();
}

bool DdlGen_Export::canRenameCluster() const
{
    return wrapped_->canRenameCluster();
}

bool DdlGen_Export::canRenameTable() const
{
    return wrapped_->canRenameTable();
}

bool DdlGen_Export::canRenameView() const
{
    return wrapped_->canRenameView();
}

bool DdlGen_Export::canRenameMatView() const
{
    return wrapped_->canRenameMatView();
}

bool DdlGen_Export::canRenameIndex() const
{
    return wrapped_->canRenameIndex();
}

bool DdlGen_Export::canRenameConstraint() const
{
    return wrapped_->canRenameConstraint();
}

bool DdlGen_Export::canRenameTrigger() const
{
    return wrapped_->canRenameTrigger();
}

bool DdlGen_Export::canRenameProgramUnit() const
{
    return wrapped_->canRenameProgramUnit();
}

bool DdlGen_Export::canRenameUdt() const
{
    return wrapped_->canRenameUdt();
}

bool DdlGen_Export::canAddNotNullConstraint() const
{
    return wrapped_->canAddNotNullConstraint();
}

bool DdlGen_Export::canDropNotNullConstraint() const
{
    return wrapped_->canDropNotNullConstraint();
}

// The ByIdentity queries stand beside the plain ones for the same constraint kind, and this layer
// passes both answers on without reconciling them. A caller that needs both must ask both.
bool DdlGen_Export::canDropNotNullByIdentity() const
{
    return wrapped_->canDropNotNullByIdentity();
}

bool DdlGen_Export::canDropCheckConstraint() const
{
    return wrapped_->canDropCheckConstraint();
}

bool DdlGen_Export::canDropPrimaryKey() const
{
    return wrapped_->canDropPrimaryKey();
}

bool DdlGen_Export::canDropPrimaryKeyByIdentity() const
{
    return wrapped_->canDropPrimaryKeyByIdentity();
}

bool DdlGen_Export::canDropUniqueKey() const
{
    return wrapped_->canDropUniqueKey();
}

bool DdlGen_Export::canDropUniqueKeyByIdentity() const
{
    return wrapped_->canDropUniqueKeyByIdentity();
}

bool DdlGen_Export::canDropForeignKey() const
{
    return wrapped_->canDropForeignKey();
}

// The alter queries run through state, rules, deferrability and initial state, with one function
// per constraint kind in most groups. Only the middle of the name changes within a group, which
// makes a copied body that still names the previous kind the likeliest slip when one is added.
bool DdlGen_Export::canAlterNotNullState() const
{
    return wrapped_->canAlterNotNullState();
}

bool DdlGen_Export::canAlterNotNullByIdentity() const
{
    return wrapped_->canAlterNotNullByIdentity();
}

bool DdlGen_Export::canAlterCheckState() const
{
    return wrapped_->canAlterCheckState();
}

bool DdlGen_Export::canAlterPrimaryKeyState() const
{
    return wrapped_->canAlterPrimaryKeyState();
}

bool DdlGen_Export::canAlterPrimaryKeyByIdentity() const
{
    return wrapped_->canAlterPrimaryKeyByIdentity();
}

bool DdlGen_Export::canAlterUniqueKeyState() const
{
    return wrapped_->canAlterUniqueKeyState();
}

bool DdlGen_Export::canAlterUniqueKeyByIdentity() const
{
    return wrapped_->canAlterUniqueKeyByIdentity();
}

bool DdlGen_Export::canAlterForeignKeyState() const
{
    return wrapped_->canAlterForeignKeyState();
}

bool DdlGen_Export::canAlterUpdateRule() const
{
    return wrapped_->canAlterUpdateRule();
}

bool DdlGen_Export::canAlterDeleteRule() const
{
    return wrapped_->canAlterDeleteRule();
}

bool DdlGen_Export::canAlterMatchType() const
{
    return wrapped_->canAlterMatchType();
}

bool DdlGen_Export::canAlterNotNullDeferrability() const
{
    return wrapped_->canAlterNotNullDeferrability();
}

bool DdlGen_Export::canAlterCheckDeferrability() const
{
    return wrapped_->canAlterCheckDeferrability();
}

bool DdlGen_Export::canAlterPrimaryKeyDeferrability() const
{
    return wrapped_->canAlterPrimaryKeyDeferrability();
}

bool DdlGen_Export::canAlterUniqueKeyDeferrability() const
{
    return wrapped_->canAlterUniqueKeyDeferrability();
}

bool DdlGen_Export::canAlterForeignKeyDeferrability() const
{
    return wrapped_->canAlterForeignKeyDeferrability();
}

bool DdlGen_Export::canAlterNotNullInitialState() const
{
    return wrapped_->canAlterNotNullInitialState();
}

bool DdlGen_Export::canAlterCheckInitialState() const
{
    return wrapped_->canAlterCheckInitialState();
}

bool DdlGen_Export::canAlterPrimaryKeyInitialState() const
{
    return wrapped_->canAlterPrimaryKeyInitialState();
}

bool DdlGen_Export::canAlterUniqueKeyInitialState() const
{
    return wrapped_->canAlterUniqueKeyInitialState();
}

bool DdlGen_Export::canAlterForeignKeyInitialState() const
{
    return wrapped_->canAlterForeignKeyInitialState();
}

bool DdlGen_Export::canRebuildIndex() const
{
    return wrapped_->canRebuildIndex();
}

// The cascade answers are independent of the plain ones such as canDropUniqueKey. Nothing here
// forces a cascade answer to false when the plain answer is false.
bool DdlGen_Export::canDisableUniqueKeyCascade() const
{
    return wrapped_->canDisableUniqueKeyCascade();
}

bool DdlGen_Export::canDropUniqueKeyCascade() const
{
    return wrapped_->canDropUniqueKeyCascade();
}

bool DdlGen_Export::canDropTableCascade() const
{
    return wrapped_->canDropTableCascade();
}

bool DdlGen_Export::canDropClusterIncludingTables() const
{
    return wrapped_->canDropClusterIncludingTables();
}

bool DdlGen_Export::canDropClusterCascade() const
{
    return wrapped_->canDropClusterCascade();
}

bool DdlGen_Export::canModifyUdt() const
{
    return wrapped_->canModifyUdt();
}

bool DdlGen_Export::canKeepSupportingIndex() const
{
    return wrapped_->canKeepSupportingIndex();
}

bool DdlGen_Export::canNameSupportingIndex() const
{
    return wrapped_->canNameSupportingIndex();
}

bool DdlGen_Export::canQualifySupportingIndex() const
{
    return wrapped_->canQualifySupportingIndex();
}

bool DdlGen_Export::canDirectLoadInsert() const
{
    return wrapped_->canDirectLoadInsert();
}

bool DdlGen_Export::canDropUniqueKeyWithForeignIndex() const
{
    return wrapped_->canDropUniqueKeyWithForeignIndex();
}

bool DdlGen_Export::canDropKeyWithoutDisable() const
{
    return wrapped_->canDropKeyWithoutDisable();
}

// The value is passed on as it comes, with no lower or upper bound applied, so a caller using it
// to shorten names must cope with whatever the wrapped generator reports.
int DdlGen_Export::getMaxIdentifierLength() const
{
    return wrapped_->getMaxIdentifierLength();
}

// Returns by value, so the caller owns its string and can keep it regardless of what later happens
// to either generator. The reference getters below give no such independence.
std::wstring DdlGen_Export::getServerName() const
{
    return wrapped_->getServerName();
}

// Returns a reference, so no copy is made at this level and the caller sees the object the wrapped
// generator returned. The wrapped getter must itself return a reference: a value would be a
// temporary, gone by the time this function returns.
const DdlOptions& DdlGen_Export::getOptions() const
{
    return wrapped_->getOptions();
}

// The caller should copy the identifier if it has to outlive a later setCurrentSchema or the
// wrapped generator, because this class makes no copy that would protect it.
const sql::Identifier& DdlGen_Export::getCurrentSchema() const
{
    return wrapped_->getCurrentSchema();
}

const IdentMap* DdlGen_Export::getIdentMap() const
{
    return wrapped_->getIdentMap();
}

SchemaPrefixMode DdlGen_Export::getSchemaPrefixMode() const
{
    return wrapped_->getSchemaPrefixMode();
}

int DdlGen_Export::getLengthSemantics() const
{
    return wrapped_->getLengthSemantics();
}

const std::wstring& DdlGen_Export::getStatementTerminator() const
{
    return wrapped_->getStatementTerminator();
}

// The index and key questions go to the wrapped generator so that they are answered by the same
// object that writes the indexes and constraints. A separate answer here could disagree with the
// statements actually written.
bool DdlGen_Export::isIndexCreatedByConstraint(const Index& index) const
{
    return wrapped_->isIndexCreatedByConstraint(index);
}

bool DdlGen_Export::isIndexOfEnabledKey(const Index& index) const
{
    return wrapped_->isIndexOfEnabledKey(index);
}

bool DdlGen_Export::isConstraintIndexImplicit(const UniqueConstraint& key) const
{
    return wrapped_->isConstraintIndexImplicit(key);
}

bool DdlGen_Export::usesNonUniqueIndex(const UniqueConstraint& key) const
{
    return wrapped_->usesNonUniqueIndex(key);
}

// The writers from here on pass the caller's stream on untouched and put nothing in it before or
// after the call. The text therefore lands at the stream's current position, and the order of
// calls is the order of the statements. They return nothing, so a failed write shows only in the
// stream's own state or as an exception.
void DdlGen_Export::writeCreateDirectory(std::wostream& out, const Directory& directory, bool orReplace)
{
    wrapped_->writeCreateDirectory(out, directory, orReplace);
}

void DdlGen_Export::writeDropDirectory(std::wostream& out, const Directory& directory)
{
    wrapped_->writeDropDirectory(out, directory);
}

// The old object comes before the new one. Both have the same type, so swapping them compiles and
// would describe the change backwards. The change mask is passed on as given and is not compared
// with the two objects here.
void DdlGen_Export::writeAlterDirectory(std::wostream& out, const Directory& oldDirectory,
                                        const Directory& newDirectory, unsigned changes)
{
    wrapped_->writeAlterDirectory(out, oldDirectory, newDirectory, changes);
}

void DdlGen_Export::writeCreateLibrary(std::wostream& out, const Library& library, bool orReplace)
{
    wrapped_->writeCreateLibrary(out, library, orReplace);
}

void DdlGen_Export::writeDropLibrary(std::wostream& out, const Library& library)
{
    wrapped_->writeDropLibrary(out, library);
}

void DdlGen_Export::writeAlterLibrary(std::wostream& out, const Library& oldLibrary, const Library& newLibrary,
                                      unsigned changes)
{
    wrapped_->writeAlterLibrary(out, oldLibrary, newLibrary, changes);
}

void DdlGen_Export::writeCreateDatabaseLink(std::wostream& out, const DatabaseLink& link, bool usePasswordTemplates)
{
    wrapped_->writeCreateDatabaseLink(out, link, usePasswordTemplates);
}

// Five wide strings follow one another: user name, password, authentication user name,
// authentication password and host. The compiler cannot tell them apart, so an exchanged pair
// would put a value in the wrong place without a warning. The owner and name before them carry the
// same risk as two identifiers.
void DdlGen_Export::writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, bool shared, const std::wstring& userName,
                                               const std::wstring& password, const std::wstring& authUserName,
                                               const std::wstring& authPassword, const std::wstring& host,
                                               bool usePasswordTemplates)
{
    wrapped_->writeDatabaseLinkStatement(out, owner, name, shared, userName, password, authUserName, authPassword, host,
                                         usePasswordTemplates);
}

void DdlGen_Export::writeDropDatabaseLink(std::wostream& out, const DatabaseLink& link)
{
    wrapped_->writeDropDatabaseLink(out, link);
}

// The rename functions that take an owner use the order owner, old name, new name, all of one
// type. Keep that order in both the signature and the call, since an exchange of old and new
// compiles.
void DdlGen_Export::writeRenameDatabaseLink(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& oldName, const sql::Identifier& newName)
{
    wrapped_->writeRenameDatabaseLink(out, owner, oldName, newName);
}

void DdlGen_Export::writeCreateSynonym(std::wostream& out, const Synonym& synonym)
{
    wrapped_->writeCreateSynonym(out, synonym);
}

void DdlGen_Export::writeDropSynonym(std::wostream& out, const Synonym& synonym)
{
    wrapped_->writeDropSynonym(out, synonym);
}

void DdlGen_Export::renameSynonym(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName)
{
    wrapped_->renameSynonym(out, owner, oldName, newName);
}

// The three ways to create a sequence have different names instead of being overloads, so the
// choice between a text start, a numeric start and the model's value is made by the caller's
// wording and not by argument conversion.
void DdlGen_Export::writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith)
{
    wrapped_->writeCreateSequence(out, sequence, startWith);
}

// The start value stays a dbi::Number all the way through. Converting it to a built-in integer or
// double here could overflow or lose digits before the wrapped generator sees it.
void DdlGen_Export::writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence,
                                                  const dbi::Number& start)
{
    wrapped_->writeCreateSequenceStartingAt(out, sequence, start);
}

// The last argument is an int and not a bool, so 2 arrives as 2. Narrowing the parameter to bool
// would turn 1 and 2 alike into true.
void DdlGen_Export::writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber)
{
    wrapped_->writeCreateSequenceFromModel(out, sequence, useLastNumber);
}

void DdlGen_Export::writeDropSequence(std::wostream& out, const Sequence& sequence)
{
    wrapped_->writeDropSequence(out, sequence);
}

void DdlGen_Export::writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& name)
{
    wrapped_->writeDropSequenceByName(out, owner, name);
}

void DdlGen_Export::renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                   const sql::Identifier& newName)
{
    wrapped_->renameSequence(out, owner, oldName, newName);
}

void DdlGen_Export::writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options)
{
    wrapped_->writeAlterSequence(out, sequence, options);
}

void DdlGen_Export::writeCreateCluster(std::wostream& out, const Cluster& cluster, unsigned flags)
{
    wrapped_->writeCreateCluster(out, cluster, flags);
}

void DdlGen_Export::writeDropCluster(std::wostream& out, const Cluster& cluster)
{
    wrapped_->writeDropCluster(out, cluster);
}

void DdlGen_Export::writeRenameCluster(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       const sql::Identifier& newName)
{
    wrapped_->writeRenameCluster(out, owner, name, newName);
}

void DdlGen_Export::writeAlterCluster(std::wostream& out, const Cluster& cluster, unsigned changes)
{
    wrapped_->writeAlterCluster(out, cluster, changes);
}

// The two not-null modes are both ints, but they sit on either side of the columns pointer: the
// first follows the flags, the second follows the list. With modes 1 and 2 the wrapped generator
// receives 1 before the list and 2 after it. A null columns pointer is passed on as null, so its
// meaning is settled there.
void DdlGen_Export::writeCreateTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                     const ColumnList* columns, int columnsNotNullMode)
{
    wrapped_->writeCreateTable(out, table, flags, notNullMode, columns, columnsNotNullMode);
}

// Takes the same kind of flags as writeCreateTable and asks the same object that would write the
// table. A caller that tests first and writes afterwards should pass the same flags both times,
// because nothing here remembers them between the calls.
bool DdlGen_Export::leavesOutTable(const Table& table, unsigned flags) const
{
    return wrapped_->leavesOutTable(table, flags);
}

bool DdlGen_Export::leavesOutIndex(const Index& index, unsigned flags) const
{
    return wrapped_->leavesOutIndex(index, flags);
}

void DdlGen_Export::writeDropTable(std::wostream& out, const Table& table, bool cascade)
{
    wrapped_->writeDropTable(out, table, cascade);
}

// Takes the owner and name directly, for callers without a Table at hand. Neither drop function is
// built on the other at this level, so a change made to one here would not reach the other.
void DdlGen_Export::writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                         bool cascade)
{
    wrapped_->writeDropTableByName(out, owner, name, cascade);
}

void DdlGen_Export::renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                const sql::Identifier& newName)
{
    wrapped_->renameTable(out, owner, oldName, newName);
}

void DdlGen_Export::writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes)
{
    wrapped_->writeAlterTableAttributes(out, table, changes);
}

void DdlGen_Export::writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& name, bool logging)
{
    wrapped_->writeAlterTableLogging(out, owner, name, logging);
}

// Four identifiers in a row, from the outside in: owner, table, column, then the new name. All
// have one type, so only the order keeps the table from being taken for the column.
void DdlGen_Export::writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                      const sql::Identifier& column, const sql::Identifier& newName)
{
    wrapped_->writeRenameColumn(out, owner, table, column, newName);
}

void DdlGen_Export::writeModifyColumnType(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& column,
                                          const DataType& type)
{
    wrapped_->writeModifyColumnType(out, owner, table, column, type);
}

void DdlGen_Export::writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& table, const sql::Identifier& column)
{
    wrapped_->writeDropColumnDefault(out, owner, table, column);
}

// The default arrives as text and is passed on as it is. No quoting or escaping is added here, and
// an empty string is not turned into a call to writeDropColumnDefault.
void DdlGen_Export::writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& column,
                                          const std::wstring& defaultText)
{
    wrapped_->writeSetColumnDefault(out, owner, table, column, defaultText);
}

// The bool comes before the int, and C++ converts silently between the two. Exchanged arguments of
// true and 2 would arrive as withDefault true and notNullMode 1, so the mode would be wrong with
// no error.
void DdlGen_Export::writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column,
                                   bool withDefault, int notNullMode)
{
    wrapped_->writeAddColumn(out, table, column, withDefault, notNullMode);
}

// Here the int comes before the bool, the reverse of writeAddColumn. Calling with setUnused true
// and dropMode 2 exchanged would deliver a dropMode of 1 and a setUnused of true.
void DdlGen_Export::writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& column, int dropMode, bool setUnused)
{
    wrapped_->writeDropColumn(out, owner, table, column, dropMode, setUnused);
}

void DdlGen_Export::writeAddColumns(std::wostream& out, const Table& table, const ColumnList& columns, bool withDefault,
                                    int notNullMode)
{
    wrapped_->writeAddColumns(out, table, columns, withDefault, notNullMode);
}

// The whole list goes over in one call and is not split into calls to writeDropColumn. An empty
// list is passed on as well, so a caller that may have no columns should decide beforehand whether
// to call at all.
void DdlGen_Export::writeDropColumns(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const ColumnList& columns, int dropMode, bool setUnused)
{
    wrapped_->writeDropColumns(out, owner, table, columns, dropMode, setUnused);
}

void DdlGen_Export::writeDropView(std::wostream& out, const View& view)
{
    wrapped_->writeDropView(out, view);
}

void DdlGen_Export::renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                               const sql::Identifier& newName)
{
    wrapped_->renameView(out, owner, oldName, newName);
}

void DdlGen_Export::writeCompileView(std::wostream& out, const View& view)
{
    wrapped_->writeCompileView(out, view);
}

void DdlGen_Export::writeCreateMatView(std::wostream& out, const MatView& matView)
{
    wrapped_->writeCreateMatView(out, matView);
}

void DdlGen_Export::writeDropMatView(std::wostream& out, const MatView& matView)
{
    wrapped_->writeDropMatView(out, matView);
}

// A separate function instead of a flag on writeDropMatView, so keeping the table has to be asked
// for by name and cannot come from a bool in the wrong position.
void DdlGen_Export::writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView)
{
    wrapped_->writeDropMatViewKeepingTable(out, matView);
}

void DdlGen_Export::renameMatView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                  const sql::Identifier& newName)
{
    wrapped_->renameMatView(out, owner, oldName, newName);
}

void DdlGen_Export::writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised)
{
    wrapped_->writeTriggerSpec(out, trigger, capitalised);
}

void DdlGen_Export::writeDropTrigger(std::wostream& out, const Trigger& trigger)
{
    wrapped_->writeDropTrigger(out, trigger);
}

void DdlGen_Export::writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                       const sql::Identifier& newName)
{
    wrapped_->writeRenameTrigger(out, owner, oldName, newName);
}

void DdlGen_Export::writeCompileTrigger(std::wostream& out, const Trigger& trigger)
{
    wrapped_->writeCompileTrigger(out, trigger);
}

void DdlGen_Export::writeEnableTrigger(std::wostream& out, const Trigger& trigger, bool enable)
{
    wrapped_->writeEnableTrigger(out, trigger, enable);
}

void DdlGen_Export::writeCreateIndex(std::wostream& out, const Index& index, unsigned flags)
{
    wrapped_->writeCreateIndex(out, index, flags);
}

void DdlGen_Export::writeDropIndex(std::wostream& out, const Index& index)
{
    wrapped_->writeDropIndex(out, index);
}

void DdlGen_Export::writeRenameIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                     const sql::Identifier& newName)
{
    wrapped_->writeRenameIndex(out, owner, oldName, newName);
}

// The owner and name are passed beside the index and are not taken from it here. They may
// therefore differ from the index's own, and this layer does not check that they match.
void DdlGen_Export::writeAlterIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                    const Index& index, unsigned changes)
{
    wrapped_->writeAlterIndex(out, owner, name, index, changes);
}

void DdlGen_Export::writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, const IndexPartition& partition)
{
    wrapped_->writeRebuildIndexPartition(out, owner, name, partition);
}

void DdlGen_Export::writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& name)
{
    wrapped_->writeDropConstraint(out, owner, table, name);
}

void DdlGen_Export::writeEnableConstraint(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& name, int state)
{
    wrapped_->writeEnableConstraint(out, owner, table, name, state);
}

void DdlGen_Export::writeRenameConstraint(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& oldName,
                                          const sql::Identifier& newName)
{
    wrapped_->writeRenameConstraint(out, owner, table, oldName, newName);
}

// Mask and values are adjacent ints. A mask of 3 with values of 1 must arrive as 3 and then 1; the
// other way round the call still compiles but passes a mask of 1 and values of 3. The primary key
// and unique variants below use the same order.
void DdlGen_Export::writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& table, const sql::Identifier& name, int mask,
                                               int values)
{
    wrapped_->writeModifyConstraintState(out, owner, table, name, mask, values);
}

void DdlGen_Export::writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& table, int mask, int values)
{
    wrapped_->writeModifyPrimaryKeyState(out, owner, table, mask, values);
}

void DdlGen_Export::writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& table, const ColumnList& columns, int mask,
                                           int values)
{
    wrapped_->writeModifyUniqueState(out, owner, table, columns, mask, values);
}

void DdlGen_Export::writeAddNotNull(std::wostream& out, const NotNullConstraint& constraint, int state)
{
    wrapped_->writeAddNotNull(out, constraint, state);
}

// The last argument is a bool, while writeAddNotNull has an int state in the same place. A state
// of 2 passed here by mistake would quietly become true.
void DdlGen_Export::writeDropNotNull(std::wostream& out, const NotNullConstraint& constraint, bool byName)
{
    wrapped_->writeDropNotNull(out, constraint, byName);
}

void DdlGen_Export::writeAddCheckConstraint(std::wostream& out, const CheckConstraint& constraint, int state)
{
    wrapped_->writeAddCheckConstraint(out, constraint, state);
}

// Three ints in a row give the enable, validate and index modes, followed by the bool for leaving
// out the name. Modes 0, 1 and 2 must arrive in just that order, since the compiler sees no
// difference between them.
void DdlGen_Export::writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                          int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    wrapped_->writeAddKeyConstraint(out, key, flags, enableMode, validateMode, usingIndexMode, omitName);
}

void DdlGen_Export::writeDropKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                           bool keepIndex)
{
    wrapped_->writeDropKeyConstraint(out, key, byName, cascade, keepIndex);
}

// The validation argument is a bool here but an int mode in writeAddKeyConstraint, and byName
// comes before the index mode. Argument lists cannot be copied from one to the other: a
// validateMode of 2 would shrink to true.
void DdlGen_Export::writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                             bool validate, bool byName, int usingIndexMode)
{
    wrapped_->writeEnableKeyConstraint(out, key, flags, validate, byName, usingIndexMode);
}

// Five identifiers follow one another, first the constraint's owner, table and name, then the
// index's owner and name. The index owner is passed separately and is not filled in from the
// table's owner here, even when the two are the same.
void DdlGen_Export::writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& table, const sql::Identifier& name,
                                                    const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                                    bool validate)
{
    wrapped_->writeEnableConstraintUsingIndex(out, owner, table, name, indexOwner, indexName, validate);
}

void DdlGen_Export::writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& table, const sql::Identifier& indexOwner,
                                                    const sql::Identifier& indexName, bool validate)
{
    wrapped_->writeEnablePrimaryKeyUsingIndex(out, owner, table, indexOwner, indexName, validate);
}

// The column list takes the place of a constraint name and separates the table's identifiers from
// those of the index. That type change lets the compiler catch a misplaced list, but not an
// exchange within either pair.
void DdlGen_Export::writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                const sql::Identifier& table, const ColumnList& columns,
                                                const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                                bool validate)
{
    wrapped_->writeEnableUniqueUsingIndex(out, owner, table, columns, indexOwner, indexName, validate);
}

// The validate flag comes before byName, whereas the drop and disable functions start their flags
// with byName. A flag list carried over between them would compile with its meanings shifted.
void DdlGen_Export::writeEnableKeyUsingIndex(std::wostream& out, const UniqueConstraint& key,
                                             const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                             bool validate, bool byName)
{
    wrapped_->writeEnableKeyUsingIndex(out, key, indexOwner, indexName, validate, byName);
}

// Three adjacent bools in the order byName, cascade, keepIndex. With true, false, true the call
// names the constraint, does not cascade and keeps the index; moving one flag changes the request
// without a compile error.
void DdlGen_Export::writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName,
                                              bool cascade, bool keepIndex)
{
    wrapped_->writeDisableKeyConstraint(out, key, byName, cascade, keepIndex);
}

void DdlGen_Export::writeAddPrimaryKey(std::wostream& out, const PrimaryKey& key, unsigned flags, int enableMode,
                                       int validateMode, int usingIndexMode, bool omitName)
{
    wrapped_->writeAddPrimaryKey(out, key, flags, enableMode, validateMode, usingIndexMode, omitName);
}

void DdlGen_Export::writeDropPrimaryKey(std::wostream& out, const PrimaryKey& key, bool byName, bool cascade,
                                        bool keepIndex)
{
    wrapped_->writeDropPrimaryKey(out, key, byName, cascade, keepIndex);
}

void DdlGen_Export::writeAddUniqueKey(std::wostream& out, const UniqueKey& key, unsigned flags, int enableMode,
                                      int validateMode, int usingIndexMode, bool omitName)
{
    wrapped_->writeAddUniqueKey(out, key, flags, enableMode, validateMode, usingIndexMode, omitName);
}

void DdlGen_Export::writeDropUniqueKey(std::wostream& out, const UniqueKey& key, bool byName, bool cascade,
                                       bool keepIndex)
{
    wrapped_->writeDropUniqueKey(out, key, byName, cascade, keepIndex);
}

// The five trailing ints are deferrability, update action, delete action, match type and state.
// Update comes before delete, so 1, 2, 3, 4 and 5 must arrive with 2 as the update action and 3 as
// the delete action. The referencing owner, table, name and columns come before the referenced
// ones.
void DdlGen_Export::writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& name, const ColumnList& columns,
                                       const sql::Identifier& refOwner, const sql::Identifier& refTable,
                                       const ColumnList& refColumns, int deferrability, int updateAction,
                                       int deleteAction, int matchType, int state)
{
    wrapped_->writeAddForeignKey(out, owner, table, name, columns, refOwner, refTable, refColumns, deferrability,
                                 updateAction, deleteAction, matchType, state);
}

void DdlGen_Export::writeAddForeignKeyConstraint(std::wostream& out, const ForeignKey& key, int state)
{
    wrapped_->writeAddForeignKeyConstraint(out, key, state);
}

void DdlGen_Export::writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    wrapped_->writeDropProgramUnit(out, unit);
}

void DdlGen_Export::writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    wrapped_->writeCompileProgramUnit(out, unit);
}

// The column is a pointer, so null can be told apart from an identifier. It is passed on without
// being read here, which keeps that distinction for the wrapped generator.
void DdlGen_Export::writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column)
{
    wrapped_->writeGrant(out, privilege, column);
}

void DdlGen_Export::writeRevoke(std::wostream& out, const Priv& privilege)
{
    wrapped_->writeRevoke(out, privilege);
}

// A pointer converts to bool in C++, so a column pointer placed in the grantOption position would
// compile where the signature allows it and become true for any non-null pointer. Keep the flag
// before the pointer, as in the call.
void DdlGen_Export::writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                        const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                                        const sql::Identifier* column)
{
    wrapped_->writeGrantStatement(out, privilege, owner, name, grantee, grantOption, column);
}

void DdlGen_Export::writeRevokeStatement(std::wostream& out, const std::wstring& privilege,
                                         const sql::Identifier& owner, const sql::Identifier& name,
                                         const sql::Identifier& grantee)
{
    wrapped_->writeRevokeStatement(out, privilege, owner, name, grantee);
}

void DdlGen_Export::writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                                         const sql::Identifier& newName)
{
    wrapped_->writeRenameStatement(out, oldName, newName);
}

// The object type is passed on as a bare int with no check and no switch here. Choosing the
// statement for it is left to the wrapped generator, which then uses its own rename functions and
// not the ones in this class.
void DdlGen_Export::renameObject(std::wostream& out, int objectType, const sql::Identifier& owner,
                                 const sql::Identifier& oldName, const sql::Identifier& newName)
{
    wrapped_->renameObject(out, objectType, owner, oldName, newName);
}

// Reaches the object that setStatementTerminator configured. Writing a terminator directly to the
// stream here would bypass that setting.
void DdlGen_Export::writeStatementEnd(std::wostream& out)
{
    wrapped_->writeStatementEnd(out);
}

void DdlGen_Export::writeBlockEnd(std::wostream& out)
{
    wrapped_->writeBlockEnd(out);
}

// Width and suffixWidth are adjacent ints, so widths of 10 and 1 must stay in that order. The
// number is passed by reference and is not rounded or scaled at this level.
void DdlGen_Export::writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth)
{
    wrapped_->writeSize(out, value, width, suffixWidth);
}

// Unlike most of the writers, this one and the small text writers below return an int. It has to
// be handed back unchanged, or callers that use the result would work with a wrong number.
int DdlGen_Export::writeDataType(std::wostream& out, const DataType& type)
{
    return wrapped_->writeDataType(out, type);
}

// The argument stays a pointer, so the wrapped call is resolved for a pointer too and no temporary
// string is needed here. A literal such as L"TABLE" selects this overload, because array to
// pointer ranks above building a std::wstring. A null pointer passes through unchecked.
int DdlGen_Export::writeKeyword(std::wostream& out, const wchar_t* text)
{
    return wrapped_->writeKeyword(out, text);
}

// Both overloads are needed in step. Without this one, a caller holding a std::wstring would have
// to go through c_str(), and text with an embedded null character would then be cut short at it.
int DdlGen_Export::writeKeyword(std::wostream& out, const std::wstring& text)
{
    return wrapped_->writeKeyword(out, text);
}

int DdlGen_Export::writeIdentifier(std::wostream& out, const sql::Identifier& name)
{
    return wrapped_->writeIdentifier(out, name);
}

int DdlGen_Export::writeQualifiedName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    return wrapped_->writeQualifiedName(out, owner, name);
}

// Start column, layout and right margin are three adjacent ints with the columns list before them.
// Values of 4, 1 and 80 must arrive in that order, and nothing here checks that the start lies
// left of the margin.
void DdlGen_Export::writeColumnNameList(std::wostream& out, const ColumnList& columns, int startColumn, int layout,
                                        int rightMargin)
{
    wrapped_->writeColumnNameList(out, columns, startColumn, layout, rightMargin);
}

} // namespace orvo::schema
