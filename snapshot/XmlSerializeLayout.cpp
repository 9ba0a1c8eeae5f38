#include "snapshot/XmlSerializeLayout.h"

#include "foundation/util/Utf16.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/ObjGrants.h"
#include "schema/SchemaObject.h"
#include "schema/SegmentAttributes.h"
#include "schema/VTColumn.h"
#include "snapshot/XmlSerialize.h"

namespace orvo::schema::snapshotlayout {

namespace {

constexpr unsigned kBlanksPerLevel = 2;

} // namespace

unsigned indentation(unsigned depth)
{
    return depth * kBlanksPerLevel;
}

void openTag(std::wostream& out, unsigned depth, const wchar_t* tag)
{
    xml::openStartTag(out, tag, depth * kBlanksPerLevel);
}

void closeTag(std::wostream& out)
{
    xml::closeStartTag(out, 1, 1);
}

void closeBareTag(std::wostream& out)
{
    xml::closeStartTag(out, 0, 1);
}

void closeEmpty(std::wostream& out)
{
    xml::closeEmptyTag(out, 1, 1);
}

void closeStartOrEmpty(std::wostream& out, bool nested)
{
    if (nested)
        closeTag(out);
    else
        closeEmpty(out);
}

void endTag(std::wostream& out, unsigned depth, const wchar_t* tag)
{
    xml::writeEndTag(out, tag, depth * kBlanksPerLevel, 1);
}

void bareStartTag(std::wostream& out, unsigned depth, const wchar_t* tag)
{
    xml::writeStartElement(out, tag, depth * kBlanksPerLevel, 1);
}

void writeWhenTrue(std::wostream& out, const wchar_t* name, bool flag)
{
    if (flag)
        xml::writeAttribute(out, name, true);
}

void writeWhenFalse(std::wostream& out, const wchar_t* name, bool flag)
{
    if (!flag)
        xml::writeAttribute(out, name, false);
}

void writeWhenNotEmpty(std::wostream& out, const wchar_t* name, const std::wstring& text)
{
    if (!text.empty())
        xml::writeAttribute(out, name, text);
}

void writeWhenNotEmpty(std::wostream& out, const wchar_t* name, const sql::Identifier& text)
{
    if (!text.empty())
        xml::writeAttribute(out, name, text);
}

void writeTextContent(std::wostream& out, unsigned blanks, const wchar_t* tag, const std::wstring& text,
                      unsigned lineBreaks)
{
    xml::openStartTag(out, tag, blanks);
    const std::size_t length = util::utf16Length(text);
    if (length > kTextLengthThreshold) {
        xml::writeAttribute(out, L"length", static_cast<unsigned>(length));
        xml::closeStartTag(out, 1, 0);
    } else {
        xml::closeStartTag(out, 0, 0);
    }
    xml::writeText(out, text);
    xml::writeEndTag(out, tag, 0, lineBreaks);
}

bool hasSegmentAttributes(std::uint32_t options, const SegmentAttributes& attributes)
{
    if (!(options & (XmlSerialize::kBlockAttributes | XmlSerialize::kStorage | XmlSerialize::kPlacement)))
        return false;
    return !attributes.getTablespace().empty() || !attributes.getBlockAttributes().isNull() ||
           !attributes.getStorage().isEmpty();
}

bool columnGrantsInside(std::uint32_t options, const ObjGrants& grants)
{
    return (options & XmlSerialize::kGrants) && !(options & XmlSerialize::kReportForm) && !grants.isEmpty();
}

void writeObjectName(std::wostream& out, std::uint32_t options, const SchemaObject& object)
{
    if (options & XmlSerialize::kReportForm)
        xml::writeAttribute(out, L"owner", object.getSchemaName());
    xml::writeAttribute(out, L"name", object.getName());
}

void writeObjectEnd(std::wostream& out, unsigned depth, const wchar_t* tag, const std::wstring* ddl)
{
    if (ddl)
        XmlSerialize::writeTextElement(out, depth + 1, L"ddl", *ddl);
    endTag(out, depth, tag);
}

void writeColumnGrants(std::wostream& out, unsigned depth, std::uint32_t options, const ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        const auto* column = dynamic_cast<const VTColumn*>(columns.getColumn(id));
        if (column)
            XmlSerialize::writeGrants(out, depth, options, column->getGrants(), &column->getName());
    }
}

} // namespace orvo::schema::snapshotlayout
