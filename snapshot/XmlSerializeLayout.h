// The snapshot writer's layout rules: two blanks per level, " >" and " />" after attributes, flag forms.
#pragma once

#include "dbi/XmlDbiWriter.h"
#include "foundation/sql/Identifier.h"
#include "foundation/xml/Utf8XmlWriter.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orvo::schema {
class ColumnList;
class ObjGrants;
class SegmentAttributes;
class SchemaObject;
} // namespace orvo::schema

namespace orvo::schema::snapshotlayout {

/// Texts longer than this, in UTF-16 code units, carry their `length`.
inline constexpr std::size_t kTextLengthThreshold = 255;

/// Blanks per nesting level.
inline constexpr unsigned kBlanksPerLevel = 2;

/// The blanks before an element of that level.
unsigned indentation(unsigned depth);
/// `<tag` after the indentation of the level.
inline void openTag(xml::Utf8XmlWriter& out, unsigned depth, const char* tag)
{
    xml::openStartTag(out, tag, depth * kBlanksPerLevel);
}
/// " >" and a line break: the end of a start tag that carries attributes.
inline void closeTag(xml::Utf8XmlWriter& out)
{
    xml::closeStartTag(out, 1, 1);
}
/// ">" and a line break: the end of a start tag without attributes.
inline void closeBareTag(xml::Utf8XmlWriter& out)
{
    xml::closeStartTag(out, 0, 1);
}
/// " />" and a line break.
inline void closeEmpty(xml::Utf8XmlWriter& out)
{
    xml::closeEmptyTag(out, 1, 1);
}
/// closeTag() when children follow, else closeEmpty().
inline void closeStartOrEmpty(xml::Utf8XmlWriter& out, bool nested)
{
    if (nested)
        closeTag(out);
    else
        closeEmpty(out);
}
/// The end tag on its own line.
inline void endTag(xml::Utf8XmlWriter& out, unsigned depth, const char* tag)
{
    xml::writeEndTag(out, tag, depth * kBlanksPerLevel, 1);
}
/// `<tag>` on its own line.
inline void bareStartTag(xml::Utf8XmlWriter& out, unsigned depth, const char* tag)
{
    xml::writeStartElement(out, tag, depth * kBlanksPerLevel, 1);
}

/// name="1" when the flag is set.
inline void writeWhenTrue(xml::Utf8XmlWriter& out, const char* name, bool flag)
{
    if (flag)
        xml::writeAttribute(out, name, true);
}
/// name="0" when the flag is clear.
inline void writeWhenFalse(xml::Utf8XmlWriter& out, const char* name, bool flag)
{
    if (!flag)
        xml::writeAttribute(out, name, false);
}
/// Nothing for an empty text.
void writeWhenNotEmpty(xml::Utf8XmlWriter& out, const char* name, const std::wstring& text);
void writeWhenNotEmpty(xml::Utf8XmlWriter& out, const char* name, const sql::Identifier& text);
/// `<tag>text</tag>` (with `length` above 255 UTF-16 code units) after `blanks` blanks, then the line breaks.
void writeTextContent(xml::Utf8XmlWriter& out, unsigned blanks, const char* tag, const std::wstring& text,
                      unsigned lineBreaks);
/// Whether a `segment-attributes` element is written for the segment under the options.
bool hasSegmentAttributes(std::uint32_t options, const SegmentAttributes& attributes);
/// Whether the options ask for grants and there are any.
bool grantsToWrite(std::uint32_t options, const ObjGrants& grants);
/// Whether the grants are written inside a column element (snapshot form only).
bool columnGrantsInside(std::uint32_t options, const ObjGrants& grants);

/// `name`, preceded in the report form by `owner`.
void writeObjectName(xml::Utf8XmlWriter& out, std::uint32_t options, const SchemaObject& object);
/// The `ddl` element when there is a text, then the end tag.
void writeObjectEnd(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const std::wstring* ddl);
/// Report form: the grants of each table or view column, with `column-name`.
void writeColumnGrants(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ColumnList& columns);

} // namespace orvo::schema::snapshotlayout
