// The snapshot writer's layout rules: two blanks per level, " >" and " />" after attributes, flag forms.
#pragma once

#include "foundation/sql/Identifier.h"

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

/// The blanks before an element of that level.
unsigned indentation(unsigned depth);
/// `<tag` after the indentation of the level.
void openTag(std::wostream& out, unsigned depth, const wchar_t* tag);
/// " >" and a line break: the end of a start tag that carries attributes.
void closeTag(std::wostream& out);
/// ">" and a line break: the end of a start tag without attributes.
void closeBareTag(std::wostream& out);
/// " />" and a line break.
void closeEmpty(std::wostream& out);
/// closeTag() when children follow, else closeEmpty().
void closeStartOrEmpty(std::wostream& out, bool nested);
/// The end tag on its own line.
void endTag(std::wostream& out, unsigned depth, const wchar_t* tag);
/// `<tag>` on its own line.
void bareStartTag(std::wostream& out, unsigned depth, const wchar_t* tag);

/// name="1" when the flag is set.
void writeWhenTrue(std::wostream& out, const wchar_t* name, bool flag);
/// name="0" when the flag is clear.
void writeWhenFalse(std::wostream& out, const wchar_t* name, bool flag);
/// Nothing for an empty text.
void writeWhenNotEmpty(std::wostream& out, const wchar_t* name, const std::wstring& text);
void writeWhenNotEmpty(std::wostream& out, const wchar_t* name, const sql::Identifier& text);
/// `<tag>text</tag>` (with `length` above 255 UTF-16 code units) after `blanks` blanks, then the line breaks.
void writeTextContent(std::wostream& out, unsigned blanks, const wchar_t* tag, const std::wstring& text,
                      unsigned lineBreaks);
/// Whether a `segment-attributes` element is written for the segment under the options.
bool hasSegmentAttributes(std::uint32_t options, const SegmentAttributes& attributes);
/// Whether the grants are written inside a column element (snapshot form only).
bool columnGrantsInside(std::uint32_t options, const ObjGrants& grants);

/// `name`, preceded in the report form by `owner`.
void writeObjectName(std::wostream& out, std::uint32_t options, const SchemaObject& object);
/// The `ddl` element when there is a text, then the end tag.
void writeObjectEnd(std::wostream& out, unsigned depth, const wchar_t* tag, const std::wstring* ddl);
/// Report form: the grants of each table or view column, with `column-name`.
void writeColumnGrants(std::wostream& out, unsigned depth, std::uint32_t options, const ColumnList& columns);

} // namespace orvo::schema::snapshotlayout
