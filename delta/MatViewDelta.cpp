/*
 * Compares two materialized views and writes the differences as a "materialized-view" element. The
 * comparison sets one flag per property, with the defining query kept apart from the rest. The
 * writer lists only the properties that differ and then gives the query an element of its own.
 * Values are read from the two view objects at writing time, so both must still exist then.
 */
#include "delta/MatViewDelta.h"

#include "dbi/Timestamp.h"
#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/NormalizeSqlText.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/MatView.h"

namespace orvo::delta {

namespace {

// Equal when equal after trimming, else when their normalised forms are.
bool expressionsDiffer(const std::wstring& oldText, const std::wstring& newText)
{
    // The cheap test comes first and spares two normalisations when the texts differ at most at
    // their ends.
    const util::TextRange oldRange = util::trimmedRange(oldText);
    const util::TextRange newRange = util::trimmedRange(newText);
    if (util::rangesEqual(oldRange.begin, oldRange.end, newRange.begin, newRange.end))
        return false;
    // The whole texts are passed on here, not the trimmed ranges, so the outcome now rests on the
    // normalised forms alone.
    return normalizeSqlText(oldText, true, nullptr) != normalizeSqlText(newText, true, nullptr);
}

} // namespace

// Stores the two pointers without taking ownership.
MatViewDelta::MatViewDelta(const schema::MatView* oldObj, const schema::MatView* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

MatViewDelta::~MatViewDelta() = default;

// Sets the flags in one pass, with no early exit, so the report can list all property differences
// of the pair together.
std::unique_ptr<Delta> MatViewDelta::compare(const schema::MatView* oldObj, const schema::MatView* newObj,
                                             const DeltaOptions& options)
{
    // Neither side may be null, as both are read throughout without another check.
    ORVO_DELTA_ASSERT(oldObj && newObj);
    const IdentMap* mapping = options.getSchemaMappings();
    auto delta = std::make_unique<MatViewDelta>(oldObj, newObj);
    // Only the new side passes through the mapping. With DEV mapped to PROD, an old view in PROD
    // and a new one in DEV have equal owners.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(mapping);
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    // The query and the valid status are the two properties with a switch here. Their flags stay
    // unset when it is off, while the others are set on each run.
    if (options.getMatViewQuery())
        delta->queryDiffers_ = sourceTextDiffers(oldObj->getSubquery(), newObj->getSubquery(), options, false);
    if (options.getMatViewValidStatus())
        delta->validDiffers_ = oldObj->isValid() != newObj->isValid();
    // Compared as SQL text, unlike the plain values around it, so a mere difference in surrounding
    // white space does not count.
    delta->nextExpressionDiffers_ = expressionsDiffer(oldObj->getNextExpression(), newObj->getNextExpression());
    delta->refreshMethodDiffers_ = oldObj->getRefreshMethod() != newObj->getRefreshMethod();
    delta->refreshTypeDiffers_ = oldObj->getRefreshType() != newObj->getRefreshType();
    delta->refreshModeDiffers_ = oldObj->getRefreshMode() != newObj->getRefreshMode();
    delta->masterViewDiffers_ = oldObj->getMasterView() != newObj->getMasterView();
    // The master's owner follows the same rule as the view's own: the old side is taken as stored
    // and the new side is mapped.
    delta->masterOwnerDiffers_ = oldObj->getMasterOwner(nullptr) != newObj->getMasterOwner(mapping);
    delta->masterNameDiffers_ = oldObj->getMasterName() != newObj->getMasterName();
    delta->masterLinkDiffers_ = oldObj->getMasterLink() != newObj->getMasterLink();
    delta->canUseLogDiffers_ = oldObj->canUseLog() != newObj->canUseLog();
    delta->updatableDiffers_ = oldObj->isUpdatable() != newObj->isUpdatable();
    // Timestamps compare as instants: the zone displacement does not count.
    delta->lastRefreshTimeDiffers_ = !(oldObj->getLastRefreshTime() == newObj->getLastRefreshTime());
    delta->errorCountDiffers_ = oldObj->getRefreshErrors() != newObj->getRefreshErrors();
    delta->fastRefreshedDiffers_ = oldObj->isFastRefreshed() != newObj->isFastRefreshed();
    delta->completeRefreshedDiffers_ = oldObj->isCompleteRefreshed() != newObj->isCompleteRefreshed();
    // Same rule as for the last refresh: 10:00 at +02:00 equals 08:00 at +00:00.
    delta->startWithTimeDiffers_ = !(oldObj->getStartWithTime() == newObj->getStartWithTime());
    delta->refreshGroupDiffers_ = oldObj->getRefreshGroup() != newObj->getRefreshGroup();
    delta->updateTriggerDiffers_ = oldObj->getUpdateTrigger() != newObj->getUpdateTrigger();
    delta->updateLogDiffers_ = oldObj->getUpdateLog() != newObj->getUpdateLog();
    delta->prebuiltDiffers_ = oldObj->isPrebuilt() != newObj->isPrebuilt();
    delta->masterRollbackSegmentDiffers_ = oldObj->getMasterRollbackSegment() != newObj->getMasterRollbackSegment();
    // From here on an equal pair is represented by null, so a caller holding a delta knows that
    // something differs.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

// Decides whether the properties element has content. The query flag is absent because the query
// has its own element, so a view that differs in its query alone gives false. A new property flag
// has to be added here as well as in compare and writeXml, or a difference in it alone would write
// no row.
bool MatViewDelta::propertiesDiffer() const noexcept
{
    return ownerDiffers_ || nameDiffers_ || validDiffers_ || refreshMethodDiffers_ || refreshTypeDiffers_ ||
           refreshModeDiffers_ || masterViewDiffers_ || masterOwnerDiffers_ || masterNameDiffers_ ||
           masterLinkDiffers_ || canUseLogDiffers_ || updatableDiffers_ || lastRefreshTimeDiffers_ ||
           errorCountDiffers_ || fastRefreshedDiffers_ || completeRefreshedDiffers_ || nextExpressionDiffers_ ||
           startWithTimeDiffers_ || refreshGroupDiffers_ || updateTriggerDiffers_ || updateLogDiffers_ ||
           masterRollbackSegmentDiffers_ || prebuiltDiffers_;
}

void MatViewDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                            bool includeTextDetails) const
{
    const unsigned blanks = level * indent;
    xml::openStartTag(out, L"materialized-view", blanks);
    xml::writeAttribute(out, L"name", old_->getName());
    // A changed name appears as this attribute and has no row below.
    if (nameDiffers_)
        xml::writeAttribute(out, L"new-name", new_->getName());
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);

    const bool differs = propertiesDiffer();
    // With false this call must leave a complete element, since the matching end tag is written
    // only inside the branch below.
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        const unsigned row = level + 2;
        // Rows appear only for properties that differ, hence the constant true in each call. If
        // only the error count went from 0 to 3, the element holds a single Error Count row.
        if (validDiffers_)
            writeBooleanRow(out, row, indent, L"Valid?", true, old_->isValid(), new_->isValid());
        // The comparison used the method values themselves; the row shows their text forms.
        // Refresh type and mode work the same way.
        if (refreshMethodDiffers_)
            writePropertyRow(out, row, indent, L"Refresh Method", true, L"string", old_->getRefreshMethodText(),
                             new_->getRefreshMethodText());
        if (refreshTypeDiffers_)
            writePropertyRow(out, row, indent, L"Refresh Type", true, L"string", old_->getRefreshTypeText(),
                             new_->getRefreshTypeText());
        if (refreshModeDiffers_)
            writePropertyRow(out, row, indent, L"Refresh Mode", true, L"string", old_->getRefreshModeText(),
                             new_->getRefreshModeText());
        if (masterViewDiffers_)
            writeIdentifierRow(out, row, indent, L"Master View", true, old_->getMasterView(), new_->getMasterView());
        // Both owners are shown as stored. The new one may therefore read differently from the
        // mapped name that was compared.
        if (masterOwnerDiffers_)
            writeIdentifierRow(out, row, indent, L"Master Owner", true, old_->getMasterOwner(nullptr),
                               new_->getMasterOwner(nullptr));
        if (masterNameDiffers_)
            writeIdentifierRow(out, row, indent, L"Master Name", true, old_->getMasterName(), new_->getMasterName());
        if (masterLinkDiffers_)
            writePropertyRow(out, row, indent, L"Master Link", true, L"string", old_->getMasterLink(),
                             new_->getMasterLink());
        if (canUseLogDiffers_)
            writeBooleanRow(out, row, indent, L"Can Use Log?", true, old_->canUseLog(), new_->canUseLog());
        if (updatableDiffers_)
            writeBooleanRow(out, row, indent, L"Updatable?", true, old_->isUpdatable(), new_->isUpdatable());
        if (lastRefreshTimeDiffers_)
            writeTimestampRow(out, row, indent, L"Last Refresh Time", true, old_->getLastRefreshTime(),
                              new_->getLastRefreshTime());
        if (errorCountDiffers_)
            writeIntegerRow(out, row, indent, L"Error Count", true, old_->getRefreshErrors(), new_->getRefreshErrors());
        if (fastRefreshedDiffers_)
            writeBooleanRow(out, row, indent, L"Fast Refreshed?", true, old_->isFastRefreshed(),
                            new_->isFastRefreshed());
        if (completeRefreshedDiffers_)
            writeBooleanRow(out, row, indent, L"Complete Refreshed?", true, old_->isCompleteRefreshed(),
                            new_->isCompleteRefreshed());
        // Shows the expressions as stored, not the normalised forms that decided the difference.
        if (nextExpressionDiffers_)
            writePropertyRow(out, row, indent, L"Next Expression", true, L"string", old_->getNextExpression(),
                             new_->getNextExpression());
        if (startWithTimeDiffers_)
            writeTimestampRow(out, row, indent, L"Start With Time", true, old_->getStartWithTime(),
                              new_->getStartWithTime());
        if (refreshGroupDiffers_)
            writeIdentifierRow(out, row, indent, L"Refresh Group", true, old_->getRefreshGroup(),
                               new_->getRefreshGroup());
        if (updateTriggerDiffers_)
            writeIdentifierRow(out, row, indent, L"Update Trigger", true, old_->getUpdateTrigger(),
                               new_->getUpdateTrigger());
        if (updateLogDiffers_)
            writeIdentifierRow(out, row, indent, L"Update Log", true, old_->getUpdateLog(), new_->getUpdateLog());
        if (masterRollbackSegmentDiffers_)
            writeIdentifierRow(out, row, indent, L"Master Rollback Segment", true, old_->getMasterRollbackSegment(),
                               new_->getMasterRollbackSegment());
        if (prebuiltDiffers_)
            writeBooleanRow(out, row, indent, L"Prebuilt?", true, old_->isPrebuilt(), new_->isPrebuilt());
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // Written whenever the query was compared, even if it is equal, with the flag passed on to
    // tell the two apart. It stands outside the properties branch so that a difference in the
    // query alone is still reported.
    if (!queryDiffers_.isNull())
        writeSourceElement(out, L"query", level + 1, indent, queryDiffers_.isTrue(), old_->getSubquery(),
                           new_->getSubquery(), options, includeTextDetails, false);
    xml::writeEndTag(out, L"materialized-view", blanks, 1);
}

} // namespace orvo::delta
