/*
 * Compares two matched view columns by name, data type, comment and grants, each part only when
 * its option asks for it, and writes the outcome as XML. compare fills a local delta and hands it
 * out only if something differs. writeXml reads names, comments and grants again through the two
 * stored column pointers, so both columns must outlive the delta.
 */
#include "delta/ViewColDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/DataType.h"
#include "schema/ObjGrants.h"
#include "schema/ViewColumn.h"

#include <ostream>

namespace orvo::delta {

ViewColDelta::ViewColDelta(const schema::ViewColumn* oldColumn, const schema::ViewColumn* newColumn) noexcept
    : old_(oldColumn), new_(newColumn)
{
}

ViewColDelta::~ViewColDelta() = default;

bool ViewColDelta::isEquivalent() const noexcept
{
    // A part that was not compared leaves a null flag or pointer, which is no difference. The
    // comment test depends on the order of DeltaState: a value up to Equal is no difference, a
    // later one is.
    return !nameDiffers_.isTrue() && commentState_ <= DeltaState::Equal && !dataTypeDelta_ && !grantsDelta_;
}

std::unique_ptr<ViewColDelta> ViewColDelta::compare(const schema::ViewColumn* oldColumn,
                                                    const schema::ViewColumn* newColumn, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldColumn && newColumn);
    ViewColDelta delta(oldColumn, newColumn);
    if (options.getViewColumnInclude())
        delta.nameDiffers_ = oldColumn->getName() != newColumn->getName();
    // A type code of 0 on either side skips the comparison, so such a pair cannot differ by type.
    if (options.getViewColumnDataType() && oldColumn->getDataTypeCode() != 0 && newColumn->getDataTypeCode() != 0)
        delta.dataTypeDelta_ = DataTypeDelta::compare(&oldColumn->getDataType(), &newColumn->getDataType(), options);
    if (options.getViewComments())
        delta.commentState_ = compareTextState(oldColumn->getComment(), newColumn->getComment());
    if (options.getViewGrants())
        delta.grantsDelta_ = ObjGrantsDelta::compare(&oldColumn->getGrants(), &newColumn->getGrants(), options,
                                                     options.getViewGrantOption());
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<ViewColDelta>(std::move(delta));
}

void ViewColDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                            bool includeTextDetails) const
{
    xml::openStartTag(out, L"column", level * indent);
    xml::writeAttribute(out, L"name", old_->getName());
    // Goes by the names themselves, not by the flag, so a rename shows even if names were not
    // compared.
    if (new_->getName() != old_->getName())
        xml::writeAttribute(out, L"new-name", new_->getName());
    if (isEquivalent()) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 0, 1);
    if (!nameDiffers_.isNull()) {
        // With a false flag no end tag follows here, so this call has to complete the element
        // itself.
        writePropertiesStartTag(out, level + 1, indent, nameDiffers_.isTrue());
        if (nameDiffers_.isTrue()) {
            writePropertyRow(out, level + 2, indent, L"Name", true, L"string", old_->getNameText(),
                             new_->getNameText());
            xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
        }
    }
    writeCommentElement(out, level + 1, indent, commentState_, old_->getComment(), new_->getComment());
    // The empty element stands for "no type delta", whether the types were equal or a type code
    // was 0.
    if (dataTypeDelta_)
        dataTypeDelta_->writeXml(out, level + 1, indent, options, includeTextDetails);
    else if (options && options->getViewColumnDataType())
        xml::writeEmptyElement(out, L"data-type", (level + 1) * indent, 1);
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails,
                               options && options->getViewGrantOption());
    else if (options && options->getViewGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"column", level * indent, 1);
}

} // namespace orvo::delta
