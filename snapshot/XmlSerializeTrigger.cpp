// The writers of triggers and their columns.
#include "snapshot/XmlSerialize.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

void XmlSerialize::writeTriggerColumn(xml::Utf8XmlWriter& out, unsigned depth, const TriggerColumn& column)
{
    openTag(out, depth, "column");
    xml::writeAttribute(out, "name", column.getName());
    writeWhenTrue(out, "list", column.isInColumnList());
    closeEmpty(out);
}

void XmlSerialize::writeTrigger(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                                const std::wstring* ddl)
{
    // A base type of -1 writes no base-type attribute further down, and only tables and views get
    // the table and column-name attributes.
    const int baseType = trigger.getBaseObjectType();
    const bool onTableOrView = baseType == Trigger::kBaseTable || baseType == Trigger::kBaseView;
    // Kept as a named local because baseOwner may refer to its schema until the owner comparison
    // is done.
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    // The table owner takes precedence, and the schema of the base object is used only when that
    // owner is empty.
    const sql::Identifier& baseOwner =
        trigger.getTableOwner(nullptr).empty() ? base.getSchema() : trigger.getTableOwner(nullptr);

    openTag(out, depth, "trigger");
    // Outside the report form the owner appears only when it differs from the base's: a trigger in
    // APP on a table of APP omits it, one in HR on that table writes it.
    if ((options & kReportForm) || trigger.getSchemaName() != baseOwner)
        xml::writeAttribute(out, "owner", trigger.getSchemaName());
    xml::writeAttribute(out, "name", trigger.getName());
    xml::writeAttribute(out, "type", trigger.getTypeName());
    if (baseType != -1)
        xml::writeAttribute(out, "base-type", trigger.getBaseTypeName());
    if (onTableOrView) {
        xml::writeAttribute(out, "table", base.getName());
        writeWhenNotEmpty(out, "column-name", trigger.getColumnName());
    }
    xml::writeAttribute(out, "firing-events", trigger.getFiringEventsText(L","));
    writeWhenNotEmpty(out, "ref-old", trigger.getRefOld());
    writeWhenNotEmpty(out, "ref-new", trigger.getRefNew());
    writeWhenNotEmpty(out, "ref-parent", trigger.getRefParent());
    writeWhenFalse(out, "enabled", trigger.isEnabled());
    writeWhenFalse(out, "valid", trigger.isValid());
    if (trigger.getActionType() != Trigger::kActionPlSql)
        xml::writeAttribute(out, "action-type", trigger.getActionTypeName());
    closeTag(out);
    const unsigned inner = depth + 1;
    // Column ids run from 1 to the count inclusive, and each one must yield a column because the
    // result is dereferenced unchecked.
    for (unsigned id = 1; id <= trigger.getColumnCount(); ++id)
        writeTriggerColumn(out, inner, *trigger.getColumn(id));
    if (!trigger.getWhenCondition().empty())
        writeTextElement(out, inner, "when-condition", trigger.getWhenCondition());
    // Written even when the body is empty, unlike the when-condition, which is dropped if it has
    // no text.
    writeTextElement(out, inner, "body", trigger.getBody());
    writeDependencies(out, inner, trigger.getDependencies(), trigger.getSchemaName());
    writeObjectEnd(out, depth, "trigger", ddl);
}

} // namespace orvo::schema
