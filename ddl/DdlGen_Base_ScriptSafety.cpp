// The script-safety checks of every writer: texts SQL*Plus would read as commands, unsafe names,
// and the warnings written for what is left out.
#include "ddl/DdlGen_Base.h"

#include "ddl/DdlScripter.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DatabaseLink.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/SegmentNames.h"
#include "schema/SubpartTemplate.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "sync/odx/ExportStream.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

namespace {

// SQL*Plus reads every line of a statement or a block it is given: "/" runs the buffer, "." ends it and a
// line that starts with "#" runs as a command at once. In a statement (not a block) a line that ends with
// ";" also ends the statement, quotes and comments notwithstanding, and the lines after it become commands.
// SQL*Plus refuses a line of kSqlPlusLineLimit characters or more, and the line after it is then read at
// command position; the writers join a text's first line to the statement's head and its last line to the
// statement's tail, so those two keep room for them.
constexpr std::size_t kHeadReserve = 500;
// A text of one line is both first and last and gives up both reserves: it must stay shorter than
// kSqlPlusLineLimit less 600.
constexpr std::size_t kTailReserve = 100;

// A control character other than tab, line feed and carriage return would reach the script raw (an escape
// sequence acts on the terminal that shows it), so a text holding one is refused as a whole.
bool isRefusedControl(wchar_t ch)
{
    // The second range takes in DEL (0x7F) and the C1 controls up to 0x9F, which terminals may
    // also act on.
    return (ch < 0x20 && ch != L'\t' && ch != L'\n' && ch != L'\r') || (ch >= 0x7F && ch <= 0x9F);
}

// The end of the line from `start`: a line feed, a carriage return not followed by one (which an editor shows
// as a line break), or the text's end; npos for a refused control character on the way.
std::size_t lineEnd(const std::wstring& text, std::size_t start)
{
    for (std::size_t pos = start; pos < text.size(); ++pos) {
        const wchar_t ch = text[pos];
        // Printable characters, nearly all of a text, need one compare.
        if (ch >= 0x20 && ch < 0x7F)
            continue;
        // In a CR LF pair the carriage return stays part of the line and the line feed ends it.
        // "A\r\nB" gives 2, while "A\rB" gives 1.
        if (ch == L'\n' || (ch == L'\r' && (pos + 1 == text.size() || text[pos + 1] != L'\n')))
            return pos;
        if (isRefusedControl(ch))
            return std::wstring::npos;
    }
    return text.size();
}

// Walks the text with two line starts. `start` moves past each break, lone carriage returns
// included, and serves the checks of a line's content; `lineStart` moves only past line feeds and
// serves the length check. One refused line refuses the whole text.
bool isSafeForSqlPlus(const std::wstring& text, bool inBlock)
{
    std::size_t start = 0;
    // SQL*Plus itself breaks lines at line feeds only: their length is measured from there.
    std::size_t lineStart = 0;
    // The bound is inclusive so that an empty last line, after a trailing line feed, is still
    // visited. When the text's end is reached, start becomes size() + 1 and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = lineEnd(text, start);
        if (end == std::wstring::npos)
            return false;
        // A break at a lone carriage return skips the length check and leaves lineStart alone. Two
        // stretches of 2000 characters joined by one are therefore measured later as a single line
        // of 4001.
        if (end == text.size() || text[end] == L'\n') {
            // lineStart is 0 only on the first line, since each line feed sets it to 1 or more. A
            // middle line gets the full limit, the first gives up 500 characters and the last
            // gives up 100.
            const std::size_t room = DdlGen_Base::kSqlPlusLineLimit - (lineStart == 0 ? kHeadReserve : 0) -
                                     (end == text.size() ? kTailReserve : 0);
            if (end - lineStart >= room)
                return false;
            lineStart = end + 1;
        }
        // The content checks look at the line without its surrounding white space, so an indented
        // "/" is found too. A blank line leaves first equal to last and passes them all.
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && util::isSpace(text[first]))
            ++first;
        while (last > first && util::isSpace(text[last - 1]))
            --last;
        // Only a line made of nothing but the one character is refused; "a / b" or "/ 2" passes.
        if (last - first == 1 && (text[first] == L'/' || text[first] == L'.'))
            return false;
        if (first < last && text[first] == L'#')
            return false;
        // Inside a block the semicolon belongs to the PL/SQL text, so the check applies to plain
        // statements only.
        if (!inBlock && first < last && text[last - 1] == L';')
            return false;
        start = end + 1;
    }
    return true;
}

// The text is raised to upper case but `word` is not, so `word` must be given in capitals. The
// match must also end at a word boundary: TYPE matches "type body" but not "type_list" or "types".
bool startsWithWord(const std::wstring& text, std::size_t pos, const wchar_t* word)
{
    std::size_t index = 0;
    for (; word[index] != L'\0'; ++index) {
        if (pos + index >= text.size() || util::toUpper(text[pos + index]) != word[index])
            return false;
    }
    // After a full match index is the length of the word, so pos + index is the character that
    // follows it or the text's end. The characters tested are those that can continue an Oracle
    // identifier.
    return pos + index == text.size() ||
           !(util::isLetter(text[pos + index]) || util::isDigit(text[pos + index]) || text[pos + index] == L'_' ||
             text[pos + index] == L'$' || text[pos + index] == L'#');
}

// True when "Create " followed by the source starts a block for SQL*Plus.
bool startsBlock(const std::wstring& source)
{
    // White space is skipped on the first line only. A source that opens with a line feed leaves
    // pos on it, no keyword matches, and the stricter statement rules apply.
    std::size_t pos = 0;
    while (pos < source.size() && util::isSpace(source[pos]) && source[pos] != L'\n')
        ++pos;
    for (const wchar_t* word : {L"PROCEDURE", L"FUNCTION", L"PACKAGE", L"TYPE", L"TRIGGER"}) {
        if (startsWithWord(source, pos, word))
            return true;
    }
    return false;
}

} // namespace

// Most texts checked are empty (no default, no condition), and an empty line is safe.

bool DdlGen_Base::isScriptSafeText(const std::wstring& text)
{
    // As a statement text, "a > 0;" is refused for the semicolon that ends its line; the block
    // variant below accepts the same text.
    return text.empty() || isSafeForSqlPlus(text, false);
}

bool DdlGen_Base::isScriptSafeBlockText(const std::wstring& text)
{
    return text.empty() || isSafeForSqlPlus(text, true);
}

bool DdlGen_Base::isScriptSafeSource(const std::wstring& source)
{
    // The source chooses its own rules. "procedure p is begin null; end;" is judged as a block and
    // passes, while a source that starts with another word is refused as soon as a line ends with
    // a semicolon.
    return isSafeForSqlPlus(source, startsBlock(source));
}

namespace {

// Throws for a name holding a control character, which is shown as its code point.
[[noreturn]] void refuseUnsafeName(const char* operation, const wchar_t* begin, const wchar_t* end)
{
    // The displayable form is made once and used twice: in UTF-8 inside the message, and as wide
    // text handed to the exception for whoever catches it.
    const std::wstring shown = shownSchemaName(std::wstring(begin, end));
    throw RefusedNameError(std::string(operation) + "(): refused the name \"" + transcode::toUtf8Lenient(shown) +
                               "\", which holds a control character.",
                           shown);
}

// The name checked where it stands; only a refused name is copied, for its message.
void requireNoControl(const char* operation, const wchar_t* begin, const wchar_t* end)
{
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        // Printable ASCII, the usual name, needs no table.
        if ((*pos < 0x20 || *pos >= 0x7F) && util::isCntrl(*pos))
            refuseUnsafeName(operation, begin, end);
    }
}

} // namespace

void DdlGen_Base::requireSafeName(const char* operation, const std::wstring& name)
{
    requireNoControl(operation, name.data(), name.data() + name.size());
}

void DdlGen_Base::refuseUnsafeName(const char* operation, const sql::Identifier& name)
{
    // The qualified call reaches the file-local function above. Unqualified, the name would be
    // looked up in the class first and find this member, whose parameters do not fit.
    orvo::schema::refuseUnsafeName(operation, name.begin(), name.end());
}

void DdlGen_Base::requireSafeColumnNames(const char* operation, const ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        try {
            requireSafeName(operation, columns.getColumnName(id));
        } catch (const std::runtime_error&) {
            // an empty position of the list
        }
    }
}

bool DdlGen_Base::areColumnNamesSafe(const ColumnList& columns)
{
    return findUnsafeColumnName(columns) == nullptr;
}

// Positions run from 1, and one without an entry is skipped. The pointer returned leads into the
// list's own entry, so it must not be used after the list is gone.
const sql::Identifier* DdlGen_Base::findUnsafeColumnName(const ColumnList& columns)
{
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        const ColumnObject* const entry = columns.entryAt(id);
        if (entry != nullptr && !isSafeName(entry->getName()))
            return &entry->getName();
    }
    return nullptr;
}

namespace {

/// The first of the names that holds a control character; null when none does. Expanded in place: each name is
/// one test of its kept flag.
template <class... Names> [[gnu::always_inline]] inline const sql::Identifier* firstUnsafe(const Names&... names)
{
    const sql::Identifier* found = nullptr;
    // The fold over || stops at the first name that fails the test. The comparison with null is
    // true for the address of a reference; it only turns the assignment to `found` into a
    // condition.
    static_cast<void>(((!DdlGen_Base::isSafeName(names) && (found = &names) != nullptr) || ...));
    return found;
}

// Looks at the subpartition templates, then at each partition followed by its subpartitions, then
// at the two lists of key columns. The first hit in that order is the name a warning can show.
// Missing entries are skipped.
const sql::Identifier* findUnsafePartitionName(const TablePartitioning& partitioning)
{
    for (unsigned position = 1; position <= partitioning.getSubpartTemplateCount(); ++position) {
        const SubpartTemplate* entry = partitioning.getSubpartTemplate(position);
        if (entry != nullptr && !DdlGen_Base::isSafeName(entry->getName()))
            return &entry->getName();
    }
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition* partition = partitioning.getTablePartitioning(position);
        if (partition == nullptr)
            continue;
        if (!DdlGen_Base::isSafeName(partition->getName()))
            return &partition->getName();
        for (unsigned sub = 1; sub <= partition->getSubpartitionCount(); ++sub) {
            const TableSubpartition* subpartition = partition->getTableSubpartitioning(sub);
            if (subpartition != nullptr && !DdlGen_Base::isSafeName(subpartition->getName()))
                return &subpartition->getName();
        }
    }
    if (const sql::Identifier* name = DdlGen_Base::findUnsafeColumnName(partitioning.getPartitionKeyColumns()))
        return name;
    return DdlGen_Base::findUnsafeColumnName(partitioning.getSubpartitionKeyColumns());
}

const sql::Identifier* findUnsafeKeyName(const UniqueConstraint& key)
{
    if (!DdlGen_Base::isSafeName(key.getName()))
        return &key.getName();
    // A key may have no supporting index, in which case only its own name and its columns are
    // judged.
    if (const Index* index = key.getSupportingIndex(); index != nullptr && !DdlGen_Base::isSafeName(index->getName()))
        return &index->getName();
    return DdlGen_Base::findUnsafeColumnName(key.getColumns());
}

} // namespace

bool DdlGen_Base::areTableClauseNamesSafe(const Table& table, unsigned flags)
{
    return findUnsafeClauseName(table, flags) == nullptr;
}

// Covers the names found in the clauses of the table statement itself. Not null constraints,
// organization, object type and column types are examined whatever the flags say; tablespaces,
// partitioning and LOB segments only when their flag is set. The table's own name and its plain
// column names are left to the caller.
const sql::Identifier* DdlGen_Base::findUnsafeClauseName(const Table& table, unsigned flags)
{
    for (const NotNullConstraint* constraint : table.getNotNullConstraints()) {
        if (!isSafeName(constraint->getName()))
            return &constraint->getName();
    }
    const int organization = table.getOrganizationType();
    // Oracle requires the primary key of an index-organized table inside CREATE TABLE, so its
    // names count as clause names here. For other organizations findUnsafeTablePartName checks the
    // key.
    if (const PrimaryKey* key = table.getPrimaryKey(); organization == tableorg::kIndexOrganized && key != nullptr) {
        if (const sql::Identifier* name = findUnsafeKeyName(*key))
            return name;
    }
    if (organization == tableorg::kClustered) {
        // The cast is unchecked and relies on getOrganizationType() having said kClustered. The
        // organization object is dereferenced without a test, so a table with that type must have
        // one.
        const auto& clustered = static_cast<const TableOrgClustered&>(*table.getOrganization());
        if (const sql::Identifier* name = firstUnsafe(clustered.getClusterOwner(nullptr), clustered.getClusterName()))
            return name;
        if (const sql::Identifier* name = findUnsafeColumnName(clustered.getClusterColumns()))
            return name;
        // A table of a cluster left out for its tablespace goes with it.
        if (const Cluster* cluster = clustered.getCluster();
            cluster != nullptr && (flags & physflag::kTablespace) != 0) {
            if (!isSafeName(cluster->getSegmentAttributes().getTablespace()))
                return &cluster->getSegmentAttributes().getTablespace();
        }
    }
    if (table.getTableType() == tabletype::kObject) {
        // The same reliance as for the organization: kObject must mean that the type object exists
        // and is an ObjectTable.
        const auto& objectTable = static_cast<const ObjectTable&>(*table.getTableTypeObject());
        if (const sql::Identifier* name =
                firstUnsafe(objectTable.getObjectTypeOwner(nullptr), objectTable.getObjectTypeName()))
            return name;
    }
    if (const sql::Identifier* name = findRefusedColumnType(table, &isSafeName))
        return name;
    if ((flags & physflag::kTablespace) != 0) {
        if (const sql::Identifier* name = findRefusedTablespace(table, &isSafeName))
            return name;
    }
    if ((flags & physflag::kPartitioning) != 0) {
        const TablePartitioning* partitioning = tablePartitioning(table);
        // The partitioning flag may be set for a table that is not partitioned; the null pointer
        // then counts as no refused name.
        if (const sql::Identifier* name = partitioning != nullptr ? findUnsafePartitionName(*partitioning) : nullptr)
            return name;
    }
    if ((flags & physflag::kLobStorage) != 0) {
        for (const LOBStorage* storage : table.getLOBStorages()) {
            // A generated segment name is passed over here; only a name that was given explicitly
            // is judged.
            if (!storage->isGeneratedName() && !isSafeName(storage->getSegmentName()))
                return &storage->getSegmentName();
        }
    }
    return nullptr;
}

bool DdlGen_Base::areIndexNamesSafe(const Index& index)
{
    return findUnsafeIndexName(index) == nullptr;
}

// Stops at partition names and partitioning key columns. Subpartition names, tablespaces, column
// paths and join names are left to areIndexOtherStatementNamesSafe, so a null result here does not
// cover a whole index statement.
const sql::Identifier* DdlGen_Base::findUnsafeIndexName(const Index& index)
{
    if (const sql::Identifier* name = firstUnsafe(index.getSchemaName(nullptr), index.getName(),
                                                  index.getTableOwner(nullptr), index.getTableName()))
        return name;
    if (const sql::Identifier* name = findUnsafeColumnName(index.getColumns()))
        return name;
    const IndexPartitioning* partitioning = index.getPartitioning();
    if (partitioning == nullptr)
        return nullptr;
    for (unsigned position = 1; position <= partitioning->getPartitionCount(); ++position) {
        const IndexPartition* partition = partitioning->getIndexPartitioning(position);
        if (partition != nullptr && !isSafeName(partition->getName()))
            return &partition->getName();
    }
    return findUnsafeColumnName(partitioning->getPartitioningKeyColumns());
}

namespace {

bool segmentNameSafe(const SegmentAttributes& attributes)
{
    return DdlGen_Base::isSafeName(attributes.getTablespace());
}

bool columnPathsSafe(const Index& index)
{
    const unsigned count = index.getColumns().getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        // Must come before getColumn(id), whose result is dereferenced at once: an empty position
        // of the list has no column to read.
        if (index.getColumns().entryAt(id) == nullptr)
            continue;
        const IndexColumn& column = *index.getColumn(id);
        const QualMemberName& path = column.getQualMemberName();
        // getMembers() is read only when the member count is not zero, so a path that is a plain
        // column name is judged by that name alone.
        if (!DdlGen_Base::isSafeName(path.getName()) ||
            (path.getMemberCount() != 0 && DdlGen_Base::findUnsafeColumnName(path.getMembers()) != nullptr) ||
            !DdlGen_Base::isSafeName(column.getTableOwner(nullptr)) || !DdlGen_Base::isSafeName(column.getTableName()))
            return false;
    }
    return true;
}

// Supplies what findUnsafeIndexName leaves out of a partitioned index: the tablespaces, the
// subpartitioning key columns and the subpartition names. Partition names are not repeated here,
// so the verdict is complete only together with that function.
bool partitionNamesSafe(const IndexPartitioning& partitioning)
{
    if (!segmentNameSafe(partitioning.getSegmentAttributes()) ||
        DdlGen_Base::findUnsafeColumnName(partitioning.getSubpartitioningKeyColumns()) != nullptr)
        return false;
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const IndexPartition* partition = partitioning.getIndexPartitioning(position);
        if (partition == nullptr)
            continue;
        if (!segmentNameSafe(partition->getSegmentAttributes()))
            return false;
        for (unsigned sub = 1; sub <= partition->getSubpartitionCount(); ++sub) {
            const IndexSubpartition* subpartition = partition->getIndexSubpartition(sub);
            if (subpartition != nullptr && !DdlGen_Base::isSafeName(subpartition->getName()))
                return false;
        }
    }
    return true;
}

} // namespace

bool DdlGen_Base::areIndexStatementNamesSafe(const Index& index)
{
    // The two halves split the names between them. A caller that has already run
    // findUnsafeIndexName can ask for the second half alone and avoid a second walk.
    return findUnsafeIndexName(index) == nullptr && areIndexOtherStatementNamesSafe(index);
}

bool DdlGen_Base::areIndexOtherStatementNamesSafe(const Index& index)
{
    if (!columnPathsSafe(index) || !segmentNameSafe(index.getSegmentAttributes()) ||
        !isSafeName(index.getDomainIndexTypeOwner(nullptr)) || !isSafeName(index.getDomainIndexTypeName()))
        return false;
    for (unsigned position = 0; position < index.getJoinConditionCount(); ++position) {
        // Join conditions are numbered from 0, unlike columns and partitions, and their getters
        // take an int, hence the conversion from the unsigned count.
        const int condition = static_cast<int>(position);
        if (!isSafeName(index.getJoinTableOwner(condition, nullptr)) ||
            !isSafeName(index.getJoinTableName(condition)) || !isSafeName(index.getJoinColumnName(condition)) ||
            !isSafeName(index.getFactColumnName(condition)))
            return false;
    }
    const IndexPartitioning* partitioning = index.getPartitioning();
    return partitioning == nullptr || partitionNamesSafe(*partitioning);
}

bool DdlGen_Base::areObjectNamesSafe(const SchemaObject& object)
{
    return findUnsafeObjectName(object) == nullptr;
}

bool DdlGen_Base::areObjectNamesSafe(const Synonym& synonym)
{
    return findUnsafeObjectName(synonym) == nullptr;
}

bool DdlGen_Base::areObjectNamesSafe(const View& view)
{
    return findUnsafeObjectName(view) == nullptr;
}

bool DdlGen_Base::areObjectNamesSafe(const Cluster& cluster)
{
    return findUnsafeObjectName(cluster) == nullptr;
}

bool DdlGen_Base::areObjectNamesSafe(const DatabaseLink& link)
{
    return findUnsafeObjectName(link) == nullptr;
}

bool DdlGen_Base::areObjectNamesSafe(const Trigger& trigger)
{
    return findUnsafeObjectName(trigger) == nullptr;
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const SchemaObject& object)
{
    return firstUnsafe(object.getSchemaName(nullptr), object.getName());
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const Synonym& synonym)
{
    return firstUnsafe(synonym.getSchemaName(nullptr), synonym.getName(), synonym.getObjectOwner(nullptr),
                       synonym.getObjectName(), synonym.getDatabaseLink());
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const View& view)
{
    // The cast picks the SchemaObject overload, which tests the owner and the name. Without it the
    // call would resolve to this same function and recurse without end.
    if (const sql::Identifier* name = findUnsafeObjectName(static_cast<const SchemaObject&>(view)))
        return name;
    return findUnsafeColumnName(view.getColumns());
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const Cluster& cluster)
{
    // As for a view, the cast keeps the call from coming back to the Cluster overload.
    if (const sql::Identifier* name = findUnsafeObjectName(static_cast<const SchemaObject&>(cluster)))
        return name;
    return findUnsafeColumnName(cluster.getColumns());
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const DatabaseLink& link)
{
    return firstUnsafe(link.getSchemaName(nullptr), link.getName(), link.getUserName(), link.getAuthUserName());
}

const sql::Identifier* DdlGen_Base::findUnsafeObjectName(const Trigger& trigger)
{
    if (const sql::Identifier* name =
            firstUnsafe(trigger.getSchemaName(nullptr), trigger.getName(), trigger.getTableOwner(nullptr),
                        trigger.getColumnName(), trigger.getRefOld(), trigger.getRefNew(), trigger.getRefParent()))
        return name;
    // The base object is a local copy, so a pointer to its schema or name would dangle after the
    // return. The trigger's own name, which passed the test above, is returned in its place: a
    // result that is not null means "refused", but the name it points to need not be the one with
    // the control character.
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    if (!isSafeName(base.getSchema()) || !isSafeName(base.getName()))
        return &trigger.getName();
    return findUnsafeColumnName(trigger.getColumns());
}

namespace {

bool columnNamesSafe(const ColumnList& columns)
{
    return DdlGen_Base::findUnsafeColumnName(columns) == nullptr;
}

/// The key's name and columns; its supporting index is one of the table's, which the caller checks.
bool ownKeyNamesSafe(const UniqueConstraint& key)
{
    return DdlGen_Base::isSafeName(key.getName()) && columnNamesSafe(key.getColumns());
}

/// findUnsafeKeyName for a key of another table: when every index of that table has a safe name, so has the
/// key's supporting index, found without looking it up.
bool referencedKeyNamesSafe(const UniqueConstraint& key)
{
    // Cheap tests come first. The supporting index is looked up, through findUnsafeKeyName, only
    // when some index of the referenced table has a refused name; otherwise that index cannot be
    // the refused one.
    if (!ownKeyNamesSafe(key))
        return false;
    const Table* table = key.getTable();
    if (table == nullptr)
        return true;
    for (const Index* index : table->getIndexes(false)) {
        if (!DdlGen_Base::isSafeName(index->getName()))
            return findUnsafeKeyName(key) == nullptr;
    }
    return true;
}

/// findUnsafeIndexName as a verdict for an index of the table, whose owner and name the caller checks.
bool indexNamesSafe(const Index& index, const Table& table)
{
    if (!DdlGen_Base::isSafeName(index.getSchemaName(nullptr)) || !DdlGen_Base::isSafeName(index.getName()))
        return false;
    // An index that points back to the same table object repeats the owner and name the caller has
    // judged. One tied to another object, or to none, has them tested here.
    if (index.getTable() != &table &&
        (!DdlGen_Base::isSafeName(index.getTableOwner(nullptr)) || !DdlGen_Base::isSafeName(index.getTableName())))
        return false;
    if (!columnNamesSafe(index.getColumns()))
        return false;
    // Without partitions the tests above already cover the names findUnsafeIndexName reads. A
    // partitioned index takes the full walk, which repeats a few of them.
    return index.getPartitioning() == nullptr || DdlGen_Base::findUnsafeIndexName(index) == nullptr;
}

} // namespace

bool DdlGen_Base::areTablePartNamesSafe(const Table& table)
{
    // The names of findUnsafeTablePartName, each read once: a table's keys find their supporting index among
    // the table's own indexes, all of which are checked below, so the lookups are left out. Only a refused
    // table is walked again, in order, for the name its warning shows.
    if (!isSafeName(table.getSchemaName(nullptr)) || !isSafeName(table.getName()) ||
        !columnNamesSafe(table.getColumns()) ||
        findUnsafeClauseName(table, physflag::kPartitioning | physflag::kLobStorage) != nullptr)
        return false;
    for (const CheckConstraint* check : table.getCheckConstraints()) {
        if (!isSafeName(check->getName()))
            return false;
    }
    if (const PrimaryKey* key = table.getPrimaryKey(); key != nullptr && !ownKeyNamesSafe(*key))
        return false;
    for (const UniqueKey* key : table.getUniqueKeys()) {
        if (!ownKeyNamesSafe(*key))
            return false;
    }
    for (const ForeignKey* key : table.getForeignKeys()) {
        if (!isSafeName(key->getName()) || !columnNamesSafe(key->getColumns()))
            return false;
        // A referenced key belongs to another table as a rule, so its owner, table name and
        // supporting index are not covered by the checks of this table's own parts.
        const UniqueConstraint* referenced = key->getReferencedKey();
        if (referenced != nullptr && (!isSafeName(referenced->getSchemaName(nullptr)) ||
                                      !isSafeName(referenced->getTableName()) || !referencedKeyNamesSafe(*referenced)))
            return false;
    }
    for (const Index* index : table.getIndexes(false)) {
        if (!indexNamesSafe(*index, table))
            return false;
    }
    for (const Trigger* trigger : table.getTriggers()) {
        if (findUnsafeObjectName(*trigger) != nullptr)
            return false;
    }
    return true;
}

// Must cover the same names as areTablePartNamesSafe. If a new part were checked only there, that
// function would refuse the table while this one returned null, leaving no name for the warning.
// The order of the steps decides which of several refused names is shown.
const sql::Identifier* DdlGen_Base::findUnsafeTablePartName(const Table& table)
{
    if (const sql::Identifier* name = firstUnsafe(table.getSchemaName(nullptr), table.getName()))
        return name;
    if (const sql::Identifier* name = findUnsafeColumnName(table.getColumns()))
        return name;
    // The tablespace flag is not passed, so neither the table's tablespaces nor that of its
    // cluster can refuse the table at this point.
    if (const sql::Identifier* name = findUnsafeClauseName(table, physflag::kPartitioning | physflag::kLobStorage))
        return name;
    for (const CheckConstraint* check : table.getCheckConstraints()) {
        if (!isSafeName(check->getName()))
            return &check->getName();
    }
    if (const PrimaryKey* key = table.getPrimaryKey()) {
        if (const sql::Identifier* name = findUnsafeKeyName(*key))
            return name;
    }
    for (const UniqueKey* key : table.getUniqueKeys()) {
        if (const sql::Identifier* name = findUnsafeKeyName(*key))
            return name;
    }
    for (const ForeignKey* key : table.getForeignKeys()) {
        if (!isSafeName(key->getName()))
            return &key->getName();
        if (const sql::Identifier* name = findUnsafeColumnName(key->getColumns()))
            return name;
        const UniqueConstraint* referenced = key->getReferencedKey();
        if (referenced == nullptr)
            continue;
        if (const sql::Identifier* name = firstUnsafe(referenced->getSchemaName(nullptr), referenced->getTableName()))
            return name;
        if (const sql::Identifier* name = findUnsafeKeyName(*referenced))
            return name;
    }
    for (const Index* index : table.getIndexes(false)) {
        if (const sql::Identifier* name = findUnsafeIndexName(*index))
            return name;
    }
    for (const Trigger* trigger : table.getTriggers()) {
        if (const sql::Identifier* name = findUnsafeObjectName(*trigger))
            return name;
    }
    return nullptr;
}

void DdlGen_Base::writeUnsafeNameWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name)
{
    // The warnings that report an object as left out raise the count themselves; callers must not
    // add to it again.
    ++leftOutCount_;
    writeWarning(out, std::wstring(kind) + L" \"" + shownSchemaName(owner.toString()) + L"\".\"" +
                          shownSchemaName(name.toString()) + L"\" left out: a name holds a control character.");
}

std::wstring DdlGen_Base::unsafeNameReason(const sql::Identifier& owner, const sql::Identifier& name,
                                           const std::wstring& refused)
{
    // `refused` arrives in its shown form, so it is compared with the shown forms of the name and
    // the owner. When it equals one of them the message already displays it and the general
    // wording is enough; otherwise the reason quotes it, as for a column with a refused name.
    if (refused == shownSchemaName(name.toString()) || refused == shownSchemaName(owner.toString()))
        return L"a name holds a control character.";
    return L"the name \"" + refused + L"\" holds a control character.";
}

void DdlGen_Base::writeUnsafeNameWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name, const sql::Identifier& refused)
{
    ++leftOutCount_;
    // `refused` need not hold a control character, since findUnsafeObjectName returns a trigger's
    // own name in place of its base object's. Such a name is shown as it stands.
    const std::wstring shown = refused.hasControl() ? shownSchemaName(refused.toString()) : refused.toString();
    writeWarning(out, std::wstring(kind) + L" \"" + shownSchemaName(owner.toString()) + L"\".\"" +
                          shownSchemaName(name.toString()) + L"\" left out: " + unsafeNameReason(owner, name, shown));
}

void DdlGen_Base::writeWarning(std::wostream& out, const std::wstring& text)
{
    // The text must not close the comment early.
    std::wstring safe;
    safe.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        safe += text[pos];
        if (text[pos] == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/')
            safe += L' ';
    }
    // An export dump holds statements only, which its import runs one by one: the log names what it leaves out.
    if (dynamic_cast<const odx::ExportStream*>(&out) == nullptr)
        out << L"/* WARNING: " << safe << L" */\n";
    // The log receives the text without the added spaces, because it is not wrapped in a comment
    // there. It is written for an export stream too, where it is the only trace of the warning.
    logWarning(text);
}

void DdlGen_Base::logWarning(const std::wstring& text)
{
    // Without a log stream the message is dropped; the count of left out objects is kept apart
    // from it.
    if (log_ != nullptr)
        *log_ << L"WARNING: " << text << L'\n';
}

void DdlGen_Base::writeUnsafeTextWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name)
{
    ++leftOutCount_;
    // Owner and name are written raw, unlike in the name warnings, so both must have passed
    // isSafeName before this is called, as writeCreateProgramUnit sees to.
    writeWarning(out, std::wstring(kind) + L" \"" + owner.toString() + L"\".\"" + name.toString() +
                          L"\" left out: a stored text holds a line that SQL*Plus would read as a command.");
}

unsigned DdlGen_Base::getLeftOutCount() const
{
    return leftOutCount_;
}

void DdlGen_Base::noteCreateWritten(const void* object, std::uint64_t form)
{
    writtenCreates_.keys.insert(object, form);
    // The journal receives each note, even one the set already holds, so it may contain repeats.
    if (writtenCreates_.journal != nullptr)
        writtenCreates_.journal->emplace_back(object, form);
}

bool DdlGen_Base::wasCreateWritten(const void* object, std::uint64_t form) const
{
    return writtenCreates_.keys.contains(object, form);
}

namespace {

// The notes of safe texts share the set of written CREATEs, told apart by a bit no CREATE form sets.
constexpr std::uint64_t kSafeTextsForm = std::uint64_t{1} << 63;

} // namespace

void DdlGen_Base::noteSafeTexts(const void* object, unsigned flags)
{
    // With flags of 5 the form is bit 63 plus 5, which cannot meet a CREATE noted with form 5.
    // These notes go straight into the set and do not reach the journal.
    writtenCreates_.keys.insert(object, kSafeTextsForm | flags);
}

bool DdlGen_Base::wereTextsFoundSafe(const void* object, unsigned flags) const
{
    // The flags must match exactly: texts noted with flags 5 do not answer a question about flags
    // 4, and the caller then has to check again.
    return writtenCreates_.keys.contains(object, kSafeTextsForm | flags);
}

void DdlGen_Base::setCreateJournal(std::vector<CreateNote>* journal)
{
    // Only the pointer is kept, so the vector must live as long as notes are being made. Null
    // switches the journal off.
    writtenCreates_.journal = journal;
}

void DdlGen_Base::copyCreateNotes(const DdlGen_Base& other)
{
    // Replaces this generator's notes rather than adding to them, and copies the notes on safe
    // texts with them. The journal of this generator stays in place and hears nothing of the
    // copied notes.
    writtenCreates_.keys = other.writtenCreates_.keys;
}

void DdlGen_Base::WrittenCreates::KeySet::clear()
{
    if (used_ == 0)
        return;
    // The slots are emptied but their number is kept, so a set filled again to the same size does
    // not have to grow.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

// Returns the slot that holds the pair or, if it is absent, the free slot where it belongs; the
// caller tells the two apart by whether the object is null. The array must not be empty, since the
// mask would then wrap round and the index run past the end.
std::size_t DdlGen_Base::WrittenCreates::KeySet::slotOf(const void* object, std::uint64_t form) const
{
    // Linear probing from a multiplicative hash; the array is never more than half full, so a free slot ends
    // every search.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(object) ^ (form * 0x9E3779B97F4A7C15ULL);
    // Works as a remainder only because the size is a power of two: grow() starts at 64 and
    // doubles. With 64 slots the mask is 63, and a probe at slot 63 goes on at slot 0.
    const std::size_t mask = slots_.size() - 1;
    // Objects are aligned, so the low bits of their addresses hardly differ. The shift discards
    // the low bits of the product, which depend on those alone, and keeps bits that mix in the
    // higher ones.
    std::size_t slot = static_cast<std::size_t>((key * 0xFF51AFD7ED558CCDULL) >> 17) & mask;
    while (slots_[slot].object != nullptr && (slots_[slot].object != object || slots_[slot].form != form))
        slot = (slot + 1) & mask;
    return slot;
}

void DdlGen_Base::WrittenCreates::KeySet::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    // Entries cannot keep their positions, because a larger mask gives other slots; each is placed
    // again by its hash. used_ is unchanged, as the entries are only moved.
    for (const Slot& entry : old) {
        if (entry.object != nullptr)
            slots_[slotOf(entry.object, entry.form)] = entry;
    }
}

void DdlGen_Base::WrittenCreates::KeySet::insert(const void* object, std::uint64_t form)
{
    // A null object marks a free slot, so it cannot be stored as a key.
    if (object == nullptr)
        return;
    // Counts the entry about to be added. The first insert finds 2 > 0 and creates 64 slots; with
    // 32 in use, 66 > 64 doubles them to 128. It must run before slotOf, whose result would no
    // longer be right after growing. A pair already present may also trigger it.
    if (2 * (used_ + 1) > slots_.size())
        grow();
    Slot& slot = slots_[slotOf(object, form)];
    if (slot.object == nullptr) {
        slot = Slot{object, form};
        ++used_;
    }
}

bool DdlGen_Base::WrittenCreates::KeySet::contains(const void* object, std::uint64_t form) const
{
    // With used_ at 0 the array may not have been created yet, and slotOf needs at least one slot.
    if (used_ == 0 || object == nullptr)
        return false;
    return slots_[slotOf(object, form)].object != nullptr;
}

void DdlGen_Base::setLogStream(std::wostream* log)
{
    // The stream is not owned and must outlive its use here; null turns logging off.
    log_ = log;
}

} // namespace orvo::schema
