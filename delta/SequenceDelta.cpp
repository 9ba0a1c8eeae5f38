/*
 * Compares two sequences property by property and writes the outcome as a sequence element. Each
 * property has a three-state flag: null for not compared, false for equal, true for different.
 * compare() sets the flags that the options select and returns null if nothing differs; writeXml()
 * later uses the same flags to choose its rows and reads the values from the two sequences. Those
 * are held by plain pointer and must outlive the delta.
 */
#include "delta/SequenceDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ObjGrants.h"
#include "schema/Sequence.h"

namespace orvo::delta {

SequenceDelta::SequenceDelta(const schema::Sequence* oldObj, const schema::Sequence* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

SequenceDelta::~SequenceDelta() = default;

std::unique_ptr<Delta> SequenceDelta::compare(const schema::Sequence* oldObj, const schema::Sequence* newObj,
                                              const DeltaOptions& options)
{
    // Both sequences are dereferenced throughout, so a pair with one side missing does not belong
    // here.
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<SequenceDelta>(oldObj, newObj);
    if (options.getSequenceName()) {
        // The new side's owner is taken through the schema mappings before the comparison, so
        // owners that differ only by a configured mapping count as equal.
        delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
        delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    }
    if (options.getSequenceMinimum())
        delta->minimumDiffers_ = !(oldObj->getMinValue() == newObj->getMinValue());
    if (options.getSequenceMaximum())
        delta->maximumDiffers_ = !(oldObj->getMaxValue() == newObj->getMaxValue());
    if (options.getSequenceIncrement())
        delta->incrementDiffers_ = !(oldObj->getIncrement() == newObj->getIncrement());
    if (options.getSequenceCacheSize())
        delta->cacheSizeDiffers_ = oldObj->getCacheSize() != newObj->getCacheSize();
    if (options.getSequenceCycle())
        delta->cycleDiffers_ = oldObj->isCycle() != newObj->isCycle();
    if (options.getSequenceOrder())
        delta->orderDiffers_ = oldObj->isOrder() != newObj->isOrder();
    // If just one side has a last number, neither start value nor last number is compared and both
    // flags stay null. With last numbers 120 and 340 on the two sides, only the last number can be
    // compared, whatever the start values are.
    const bool oldHasLast = !oldObj->getLastNumber().isNull();
    const bool newHasLast = !newObj->getLastNumber().isNull();
    // A captured sequence has moved past its start value: only the last numbers say anything then.
    if (options.getSequenceStartWith() && !oldHasLast && !newHasLast)
        delta->startWithDiffers_ = !(oldObj->getStartWith() == newObj->getStartWith());
    if (options.getSequenceLastNumber() && oldHasLast && newHasLast)
        delta->lastNumberDiffers_ = !(oldObj->getLastNumber() == newObj->getLastNumber());
    if (options.getSequenceGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldObj->getGrants(), &newObj->getGrants(), options,
                                                      options.getSequenceGrantOption());
    // No restart request can exist yet, so the flags and the grants delta alone decide here.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

// Any mode other than NoReset makes isEquivalent() false, even when no property differs. The value
// belongs to ResetToValue; for the other modes the caller has to pass a null number to keep what
// getResetValue() promises.
void SequenceDelta::setResetRequest(int mode, const dbi::Number& value)
{
    resetMode_ = mode;
    resetValue_ = value;
}

bool SequenceDelta::anyCompared() const noexcept
{
    // A new flag has to be added to this list and to the one in propertiesDiffer(). If it were
    // missing there, a pair differing in that property alone would be dropped by compare() as
    // equivalent.
    for (const bdt::Boolean* flag :
         {&ownerDiffers_, &nameDiffers_, &minimumDiffers_, &maximumDiffers_, &incrementDiffers_, &cacheSizeDiffers_,
          &cycleDiffers_, &orderDiffers_, &startWithDiffers_, &lastNumberDiffers_})
        if (!flag->isNull())
            return true;
    return false;
}

bool SequenceDelta::propertiesDiffer() const noexcept
{
    // A null flag is not true, so a property that was not compared never counts as a difference.
    // Grants are not covered here; isEquivalent() looks at their delta separately.
    for (const bdt::Boolean* flag :
         {&ownerDiffers_, &nameDiffers_, &minimumDiffers_, &maximumDiffers_, &incrementDiffers_, &cacheSizeDiffers_,
          &cycleDiffers_, &orderDiffers_, &startWithDiffers_, &lastNumberDiffers_})
        if (flag->isTrue())
            return true;
    return false;
}

void SequenceDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                             bool includeTextDetails) const
{
    writeObjectStartTag(out, L"sequence", level, indent, *old_, *new_, options, true);
    // If no property was compared, there is no properties element at all, as opposed to one
    // stating that nothing differs.
    if (anyCompared()) {
        const bool differs = propertiesDiffer();
        // The matching end tag is written only when something differs, so with false this call
        // must not leave the element open.
        writePropertiesStartTag(out, level + 1, indent, differs);
        if (differs) {
            const unsigned rowLevel = level + 2;
            // Once one property differs, every compared property gets a row, equal ones included.
            // With name and cycle compared and only cycle different, a Name row marked as equal
            // comes before the Cycle? row. A null flag gives no row.
            if (!ownerDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                                   new_->getSchemaName());
            if (!nameDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), old_->getName(),
                                   new_->getName());
            if (!minimumDiffers_.isNull())
                writeNumberRow(out, rowLevel, indent, L"Minimum", minimumDiffers_.isTrue(), old_->getMinValue(),
                               new_->getMinValue());
            if (!maximumDiffers_.isNull())
                writeNumberRow(out, rowLevel, indent, L"Maximum", maximumDiffers_.isTrue(), old_->getMaxValue(),
                               new_->getMaxValue());
            if (!incrementDiffers_.isNull())
                writeNumberRow(out, rowLevel, indent, L"Increment", incrementDiffers_.isTrue(), old_->getIncrement(),
                               new_->getIncrement());
            // At most one of this row and the next appears for a delta made by compare(), since
            // their conditions on the last numbers exclude each other.
            if (!startWithDiffers_.isNull())
                writeNumberRow(out, rowLevel, indent, L"Start With", startWithDiffers_.isTrue(), old_->getStartWith(),
                               new_->getStartWith());
            if (!lastNumberDiffers_.isNull())
                writeNumberRow(out, rowLevel, indent, L"Last Number", lastNumberDiffers_.isTrue(),
                               old_->getLastNumber(), new_->getLastNumber());
            if (!cacheSizeDiffers_.isNull())
                writeIntegerRow(out, rowLevel, indent, L"Cache Size", cacheSizeDiffers_.isTrue(), old_->getCacheSize(),
                                new_->getCacheSize());
            if (!cycleDiffers_.isNull())
                writeBooleanRow(out, rowLevel, indent, L"Cycle?", cycleDiffers_.isTrue(), old_->isCycle(),
                                new_->isCycle());
            if (!orderDiffers_.isNull())
                writeBooleanRow(out, rowLevel, indent, L"Ordered?", orderDiffers_.isTrue(), old_->isOrder(),
                                new_->isOrder());
            xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
        }
    }
    // The options may be null; the grant option then counts as off and the empty grants element
    // below is not written.
    const bool grantOption = options && options->getSequenceGrantOption();
    // Three outcomes: differing grants are written in full, grants that were compared and found
    // equal give an empty element if either side has any, and otherwise nothing is written.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails, grantOption);
    else if (options && options->getSequenceGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"sequence", level * indent, 1);
}

} // namespace orvo::delta
