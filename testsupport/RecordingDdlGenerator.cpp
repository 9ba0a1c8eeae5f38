/*
 * Stands in for a real DDL generator in tests: where that would write a statement, this one writes
 * a token line with the method's name and arguments, so a test can check which calls were made and
 * in what order. Yes/no questions about the server go through answer(), which prefers a test's
 * override and otherwise asks profile_, a real generator. Settings are kept in this object and not
 * passed to profile_. The small writers at the end put plain text on the stream, without a token
 * line, and those for types, keywords and names return its length.
 */
#include "testsupport/RecordingDdlGenerator.h"

#include "testsupport/RecordingTokenLine.h"

#include "dbi/Number.h"
#include "schema/BlockAttributes.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/ColumnList.h"
#include "schema/DataType.h"
#include "schema/DatabaseLink.h"
#include "schema/DbObject.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/LOBStorage.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NestedColumnNameList.h"
#include "schema/NotNullConstraint.h"
#include "schema/ParallelSpec.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/SegmentAttributes.h"
#include "schema/Sequence.h"
#include "schema/Storage.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/Trigger.h"
#include "schema/UniqueConstraint.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace orvo::testsupport {

// profile_ is a real generator for the given server type and version, made with options of its
// own. It answers the index questions and those capability questions that no test has overridden.
// The setters of this class do not reach it.
RecordingDdlGenerator::RecordingDdlGenerator(const std::wstring& serverType, const std::wstring& serverVersion)
    : profile_(schema::DdlGenerator::create(schema::DdlOptions(1, 1), serverType, serverVersion, nullptr))
{
}

// A member-wise copy, used by clone(): the copy starts with the same settings, overrides and
// record of written creates. identMap_ and logStream_ are copied as addresses, so both generators
// refer to the same map and stream.
RecordingDdlGenerator::RecordingDdlGenerator(const RecordingDdlGenerator& other) = default;

RecordingDdlGenerator::~RecordingDdlGenerator() = default;

// Keeps at most one entry per capability: a repeated call rewrites the entry in place, so the last
// answer wins. Setting canDropColumn to true and then to false leaves one entry holding false.
void RecordingDdlGenerator::setCapability(Capability capability, bool answer)
{
    for (auto& entry : overrides_) {
        if (entry.first == capability) {
            entry.second = answer;
            return;
        }
    }
    // Reached only when the loop found no entry for this capability, which is what keeps the
    // entries unique.
    overrides_.emplace_back(capability, answer);
}

// For callers that want to go through the yes/no questions one by one. The list is kept by hand
// and answer() does not check against it, so a new question needs both a method below and an entry
// here; without the entry a loop over the list passes it by without a sign.
const std::vector<RecordingDdlGenerator::Capability>& RecordingDdlGenerator::capabilities()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the order does not change.
    static const std::vector<Capability> all = {&schema::DdlGenerator::canAddColumn,
                                                &schema::DdlGenerator::canAddColumns,
                                                &schema::DdlGenerator::canAddColumnWithDefault,
                                                &schema::DdlGenerator::canAddNotNullColumn,
                                                &schema::DdlGenerator::canSetNotNullState,
                                                &schema::DdlGenerator::canDropColumn,
                                                &schema::DdlGenerator::canDropColumns,
                                                &schema::DdlGenerator::canDropColumnCascade,
                                                &schema::DdlGenerator::canSetColumnUnused,
                                                &schema::DdlGenerator::canRenameColumn,
                                                &schema::DdlGenerator::canRenameClusteredColumn,
                                                &schema::DdlGenerator::canReorderColumns,
                                                &schema::DdlGenerator::canAlterColumnType,
                                                &schema::DdlGenerator::canAddColumnDefault,
                                                &schema::DdlGenerator::canAlterColumnDefault,
                                                &schema::DdlGenerator::canDropColumnDefault,
                                                &schema::DdlGenerator::canAddClusteredColumnDefault,
                                                &schema::DdlGenerator::canAlterClusteredColumnDefault,
                                                &schema::DdlGenerator::canDropClusteredColumnDefault,
                                                &schema::DdlGenerator::isReservedCapability31,
                                                &schema::DdlGenerator::canRenameDatabaseLink,
                                                &schema::DdlGenerator::isReservedCapability33,
                                                &schema::DdlGenerator::canRenameLibrary,
                                                &schema::DdlGenerator::canRenameSynonym,
                                                &schema::DdlGenerator::canRenameSequence,
                                                &schema::DdlGenerator::canRenameCluster,
                                                &schema::DdlGenerator::canRenameTable,
                                                &schema::DdlGenerator::canRenameView,
                                                &schema::DdlGenerator::canRenameMatView,
                                                &schema::DdlGenerator::canRenameIndex,
                                                &schema::DdlGenerator::canRenameConstraint,
                                                &schema::DdlGenerator::canRenameTrigger,
                                                &schema::DdlGenerator::canRenameProgramUnit,
                                                &schema::DdlGenerator::canRenameUdt,
                                                &schema::DdlGenerator::canAddNotNullConstraint,
                                                &schema::DdlGenerator::canDropNotNullConstraint,
                                                &schema::DdlGenerator::canDropNotNullByIdentity,
                                                &schema::DdlGenerator::canDropCheckConstraint,
                                                &schema::DdlGenerator::canDropPrimaryKey,
                                                &schema::DdlGenerator::canDropPrimaryKeyByIdentity,
                                                &schema::DdlGenerator::canDropUniqueKey,
                                                &schema::DdlGenerator::canDropUniqueKeyByIdentity,
                                                &schema::DdlGenerator::canDropForeignKey,
                                                &schema::DdlGenerator::canAlterNotNullState,
                                                &schema::DdlGenerator::canAlterNotNullByIdentity,
                                                &schema::DdlGenerator::canAlterCheckState,
                                                &schema::DdlGenerator::canAlterPrimaryKeyState,
                                                &schema::DdlGenerator::canAlterPrimaryKeyByIdentity,
                                                &schema::DdlGenerator::canAlterUniqueKeyState,
                                                &schema::DdlGenerator::canAlterUniqueKeyByIdentity,
                                                &schema::DdlGenerator::canAlterForeignKeyState,
                                                &schema::DdlGenerator::canAlterUpdateRule,
                                                &schema::DdlGenerator::canAlterDeleteRule,
                                                &schema::DdlGenerator::canAlterMatchType,
                                                &schema::DdlGenerator::canAlterNotNullDeferrability,
                                                &schema::DdlGenerator::canAlterCheckDeferrability,
                                                &schema::DdlGenerator::canAlterPrimaryKeyDeferrability,
                                                &schema::DdlGenerator::canAlterUniqueKeyDeferrability,
                                                &schema::DdlGenerator::canAlterForeignKeyDeferrability,
                                                &schema::DdlGenerator::canAlterNotNullInitialState,
                                                &schema::DdlGenerator::canAlterCheckInitialState,
                                                &schema::DdlGenerator::canAlterPrimaryKeyInitialState,
                                                &schema::DdlGenerator::canAlterUniqueKeyInitialState,
                                                &schema::DdlGenerator::canAlterForeignKeyInitialState,
                                                &schema::DdlGenerator::canRebuildIndex,
                                                &schema::DdlGenerator::canDisableUniqueKeyCascade,
                                                &schema::DdlGenerator::canDropUniqueKeyCascade,
                                                &schema::DdlGenerator::canDropTableCascade,
                                                &schema::DdlGenerator::canDropClusterIncludingTables,
                                                &schema::DdlGenerator::canDropClusterCascade,
                                                &schema::DdlGenerator::canModifyUdt,
                                                &schema::DdlGenerator::canKeepSupportingIndex,
                                                &schema::DdlGenerator::canNameSupportingIndex,
                                                &schema::DdlGenerator::canQualifySupportingIndex,
                                                &schema::DdlGenerator::canDirectLoadInsert,
                                                &schema::DdlGenerator::canDropUniqueKeyWithForeignIndex,
                                                &schema::DdlGenerator::canDropKeyWithoutDisable};
    return all;
}

// An override wins even where the server profile would say otherwise. Pointers to members have no
// less-than, hence a plain search from front to back and not an ordered lookup.
bool RecordingDdlGenerator::answer(Capability capability) const
{
    for (const auto& entry : overrides_) {
        if (entry.first == capability) {
            return entry.second;
        }
    }
    // The call goes to *profile_ and must not go to *this: there the pointer would reach the
    // method below that calls answer() again, without end.
    return ((*profile_).*capability)();
}

// The copy is made with new and returned as a bare pointer, so the caller has to delete it or hand
// it to an owner.
schema::DdlGenerator* RecordingDdlGenerator::clone() const
{
    return new RecordingDdlGenerator(*this);
}

// Tells whether the schema really changed, so a caller can act on a change alone. With SALES set,
// setting HR gives true; setting HR again gives false and changes nothing. No output is written in
// either case.
bool RecordingDdlGenerator::setCurrentSchema(const sql::Identifier& schema)
{
    if (schema == currentSchema_) {
        return false;
    }
    currentSchema_ = schema;
    return true;
}

// Only the address is kept. The map stays the caller's and must outlive its use by this generator
// and its clones.
void RecordingDdlGenerator::setIdentMap(const IdentMap* map)
{
    identMap_ = map;
}

// Turning pretty printing off also forgets the indent width. After on, width 4, off and on again
// the width is -1, not 4, until setIndentWidth() is called once more.
void RecordingDdlGenerator::setPrettyPrint(bool on)
{
    prettyPrint_ = on;
    if (!on) {
        indentWidth_ = -1;
    }
}

// Ignored while pretty printing is off, so setPrettyPrint(true) has to come first.
void RecordingDdlGenerator::setIndentWidth(int width)
{
    if (prettyPrint_) {
        indentWidth_ = width;
    }
}

// Changes what getOptions() returns but not profile_, which keeps the options it was created with,
// so capability answers do not move with this call.
void RecordingDdlGenerator::setOptions(const schema::DdlOptions& options)
{
    options_ = options;
}

// writeStatementEnd() later writes this text exactly as given, so a line break wanted after the
// terminator must be part of it.
void RecordingDdlGenerator::setStatementTerminator(const std::wstring& text)
{
    statementTerminator_ = text;
}

// Held apart from the statement terminator because writeBlockEnd() writes this one; changing
// either leaves the other alone.
void RecordingDdlGenerator::setBlockTerminator(const std::wstring& text)
{
    blockTerminator_ = text;
}

// writeQualifiedName() does not look at the mode and puts the owner in front of the name whatever
// is set here.
void RecordingDdlGenerator::setSchemaPrefixMode(schema::SchemaPrefixMode mode)
{
    prefixMode_ = mode;
}

void RecordingDdlGenerator::setSchemaPrefixTemplate(const std::wstring& text)
{
    prefixTemplate_ = text;
}

// Does not alter how types are written: writeDataType() takes the type's own text without looking
// at this value.
void RecordingDdlGenerator::setLengthSemantics(int semantics)
{
    lengthSemantics_ = semantics;
}

// The stream stays the caller's; this class does not close or delete it.
void RecordingDdlGenerator::setLogStream(std::wostream* log)
{
    logStream_ = log;
}

// Zero agrees with leavesOutTable() and leavesOutIndex(), which never leave anything out; a change
// to either of them has to be matched here.
unsigned RecordingDdlGenerator::getLeftOutCount() const
{
    return 0;
}

// Marks a create by the object's address together with the form. The object is not read through
// the pointer, so it must stay at its address for as long as the mark is to stand for it. Noting
// the same pair twice does not change what wasCreateWritten() answers.
void RecordingDdlGenerator::noteCreateWritten(const void* object, std::uint64_t form)
{
    createsWritten_.emplace(object, form);
}

// Both parts must match: an object noted with form 1 is not found when asked for with form 2, and
// neither is an equal object at another address.
bool RecordingDdlGenerator::wasCreateWritten(const void* object, std::uint64_t form) const
{
    return createsWritten_.count(std::make_pair(object, form)) != 0;
}

// Comes from the profile, so a test gets the limit of the server it named to the constructor.
// setCapability() cannot change it, as that takes yes/no answers only.
int RecordingDdlGenerator::getMaxIdentifierLength() const
{
    return profile_->getMaxIdentifierLength();
}

std::wstring RecordingDdlGenerator::getServerName() const
{
    return profile_->getServerName();
}

const schema::DdlOptions& RecordingDdlGenerator::getOptions() const
{
    return options_;
}

const sql::Identifier& RecordingDdlGenerator::getCurrentSchema() const
{
    return currentSchema_;
}

const IdentMap* RecordingDdlGenerator::getIdentMap() const
{
    return identMap_;
}

schema::SchemaPrefixMode RecordingDdlGenerator::getSchemaPrefixMode() const
{
    return prefixMode_;
}

int RecordingDdlGenerator::getLengthSemantics() const
{
    return lengthSemantics_;
}

const std::wstring& RecordingDdlGenerator::getStatementTerminator() const
{
    return statementTerminator_;
}

// Goes straight to the profile, past answer(): the overrides hold questions without arguments, and
// this one depends on the index. A test changes the reply by choosing another profile or another
// index.
bool RecordingDdlGenerator::isIndexCreatedByConstraint(const schema::Index& index) const
{
    return profile_->isIndexCreatedByConstraint(index);
}

bool RecordingDdlGenerator::isIndexOfEnabledKey(const schema::Index& index) const
{
    return profile_->isIndexOfEnabledKey(index);
}

// Judged by the profile, which does not know of the overrides here: setting canNameSupportingIndex
// through setCapability() leaves this reply as it was.
bool RecordingDdlGenerator::isConstraintIndexImplicit(const schema::UniqueConstraint& key) const
{
    return profile_->isConstraintIndexImplicit(key);
}

bool RecordingDdlGenerator::usesNonUniqueIndex(const schema::UniqueConstraint& key) const
{
    return profile_->usesNonUniqueIndex(key);
}

// The pattern of the yes/no methods that follow: each passes its own base-class pointer to
// answer(). That pointer is the key under which setCapability() stores an override, so a method
// passing a neighbour's pointer would compile and answer the wrong question.
bool RecordingDdlGenerator::canAddColumn() const
{
    return answer(&schema::DdlGenerator::canAddColumn);
}

bool RecordingDdlGenerator::canAddColumns() const
{
    return answer(&schema::DdlGenerator::canAddColumns);
}

bool RecordingDdlGenerator::canAddColumnWithDefault() const
{
    return answer(&schema::DdlGenerator::canAddColumnWithDefault);
}

bool RecordingDdlGenerator::canAddNotNullColumn() const
{
    return answer(&schema::DdlGenerator::canAddNotNullColumn);
}

// Separate from canAlterNotNullState() further down: the two have different keys, so overriding
// one leaves the other with the profile's answer.
bool RecordingDdlGenerator::canSetNotNullState() const
{
    return answer(&schema::DdlGenerator::canSetNotNullState);
}

bool RecordingDdlGenerator::canDropColumn() const
{
    return answer(&schema::DdlGenerator::canDropColumn);
}

// Not derived from canDropColumn(): a test that wants a server without either has to override
// both.
bool RecordingDdlGenerator::canDropColumns() const
{
    return answer(&schema::DdlGenerator::canDropColumns);
}

bool RecordingDdlGenerator::canDropColumnCascade() const
{
    return answer(&schema::DdlGenerator::canDropColumnCascade);
}

bool RecordingDdlGenerator::canSetColumnUnused() const
{
    return answer(&schema::DdlGenerator::canSetColumnUnused);
}

bool RecordingDdlGenerator::canRenameColumn() const
{
    return answer(&schema::DdlGenerator::canRenameColumn);
}

// Overriding canRenameColumn() does not change this answer; clustered columns have a key of their
// own.
bool RecordingDdlGenerator::canRenameClusteredColumn() const
{
    return answer(&schema::DdlGenerator::canRenameClusteredColumn);
}

bool RecordingDdlGenerator::canReorderColumns() const
{
    return answer(&schema::DdlGenerator::canReorderColumns);
}

bool RecordingDdlGenerator::canAlterColumnType() const
{
    return answer(&schema::DdlGenerator::canAlterColumnType);
}

bool RecordingDdlGenerator::canAddColumnDefault() const
{
    return answer(&schema::DdlGenerator::canAddColumnDefault);
}

bool RecordingDdlGenerator::canAlterColumnDefault() const
{
    return answer(&schema::DdlGenerator::canAlterColumnDefault);
}

bool RecordingDdlGenerator::canDropColumnDefault() const
{
    return answer(&schema::DdlGenerator::canDropColumnDefault);
}

bool RecordingDdlGenerator::canAddClusteredColumnDefault() const
{
    return answer(&schema::DdlGenerator::canAddClusteredColumnDefault);
}

bool RecordingDdlGenerator::canAlterClusteredColumnDefault() const
{
    return answer(&schema::DdlGenerator::canAlterClusteredColumnDefault);
}

bool RecordingDdlGenerator::canDropClusteredColumnDefault() const
{
    return answer(&schema::DdlGenerator::canDropClusteredColumnDefault);
}

// Takes the same route as the other questions, so it can be overridden and compared between
// profiles although its name does not tell its subject.
bool RecordingDdlGenerator::isReservedCapability31() const
{
    return answer(&schema::DdlGenerator::isReservedCapability31);
}

bool RecordingDdlGenerator::canRenameDatabaseLink() const
{
    return answer(&schema::DdlGenerator::canRenameDatabaseLink);
}

bool RecordingDdlGenerator::isReservedCapability33() const
{
    return answer(&schema::DdlGenerator::isReservedCapability33);
}

bool RecordingDdlGenerator::canRenameLibrary() const
{
    return answer(&schema::DdlGenerator::canRenameLibrary);
}

bool RecordingDdlGenerator::canRenameSynonym() const
{
    return answer(&schema::DdlGenerator::canRenameSynonym);
}

bool RecordingDdlGenerator::canRenameSequence() const
{
    return answer(&schema::DdlGenerator::canRenameSequence);
}

bool RecordingDdlGenerator::canRenameCluster() const
{
    return answer(&schema::DdlGenerator::canRenameCluster);
}

bool RecordingDdlGenerator::canRenameTable() const
{
    return answer(&schema::DdlGenerator::canRenameTable);
}

bool RecordingDdlGenerator::canRenameView() const
{
    return answer(&schema::DdlGenerator::canRenameView);
}

bool RecordingDdlGenerator::canRenameMatView() const
{
    return answer(&schema::DdlGenerator::canRenameMatView);
}

bool RecordingDdlGenerator::canRenameIndex() const
{
    return answer(&schema::DdlGenerator::canRenameIndex);
}

bool RecordingDdlGenerator::canRenameConstraint() const
{
    return answer(&schema::DdlGenerator::canRenameConstraint);
}

bool RecordingDdlGenerator::canRenameTrigger() const
{
    return answer(&schema::DdlGenerator::canRenameTrigger);
}

bool RecordingDdlGenerator::canRenameProgramUnit() const
{
    return answer(&schema::DdlGenerator::canRenameProgramUnit);
}

bool RecordingDdlGenerator::canRenameUdt() const
{
    return answer(&schema::DdlGenerator::canRenameUdt);
}

bool RecordingDdlGenerator::canAddNotNullConstraint() const
{
    return answer(&schema::DdlGenerator::canAddNotNullConstraint);
}

bool RecordingDdlGenerator::canDropNotNullConstraint() const
{
    return answer(&schema::DdlGenerator::canDropNotNullConstraint);
}

bool RecordingDdlGenerator::canDropNotNullByIdentity() const
{
    return answer(&schema::DdlGenerator::canDropNotNullByIdentity);
}

bool RecordingDdlGenerator::canDropCheckConstraint() const
{
    return answer(&schema::DdlGenerator::canDropCheckConstraint);
}

bool RecordingDdlGenerator::canDropPrimaryKey() const
{
    return answer(&schema::DdlGenerator::canDropPrimaryKey);
}

// Has its own key beside canDropPrimaryKey(), so a test can allow one way of dropping and refuse
// the other.
bool RecordingDdlGenerator::canDropPrimaryKeyByIdentity() const
{
    return answer(&schema::DdlGenerator::canDropPrimaryKeyByIdentity);
}

bool RecordingDdlGenerator::canDropUniqueKey() const
{
    return answer(&schema::DdlGenerator::canDropUniqueKey);
}

bool RecordingDdlGenerator::canDropUniqueKeyByIdentity() const
{
    return answer(&schema::DdlGenerator::canDropUniqueKeyByIdentity);
}

bool RecordingDdlGenerator::canDropForeignKey() const
{
    return answer(&schema::DdlGenerator::canDropForeignKey);
}

bool RecordingDdlGenerator::canAlterNotNullState() const
{
    return answer(&schema::DdlGenerator::canAlterNotNullState);
}

bool RecordingDdlGenerator::canAlterNotNullByIdentity() const
{
    return answer(&schema::DdlGenerator::canAlterNotNullByIdentity);
}

bool RecordingDdlGenerator::canAlterCheckState() const
{
    return answer(&schema::DdlGenerator::canAlterCheckState);
}

bool RecordingDdlGenerator::canAlterPrimaryKeyState() const
{
    return answer(&schema::DdlGenerator::canAlterPrimaryKeyState);
}

bool RecordingDdlGenerator::canAlterPrimaryKeyByIdentity() const
{
    return answer(&schema::DdlGenerator::canAlterPrimaryKeyByIdentity);
}

bool RecordingDdlGenerator::canAlterUniqueKeyState() const
{
    return answer(&schema::DdlGenerator::canAlterUniqueKeyState);
}

bool RecordingDdlGenerator::canAlterUniqueKeyByIdentity() const
{
    return answer(&schema::DdlGenerator::canAlterUniqueKeyByIdentity);
}

bool RecordingDdlGenerator::canAlterForeignKeyState() const
{
    return answer(&schema::DdlGenerator::canAlterForeignKeyState);
}

bool RecordingDdlGenerator::canAlterUpdateRule() const
{
    return answer(&schema::DdlGenerator::canAlterUpdateRule);
}

bool RecordingDdlGenerator::canAlterDeleteRule() const
{
    return answer(&schema::DdlGenerator::canAlterDeleteRule);
}

bool RecordingDdlGenerator::canAlterMatchType() const
{
    return answer(&schema::DdlGenerator::canAlterMatchType);
}

bool RecordingDdlGenerator::canAlterNotNullDeferrability() const
{
    return answer(&schema::DdlGenerator::canAlterNotNullDeferrability);
}

bool RecordingDdlGenerator::canAlterCheckDeferrability() const
{
    return answer(&schema::DdlGenerator::canAlterCheckDeferrability);
}

bool RecordingDdlGenerator::canAlterPrimaryKeyDeferrability() const
{
    return answer(&schema::DdlGenerator::canAlterPrimaryKeyDeferrability);
}

bool RecordingDdlGenerator::canAlterUniqueKeyDeferrability() const
{
    return answer(&schema::DdlGenerator::canAlterUniqueKeyDeferrability);
}

bool RecordingDdlGenerator::canAlterForeignKeyDeferrability() const
{
    return answer(&schema::DdlGenerator::canAlterForeignKeyDeferrability);
}

bool RecordingDdlGenerator::canAlterNotNullInitialState() const
{
    return answer(&schema::DdlGenerator::canAlterNotNullInitialState);
}

bool RecordingDdlGenerator::canAlterCheckInitialState() const
{
    return answer(&schema::DdlGenerator::canAlterCheckInitialState);
}

bool RecordingDdlGenerator::canAlterPrimaryKeyInitialState() const
{
    return answer(&schema::DdlGenerator::canAlterPrimaryKeyInitialState);
}

bool RecordingDdlGenerator::canAlterUniqueKeyInitialState() const
{
    return answer(&schema::DdlGenerator::canAlterUniqueKeyInitialState);
}

bool RecordingDdlGenerator::canAlterForeignKeyInitialState() const
{
    return answer(&schema::DdlGenerator::canAlterForeignKeyInitialState);
}

bool RecordingDdlGenerator::canRebuildIndex() const
{
    return answer(&schema::DdlGenerator::canRebuildIndex);
}

bool RecordingDdlGenerator::canDisableUniqueKeyCascade() const
{
    return answer(&schema::DdlGenerator::canDisableUniqueKeyCascade);
}

bool RecordingDdlGenerator::canDropUniqueKeyCascade() const
{
    return answer(&schema::DdlGenerator::canDropUniqueKeyCascade);
}

// writeDropTable() does not ask this; it records the cascade flag it is given, which leaves the
// decision visible as the caller's.
bool RecordingDdlGenerator::canDropTableCascade() const
{
    return answer(&schema::DdlGenerator::canDropTableCascade);
}

bool RecordingDdlGenerator::canDropClusterIncludingTables() const
{
    return answer(&schema::DdlGenerator::canDropClusterIncludingTables);
}

bool RecordingDdlGenerator::canDropClusterCascade() const
{
    return answer(&schema::DdlGenerator::canDropClusterCascade);
}

bool RecordingDdlGenerator::canModifyUdt() const
{
    return answer(&schema::DdlGenerator::canModifyUdt);
}

// An answer of false does not hold back the writers: writeDropKeyConstraint() records keepIndex as
// passed, so a test can notice a caller that ignored this answer.
bool RecordingDdlGenerator::canKeepSupportingIndex() const
{
    return answer(&schema::DdlGenerator::canKeepSupportingIndex);
}

bool RecordingDdlGenerator::canNameSupportingIndex() const
{
    return answer(&schema::DdlGenerator::canNameSupportingIndex);
}

bool RecordingDdlGenerator::canQualifySupportingIndex() const
{
    return answer(&schema::DdlGenerator::canQualifySupportingIndex);
}

bool RecordingDdlGenerator::canDirectLoadInsert() const
{
    return answer(&schema::DdlGenerator::canDirectLoadInsert);
}

bool RecordingDdlGenerator::canDropUniqueKeyWithForeignIndex() const
{
    return answer(&schema::DdlGenerator::canDropUniqueKeyWithForeignIndex);
}

bool RecordingDdlGenerator::canDropKeyWithoutDisable() const
{
    return answer(&schema::DdlGenerator::canDropKeyWithoutDisable);
}

// The shape shared by the token writers: make the line from this generator, the stream and the
// method's own name, add the arguments in the order of the signature, then call end(). Expected
// texts in tests depend on the name and the order, so changing either changes them. Owner and
// table go in together as one name.
void RecordingDdlGenerator::writeCommentOnTable(std::wostream& out, const sql::Identifier& owner,
                                                const sql::Identifier& table, const std::wstring& text)
{
    TokenLine line(*this, out, L"writeCommentOnTable");
    line.name(owner, table);
    line.text(text);
    line.end();
}

// The owner qualifies the table; the column follows as an identifier of its own and the comment
// text comes last.
void RecordingDdlGenerator::writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner,
                                                 const sql::Identifier& table, const sql::Identifier& column,
                                                 const std::wstring& text)
{
    TokenLine line(*this, out, L"writeCommentOnColumn");
    line.name(owner, table);
    line.identifier(column);
    line.text(text);
    line.end();
}

// The directory is handed over whole and not taken apart here, so how it appears on the line is up
// to TokenLine.
void RecordingDdlGenerator::writeCreateDirectory(std::wostream& out, const schema::Directory& directory, bool orReplace)
{
    TokenLine line(*this, out, L"writeCreateDirectory");
    line.object(directory);
    // Flags, numbers and masks are given a label with the value; names, identifiers, texts and
    // objects are not, and are known by their position.
    line.flag(L"orReplace", orReplace);
    line.end();
}

// Carries the same object token as writeCreateDirectory(), so a drop and the create that follows
// it can be matched by their directory.
void RecordingDdlGenerator::writeDropDirectory(std::wostream& out, const schema::Directory& directory)
{
    TokenLine line(*this, out, L"writeDropDirectory");
    line.object(directory);
    line.end();
}

// Old state first, new state second. Both are recorded because the mask alone would not give the
// values. Nothing here checks the mask against the two objects, so a wrong one is passed on as it
// is.
void RecordingDdlGenerator::writeAlterDirectory(std::wostream& out, const schema::Directory& oldDirectory,
                                                const schema::Directory& newDirectory, unsigned changes)
{
    TokenLine line(*this, out, L"writeAlterDirectory");
    line.object(oldDirectory);
    line.object(newDirectory);
    // changes is unsigned already; the cast matters in the methods whose mask is an int, such as
    // writeModifyConstraintState().
    line.mask(L"changes", static_cast<unsigned>(changes));
    line.end();
}

// Of the partition only the name is recorded, so two partitions that differ in other attributes
// alone give the same line.
void RecordingDdlGenerator::writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner,
                                                       const sql::Identifier& name,
                                                       const schema::IndexPartition& partition)
{
    TokenLine line(*this, out, L"writeRebuildIndexPartition");
    line.name(owner, name);
    line.identifier(partition.getName());
    line.end();
}

// orReplace is passed on with its value and not acted on: the method name stays the same for both
// kinds of create, so the flag is what tells them apart.
void RecordingDdlGenerator::writeCreateLibrary(std::wostream& out, const schema::Library& library, bool orReplace)
{
    TokenLine line(*this, out, L"writeCreateLibrary");
    line.object(library);
    line.flag(L"orReplace", orReplace);
    line.end();
}

void RecordingDdlGenerator::writeDropLibrary(std::wostream& out, const schema::Library& library)
{
    TokenLine line(*this, out, L"writeDropLibrary");
    line.object(library);
    line.end();
}

// Old before new, as in writeAlterDirectory(). Both have the same type, so swapping the two object
// calls would still compile and turn the recorded change round.
void RecordingDdlGenerator::writeAlterLibrary(std::wostream& out, const schema::Library& oldLibrary,
                                              const schema::Library& newLibrary, unsigned changes)
{
    TokenLine line(*this, out, L"writeAlterLibrary");
    line.object(oldLibrary);
    line.object(newLibrary);
    line.mask(L"changes", static_cast<unsigned>(changes));
    line.end();
}

// Records the link as one object, whereas writeDatabaseLinkStatement() takes loose arguments.
// Neither calls the other, so the method name on the line shows which of them a caller used.
void RecordingDdlGenerator::writeCreateDatabaseLink(std::wostream& out, const schema::DatabaseLink& link,
                                                    bool usePasswordTemplates)
{
    TokenLine line(*this, out, L"writeCreateDatabaseLink");
    line.object(link);
    line.flag(L"usePasswordTemplates", usePasswordTemplates);
    line.end();
}

// userName, password, authUserName, authPassword and host go in as five unlabelled texts in a row.
// Position alone tells them apart, so an empty one must still be passed on and their order must
// not change.
void RecordingDdlGenerator::writeDatabaseLinkStatement(std::wostream& out, const sql::Identifier& owner,
                                                       const sql::Identifier& name, bool shared,
                                                       const std::wstring& userName, const std::wstring& password,
                                                       const std::wstring& authUserName,
                                                       const std::wstring& authPassword, const std::wstring& host,
                                                       bool usePasswordTemplates)
{
    TokenLine line(*this, out, L"writeDatabaseLinkStatement");
    line.name(owner, name);
    line.flag(L"shared", shared);
    line.text(userName);
    line.text(password);
    line.text(authUserName);
    line.text(authPassword);
    line.text(host);
    line.flag(L"usePasswordTemplates", usePasswordTemplates);
    line.end();
}

void RecordingDdlGenerator::writeDropDatabaseLink(std::wostream& out, const schema::DatabaseLink& link)
{
    TokenLine line(*this, out, L"writeDropDatabaseLink");
    line.object(link);
    line.end();
}

// The owner goes with the old name; the new name stands alone, as the signature has one owner for
// both.
void RecordingDdlGenerator::writeRenameDatabaseLink(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameDatabaseLink");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

void RecordingDdlGenerator::writeCreateSynonym(std::wostream& out, const schema::Synonym& synonym)
{
    TokenLine line(*this, out, L"writeCreateSynonym");
    line.object(synonym);
    line.end();
}

void RecordingDdlGenerator::writeDropSynonym(std::wostream& out, const schema::Synonym& synonym)
{
    TokenLine line(*this, out, L"writeDropSynonym");
    line.object(synonym);
    line.end();
}

// The recorded name has no write prefix, as the method has none. A test that picks out lines by
// that prefix misses this and the other rename methods named in this way.
void RecordingDdlGenerator::renameSynonym(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameSynonym");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// startWith is a text, not a number, and is neither parsed nor checked here; whatever the caller
// gives, even an empty text, is passed on.
void RecordingDdlGenerator::writeCreateSequence(std::wostream& out, const schema::Sequence& sequence,
                                                const std::wstring& startWith)
{
    TokenLine line(*this, out, L"writeCreateSequence");
    line.object(sequence);
    line.text(startWith);
    line.end();
}

// start goes in as a dbi::Number with no cast to int in between, so a value beyond the range of
// int is not cut down here.
void RecordingDdlGenerator::writeCreateSequenceStartingAt(std::wostream& out, const schema::Sequence& sequence,
                                                          const dbi::Number& start)
{
    TokenLine line(*this, out, L"writeCreateSequenceStartingAt");
    line.object(sequence);
    line.number(L"start", start);
    line.end();
}

// useLastNumber is an int and is therefore recorded as a number; passing it as a flag would fold
// all values other than zero into one.
void RecordingDdlGenerator::writeCreateSequenceFromModel(std::wostream& out, const schema::Sequence& sequence,
                                                         int useLastNumber)
{
    TokenLine line(*this, out, L"writeCreateSequenceFromModel");
    line.object(sequence);
    line.number(L"useLastNumber", useLastNumber);
    line.end();
}

void RecordingDdlGenerator::writeDropSequence(std::wostream& out, const schema::Sequence& sequence)
{
    TokenLine line(*this, out, L"writeDropSequence");
    line.object(sequence);
    line.end();
}

// For callers that hold a name and no Sequence object. The method name keeps this apart from
// writeDropSequence().
void RecordingDdlGenerator::writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& name)
{
    TokenLine line(*this, out, L"writeDropSequenceByName");
    line.name(owner, name);
    line.end();
}

// The string must be kept equal to the method's name by hand; nothing ties the two together when
// the method is renamed.
void RecordingDdlGenerator::renameSequence(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameSequence");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// The mask is recorded beside the whole sequence, so the bits do not limit which of its attributes
// the object token may show.
void RecordingDdlGenerator::writeAlterSequence(std::wostream& out, const schema::Sequence& sequence, unsigned options)
{
    TokenLine line(*this, out, L"writeAlterSequence");
    line.object(sequence);
    line.mask(L"options", static_cast<unsigned>(options));
    line.end();
}

// No bit of flags is interpreted or masked off here, so bits that a real generator might not know
// reach the line too.
void RecordingDdlGenerator::writeCreateCluster(std::wostream& out, const schema::Cluster& cluster, unsigned flags)
{
    TokenLine line(*this, out, L"writeCreateCluster");
    line.object(cluster);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.end();
}

void RecordingDdlGenerator::writeDropCluster(std::wostream& out, const schema::Cluster& cluster)
{
    TokenLine line(*this, out, L"writeDropCluster");
    line.object(cluster);
    line.end();
}

// The parameter called name is the old name: it goes in with the owner, and newName follows alone.
void RecordingDdlGenerator::writeRenameCluster(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameCluster");
    line.name(owner, name);
    line.identifier(newName);
    line.end();
}

// Takes one state of the cluster, unlike writeAlterLibrary(), so the values before the change
// cannot be read from this line.
void RecordingDdlGenerator::writeAlterCluster(std::wostream& out, const schema::Cluster& cluster, unsigned changes)
{
    TokenLine line(*this, out, L"writeAlterCluster");
    line.object(cluster);
    line.mask(L"changes", static_cast<unsigned>(changes));
    line.end();
}

// The two not-null settings are plain ints, and their labels are what shows up a caller that
// swapped them. The column list goes between them, as in the signature.
void RecordingDdlGenerator::writeCreateTable(std::wostream& out, const schema::Table& table, unsigned flags,
                                             int notNullMode, const schema::ColumnList* columns, int columnsNotNullMode)
{
    TokenLine line(*this, out, L"writeCreateTable");
    line.object(table);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.number(L"notNullMode", notNullMode);
    // columns is a pointer and is passed on without a test, so a null list is for
    // TokenLine::object() to deal with. Dereferencing it here would break calls that have no list.
    line.object(columns);
    line.number(L"columnsNotNullMode", columnsNotNullMode);
    line.end();
}

// The token writers leave nothing out.
bool RecordingDdlGenerator::leavesOutTable(const schema::Table&, unsigned) const
{
    return false;
}

// False for any index and any flags, so this reply never keeps a caller from going on to
// writeCreateIndex().
bool RecordingDdlGenerator::leavesOutIndex(const schema::Index&, unsigned) const
{
    return false;
}

// cascade is recorded whatever canDropTableCascade() answers, so a test can combine a refused
// capability with the flag and see what its caller passed.
void RecordingDdlGenerator::writeDropTable(std::wostream& out, const schema::Table& table, bool cascade)
{
    TokenLine line(*this, out, L"writeDropTable");
    line.object(table);
    line.flag(L"cascade", cascade);
    line.end();
}

// The same flag as writeDropTable(), but with a qualified name in place of the table object, so no
// model of the table is needed.
void RecordingDdlGenerator::writeDropTableByName(std::wostream& out, const sql::Identifier& owner,
                                                 const sql::Identifier& name, bool cascade)
{
    TokenLine line(*this, out, L"writeDropTableByName");
    line.name(owner, name);
    line.flag(L"cascade", cascade);
    line.end();
}

void RecordingDdlGenerator::renameTable(std::wostream& out, const sql::Identifier& owner,
                                        const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameTable");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// One call gives one line however many bits are set; a caller that splits the same changes over
// two calls gives two lines.
void RecordingDdlGenerator::writeAlterTableAttributes(std::wostream& out, const schema::Table& table, unsigned changes)
{
    TokenLine line(*this, out, L"writeAlterTableAttributes");
    line.object(table);
    line.mask(L"changes", static_cast<unsigned>(changes));
    line.end();
}

// Records the wanted value, not whether it differs from the present one: without a Table object
// there is nothing to compare it with.
void RecordingDdlGenerator::writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner,
                                                   const sql::Identifier& name, bool logging)
{
    TokenLine line(*this, out, L"writeAlterTableLogging");
    line.name(owner, name);
    line.flag(L"logging", logging);
    line.end();
}

// Writes its line whether or not the table has a comment, and for both values of always: the flag
// is recorded, not acted on.
bool RecordingDdlGenerator::writeTableComment(std::wostream& out, const schema::Table& table, bool always)
{
    TokenLine line(*this, out, L"writeTableComment");
    line.object(table);
    line.flag(L"always", always);
    line.end();
    // Fixed, though a line has just been written, so code run against this class must not read the
    // result as a sign of output.
    return false;
}

// position is not checked against the table's columns; a number past the last one is recorded like
// any other.
bool RecordingDdlGenerator::writeColumnComment(std::wostream& out, const schema::Table& table, unsigned position,
                                               bool always)
{
    TokenLine line(*this, out, L"writeColumnComment");
    line.object(table);
    // mask() is the token used here for unsigned values, so a plain position goes through it too.
    line.mask(L"position", static_cast<unsigned>(position));
    line.flag(L"always", always);
    line.end();
    return false;
}

// The old and the new column name are both unlabelled identifiers after the table, so their order
// is the one thing that tells old from new.
void RecordingDdlGenerator::writeRenameColumn(std::wostream& out, const sql::Identifier& owner,
                                              const sql::Identifier& table, const sql::Identifier& column,
                                              const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameColumn");
    line.name(owner, table);
    line.identifier(column);
    line.identifier(newName);
    line.end();
}

// The type becomes a token through object(), in contrast to writeDataType(), which puts the bare
// type text on the stream.
void RecordingDdlGenerator::writeModifyColumnType(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& table, const sql::Identifier& column,
                                                  const schema::DataType& type)
{
    TokenLine line(*this, out, L"writeModifyColumnType");
    line.name(owner, table);
    line.identifier(column);
    line.object(type);
    line.end();
}

// defaultText is not trimmed or parsed here, so two spellings of one expression are passed on as
// different texts.
void RecordingDdlGenerator::writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& table, const sql::Identifier& column,
                                                    const std::wstring& defaultText)
{
    TokenLine line(*this, out, L"writeAlterColumnDefault");
    line.name(owner, table);
    line.identifier(column);
    line.text(defaultText);
    line.end();
}

// Dropping a default has its own method and is not an alter with an empty text, so the two give
// different lines.
void RecordingDdlGenerator::writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                                   const sql::Identifier& table, const sql::Identifier& column)
{
    TokenLine line(*this, out, L"writeDropColumnDefault");
    line.name(owner, table);
    line.identifier(column);
    line.end();
}

// Has the same arguments in the same order as writeAlterColumnDefault(). Only the method name
// separates the lines, so copying that body without changing the string would make the two
// impossible to tell apart.
void RecordingDdlGenerator::writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& table, const sql::Identifier& column,
                                                  const std::wstring& defaultText)
{
    TokenLine line(*this, out, L"writeSetColumnDefault");
    line.name(owner, table);
    line.identifier(column);
    line.text(defaultText);
    line.end();
}

// The column is given by name and is not looked up in the table, so a name that the table does not
// have is recorded without complaint.
void RecordingDdlGenerator::writeAddColumn(std::wostream& out, const schema::Table& table,
                                           const sql::Identifier& column, bool withDefault, int notNullMode)
{
    TokenLine line(*this, out, L"writeAddColumn");
    line.object(table);
    line.identifier(column);
    line.flag(L"withDefault", withDefault);
    line.number(L"notNullMode", notNullMode);
    line.end();
}

// dropMode and setUnused are recorded side by side, with no test of whether they fit together.
void RecordingDdlGenerator::writeDropColumn(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& table, const sql::Identifier& column, int dropMode,
                                            bool setUnused)
{
    TokenLine line(*this, out, L"writeDropColumn");
    line.name(owner, table);
    line.identifier(column);
    line.number(L"dropMode", dropMode);
    line.flag(L"setUnused", setUnused);
    line.end();
}

// Takes a list where writeAddColumn() takes one identifier, and does not fall back to that method:
// a list of one column still gives a writeAddColumns line.
void RecordingDdlGenerator::writeAddColumns(std::wostream& out, const schema::Table& table,
                                            const schema::ColumnList& columns, bool withDefault, int notNullMode)
{
    TokenLine line(*this, out, L"writeAddColumns");
    line.object(table);
    line.object(columns);
    line.flag(L"withDefault", withDefault);
    line.number(L"notNullMode", notNullMode);
    line.end();
}

// The table comes as a name here, while writeAddColumns() takes the Table object. Only the column
// list is an object of the model.
void RecordingDdlGenerator::writeDropColumns(std::wostream& out, const sql::Identifier& owner,
                                             const sql::Identifier& table, const schema::ColumnList& columns,
                                             int dropMode, bool setUnused)
{
    TokenLine line(*this, out, L"writeDropColumns");
    line.name(owner, table);
    line.object(columns);
    line.number(L"dropMode", dropMode);
    line.flag(L"setUnused", setUnused);
    line.end();
}

// orReplace and force are neighbouring bools that a caller can swap without a word from the
// compiler; the labels make such a swap visible.
void RecordingDdlGenerator::writeCreateView(std::wostream& out, const schema::View& view, bool orReplace, bool force)
{
    TokenLine line(*this, out, L"writeCreateView");
    line.object(view);
    line.flag(L"orReplace", orReplace);
    line.flag(L"force", force);
    line.end();
}

void RecordingDdlGenerator::writeDropView(std::wostream& out, const schema::View& view)
{
    TokenLine line(*this, out, L"writeDropView");
    line.object(view);
    line.end();
}

// The owner goes with the old name, so the new name has to be read as belonging to the same
// schema.
void RecordingDdlGenerator::renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                       const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameView");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// A compile leaves a line of its own, so a test can also check where it falls among the creates
// and drops on the same stream.
void RecordingDdlGenerator::writeCompileView(std::wostream& out, const schema::View& view)
{
    TokenLine line(*this, out, L"writeCompileView");
    line.object(view);
    line.end();
}

// Gives one line for either value of force, and the view's comment text is not examined here.
bool RecordingDdlGenerator::writeViewComment(std::wostream& out, const schema::View& view, bool force)
{
    TokenLine line(*this, out, L"writeViewComment");
    line.object(view);
    line.flag(L"force", force);
    line.end();
    // The same fixed result as in writeTableComment(); it does not tell whether the view has a
    // comment.
    return false;
}

// position is not turned into a column name, so whoever reads the line must know the order of the
// view's columns.
bool RecordingDdlGenerator::writeViewColumnComment(std::wostream& out, const schema::View& view, unsigned position,
                                                   bool force)
{
    TokenLine line(*this, out, L"writeViewColumnComment");
    line.object(view);
    line.mask(L"position", static_cast<unsigned>(position));
    line.flag(L"force", force);
    line.end();
    return false;
}

// There is no orReplace argument as in writeCreateView(), so the line cannot say that an existing
// object is to be replaced.
void RecordingDdlGenerator::writeCreateMatView(std::wostream& out, const schema::MatView& matView)
{
    TokenLine line(*this, out, L"writeCreateMatView");
    line.object(matView);
    line.end();
}

void RecordingDdlGenerator::writeDropMatView(std::wostream& out, const schema::MatView& matView)
{
    TokenLine line(*this, out, L"writeDropMatView");
    line.object(matView);
    line.end();
}

// Takes the same argument as writeDropMatView(), so the method name alone carries the difference
// between the two drops.
void RecordingDdlGenerator::writeDropMatViewKeepingTable(std::wostream& out, const schema::MatView& matView)
{
    TokenLine line(*this, out, L"writeDropMatViewKeepingTable");
    line.object(matView);
    line.end();
}

void RecordingDdlGenerator::renameMatView(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameMatView");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

void RecordingDdlGenerator::writeCreateTrigger(std::wostream& out, const schema::Trigger& trigger, bool orReplace)
{
    TokenLine line(*this, out, L"writeCreateTrigger");
    line.object(trigger);
    line.flag(L"orReplace", orReplace);
    line.end();
}

// capitalised is recorded as a value and does not change the case of anything written here.
void RecordingDdlGenerator::writeTriggerSpec(std::wostream& out, const schema::Trigger& trigger, bool capitalised)
{
    TokenLine line(*this, out, L"writeTriggerSpec");
    line.object(trigger);
    line.flag(L"capitalised", capitalised);
    line.end();
}

void RecordingDdlGenerator::writeDropTrigger(std::wostream& out, const schema::Trigger& trigger)
{
    TokenLine line(*this, out, L"writeDropTrigger");
    line.object(trigger);
    line.end();
}

// Unlike renameSynonym() and renameView() this method has the write prefix, and the recorded
// string follows it exactly.
void RecordingDdlGenerator::writeRenameTrigger(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameTrigger");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

void RecordingDdlGenerator::writeCompileTrigger(std::wostream& out, const schema::Trigger& trigger)
{
    TokenLine line(*this, out, L"writeCompileTrigger");
    line.object(trigger);
    line.end();
}

// One method serves both directions, so the flag gives the line its meaning: enable with the value
// false stands for a disable.
void RecordingDdlGenerator::writeEnableTrigger(std::wostream& out, const schema::Trigger& trigger, bool enable)
{
    TokenLine line(*this, out, L"writeEnableTrigger");
    line.object(trigger);
    line.flag(L"enable", enable);
    line.end();
}

// leavesOutIndex() is not asked first, so each call gives a line whatever the flags.
void RecordingDdlGenerator::writeCreateIndex(std::wostream& out, const schema::Index& index, unsigned flags)
{
    TokenLine line(*this, out, L"writeCreateIndex");
    line.object(index);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.end();
}

void RecordingDdlGenerator::writeDropIndex(std::wostream& out, const schema::Index& index)
{
    TokenLine line(*this, out, L"writeDropIndex");
    line.object(index);
    line.end();
}

void RecordingDdlGenerator::writeRenameIndex(std::wostream& out, const sql::Identifier& owner,
                                             const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameIndex");
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// The line shows which index is altered and which bits are set, but not the new values behind
// those bits.
void RecordingDdlGenerator::writeAlterIndex(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& name, const schema::Index& index, unsigned changes)
{
    // index stays off the line, so two calls that differ in this argument alone look the same. The
    // cast to void keeps the compiler from warning of an unused parameter.
    static_cast<void>(index);
    TokenLine line(*this, out, L"writeAlterIndex");
    line.name(owner, name);
    line.mask(L"changes", static_cast<unsigned>(changes));
    line.end();
}

// Takes names only, the table with its owner and then the constraint, so the line does not show
// what kind of constraint is dropped.
void RecordingDdlGenerator::writeDropConstraint(std::wostream& out, const sql::Identifier& owner,
                                                const sql::Identifier& table, const sql::Identifier& name)
{
    TokenLine line(*this, out, L"writeDropConstraint");
    line.name(owner, table);
    line.identifier(name);
    line.end();
}

// state is recorded as the bare number the caller passed; no meaning is given to it here, and no
// value is refused.
void RecordingDdlGenerator::writeEnableConstraint(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& table, const sql::Identifier& name, int state)
{
    TokenLine line(*this, out, L"writeEnableConstraint");
    line.name(owner, table);
    line.identifier(name);
    line.number(L"state", state);
    line.end();
}

// owner, table, oldName and newName share one type, so the compiler cannot catch a swap; the fixed
// order on the line lets a test do so.
void RecordingDdlGenerator::writeRenameConstraint(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& table, const sql::Identifier& oldName,
                                                  const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameConstraint");
    line.name(owner, table);
    line.identifier(oldName);
    line.identifier(newName);
    line.end();
}

// mask and values are recorded apart and not combined: mask 6 with values 2 and mask 2 with values
// 2 stay different, though "values & mask" is 2 in both. They arrive as int and are cast; a
// negative one wraps, -1 becoming 4294967295 where unsigned has 32 bits.
void RecordingDdlGenerator::writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner,
                                                       const sql::Identifier& table, const sql::Identifier& name,
                                                       int mask, int values)
{
    TokenLine line(*this, out, L"writeModifyConstraintState");
    line.name(owner, table);
    line.identifier(name);
    line.mask(L"mask", static_cast<unsigned>(mask));
    line.mask(L"values", static_cast<unsigned>(values));
    line.end();
}

// A table has at most one primary key, so the table's name is enough and no constraint name is
// needed.
void RecordingDdlGenerator::writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner,
                                                       const sql::Identifier& table, int mask, int values)
{
    TokenLine line(*this, out, L"writeModifyPrimaryKeyState");
    line.name(owner, table);
    line.mask(L"mask", static_cast<unsigned>(mask));
    line.mask(L"values", static_cast<unsigned>(values));
    line.end();
}

// The key is picked out by its columns and not by a name, so the column list stands where
// writeModifyConstraintState() has the identifier.
void RecordingDdlGenerator::writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner,
                                                   const sql::Identifier& table, const schema::ColumnList& columns,
                                                   int mask, int values)
{
    TokenLine line(*this, out, L"writeModifyUniqueState");
    line.name(owner, table);
    line.object(columns);
    line.mask(L"mask", static_cast<unsigned>(mask));
    line.mask(L"values", static_cast<unsigned>(values));
    line.end();
}

// state is an int and not a bool, so more than two states can be told apart on the line.
void RecordingDdlGenerator::writeAddNotNull(std::wostream& out, const schema::NotNullConstraint& constraint, int state)
{
    TokenLine line(*this, out, L"writeAddNotNull");
    line.object(constraint);
    line.number(L"state", state);
    line.end();
}

// byName does not change which part of the constraint is recorded: the object goes in whole for
// both values, with the flag next to it.
void RecordingDdlGenerator::writeDropNotNull(std::wostream& out, const schema::NotNullConstraint& constraint,
                                             bool byName)
{
    TokenLine line(*this, out, L"writeDropNotNull");
    line.object(constraint);
    line.flag(L"byName", byName);
    line.end();
}

void RecordingDdlGenerator::writeAddCheckConstraint(std::wostream& out, const schema::CheckConstraint& constraint,
                                                    int state)
{
    TokenLine line(*this, out, L"writeAddCheckConstraint");
    line.object(constraint);
    line.number(L"state", state);
    line.end();
}

// Three plain ints follow the flags, so each has its label; without them a caller that mixed up
// enableMode and validateMode would be hard to spot. omitName does not remove anything from the
// recorded key here.
void RecordingDdlGenerator::writeAddKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key,
                                                  unsigned flags, int enableMode, int validateMode, int usingIndexMode,
                                                  bool omitName)
{
    TokenLine line(*this, out, L"writeAddKeyConstraint");
    line.object(key);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.number(L"enableMode", enableMode);
    line.number(L"validateMode", validateMode);
    line.number(L"usingIndexMode", usingIndexMode);
    line.flag(L"omitName", omitName);
    line.end();
}

// Does not forward to writeDropPrimaryKey() or writeDropUniqueKey() by the kind of key, so one
// call gives one line under this name.
void RecordingDdlGenerator::writeDropKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key, bool byName,
                                                   bool cascade, bool keepIndex)
{
    TokenLine line(*this, out, L"writeDropKeyConstraint");
    line.object(key);
    line.flag(L"byName", byName);
    line.flag(L"cascade", cascade);
    line.flag(L"keepIndex", keepIndex);
    line.end();
}

// validate is a bool here, while writeAddKeyConstraint() has an int validateMode. Hence a flag in
// one and a number in the other, under different labels.
void RecordingDdlGenerator::writeEnableKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key,
                                                     unsigned flags, bool validate, bool byName, int usingIndexMode)
{
    TokenLine line(*this, out, L"writeEnableKeyConstraint");
    line.object(key);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.flag(L"validate", validate);
    line.flag(L"byName", byName);
    line.number(L"usingIndexMode", usingIndexMode);
    line.end();
}

// Two qualified names appear, the table's first and the index's after the constraint. The index
// has an owner of its own, so it need not lie in the table's schema.
void RecordingDdlGenerator::writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                            const sql::Identifier& table, const sql::Identifier& name,
                                                            const sql::Identifier& indexOwner,
                                                            const sql::Identifier& indexName, bool validate)
{
    TokenLine line(*this, out, L"writeEnableConstraintUsingIndex");
    line.name(owner, table);
    line.identifier(name);
    line.name(indexOwner, indexName);
    line.flag(L"validate", validate);
    line.end();
}

// The two qualified names follow each other directly, with no constraint name between them. Both
// are unlabelled, so the table must stay first.
void RecordingDdlGenerator::writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                            const sql::Identifier& table,
                                                            const sql::Identifier& indexOwner,
                                                            const sql::Identifier& indexName, bool validate)
{
    TokenLine line(*this, out, L"writeEnablePrimaryKeyUsingIndex");
    line.name(owner, table);
    line.name(indexOwner, indexName);
    line.flag(L"validate", validate);
    line.end();
}

// The column list takes the place of the constraint name between table and index, as it is what
// says which unique key is meant.
void RecordingDdlGenerator::writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                        const sql::Identifier& table, const schema::ColumnList& columns,
                                                        const sql::Identifier& indexOwner,
                                                        const sql::Identifier& indexName, bool validate)
{
    TokenLine line(*this, out, L"writeEnableUniqueUsingIndex");
    line.name(owner, table);
    line.object(columns);
    line.name(indexOwner, indexName);
    line.flag(L"validate", validate);
    line.end();
}

// The key object stands for table and constraint together, so the index is the one name passed
// separately. byName is recorded and does not lead on to one of the three methods above.
void RecordingDdlGenerator::writeEnableKeyUsingIndex(std::wostream& out, const schema::UniqueConstraint& key,
                                                     const sql::Identifier& indexOwner,
                                                     const sql::Identifier& indexName, bool validate, bool byName)
{
    TokenLine line(*this, out, L"writeEnableKeyUsingIndex");
    line.object(key);
    line.name(indexOwner, indexName);
    line.flag(L"validate", validate);
    line.flag(L"byName", byName);
    line.end();
}

// Has the three flags of writeDropKeyConstraint() in the same order, so the method name is what
// separates a disable from a drop of the same key.
void RecordingDdlGenerator::writeDisableKeyConstraint(std::wostream& out, const schema::UniqueConstraint& key,
                                                      bool byName, bool cascade, bool keepIndex)
{
    TokenLine line(*this, out, L"writeDisableKeyConstraint");
    line.object(key);
    line.flag(L"byName", byName);
    line.flag(L"cascade", cascade);
    line.flag(L"keepIndex", keepIndex);
    line.end();
}

// Does not call writeAddKeyConstraint(), although the settings match. The choice between the
// general and the specific method stays visible that way, and no call is recorded twice.
void RecordingDdlGenerator::writeAddPrimaryKey(std::wostream& out, const schema::PrimaryKey& key, unsigned flags,
                                               int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    TokenLine line(*this, out, L"writeAddPrimaryKey");
    line.object(key);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.number(L"enableMode", enableMode);
    line.number(L"validateMode", validateMode);
    line.number(L"usingIndexMode", usingIndexMode);
    line.flag(L"omitName", omitName);
    line.end();
}

// Any combination of the three flags is recorded, including one that the profile's capabilities
// rule out.
void RecordingDdlGenerator::writeDropPrimaryKey(std::wostream& out, const schema::PrimaryKey& key, bool byName,
                                                bool cascade, bool keepIndex)
{
    TokenLine line(*this, out, L"writeDropPrimaryKey");
    line.object(key);
    line.flag(L"byName", byName);
    line.flag(L"cascade", cascade);
    line.flag(L"keepIndex", keepIndex);
    line.end();
}

// Uses the labels of writeAddPrimaryKey() in the same order, so lines for the two kinds of key can
// be compared setting by setting. A setting added to one should be added to the other.
void RecordingDdlGenerator::writeAddUniqueKey(std::wostream& out, const schema::UniqueKey& key, unsigned flags,
                                              int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    TokenLine line(*this, out, L"writeAddUniqueKey");
    line.object(key);
    line.mask(L"flags", static_cast<unsigned>(flags));
    line.number(L"enableMode", enableMode);
    line.number(L"validateMode", validateMode);
    line.number(L"usingIndexMode", usingIndexMode);
    line.flag(L"omitName", omitName);
    line.end();
}

// Matches writeDropPrimaryKey() except for the method name and the type of the key.
void RecordingDdlGenerator::writeDropUniqueKey(std::wostream& out, const schema::UniqueKey& key, bool byName,
                                               bool cascade, bool keepIndex)
{
    TokenLine line(*this, out, L"writeDropUniqueKey");
    line.object(key);
    line.flag(L"byName", byName);
    line.flag(L"cascade", cascade);
    line.flag(L"keepIndex", keepIndex);
    line.end();
}

// The referencing side comes first, with its table, constraint name and columns, then the
// referenced table and its columns. Both sides have the same types, so swapping them would
// compile. The five ints after them carry labels for the same reason.
void RecordingDdlGenerator::writeAddForeignKey(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& table, const sql::Identifier& name,
                                               const schema::ColumnList& columns, const sql::Identifier& refOwner,
                                               const sql::Identifier& refTable, const schema::ColumnList& refColumns,
                                               int deferrability, int updateAction, int deleteAction, int matchType,
                                               int state)
{
    TokenLine line(*this, out, L"writeAddForeignKey");
    line.name(owner, table);
    line.identifier(name);
    line.object(columns);
    line.name(refOwner, refTable);
    line.object(refColumns);
    line.number(L"deferrability", deferrability);
    line.number(L"updateAction", updateAction);
    line.number(L"deleteAction", deleteAction);
    line.number(L"matchType", matchType);
    line.number(L"state", state);
    line.end();
}

// The key object carries everything but the state, so the rules that writeAddForeignKey() records
// as separate numbers are not listed on their own here.
void RecordingDdlGenerator::writeAddForeignKeyConstraint(std::wostream& out, const schema::ForeignKey& key, int state)
{
    TokenLine line(*this, out, L"writeAddForeignKeyConstraint");
    line.object(key);
    line.number(L"state", state);
    line.end();
}

// The unit's source is not examined or split here, so a broken one is recorded like any other.
void RecordingDdlGenerator::writeCreateProgramUnit(std::wostream& out, const schema::ProgramUnit& unit, bool orReplace)
{
    TokenLine line(*this, out, L"writeCreateProgramUnit");
    line.object(unit);
    line.flag(L"orReplace", orReplace);
    line.end();
}

void RecordingDdlGenerator::writeDropProgramUnit(std::wostream& out, const schema::ProgramUnit& unit)
{
    TokenLine line(*this, out, L"writeDropProgramUnit");
    line.object(unit);
    line.end();
}

void RecordingDdlGenerator::writeCompileProgramUnit(std::wostream& out, const schema::ProgramUnit& unit)
{
    TokenLine line(*this, out, L"writeCompileProgramUnit");
    line.object(unit);
    line.end();
}

// column is a pointer, so a caller can leave it out by passing null. It goes on without a test,
// which leaves both cases to TokenLine::identifier().
void RecordingDdlGenerator::writeGrant(std::wostream& out, const schema::Priv& privilege, const sql::Identifier* column)
{
    TokenLine line(*this, out, L"writeGrant");
    line.object(privilege);
    line.identifier(column);
    line.end();
}

// Has no column argument, unlike writeGrant(), so the line holds the privilege object alone.
void RecordingDdlGenerator::writeRevoke(std::wostream& out, const schema::Priv& privilege)
{
    TokenLine line(*this, out, L"writeRevoke");
    line.object(privilege);
    line.end();
}

// The privilege is free text and comes before the object's name. It is not checked against a list,
// so a misspelt one is recorded as it stands.
void RecordingDdlGenerator::writeGrantStatement(std::wostream& out, const std::wstring& privilege,
                                                const sql::Identifier& owner, const sql::Identifier& name,
                                                const sql::Identifier& grantee, bool grantOption,
                                                const sql::Identifier* column)
{
    TokenLine line(*this, out, L"writeGrantStatement");
    line.text(privilege);
    line.name(owner, name);
    line.identifier(grantee);
    line.flag(L"grantOption", grantOption);
    // Passed as a pointer like the column in writeGrant(), and placed last so that the tokens
    // before it keep their places.
    line.identifier(column);
    line.end();
}

// Neither grantOption nor a column exists here, so the line ends with the grantee and is shorter
// than that of the matching grant.
void RecordingDdlGenerator::writeRevokeStatement(std::wostream& out, const std::wstring& privilege,
                                                 const sql::Identifier& owner, const sql::Identifier& name,
                                                 const sql::Identifier& grantee)
{
    TokenLine line(*this, out, L"writeRevokeStatement");
    line.text(privilege);
    line.name(owner, name);
    line.identifier(grantee);
    line.end();
}

// There is no owner argument and the schema from setCurrentSchema() is not added here, so a test
// has to know from the context which schema is meant.
void RecordingDdlGenerator::writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                                                 const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"writeRenameStatement");
    line.identifier(oldName);
    line.identifier(newName);
    line.end();
}

// Puts the object type in front of the name as an undecoded number. It does not pass on to
// renameTable() or its like, so the recorded name is renameObject for any type.
void RecordingDdlGenerator::renameObject(std::wostream& out, int objectType, const sql::Identifier& owner,
                                         const sql::Identifier& oldName, const sql::Identifier& newName)
{
    TokenLine line(*this, out, L"renameObject");
    line.number(L"objectType", objectType);
    line.name(owner, oldName);
    line.identifier(newName);
    line.end();
}

// Unlike the small writers below, this makes a token line. No padding is done: the two widths are
// recorded as arguments and do not shape any text.
void RecordingDdlGenerator::writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth)
{
    TokenLine line(*this, out, L"writeSize");
    line.number(L"value", value);
    line.number(L"width", width);
    line.number(L"suffixWidth", suffixWidth);
    line.end();
}

// Writes the stored terminator straight to the stream; an empty one writes nothing, so it leaves
// no trace of the call.
void RecordingDdlGenerator::writeStatementEnd(std::wostream& out)
{
    out << statementTerminator_;
}

void RecordingDdlGenerator::writeBlockEnd(std::wostream& out)
{
    out << blockTerminator_;
}

// Returns the number of characters written, so a caller can keep track of its position in the
// line. A type whose text is NUMBER(10) gives 10.
int RecordingDdlGenerator::writeDataType(std::wostream& out, const schema::DataType& type)
{
    const std::wstring text = type.getText();
    out << text;
    return static_cast<int>(text.size());
}

// A null text writes nothing and gives 0. The test has to come before the conversion, since a
// std::wstring must not be built from a null pointer; other texts go to the overload below.
int RecordingDdlGenerator::writeKeyword(std::wostream& out, const wchar_t* text)
{
    return text == nullptr ? 0 : writeKeyword(out, std::wstring(text));
}

// Writes the keyword as given, with no change of case and no blank added, so CREATE gives 6.
int RecordingDdlGenerator::writeKeyword(std::wostream& out, const std::wstring& text)
{
    out << text;
    return static_cast<int>(text.size());
}

// The length is taken from the very text that is written, so it stays right even where toString()
// gives more than the bare name.
int RecordingDdlGenerator::writeIdentifier(std::wostream& out, const sql::Identifier& name)
{
    const std::wstring text = name.toString();
    out << text;
    return static_cast<int>(text.size());
}

// Adds the owner and the dot whatever the prefix mode, current schema or ident map. An owner and
// name whose texts are HR and JOBS give HR.JOBS and the result 7.
int RecordingDdlGenerator::writeQualifiedName(std::wostream& out, const sql::Identifier& owner,
                                              const sql::Identifier& name)
{
    const std::wstring text = owner.toString() + L"." + name.toString();
    out << text;
    return static_cast<int>(text.size());
}

// The list is joined with a comma and a blank and not laid out: startColumn, layout and
// rightMargin have no effect, so tests get the same text for any of their values. Unlike its
// neighbours it returns no length.
void RecordingDdlGenerator::writeColumnNameList(std::wostream& out, const schema::ColumnList& columns, int startColumn,
                                                int layout, int rightMargin)
{
    static_cast<void>(startColumn);
    static_cast<void>(layout);
    static_cast<void>(rightMargin);
    out << columns.getText(L", ", nullptr);
}

} // namespace orvo::testsupport
