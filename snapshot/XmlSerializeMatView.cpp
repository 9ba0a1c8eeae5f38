// The writer of materialized views.
#include "snapshot/XmlSerialize.h"

#include "dbi/Timestamp.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/MatView.h"
#include "schema/Table.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes one materialized view as an XML element: refresh settings, master details and state
// become attributes, then the subquery and the dependencies follow as children, and the optional
// DDL text goes to the closing call. The subquery element is written without a test, so the start
// tag is closed as one with content and no empty form is needed. Attributes have to come before
// closeTag, since nothing can be added to the start tag after it.
void XmlSerialize::writeMaterializedView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                         const MatView& matView, const std::wstring* ddl)
{
    openTag(out, depth, "materialized-view");
    writeObjectName(out, options, matView);
    writeWhenFalse(out, "valid", matView.isValid());
    xml::writeAttribute(out, "refresh-method", matView.getRefreshMethodText());
    xml::writeAttribute(out, "refresh-type", matView.getRefreshTypeText());
    xml::writeAttribute(out, "refresh-mode", matView.getRefreshModeText());
    writeWhenNotEmpty(out, "master-view", matView.getMasterView());
    writeWhenNotEmpty(out, "master-owner", matView.getMasterOwner(nullptr));
    writeWhenNotEmpty(out, "master-name", matView.getMasterName());
    writeWhenNotEmpty(out, "master-link", matView.getMasterLink());
    writeWhenTrue(out, "can-use-log", matView.canUseLog());
    writeWhenTrue(out, "updatable", matView.isUpdatable());
    xml::writeAttribute(out, "last-refresh-time", matView.getLastRefreshTime());
    // Zero errors leave the attribute out, so a reader has to take its absence as zero.
    if (matView.getRefreshErrors() != 0)
        xml::writeAttribute(out, "refresh-errors", matView.getRefreshErrors());
    writeWhenTrue(out, "fast-refreshed", matView.isFastRefreshed());
    writeWhenTrue(out, "complete-refreshed", matView.isCompleteRefreshed());
    writeWhenNotEmpty(out, "next-expression", matView.getNextExpression());
    xml::writeAttribute(out, "start-with-time", matView.getStartWithTime());
    writeWhenNotEmpty(out, "refresh-group", matView.getRefreshGroup());
    writeWhenNotEmpty(out, "update-trigger", matView.getUpdateTrigger());
    writeWhenNotEmpty(out, "update-log", matView.getUpdateLog());
    writeWhenNotEmpty(out, "master-rollback-segment", matView.getMasterRollbackSegment());
    writeWhenTrue(out, "prebuilt", matView.isPrebuilt());
    // The container table is named only when it exists and its name differs from the view's. A
    // view SALES_MV stored in table SALES_MV gets no container-name.
    if (const Table* container = matView.getContainerTable(); container && container->getName() != matView.getName())
        xml::writeAttribute(out, "container-name", container->getName());
    closeTag(out);
    const unsigned inner = depth + 1;
    writeTextElement(out, inner, "subquery", matView.getSubquery());
    writeDependencies(out, inner, matView.getDependencies(), matView.getSchemaName());
    writeObjectEnd(out, depth, "materialized-view", ddl);
}

} // namespace orvo::schema
