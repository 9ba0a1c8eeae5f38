/*
 * Compares two primary or unique keys. The base class handles the attributes that constraints
 * share, driven by the unique key options passed to it, and this code adds the constraint type and
 * the columns of the supporting index. Both extra flags stay null when not compared, which keeps
 * them out of the equivalence test and out of the rows. compare works on a stack delta and returns
 * a heap copy if something differs.
 */
#include "delta/UkDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/Index.h"
#include "schema/UniqueConstraint.h"

namespace orvo::delta {

UkDelta::UkDelta(const schema::UniqueConstraint* oldConstraint, const schema::UniqueConstraint* newConstraint) noexcept
    : old_(oldConstraint), new_(newConstraint)
{
}

UkDelta::~UkDelta() = default;

// Defined here and not in the header because converting to the base class pointer needs the full
// definition of UniqueConstraint.
const schema::TableConstraint* UkDelta::getOldConstraint() const
{
    return old_;
}

const schema::TableConstraint* UkDelta::getNewConstraint() const
{
    return new_;
}

std::unique_ptr<UkDelta> UkDelta::compare(const schema::UniqueConstraint* oldConstraint,
                                          const schema::UniqueConstraint* newConstraint, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldConstraint && newConstraint);
    UkDelta delta(oldConstraint, newConstraint);
    // The options are passed by position, so their order must match the parameters of
    // compareCommon.
    delta.compareCommon(oldConstraint, newConstraint, options, options.getUniqueKeyName(),
                        options.getUniqueKeyColumns(), options.getUniqueKeyEnabledStatus(),
                        options.getUniqueKeyValidated(), options.getUniqueKeyDeferability(),
                        options.getUniqueKeyInitialDeferState(), options.getUniqueKeyBad(), options.getUniqueKeyRely());
    if (options.getUniqueKeyConstraintType())
        delta.constraintTypeDiffers_ = oldConstraint->getConstraintType() != newConstraint->getConstraintType();
    if (options.getUniqueKeySupportingIndex()) {
        const schema::Index* oldIndex = oldConstraint->getSupportingIndex();
        const schema::Index* newIndex = newConstraint->getSupportingIndex();
        // If either key lacks a supporting index the flag stays null, so gaining or losing an
        // index is not reported through it.
        if (oldIndex && newIndex) {
            // Renames are looked up by the table of the new index, under its unmapped owner, so
            // that renamed columns can be matched.
            const IdentMap* renames = options.getRenamedColumns(
                sql::QualifiedName(newIndex->getTableOwner(nullptr), newIndex->getTableName()));
            delta.indexColumnOrderDiffers_ =
                !oldIndex->getColumns().hasSameColumns(newIndex->getColumns(), renames, true, false);
        }
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<UkDelta>(delta);
}

// Adds the two extra flags to the base class answer. A further flag must be added both here and in
// isEquivalent, which ask the base class different questions.
bool UkDelta::attributesDiffer() const
{
    return commonAttributesDiffer() || constraintTypeDiffers_.isTrue() || indexColumnOrderDiffers_.isTrue();
}

bool UkDelta::isEquivalent() const
{
    return commonIsEquivalent() && !constraintTypeDiffers_.isTrue() && !indexColumnOrderDiffers_.isTrue();
}

void UkDelta::writeExtraProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*) const
{
    if (!constraintTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Constraint Type", constraintTypeDiffers_.isTrue(), L"string",
                         old_->getConstraintTypeText(), new_->getConstraintTypeText());
    // Only the state is written, equal or not equal, without the two column lists.
    if (!indexColumnOrderDiffers_.isNull())
        writeAnyPropertyRow(out, level, indent, L"Index Column Order",
                            indexColumnOrderDiffers_.isTrue() ? DeltaState::NotEqual : DeltaState::Equal);
}

} // namespace orvo::delta
