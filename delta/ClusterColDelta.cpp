/*
 * Compares two cluster columns by name and data type and writes the difference as a column
 * element. The compare function receives general column objects, narrows them to cluster columns
 * and returns null when nothing differs. Data type differences live in a nested delta, which later
 * writes itself inside the column element.
 */
#include "delta/ClusterColDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ClusterColumn.h"

namespace orvo::delta {

namespace {

// dynamic_cast gives null both for a null column and for another kind of column object, so the one
// assertion covers both cases.
const schema::ClusterColumn* clusterColumn(const schema::ColumnObject* column)
{
    const auto* result = dynamic_cast<const schema::ClusterColumn*>(column);
    ORVO_DELTA_ASSERT(result);
    return result;
}

} // namespace

ClusterColDelta::ClusterColDelta(const schema::ClusterColumn* oldColumn,
                                 const schema::ClusterColumn* newColumn) noexcept
    : old_(oldColumn), new_(newColumn)
{
}

ClusterColDelta::~ClusterColDelta() = default;

const schema::ColumnObject* ClusterColDelta::getOldColumn() const
{
    return old_;
}

const schema::ColumnObject* ClusterColDelta::getNewColumn() const
{
    return new_;
}

std::unique_ptr<ColumnDelta> ClusterColDelta::compare(const schema::ColumnObject* oldColumn,
                                                      const schema::ColumnObject* newColumn,
                                                      const DeltaOptions& options, const IdentMap*)
{
    ClusterColDelta delta(clusterColumn(oldColumn), clusterColumn(newColumn));
    // If this option is off, nameDiffers_ stays unset, and a changed name neither counts as a
    // difference nor appears in the XML.
    if (options.getClusterColumnName())
        delta.nameDiffers_ = delta.old_->getName() != delta.new_->getName();
    delta.dataTypeDelta_ = DataTypeDelta::compare(&delta.old_->getDataType(), &delta.new_->getDataType(), options);
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<ClusterColDelta>(std::move(delta));
}

void ClusterColDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                               bool includeTextDetails) const
{
    if (isEquivalent())
        return;
    xml::openStartTag(out, L"column", level * indent);
    xml::writeAttribute(out, L"name", old_->getName());
    // The element is identified by the old name; new-name is added only for a compared and changed
    // name.
    if (nameDiffers_.isTrue())
        xml::writeAttribute(out, L"new-name", new_->getName());
    writeStateAttribute(out, DeltaState::NotEqual);
    // Without a data type delta there is no child to write, so the tag is closed as empty.
    // Otherwise the child goes one level deeper: at level 2 with indent 4, the column tags get 8
    // and the child receives level 3.
    if (!dataTypeDelta_) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    xml::closeStartTag(out, 1, 1);
    dataTypeDelta_->writeXml(out, level + 1, indent, options, includeTextDetails);
    xml::writeEndTag(out, L"column", level * indent, 1);
}

} // namespace orvo::delta
