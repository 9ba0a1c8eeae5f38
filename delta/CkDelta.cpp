/*
 * Compares two check constraints and writes their search conditions as an extra text element. The
 * shared constraint attributes go through compareCommon, while the condition is handled here and
 * kept in a three-state flag that stays null when its option is off. Both constraints are held by
 * plain pointer and must outlive the delta.
 */
#include "delta/CkDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/NormalizeSqlText.h"
#include "foundation/util/TextRange.h"
#include "schema/CheckConstraint.h"

namespace orvo::delta {

CkDelta::CkDelta(const schema::CheckConstraint* oldConstraint, const schema::CheckConstraint* newConstraint) noexcept
    : old_(oldConstraint), new_(newConstraint)
{
}

CkDelta::~CkDelta() = default;

const schema::TableConstraint* CkDelta::getOldConstraint() const
{
    return old_;
}

const schema::TableConstraint* CkDelta::getNewConstraint() const
{
    return new_;
}

std::unique_ptr<CkDelta> CkDelta::compare(const schema::CheckConstraint* oldConstraint,
                                          const schema::CheckConstraint* newConstraint, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldConstraint && newConstraint);
    CkDelta delta(oldConstraint, newConstraint);
    delta.compareCommon(oldConstraint, newConstraint, options, options.getCheckName(), options.getCheckColumns(),
                        options.getCheckEnabledStatus(), options.getCheckValidated(), options.getCheckDeferability(),
                        options.getCheckInitialDeferState(), options.getCheckBad(), options.getCheckRely());
    // With the option off, two constraints whose conditions differ can still be equivalent, and no
    // condition element is written.
    if (options.getCheckSearchCondition()) {
        const std::wstring& oldText = oldConstraint->getSearchCondition();
        const std::wstring& newText = newConstraint->getSearchCondition();
        const util::TextRange oldTrimmed = util::trimmedRange(oldText);
        const util::TextRange newTrimmed = util::trimmedRange(newText);
        // Cheap test first: "empno > 0" with a trailing blank equals "empno > 0" after trimming,
        // so neither text is normalised. Only when the trimmed texts differ is the column rename
        // map fetched, and it is applied to the new text alone.
        if (util::rangesEqual(oldTrimmed.begin, oldTrimmed.end, newTrimmed.begin, newTrimmed.end))
            delta.searchConditionDiffers_ = false;
        else
            delta.searchConditionDiffers_ = normalizeSqlText(oldText, false, nullptr) !=
                                            normalizeSqlText(newText, true, renamedColumnsOf(*newConstraint, options));
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<CkDelta>(delta);
}

void CkDelta::writeExtraElements(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*) const
{
    // A condition that was compared and found equal is written too, with its differs argument
    // false, when some other attribute keeps the delta alive.
    if (!searchConditionDiffers_.isNull())
        writeTextElement(out, L"search-condition", level, indent, searchConditionDiffers_.isTrue(),
                         old_->getSearchCondition(), new_->getSearchCondition());
}

} // namespace orvo::delta
