/*
 * Compares two triggers attribute by attribute and writes the result as a "trigger" XML element.
 * compare fills one three-state flag per attribute, leaving it null where an option is off or the
 * attribute does not apply, and returns null when no flag is true. writeXml uses null to omit a
 * row and true or false to mark it, taking the values from the triggers, so both must outlive the
 * delta. The when clause and the action are kept apart from the other attributes and get elements
 * of their own.
 */
#include "delta/TrgDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/Trigger.h"

namespace orvo::delta {

namespace {

// Separates triggers whose base object has a qualified name to compare from the rest, for which
// just an owner is compared. compare and writeXml share this test so that they read the owner from
// the same source.
bool onTableOrView(const schema::Trigger& trigger)
{
    const int type = trigger.getBaseObjectType();
    return type == schema::Trigger::kBaseTable || type == schema::Trigger::kBaseView;
}

} // namespace

TrgDelta::TrgDelta(const schema::Trigger* oldObj, const schema::Trigger* newObj) noexcept : old_(oldObj), new_(newObj)
{
}

TrgDelta::~TrgDelta() = default;

std::unique_ptr<Delta> TrgDelta::compare(const schema::Trigger* oldObj, const schema::Trigger* newObj,
                                         const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    const IdentMap* mapping = options.getSchemaMappings();
    auto delta = std::make_unique<TrgDelta>(oldObj, newObj);
    // The schema mapping is handed to the new side only; the old name is the reference. If the
    // mapping turns the new schema B into A, an old owner A counts as equal.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(mapping);
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    delta->baseObjectTypeDiffers_ = oldObj->getBaseObjectType() != newObj->getBaseObjectType();
    // With different base types, the owner, name and nested column flags stay null, and the type
    // row alone reports the change.
    if (!delta->baseObjectTypeDiffers_.isTrue()) {
        // Testing the old trigger is enough here, because both have the same base type at this
        // point.
        if (onTableOrView(*oldObj)) {
            const sql::QualifiedName oldBase = oldObj->getBaseObject(nullptr);
            const sql::QualifiedName newBase = newObj->getBaseObject(mapping);
            delta->baseObjectOwnerDiffers_ = oldBase.getSchema() != newBase.getSchema();
            delta->baseObjectNameDiffers_ = oldBase.getName() != newBase.getName();
            delta->nestedColumnDiffers_ = oldObj->getColumnName() != newObj->getColumnName();
        } else {
            // The base name and nested column flags stay null in this branch, so writeXml leaves
            // out those two rows.
            delta->baseObjectOwnerDiffers_ = oldObj->getTableOwner(nullptr) != newObj->getTableOwner(mapping);
        }
    }
    // From here on each attribute has its own option. With the option off the flag stays null, so
    // the attribute neither counts as a difference nor gets a row.
    if (options.getTriggerEnabledStatus())
        delta->enabledDiffers_ = oldObj->isEnabled() != newObj->isEnabled();
    if (options.getTriggerValidStatus())
        delta->validDiffers_ = oldObj->isValid() != newObj->isValid();
    if (options.getTriggerOnEvents())
        delta->firingEventsDiffers_ = oldObj->getFiringEvents() != newObj->getFiringEvents();
    if (options.getTriggerRefNames()) {
        delta->refOldNameDiffers_ = oldObj->getRefOld() != newObj->getRefOld();
        delta->refNewNameDiffers_ = oldObj->getRefNew() != newObj->getRefNew();
        delta->refParentNameDiffers_ = oldObj->getRefParent() != newObj->getRefParent();
    }
    if (options.getTriggerTriggerType())
        delta->triggerTypeDiffers_ = oldObj->getTriggerType() != newObj->getTriggerType();
    if (options.getTriggerActionType())
        delta->actionTypeDiffers_ = oldObj->getActionType() != newObj->getActionType();
    // The when clause and the body go through sourceTextDiffers, which receives the options, and
    // not through a plain inequality as the names do.
    if (options.getTriggerWhenClause())
        delta->whenClauseDiffers_ =
            sourceTextDiffers(oldObj->getWhenCondition(), newObj->getWhenCondition(), options, false);
    if (options.getTriggerAction())
        delta->triggerActionDiffers_ = sourceTextDiffers(oldObj->getBody(), newObj->getBody(), options, false);
    if (options.getTriggerTriggerColumns()) {
        // Column renames are looked up under the new base object's own name, without the schema
        // mapping. For other base types a null rename map is passed on.
        const IdentMap* renames =
            onTableOrView(*oldObj) ? options.getRenamedColumns(newObj->getBaseObject(nullptr)) : nullptr;
        // hasSameColumns reports sameness, so its result is negated to fit the flag.
        delta->columnsDiffers_ = !oldObj->getColumns().hasSameColumns(newObj->getColumns(), renames, true, false);
    }
    if (delta->isEquivalent())
        return nullptr;
    // Ownership moves into a pointer to the base class; the virtual destructor lets the caller
    // delete the delta through it.
    return delta;
}

std::unique_ptr<TrgDelta> TrgDelta::comparePair(const schema::Trigger* oldObj, const schema::Trigger* newObj,
                                                const DeltaOptions& options)
{
    // The downcast holds because compare creates nothing but TrgDelta objects. release hands over
    // ownership without deleting, and a null result stays null.
    return std::unique_ptr<TrgDelta>(static_cast<TrgDelta*>(compare(oldObj, newObj, options).release()));
}

bool TrgDelta::propertiesDiffer() const noexcept
{
    // isEquivalent relies on this list: a flag added to the class but not here would be ignored,
    // and compare could drop a pair that differs only in it. The when clause and action flags are
    // left out on purpose, as isEquivalent tests them itself.
    for (const bdt::Boolean* flag :
         {&ownerDiffers_, &nameDiffers_, &baseObjectTypeDiffers_, &baseObjectOwnerDiffers_, &baseObjectNameDiffers_,
          &nestedColumnDiffers_, &refOldNameDiffers_, &refNewNameDiffers_, &refParentNameDiffers_, &enabledDiffers_,
          &validDiffers_, &firingEventsDiffers_, &triggerTypeDiffers_, &actionTypeDiffers_, &columnsDiffers_})
        if (flag->isTrue())
            return true;
    return false;
}

void TrgDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                        bool includeTextDetails) const
{
    writeObjectStartTag(out, L"trigger", level, indent, *old_, *new_, options, true);
    // Computed once and used both for the start tag and for the block that ends with the closing
    // tag, so the two cannot disagree. If only the body differs, this is false and no rows are
    // written.
    const bool differs = propertiesDiffer();
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        // Rows sit two levels below the trigger. With level 1 and indent 2, the trigger's end tag
        // is indented by 2, that of properties by 4, and rows are written at level 3.
        const unsigned row = level + 2;
        // Once some property differs, the equal ones that were compared are listed as well; only
        // null flags are skipped.
        if (!ownerDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                               new_->getSchemaName());
        if (!nameDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
        if (!baseObjectTypeDiffers_.isNull())
            writePropertyRow(out, row, indent, L"Base Object Type", baseObjectTypeDiffers_.isTrue(), L"string",
                             old_->getBaseTypeName(), new_->getBaseTypeName());
        // The names shown are unmapped, while compare mapped the new side. A row can therefore
        // show two different owners and still be marked as equal.
        if (!baseObjectOwnerDiffers_.isNull()) {
            // A non-null flag implies equal base types, so the old trigger again decides for both.
            if (onTableOrView(*old_))
                writeIdentifierRow(out, row, indent, L"Base Object Owner", baseObjectOwnerDiffers_.isTrue(),
                                   old_->getBaseObject(nullptr).getSchema(), new_->getBaseObject(nullptr).getSchema());
            else
                writeIdentifierRow(out, row, indent, L"Base Object Owner", baseObjectOwnerDiffers_.isTrue(),
                                   old_->getTableOwner(nullptr), new_->getTableOwner(nullptr));
        }
        if (!baseObjectNameDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Base Object Name", baseObjectNameDiffers_.isTrue(),
                               old_->getBaseObject(nullptr).getName(), new_->getBaseObject(nullptr).getName());
        if (!nestedColumnDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Nested Column", nestedColumnDiffers_.isTrue(), old_->getColumnName(),
                               new_->getColumnName());
        if (!refOldNameDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Ref Old Name", refOldNameDiffers_.isTrue(), old_->getRefOld(),
                               new_->getRefOld());
        if (!refNewNameDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Ref New Name", refNewNameDiffers_.isTrue(), old_->getRefNew(),
                               new_->getRefNew());
        if (!refParentNameDiffers_.isNull())
            writeIdentifierRow(out, row, indent, L"Ref Parent Name", refParentNameDiffers_.isTrue(),
                               old_->getRefParent(), new_->getRefParent());
        // The joined text is for display only, for example two events with OR between them; the
        // flag comes from comparing getFiringEvents.
        if (!firingEventsDiffers_.isNull())
            writePropertyRow(out, row, indent, L"Firing Events", firingEventsDiffers_.isTrue(), L"string",
                             old_->getFiringEventsText(L" OR "), new_->getFiringEventsText(L" OR "));
        if (!triggerTypeDiffers_.isNull())
            writePropertyRow(out, row, indent, L"Trigger Type", triggerTypeDiffers_.isTrue(), L"string",
                             old_->getTypeName(), new_->getTypeName());
        if (!actionTypeDiffers_.isNull())
            writePropertyRow(out, row, indent, L"Action Type", actionTypeDiffers_.isTrue(), L"string",
                             old_->getActionTypeName(), new_->getActionTypeName());
        // Shown whenever the columns are compared, equal or not.
        if (options && options->getTriggerTriggerColumns())
            writeAnyPropertyRow(out, row, indent, L"Columns",
                                columnsDiffers_.isTrue() ? DeltaState::NotEqual : DeltaState::Equal);
        if (!enabledDiffers_.isNull())
            writeBooleanRow(out, row, indent, L"Enabled?", enabledDiffers_.isTrue(), old_->isEnabled(),
                            new_->isEnabled());
        if (!validDiffers_.isNull())
            writeBooleanRow(out, row, indent, L"Valid?", validDiffers_.isTrue(), old_->isValid(), new_->isValid());
        // Must stay inside the block, since the closing tag belongs only to an element that has
        // rows.
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // Written after the properties and independently of them. If just the body differs and both
    // options were on, this element still appears, marked as not differing, before the action.
    if (!whenClauseDiffers_.isNull())
        writeSourceElement(out, L"when-clause", level + 1, indent, whenClauseDiffers_.isTrue(),
                           old_->getWhenCondition(), new_->getWhenCondition(), options, includeTextDetails, false);
    if (!triggerActionDiffers_.isNull())
        writeSourceElement(out, L"trigger-action", level + 1, indent, triggerActionDiffers_.isTrue(), old_->getBody(),
                           new_->getBody(), options, includeTextDetails, false);
    xml::writeEndTag(out, L"trigger", level * indent, 1);
}

} // namespace orvo::delta
