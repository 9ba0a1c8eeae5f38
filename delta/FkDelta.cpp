/*
 * Runs a foreign key comparison and turns its outcome into property rows. compare fills a delta on
 * the stack, first with the attributes handled by compareCommon, then with the referenced key and
 * the rules, and returns a heap copy if something differs. Each flag has three states: null for
 * not compared, false for equal, true for different. The equivalence checks look for true, while
 * the writer skips null. The delta keeps the two constraint pointers and reads them again when it
 * writes, so both constraints must outlive it.
 */
#include "delta/FkDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/ForeignKey.h"
#include "schema/UniqueConstraint.h"

#include <string>

namespace orvo::delta {

namespace {

// Needs static storage because refOwner and refTable return it by reference.
const sql::Identifier kNoName;

// A null key means an unresolved reference; its row is still written, with kNoName in place of the
// owner.
const sql::Identifier& refOwner(const schema::UniqueConstraint* key)
{
    return key ? key->getSchemaName(nullptr) : kNoName;
}

const sql::Identifier& refTable(const schema::UniqueConstraint* key)
{
    return key ? key->getTableName() : kNoName;
}

std::wstring refColumns(const schema::UniqueConstraint* key)
{
    return key ? key->getColumns().getNamesText(L", ") : std::wstring();
}

} // namespace

FkDelta::FkDelta(const schema::ForeignKey* oldConstraint, const schema::ForeignKey* newConstraint) noexcept
    : old_(oldConstraint), new_(newConstraint)
{
}

FkDelta::~FkDelta() = default;

const schema::TableConstraint* FkDelta::getOldConstraint() const
{
    return old_;
}

const schema::TableConstraint* FkDelta::getNewConstraint() const
{
    return new_;
}

std::unique_ptr<FkDelta> FkDelta::compare(const schema::ForeignKey* oldConstraint,
                                          const schema::ForeignKey* newConstraint, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldConstraint && newConstraint);
    FkDelta delta(oldConstraint, newConstraint);
    // One switch governs both column lists, the one compareCommon handles and the referenced one
    // below.
    const bool columns = options.getForeignKeyColumns();
    delta.compareCommon(oldConstraint, newConstraint, options, options.getForeignKeyName(), columns,
                        options.getForeignKeyEnabledStatus(), options.getForeignKeyValidated(),
                        options.getForeignKeyDeferability(), options.getForeignKeyInitialDeferState(),
                        options.getForeignKeyBad(), options.getForeignKeyRely());
    const schema::UniqueConstraint* oldRef = oldConstraint->getReferencedKey();
    const schema::UniqueConstraint* newRef = newConstraint->getReferencedKey();
    if (!oldRef || !newRef) {
        // An unresolved reference on one side only is a difference; on both sides it is not.
        const bool differs = (oldRef == nullptr) != (newRef == nullptr);
        // With one side resolved the test is false != true, so both flags become true; with
        // neither resolved, true != true makes them false.
        delta.refTableOwnerDiffers_ = differs;
        delta.refTableNameDiffers_ = differs;
        if (columns)
            delta.refColumnsDiffers_ = differs;
    } else {
        // Kept untranslated because this name is the key for both the table renames and the column
        // renames.
        const sql::QualifiedName newTable = newRef->getTableQualifiedName(nullptr);
        // If the mappings turn DEV into APP, a reference to DEV.ORDERS becomes APP.ORDERS and
        // matches a working key that points at APP.ORDERS.
        const sql::QualifiedName translated = options.getRenamedTable(newTable, options.getSchemaMappings());
        delta.refTableOwnerDiffers_ = oldRef->getSchemaName(nullptr) != translated.getSchema();
        delta.refTableNameDiffers_ = oldRef->getTableName() != translated.getName();
        if (columns)
            delta.refColumnsDiffers_ = !oldRef->getColumns().hasSameColumns(
                newRef->getColumns(), options.getRenamedColumns(newTable), true, false);
    }
    // A rule whose switch is off keeps a null flag, so it neither counts as a difference nor gets
    // a row.
    if (options.getForeignKeyUpdateRule())
        delta.updateRuleDiffers_ = oldConstraint->getUpdateAction() != newConstraint->getUpdateAction();
    if (options.getForeignKeyDeleteRule())
        delta.deleteRuleDiffers_ = oldConstraint->getDeleteAction() != newConstraint->getDeleteAction();
    if (options.getForeignKeyMatchType())
        delta.matchTypeDiffers_ = oldConstraint->getMatchType() != newConstraint->getMatchType();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<FkDelta>(delta);
}

// Null flags count as no difference, which keeps switched-off properties out of both checks below.
bool FkDelta::anyOwnFlag() const noexcept
{
    return refTableOwnerDiffers_.isTrue() || refTableNameDiffers_.isTrue() || refColumnsDiffers_.isTrue() ||
           updateRuleDiffers_.isTrue() || deleteRuleDiffers_.isTrue() || matchTypeDiffers_.isTrue();
}

bool FkDelta::attributesDiffer() const
{
    return commonAttributesDiffer() || anyOwnFlag();
}

bool FkDelta::isEquivalent() const
{
    return commonIsEquivalent() && !anyOwnFlag();
}

// Equal properties get a row too. The names come straight from the keys, so with DEV mapped to APP
// the owner row can show APP and DEV and still be marked equal.
void FkDelta::writeExtraProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*) const
{
    const schema::UniqueConstraint* oldRef = old_->getReferencedKey();
    const schema::UniqueConstraint* newRef = new_->getReferencedKey();
    if (!refTableOwnerDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Ref'd Table Owner", refTableOwnerDiffers_.isTrue(), refOwner(oldRef),
                           refOwner(newRef));
    if (!refTableNameDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Ref'd Table Name", refTableNameDiffers_.isTrue(), refTable(oldRef),
                           refTable(newRef));
    if (!refColumnsDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Ref'd Columns", refColumnsDiffers_.isTrue(), L"string",
                         refColumns(oldRef), refColumns(newRef));
    if (!updateRuleDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Update Rule", updateRuleDiffers_.isTrue(), L"string",
                         old_->getUpdateActionText(), new_->getUpdateActionText());
    if (!deleteRuleDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Delete Rule", deleteRuleDiffers_.isTrue(), L"string",
                         old_->getDeleteActionText(), new_->getDeleteActionText());
    if (!matchTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Match Type", matchTypeDiffers_.isTrue(), L"string",
                         old_->getMatchTypeText(), new_->getMatchTypeText());
}

} // namespace orvo::delta
