/*
 * Compares two views and writes the differences as XML. compare sets one flag, state or sub-delta
 * per part, then matches columns and triggers by name into extra, absent, equivalent and differing
 * lists, and drops the whole delta if nothing differs. A part whose option is off keeps its
 * initial value, which writeXml uses to tell "not compared" from "equal". The delta stores plain
 * pointers to views, columns and triggers, so the compared schema objects must outlive it.
 */
#include "delta/ViewDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/LeftOutNames.h"
#include "delta/TableDelta.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ObjGrants.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <map>
#include <ostream>

namespace orvo::delta {

namespace {

void writeColumnItem(std::wostream& out, unsigned level, unsigned indent, const wchar_t* itemTag,
                     const schema::ViewColumn* column, DeltaState state)
{
    xml::openStartTag(out, itemTag, level * indent);
    xml::writeAttribute(out, L"name", column->getNameText());
    writeStateAttribute(out, state);
    xml::closeEmptyTag(out, 1, 1);
}

} // namespace

ViewDelta::ViewDelta(const schema::View* oldView, const schema::View* newView) noexcept : old_(oldView), new_(newView)
{
}

ViewDelta::~ViewDelta() = default;

bool ViewDelta::propertiesDiffer() const noexcept
{
    // Decides both whether the views differ and whether writeXml fills the properties element, so
    // a new property flag has to be added here as well as in the rows there.
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || validDiffers_.isTrue();
}

bool ViewDelta::isEquivalent() const noexcept
{
    // The equivalent columns and triggers are left out on purpose: they record matches, not
    // differences. A new kind of difference must be added here, or compare would throw away a
    // delta that holds nothing else.
    return extraColumns_.empty() && absentColumns_.empty() && columnDeltas_.empty() && extraTriggers_.empty() &&
           absentTriggers_.empty() && triggerDeltas_.empty() && commentState_ <= DeltaState::Equal &&
           !propertiesDiffer() && !queryDiffers_.isTrue() && !grantsDelta_;
}

std::unique_ptr<ViewDelta> ViewDelta::compare(const schema::View* oldView, const schema::View* newView,
                                              const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldView && newView);
    auto delta = std::make_unique<ViewDelta>(oldView, newView);
    // The schema mapping is applied to the new side only. If it turns the new owner B into A and
    // the old owner is A, the flag is false. Owner and name have no option, so their flags are
    // never null after compare.
    delta->ownerDiffers_ = oldView->getSchemaName() != newView->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldView->getName() != newView->getName();
    if (options.getViewComments())
        delta->commentState_ = compareTextState(oldView->getComment(), newView->getComment());
    // If the option is off the flag stays null, and writeXml then leaves out the query element.
    if (options.getViewQuery())
        delta->queryDiffers_ = sourceTextDiffers(oldView->getSubquery(), newView->getSubquery(), options, false);
    if (options.getViewValidStatus())
        delta->validDiffers_ = oldView->isValid() != newView->isValid();
    if (options.getViewGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldView->getGrants(), &newView->getGrants(), options,
                                                      options.getViewGrantOption());
    if (options.getViewColumnInclude())
        delta->compareColumns(options);
    if (options.getTriggerViewTriggers())
        delta->compareTriggers(options);
    // Must come after all the comparisons, since it reads what each of them stored.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

void ViewDelta::compareColumns(const DeltaOptions& options)
{
    std::map<sql::Identifier, const schema::ViewColumn*> oldMap;
    const unsigned oldCount = old_->getColumnCount();
    // Column ids run from 1 to the count, not from 0.
    for (unsigned id = 1; id <= oldCount; ++id) {
        const schema::ViewColumn* column = old_->getColumn(id);
        // If two columns had the same name, the later one would replace the earlier.
        oldMap.insert_or_assign(column->getName(), column);
    }
    const IdentMap* renames = options.getRenamedColumns(new_->getQualifiedName(nullptr));
    std::map<sql::Identifier, const schema::ViewColumn*> newMap;
    const unsigned newCount = new_->getColumnCount();
    for (unsigned id = 1; id <= newCount; ++id)
        newMap.insert_or_assign(new_->getColumns().getColumnName(id, renames), new_->getColumn(id));
    // The maps keep names, not positions, and ViewColDelta::compare does not look at positions
    // either, so a changed column order alone gives no column delta.
    compareKeyed(options, oldMap, newMap, extraColumns_, absentColumns_, equivalentColumns_, columnDeltas_,
                 &ViewColDelta::compare);
}

void ViewDelta::compareTriggers(const DeltaOptions& options)
{
    // A trigger a capture left out is unknown on both sides.
    const LeftOutNames* leftOut = options.getLeftOutNames();
    const auto oldMap = triggersByName(old_->getTriggers(), nullptr, leftOut);
    // As with the owner, only the new side goes through the schema mapping, which brings its
    // triggers to the old side's schema names before they are matched.
    const auto newMap = triggersByName(new_->getTriggers(), options.getSchemaMappings(), leftOut);
    compareKeyed(options, oldMap, newMap, extraTriggers_, absentTriggers_, equivalentTriggers_, triggerDeltas_,
                 &TrgDelta::comparePair);
}

void ViewDelta::writeColumnItems(std::wostream& out, unsigned level, unsigned indent, const wchar_t* itemTag) const
{
    for (const schema::ViewColumn* column : equivalentColumns_)
        writeColumnItem(out, level, indent, itemTag, column, DeltaState::Equal);
    for (const schema::ViewColumn* column : absentColumns_)
        writeColumnItem(out, level, indent, itemTag, column, DeltaState::Absent);
    for (const schema::ViewColumn* column : extraColumns_)
        writeColumnItem(out, level, indent, itemTag, column, DeltaState::Extra);
}

void ViewDelta::writeColumnLists(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                                 const wchar_t* itemTag, const DeltaOptions* options, bool includeTextDetails) const
{
    // An empty element means that columns were compared and all are equal. No element at all also
    // covers columns that were not compared.
    if (absentColumns_.empty() && extraColumns_.empty() && columnDeltas_.empty()) {
        if (!equivalentColumns_.empty())
            xml::writeEmptyElement(out, listTag, level * indent, 1);
        return;
    }
    xml::openStartTag(out, listTag, level * indent);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    writeColumnItems(out, level + 1, indent, itemTag);
    // ViewColDelta::writeXml has the tag "column" built in and ignores itemTag, so the two agree
    // only while callers pass "column", as writeXml does.
    for (const auto& delta : columnDeltas_)
        delta->writeXml(out, level + 1, indent, options, includeTextDetails);
    xml::writeEndTag(out, listTag, level * indent, 1);
}

void ViewDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const
{
    ORVO_DELTA_ASSERT(old_ && new_);
    // compare never returns an equivalent delta, so the else branch serves one built directly with
    // the constructor. It names the view in an empty element and stops.
    if (!isEquivalent()) {
        writeObjectStartTag(out, L"view", level, indent, *old_, *new_, options, true);
    } else {
        // Options may be null; the owner is then compared without a mapping.
        const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
        xml::openStartTag(out, L"view", level * indent);
        xml::writeAttribute(out, L"owner", old_->getSchemaName());
        if (new_->getSchemaName(mapping) != old_->getSchemaName())
            xml::writeAttribute(out, L"new-owner", new_->getSchemaName(mapping));
        xml::writeAttribute(out, L"name", old_->getName());
        if (new_->getName() != old_->getName())
            xml::writeAttribute(out, L"new-name", new_->getName());
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    const unsigned inner = level + 1;
    const bool differs = propertiesDiffer();
    writePropertiesStartTag(out, inner, indent, differs);
    // One true flag brings a row for each property that was compared, the equal ones too. If only
    // validity differs, the Owner and Name rows carry false and the "Valid?" row true. If validity
    // was not compared, it has no row.
    if (differs) {
        if (!ownerDiffers_.isNull())
            writeIdentifierRow(out, inner + 1, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                               new_->getSchemaName());
        if (!nameDiffers_.isNull())
            writeIdentifierRow(out, inner + 1, indent, L"Name", nameDiffers_.isTrue(), old_->getName(),
                               new_->getName());
        if (!validDiffers_.isNull())
            writeBooleanRow(out, inner + 1, indent, L"Valid?", validDiffers_.isTrue(), old_->isValid(),
                            new_->isValid());
        xml::writeEndTag(out, L"properties", inner * indent, 1);
    }
    writeCommentElement(out, inner, indent, commentState_, old_->getComment(), new_->getComment());
    if (!queryDiffers_.isNull())
        writeSourceElement(out, L"query", inner, indent, queryDiffers_.isTrue(), old_->getSubquery(),
                           new_->getSubquery(), options, includeTextDetails, false);
    writeColumnLists(out, inner, indent, L"columns", L"column", options, includeTextDetails);
    writeChildListElement(out, inner, indent, L"triggers", L"trigger", equivalentTriggers_, absentTriggers_,
                          extraTriggers_, triggerDeltas_, options, includeTextDetails);
    // Without a delta, an empty element is written only if grants were asked for and at least one
    // view has some, so views without grants add nothing. With null options this marker is never
    // written.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, inner, indent, options, includeTextDetails,
                               options && options->getViewGrantOption());
    else if (options && options->getViewGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", inner * indent, 1);
    xml::writeEndTag(out, L"view", level * indent, 1);
}

} // namespace orvo::delta
