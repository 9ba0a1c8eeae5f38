/*
 * Compares two NOT NULL constraints by handing the matching switches from the options to the
 * comparison shared by the constraint deltas. The result is built as a local object and reaches
 * the heap only when it holds a difference.
 */
#include "delta/NNDelta.h"

#include "delta/DeltaOptions.h"
#include "schema/NotNullConstraint.h"

namespace orvo::delta {

NNDelta::NNDelta(const schema::NotNullConstraint* oldConstraint,
                 const schema::NotNullConstraint* newConstraint) noexcept
    : old_(oldConstraint), new_(newConstraint)
{
}

NNDelta::~NNDelta() = default;

// Defined here and not in the header, because turning the pointer into one to the base class needs
// the full definition of NotNullConstraint.
const schema::TableConstraint* NNDelta::getOldConstraint() const
{
    return old_;
}

const schema::TableConstraint* NNDelta::getNewConstraint() const
{
    return new_;
}

std::unique_ptr<NNDelta> NNDelta::compare(const schema::NotNullConstraint* oldConstraint,
                                          const schema::NotNullConstraint* newConstraint, const DeltaOptions& options)
{
    // Both sides must exist: a constraint found on one side only is not a case for this function.
    ORVO_DELTA_ASSERT(oldConstraint && newConstraint);
    NNDelta delta(oldConstraint, newConstraint);
    delta.compareCommon(oldConstraint, newConstraint, options, options.getNotNullName(), false,
                        options.getNotNullEnabledStatus(), options.getNotNullValidated(),
                        options.getNotNullDeferability(), options.getNotNullInitialDeferState(),
                        options.getNotNullBad(), options.getNotNullRely());
    if (delta.isEquivalent())
        return nullptr;
    // Copies the local delta, which is why the class keeps its copy constructor.
    return std::make_unique<NNDelta>(delta);
}

} // namespace orvo::delta
