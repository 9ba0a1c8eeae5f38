// The script-safety checks of every writer: texts SQL*Plus would read as commands, unsafe names,
// and the warnings written for what is left out.
#include "ddl/DdlGen_Base.h"

#include "ddl/DdlScripter.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/SubpartTemplate.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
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
constexpr std::size_t kTailReserve = 100;

bool isSafeForSqlPlus(const std::wstring& text, bool inBlock)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::size_t room =
            DdlGen_Base::kSqlPlusLineLimit - (start == 0 ? kHeadReserve : 0) - (end == text.size() ? kTailReserve : 0);
        if (end - start >= room)
            return false;
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && util::isSpace(text[first]))
            ++first;
        while (last > first && util::isSpace(text[last - 1]))
            --last;
        if (last - first == 1 && (text[first] == L'/' || text[first] == L'.'))
            return false;
        if (first < last && text[first] == L'#')
            return false;
        if (!inBlock && first < last && text[last - 1] == L';')
            return false;
        start = end + 1;
    }
    return true;
}

bool startsWithWord(const std::wstring& text, std::size_t pos, const wchar_t* word)
{
    std::size_t index = 0;
    for (; word[index] != L'\0'; ++index) {
        if (pos + index >= text.size() || util::toUpper(text[pos + index]) != word[index])
            return false;
    }
    return pos + index == text.size() ||
           !(util::isLetter(text[pos + index]) || util::isDigit(text[pos + index]) || text[pos + index] == L'_' ||
             text[pos + index] == L'$' || text[pos + index] == L'#');
}

// True when "Create " followed by the source starts a block for SQL*Plus.
bool startsBlock(const std::wstring& source)
{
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
    return text.empty() || isSafeForSqlPlus(text, false);
}

bool DdlGen_Base::isScriptSafeBlockText(const std::wstring& text)
{
    return text.empty() || isSafeForSqlPlus(text, true);
}

bool DdlGen_Base::isScriptSafeSource(const std::wstring& source)
{
    return isSafeForSqlPlus(source, startsBlock(source));
}

namespace {

// Throws for a name holding a control character, which is shown as its code point.
void refuseUnsafeName(const char* operation, const wchar_t* begin, const wchar_t* end)
{
    const std::wstring shown = shownSchemaName(std::wstring(begin, end));
    throw RefusedNameError(std::string(operation) + "(): refused the name \"" + transcode::toUtf8Lenient(shown) +
                                "\", which holds a control character.");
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

void DdlGen_Base::requireSafeName(const char* operation, const sql::Identifier& name)
{
    if (name.hasControl())
        refuseUnsafeName(operation, name.begin(), name.end());
}

void DdlGen_Base::requireSafeNames(const char* operation, std::initializer_list<const sql::Identifier*> names)
{
    for (const sql::Identifier* name : names)
        requireSafeName(operation, *name);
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

bool DdlGen_Base::isSafeName(const sql::Identifier& name)
{
    return !name.hasControl();
}

bool DdlGen_Base::areColumnNamesSafe(const ColumnList& columns)
{
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        const ColumnObject* const entry = columns.entryAt(id);
        if (entry != nullptr && !isSafeName(entry->getName()))
            return false;
    }
    return true;
}

namespace {

const TablePartitioning* partitioningOf(const Table& table)
{
    switch (table.getOrganizationType()) {
    case tableorg::kHeap:
        return static_cast<const TableOrgHeap&>(*table.getOrganization()).getPartitioning();
    case tableorg::kIndexOrganized:
        return static_cast<const TableOrgIot&>(*table.getOrganization()).getPartitioning();
    default:
        return nullptr;
    }
}

bool arePartitionNamesSafe(const TablePartitioning& partitioning)
{
    for (unsigned position = 1; position <= partitioning.getSubpartTemplateCount(); ++position) {
        const SubpartTemplate* entry = partitioning.getSubpartTemplate(position);
        if (entry != nullptr && !DdlGen_Base::isSafeName(entry->getName()))
            return false;
    }
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition* partition = partitioning.getTablePartitioning(position);
        if (partition == nullptr)
            continue;
        if (!DdlGen_Base::isSafeName(partition->getName()))
            return false;
        for (unsigned sub = 1; sub <= partition->getSubpartitionCount(); ++sub) {
            const TableSubpartition* subpartition = partition->getTableSubpartitioning(sub);
            if (subpartition != nullptr && !DdlGen_Base::isSafeName(subpartition->getName()))
                return false;
        }
    }
    return DdlGen_Base::areColumnNamesSafe(partitioning.getPartitionKeyColumns()) &&
           DdlGen_Base::areColumnNamesSafe(partitioning.getSubpartitionKeyColumns());
}

bool areKeyNamesSafe(const UniqueConstraint& key)
{
    return DdlGen_Base::isSafeName(key.getName()) && DdlGen_Base::areColumnNamesSafe(key.getColumns());
}

} // namespace

bool DdlGen_Base::areTableClauseNamesSafe(const Table& table, unsigned flags)
{
    for (const NotNullConstraint* constraint : table.getNotNullConstraints()) {
        if (!isSafeName(constraint->getName()))
            return false;
    }
    const PrimaryKey* key = table.getPrimaryKey();
    if (table.getOrganizationType() == tableorg::kIndexOrganized && key != nullptr && !areKeyNamesSafe(*key))
        return false;
    if (table.getOrganizationType() == tableorg::kClustered) {
        const auto& clustered = static_cast<const TableOrgClustered&>(*table.getOrganization());
        if (!isSafeName(clustered.getClusterOwner(nullptr)) || !isSafeName(clustered.getClusterName()) ||
            !areColumnNamesSafe(clustered.getClusterColumns()))
            return false;
    }
    if ((flags & physflag::kPartitioning) != 0) {
        const TablePartitioning* partitioning = partitioningOf(table);
        if (partitioning != nullptr && !arePartitionNamesSafe(*partitioning))
            return false;
    }
    if ((flags & physflag::kLobStorage) != 0) {
        for (const LOBStorage* storage : table.getLOBStorages()) {
            if (!storage->isGeneratedName() && !isSafeName(storage->getSegmentName()))
                return false;
        }
    }
    return true;
}

bool DdlGen_Base::areIndexNamesSafe(const Index& index)
{
    if (!isSafeName(index.getSchemaName(nullptr)) || !isSafeName(index.getName()) ||
        !isSafeName(index.getTableOwner(nullptr)) || !isSafeName(index.getTableName()) ||
        !areColumnNamesSafe(index.getColumns()))
        return false;
    const IndexPartitioning* partitioning = index.getPartitioning();
    if (partitioning == nullptr)
        return true;
    for (unsigned position = 1; position <= partitioning->getPartitionCount(); ++position) {
        const IndexPartition* partition = partitioning->getIndexPartitioning(position);
        if (partition != nullptr && !isSafeName(partition->getName()))
            return false;
    }
    return areColumnNamesSafe(partitioning->getPartitioningKeyColumns());
}

bool DdlGen_Base::areObjectNamesSafe(const SchemaObject& object)
{
    return isSafeName(object.getSchemaName(nullptr)) && isSafeName(object.getName());
}

bool DdlGen_Base::areObjectNamesSafe(const Synonym& synonym)
{
    return areObjectNamesSafe(static_cast<const SchemaObject&>(synonym)) &&
           isSafeName(synonym.getObjectOwner(nullptr)) && isSafeName(synonym.getObjectName()) &&
           isSafeName(synonym.getDatabaseLink());
}

bool DdlGen_Base::areObjectNamesSafe(const View& view)
{
    return areObjectNamesSafe(static_cast<const SchemaObject&>(view)) && areColumnNamesSafe(view.getColumns());
}

bool DdlGen_Base::areObjectNamesSafe(const Cluster& cluster)
{
    return areObjectNamesSafe(static_cast<const SchemaObject&>(cluster)) && areColumnNamesSafe(cluster.getColumns());
}

bool DdlGen_Base::areObjectNamesSafe(const DatabaseLink& link)
{
    return areObjectNamesSafe(static_cast<const SchemaObject&>(link)) && isSafeName(link.getUserName()) &&
           isSafeName(link.getAuthUserName());
}

bool DdlGen_Base::areObjectNamesSafe(const Trigger& trigger)
{
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    return areObjectNamesSafe(static_cast<const SchemaObject&>(trigger)) &&
           isSafeName(trigger.getTableOwner(nullptr)) && isSafeName(base.getSchema()) && isSafeName(base.getName()) &&
           isSafeName(trigger.getColumnName()) && isSafeName(trigger.getRefOld()) && isSafeName(trigger.getRefNew()) &&
           isSafeName(trigger.getRefParent()) && areColumnNamesSafe(trigger.getColumns());
}

bool DdlGen_Base::areTablePartNamesSafe(const Table& table)
{
    if (!isSafeName(table.getSchemaName(nullptr)) || !isSafeName(table.getName()) ||
        !areColumnNamesSafe(table.getColumns()) ||
        !areTableClauseNamesSafe(table, physflag::kPartitioning | physflag::kLobStorage))
        return false;
    for (const CheckConstraint* check : table.getCheckConstraints()) {
        if (!isSafeName(check->getName()) || !areColumnNamesSafe(check->getColumns()))
            return false;
    }
    if (const PrimaryKey* key = table.getPrimaryKey(); key != nullptr && !areKeyNamesSafe(*key))
        return false;
    for (const UniqueKey* key : table.getUniqueKeys()) {
        if (!areKeyNamesSafe(*key))
            return false;
    }
    for (const ForeignKey* key : table.getForeignKeys()) {
        if (!isSafeName(key->getName()) || !areColumnNamesSafe(key->getColumns()))
            return false;
        const UniqueConstraint* referenced = key->getReferencedKey();
        if (referenced != nullptr &&
            (!isSafeName(referenced->getSchemaName(nullptr)) || !isSafeName(referenced->getTableName()) ||
             !areKeyNamesSafe(*referenced)))
            return false;
    }
    for (const Index* index : table.getIndexes(false)) {
        if (!areIndexNamesSafe(*index))
            return false;
    }
    for (const Trigger* trigger : table.getTriggers()) {
        if (!areObjectNamesSafe(*trigger))
            return false;
    }
    return true;
}

void DdlGen_Base::writeUnsafeNameWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name)
{
    ++leftOutCount_;
    writeWarning(out, std::wstring(kind) + L" \"" + shownSchemaName(owner.toString()) + L"\".\"" +
                          shownSchemaName(name.toString()) + L"\" left out: a name holds a control character.");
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
    out << L"/* WARNING: " << safe << L" */\n";
    logWarning(text);
}

void DdlGen_Base::logWarning(const std::wstring& text)
{
    if (log_ != nullptr)
        *log_ << L"WARNING: " << text << L'\n';
}

void DdlGen_Base::writeUnsafeTextWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name)
{
    ++leftOutCount_;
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
    writtenCreates_.keys.insert(object, kSafeTextsForm | flags);
}

bool DdlGen_Base::wereTextsFoundSafe(const void* object, unsigned flags) const
{
    return writtenCreates_.keys.contains(object, kSafeTextsForm | flags);
}

void DdlGen_Base::setCreateJournal(std::vector<CreateNote>* journal)
{
    writtenCreates_.journal = journal;
}

void DdlGen_Base::copyCreateNotes(const DdlGen_Base& other)
{
    writtenCreates_.keys = other.writtenCreates_.keys;
}

void DdlGen_Base::WrittenCreates::KeySet::clear()
{
    if (used_ == 0)
        return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

std::size_t DdlGen_Base::WrittenCreates::KeySet::slotOf(const void* object, std::uint64_t form) const
{
    // Linear probing from a multiplicative hash; the array is never more than half full, so a free slot ends
    // every search.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(object) ^ (form * 0x9E3779B97F4A7C15ULL);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((key * 0xFF51AFD7ED558CCDULL) >> 17) & mask;
    while (slots_[slot].object != nullptr && (slots_[slot].object != object || slots_[slot].form != form))
        slot = (slot + 1) & mask;
    return slot;
}

void DdlGen_Base::WrittenCreates::KeySet::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& entry : old) {
        if (entry.object != nullptr)
            slots_[slotOf(entry.object, entry.form)] = entry;
    }
}

void DdlGen_Base::WrittenCreates::KeySet::insert(const void* object, std::uint64_t form)
{
    if (object == nullptr)
        return;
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
    if (used_ == 0 || object == nullptr)
        return false;
    return slots_[slotOf(object, form)].object != nullptr;
}

void DdlGen_Base::setLogStream(std::wostream* log)
{
    log_ = log;
}

} // namespace orvo::schema
