// The table pass: every statement of one table in a fixed order, keys recreated on indexes of the same names.
#include "ddl/DdlObjectPasses.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlKeyBlocks.h"
#include "ddl/DdlPrivColl.h"
#include "ddl/DdlTableColumns.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <ostream>
#include <vector>

namespace orvo::schema {

namespace {

// The lists of one table live in the pass's own arena: a table seldom has more than a few keys and indexes.
using KeyList = std::pmr::vector<const UniqueConstraint*>;
using IndexList = std::pmr::vector<const Index*>;

constexpr int kIndexOrganized = 3;

bool isOrdinaryIndex(const Index& index)
{
    const int type = index.getIndexType();
    return (type == Index::kNormal || type == Index::kBitmap || type == Index::kAnsi || type == Index::kDomain) &&
           !index.isFunctionBased();
}

/// Of the key's kind, the unique and deferrable flags must agree: a unique index for a key that is not
/// deferrable, a non-unique one for a deferrable key.
bool fits(const UniqueConstraint& key, const Index& index)
{
    return index.isUnique() != key.isDeferrable();
}

bool sameColumns(const Index& index, const UniqueConstraint& key)
{
    return index.getColumns().hasSameColumns(key.getColumns(), nullptr, true, false);
}

bool covers(const Index& index, const UniqueConstraint& key)
{
    return index.getColumns().hasSameColumns(key.getColumns(), nullptr, false, true);
}

/// The state argument of a NOT NULL, CHECK or FOREIGN KEY constraint: 0 disabled, 1 enabled, 2 validated.
int constraintState(const TableConstraint& constraint, DdlContentMask mask, DdlContentMask enableBit)
{
    if (!has(mask, enableBit) || !constraint.isEnabled())
        return 0;
    if (!has(mask, DdlContentValidateAsDefined))
        return 1;
    return has(mask, DdlContentValidateAlways) || constraint.isValidated() ? 2 : 1;
}

bool validatesKey(const UniqueConstraint& key, DdlContentMask mask)
{
    return has(mask, DdlContentValidateAsDefined) && (has(mask, DdlContentValidateAlways) || key.isValidated());
}

class TablePass {
public:
    TablePass(std::wostream& out, DdlGenerator& generator, const Table& table, DdlContentMask mask,
              SchemaSwitchCallback callback, void* context)
        : out_(out), generator_(generator), table_(table), mask_(mask), callback_(callback), context_(context),
          map_(generator.getIdentMap()), owner_(table.getSchemaName(map_)), flags_(ddlPhysicalAttributeFlags(mask)),
          keys_(&arena_)
    {
    }

    void run();

private:
    void switchTo(const sql::Identifier& schema)
    {
        switchDdlSchema(out_, generator_, schema, mask_, callback_, context_);
    }
    void switchToOwner() { switchTo(owner_); }
    void switchToIndexOwner(const Index& index) { switchTo(index.getSchemaName(map_)); }
    void switchToIndexedTableOwner(const Index& index) { switchTo(index.getTableOwner(map_)); }

    int keyValidateMode(const UniqueConstraint& key) const { return validatesKey(key, mask_) ? 1 : 2; }
    bool isCandidate(const Index& index) const
    {
        return index.getIndexType() == Index::kNormal && index.getSchemaName(map_) == owner_ &&
               !index.hasDescendingColumns();
    }
    /// Removes the keys that the index supports from the key list, in key-list order.
    KeyList collectKeys(const Index& index);
    /// The first collected key whose columns equal the index's and that fits it; null when none.
    static const UniqueConstraint* chooseKey(const KeyList& keys, const Index& index);
    static void drop(KeyList& keys, const UniqueConstraint* key)
    {
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    }

    unsigned tableFlags() const;
    /// What the table's CREATE depends on besides the table: its flags and the NOT NULL mode.
    std::uint64_t createForm() const;
    int notNullMode() const;
    /// False when the generator left the table out.
    bool writeTable();
    /// Without CREATE TABLE in the mask: true when the table would be left out, so its other parts are too.
    bool isLeftOut();
    /// Whether the table or one of its columns has grants: most have none, and their list is not built.
    bool hasGrants() const;
    void writeComments();
    void writeConstraints();
    void buildKeyList();
    void writeKeysAndIndexes();
    void writeKeysCurrentMethod();
    void writeKeysOlderMethod();
    void writeTemporaryKey(const Index& index);
    /// The key's ADD CONSTRAINT; false when the generator left it out, so that nothing naming it follows.
    bool addKey(const UniqueConstraint& key, int enableMode, int validateMode, int usingIndexMode, bool omitName);
    void writeOtherIndexes();

    std::wostream& out_;
    DdlGenerator& generator_;
    const Table& table_;
    const DdlContentMask mask_;
    const SchemaSwitchCallback callback_;
    void* const context_;
    const IdentMap* const map_;
    const sql::Identifier& owner_;
    const unsigned flags_;
    std::array<std::byte, 512> arenaBytes_;
    std::pmr::monotonic_buffer_resource arena_{arenaBytes_.data(), arenaBytes_.size()};
    KeyList keys_;
};

void TablePass::run()
{
    // A table left out for an unsafe text is left out whole: no DROP, nothing that depends on it.
    if (has(mask_, DdlContentTables) ? !writeTable() : isLeftOut())
        return;
    if (has(mask_, DdlContentComments))
        writeComments();
    if (has(mask_, DdlContentGrants) && hasGrants())
        writeGrantsDdl(out_, generator_, DdlPrivColl::build(table_), mask_, callback_, context_);
    writeConstraints();
    if (has(mask_, DdlContentUniqueKeys | DdlContentTableIndexes)) {
        buildKeyList();
        writeKeysAndIndexes();
    }
    if (has(mask_, DdlContentForeignKeys)) {
        for (const ForeignKey* key : table_.getForeignKeys()) {
            switchToOwner();
            generator_.writeAddForeignKeyConstraint(out_, *key,
                                                    constraintState(*key, mask_, DdlContentEnableForeignKeys));
        }
    }
    writeOtherIndexes();
    if (has(mask_, DdlContentObjectTriggers)) {
        for (const Trigger* trigger : table_.getTriggers())
            writeTriggerDdl(out_, generator_, *trigger, mask_ & ~DdlContentDrop, callback_, context_);
    }
}

unsigned TablePass::tableFlags() const
{
    unsigned result = flags_ | physflag::kColumnDefaults;
    if (has(mask_, DdlContentLobStorage))
        result |= physflag::kLobStorage;
    return result;
}

int TablePass::notNullMode() const
{
    if (has(mask_, DdlContentNotNulls) && has(mask_, DdlContentNotNullsInline))
        return has(mask_, DdlContentEnableNotNulls) ? 1 : 3;
    return 0;
}

std::uint64_t TablePass::createForm() const
{
    return (static_cast<std::uint64_t>(tableFlags()) << 8) | static_cast<std::uint8_t>(notNullMode());
}

bool TablePass::writeTable()
{
    switchToOwner();
    const bool written = writeDropAndCreate(
        out_, generator_, has(mask_, DdlContentDrop),
        [this](std::wostream& out, DdlGenerator& generator) { generator.writeDropTable(out, table_, true); },
        [this](std::wostream& out, DdlGenerator& generator) {
            generator.writeCreateTable(out, table_, tableFlags(), notNullMode(), nullptr, 0);
        },
        [this](const DdlGenerator& generator) { return generator.leavesOutTable(table_, tableFlags()); });
    if (written)
        generator_.noteCreateWritten(&table_, createForm());
    return written;
}

bool TablePass::isLeftOut()
{
    // The container table of a materialized view is never created by this pass.
    if (table_.getContainerType() == 1 || (mask_ & ~(DdlContentSwitchSchema | DdlContentDrop)) == 0)
        return false;
    // A CREATE of the same form that an earlier pass wrote, or found whole, is not left out now either.
    const std::uint64_t form = createForm();
    if (generator_.wasCreateWritten(&table_, form))
        return false;
    const bool leftOut = leavesOutObject(
        out_, generator_,
        [this](std::wostream& out, DdlGenerator& generator) {
            generator.writeCreateTable(out, table_, tableFlags(), notNullMode(), nullptr, 0);
        },
        [this](const DdlGenerator& generator) { return generator.leavesOutTable(table_, tableFlags()); });
    if (!leftOut)
        generator_.noteCreateWritten(&table_, form);
    return leftOut;
}

bool TablePass::hasGrants() const
{
    if (!table_.getGrants().isEmpty())
        return true;
    const unsigned count = table_.getColumns().getColumnCount();
    for (unsigned position = 1; position <= count; ++position) {
        if (!tableColumnAt(table_, position)->getGrants().isEmpty())
            return true;
    }
    return false;
}

void TablePass::writeComments()
{
    switchToOwner();
    generator_.writeTableComment(out_, table_, false);
    for (unsigned position = 1; position <= table_.getColumnCount(); ++position)
        generator_.writeColumnComment(out_, table_, position, false);
}

void TablePass::writeConstraints()
{
    if (has(mask_, DdlContentNotNulls) && !has(mask_, DdlContentNotNullsInline)) {
        for (const NotNullConstraint* constraint : table_.getNotNullConstraints()) {
            switchToOwner();
            generator_.writeAddNotNull(out_, *constraint,
                                       constraintState(*constraint, mask_, DdlContentEnableNotNulls));
        }
    }
    if (has(mask_, DdlContentChecks)) {
        for (const CheckConstraint* constraint : table_.getCheckConstraints()) {
            switchToOwner();
            generator_.writeAddCheckConstraint(out_, *constraint,
                                               constraintState(*constraint, mask_, DdlContentEnableChecks));
        }
    }
}

void TablePass::buildKeyList()
{
    // An index-organized table's primary key is part of its CREATE TABLE.
    const PrimaryKey* primaryKey = table_.getPrimaryKey();
    if (primaryKey != nullptr && table_.getOrganizationType() != kIndexOrganized)
        keys_.push_back(primaryKey);
    for (const UniqueKey* key : table_.getUniqueKeys())
        keys_.push_back(key);
}

KeyList TablePass::collectKeys(const Index& index)
{
    KeyList collected(&arena_);
    for (const UniqueConstraint* key : keys_) {
        if (key->getSupportingIndex() == &index)
            collected.push_back(key);
    }
    for (const UniqueConstraint* key : collected)
        drop(keys_, key);
    return collected;
}

const UniqueConstraint* TablePass::chooseKey(const KeyList& keys, const Index& index)
{
    for (const UniqueConstraint* key : keys) {
        if (sameColumns(index, *key) && fits(*key, index))
            return key;
    }
    return nullptr;
}

void TablePass::writeKeysAndIndexes()
{
    const bool keys = has(mask_, DdlContentUniqueKeys);
    const bool indexes = has(mask_, DdlContentTableIndexes);
    if (keys && indexes) {
        if (generator_.canNameSupportingIndex() && generator_.canKeepSupportingIndex())
            writeKeysCurrentMethod();
        else
            writeKeysOlderMethod();
    } else if (indexes) {
        for (const Index* index : table_.getIndexes(true)) {
            if (isOrdinaryIndex(*index) && !index->isGenerated()) {
                switchToIndexOwner(*index);
                generator_.writeCreateIndex(out_, *index, flags_);
            }
        }
    } else if (keys && !keys_.empty()) {
        switchToOwner();
        for (const UniqueConstraint* key : keys_)
            generator_.writeAddKeyConstraint(out_, *key, flags_, 2, 2, 0, false);
    }
}

// The server names an index that a constraint creates implicitly, so a system-named index is recreated by
// adding its key with USING INDEX and the physical attributes; the PL/SQL blocks then find the
// system-named constraint or index by its columns.
void TablePass::writeKeysCurrentMethod()
{
    IndexList userNamed(&arena_);
    IndexList systemNamed(&arena_);
    for (const Index* index : table_.getIndexes(true)) {
        if (isOrdinaryIndex(*index))
            (index->isGenerated() ? systemNamed : userNamed).push_back(index);
    }

    for (const Index* index : systemNamed) {
        if (!isCandidate(*index))
            continue;
        KeyList collected = collectKeys(*index);
        const UniqueConstraint* chosen = chooseKey(collected, *index);
        switchToOwner();
        if (chosen == nullptr) {
            writeTemporaryKey(*index);
        } else if (!chosen->isGenerated() && !generator_.canRenameConstraint()) {
            // Created without its name and dropped, keeping the index; added again below by its name.
            if (addKey(*chosen, 1, 2, 1, true))
                generator_.writeDropKeyConstraint(out_, *chosen, false, false, true);
        } else if (!chosen->isGenerated()) {
            if (addKey(*chosen, 1, keyValidateMode(*chosen), 1, true))
                writeRenameKeyConstraintBlock(out_, generator_, *chosen);
            drop(collected, chosen);
        } else {
            addKey(*chosen, 1, keyValidateMode(*chosen), 1, false);
            drop(collected, chosen);
        }
        for (const UniqueConstraint* key : collected) {
            if (addKey(*key, 2, 2, 0, false) && key->isEnabled())
                writeEnableKeyUsingIndexBlock(out_, generator_, *key);
        }
    }

    for (const Index* index : userNamed) {
        switchToIndexedTableOwner(*index);
        generator_.writeCreateIndex(out_, *index, flags_);
    }

    if (keys_.empty())
        return;
    switchToOwner();
    for (const UniqueConstraint* key : keys_) {
        const Index* index = key->getSupportingIndex();
        if (!addKey(*key, 2, 2, 0, false) || !key->isEnabled() || index == nullptr)
            continue;
        if (index->isGenerated())
            out_ << L"/* ERROR: Unexpected system named index for unique constraint */\n\n";
        else
            generator_.writeEnableKeyConstraint(out_, *key, flags_, validatesKey(*key, mask_), false, 2);
    }
}

// A system-named index without a key of its own: an anonymous unique constraint creates it, and dropping
// the constraint keeps it.
void TablePass::writeTemporaryKey(const Index& index)
{
    Table* indexTable = dynamic_cast<Table*>(index.getTable());
    if (indexTable == nullptr)
        indexTable = const_cast<Table*>(&table_);
    const int deferrable = index.isUnique() ? deferrability::kNotDeferrable : deferrability::kInitiallyImmediate;
    UniqueKey key(indexTable, sql::Identifier(), true, deferrable, false, false, false);
    const ColumnList& columns = index.getColumns();
    for (unsigned position = 1; position <= columns.getColumnCount(); ++position)
        key.addColumn(columns.getColumn(position)->getSqlText());
    key.setSupportingIndex(index.getQualifiedName());
    generator_.writeAddKeyConstraint(out_, key, flags_, 1, 2, 1, false);
    generator_.writeDropKeyConstraint(out_, key, false, false, true);
}

// Without a named USING INDEX clause, a key's index is created first (the key then uses it) or by the key
// itself when it is system-named.
void TablePass::writeKeysOlderMethod()
{
    IndexList keyIndexes(&arena_);
    for (const UniqueConstraint* key : keys_) {
        const Index* own = key->getSupportingIndex();
        if (own == nullptr)
            continue;
        const auto found = std::find_if(keyIndexes.begin(), keyIndexes.end(), [&](const Index* listed) {
            return listed == own || (covers(*listed, *key) && fits(*key, *own));
        });
        if (found == keyIndexes.end()) {
            keyIndexes.push_back(own);
        } else if (*found != own) {
            const Index* before = *found;
            keyIndexes.erase(std::remove(keyIndexes.begin(), keyIndexes.end(), own), keyIndexes.end());
            keyIndexes.insert(std::find(keyIndexes.begin(), keyIndexes.end(), before), own);
        }
    }

    IndexList others(&arena_);
    for (const Index* index : table_.getIndexes(true)) {
        const int type = index->getIndexType();
        const bool listed = std::find(keyIndexes.begin(), keyIndexes.end(), index) != keyIndexes.end();
        if ((type == Index::kNormal && !index->isFunctionBased() && !listed) || type == Index::kBitmap ||
            type == Index::kAnsi || type == Index::kDomain)
            others.push_back(index);
    }

    for (const Index* index : keyIndexes) {
        if (!isCandidate(*index))
            continue;
        KeyList collected = collectKeys(*index);
        switchToIndexedTableOwner(*index);
        const UniqueConstraint* chosen = index->isGenerated() ? chooseKey(collected, *index) : nullptr;
        if (chosen == nullptr) {
            if (index->isGenerated())
                out_ << L"/* WARNING: PK/UK not found for the following system named index. */\n";
            generator_.writeCreateIndex(out_, *index, flags_);
        } else {
            generator_.writeAddKeyConstraint(out_, *chosen, flags_, 0, keyValidateMode(*chosen), 1, false);
            drop(collected, chosen);
        }
        for (const UniqueConstraint* key : collected) {
            if (addKey(*key, 2, 2, 0, false) && key->isEnabled())
                generator_.writeEnableKeyConstraint(out_, *key, flags_, validatesKey(*key, mask_), false, 0);
        }
    }

    for (const Index* index : others) {
        switchToIndexedTableOwner(*index);
        generator_.writeCreateIndex(out_, *index, flags_);
    }

    if (keys_.empty())
        return;
    switchToOwner();
    for (const UniqueConstraint* key : keys_) {
        if (addKey(*key, 2, 2, 0, false) && key->isEnabled())
            out_ << L"/* ERROR: The above constraint should not be enabled! */\n\n";
    }
}

bool TablePass::addKey(const UniqueConstraint& key, int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    const unsigned before = generator_.getLeftOutCount();
    generator_.writeAddKeyConstraint(out_, key, flags_, enableMode, validateMode, usingIndexMode, omitName);
    return generator_.getLeftOutCount() == before;
}

void TablePass::writeOtherIndexes()
{
    if (has(mask_, DdlContentBitmapJoinIndexes)) {
        for (const Index* index : table_.getIndexes(true)) {
            if (index->getIndexType() == Index::kBitmapJoin) {
                switchToIndexOwner(*index);
                generator_.writeCreateIndex(out_, *index, flags_);
            }
        }
    }
    if (has(mask_, DdlContentFunctionIndexes)) {
        for (const Index* index : table_.getIndexes(true)) {
            if (!index->isGenerated() && index->isFunctionBased()) {
                switchToIndexOwner(*index);
                generator_.writeCreateIndex(out_, *index, flags_);
            }
        }
    }
}

} // namespace

void writeTableDdl(std::wostream& out, DdlGenerator& generator, const Table& table, DdlContentMask mask,
                   SchemaSwitchCallback callback, void* context)
{
    TablePass(out, generator, table, mask, callback, context).run();
}

} // namespace orvo::schema
