/*
 * Holds the layout and selection rules that the object writers share. A writer first asks the
 * predicates here whether children will follow, then opens its tag, adds the name and optional
 * attributes, and lets writeObjectEnd finish the element. The functions keep no state, so the
 * output depends only on the arguments and the order of calls.
 */
#include "snapshot/XmlSerializeLayout.h"

#include "foundation/util/Utf16.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/ObjGrants.h"
#include "schema/SchemaObject.h"
#include "schema/SegmentAttributes.h"
#include "schema/VTColumn.h"
#include "snapshot/XmlSerialize.h"

namespace orvo::schema::snapshotlayout {

unsigned indentation(unsigned depth)
{
    return depth * kBlanksPerLevel;
}

void writeWhenNotEmpty(xml::Utf8XmlWriter& out, const char* name, const std::wstring& text)
{
    if (!text.empty())
        xml::writeAttribute(out, name, text);
}

void writeWhenNotEmpty(xml::Utf8XmlWriter& out, const char* name, const sql::Identifier& text)
{
    if (!text.empty())
        xml::writeAttribute(out, name, text);
}

void writeTextContent(xml::Utf8XmlWriter& out, unsigned blanks, const char* tag, const std::wstring& text,
                      unsigned lineBreaks)
{
    xml::openStartTag(out, tag, blanks);
    // Counted in UTF-16 units, not by size(), so a character beyond the basic plane counts as two
    // even where wchar_t has 32 bits. A text of 255 units gets no attribute, one of 256 gets
    // length="256".
    const std::size_t length = util::utf16Length(text);
    if (length > kTextLengthThreshold) {
        xml::writeAttribute(out, "length", static_cast<unsigned>(length));
        xml::closeStartTag(out, 1, 0);
    } else {
        // No line break after the start tag in either branch, as it would become part of the text.
        xml::closeStartTag(out, 0, 0);
    }
    xml::writeText(out, text);
    xml::writeEndTag(out, tag, 0, lineBreaks);
}

bool hasSegmentAttributes(std::uint32_t options, const SegmentAttributes& attributes)
{
    // Any one of the three options is enough to go on to the segment's own values.
    if (!(options & (XmlSerialize::kBlockAttributes | XmlSerialize::kStorage | XmlSerialize::kPlacement)))
        return false;
    return !attributes.getTablespace().empty() || !attributes.getBlockAttributes().isNull() ||
           !attributes.getStorage().isEmpty();
}

bool grantsToWrite(std::uint32_t options, const ObjGrants& grants)
{
    return (options & XmlSerialize::kGrants) && !grants.isEmpty();
}

bool columnGrantsInside(std::uint32_t options, const ObjGrants& grants)
{
    // The report form is excluded because writeColumnGrants writes these grants there, outside the
    // column elements.
    return (options & XmlSerialize::kGrants) && !(options & XmlSerialize::kReportForm) && !grants.isEmpty();
}

void writeObjectName(xml::Utf8XmlWriter& out, std::uint32_t options, const SchemaObject& object)
{
    if (options & XmlSerialize::kReportForm)
        xml::writeAttribute(out, "owner", object.getSchemaName());
    xml::writeAttribute(out, "name", object.getName());
}

void writeObjectEnd(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const std::wstring* ddl)
{
    // Tests the pointer, not the text: an empty DDL still goes to writeTextElement.
    if (ddl)
        XmlSerialize::writeTextElement(out, depth + 1, "ddl", *ddl);
    endTag(out, depth, tag);
}

void writeColumnGrants(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ColumnList& columns)
{
    // Column ids run from 1 to the count inclusive, not from 0.
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        // The cast gives null for a column of another class, which is then skipped.
        const auto* column = dynamic_cast<const VTColumn*>(columns.getColumn(id));
        if (column)
            XmlSerialize::writeGrants(out, depth, options, column->getGrants(), &column->getName());
    }
}

} // namespace orvo::schema::snapshotlayout
