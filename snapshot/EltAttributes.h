// Attribute conversions shared by the snapshot reader's handlers.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <string>

namespace XmlSaxParser {
class AttributeList;
}
namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::schema {

/// The identifier of the attribute (empty when absent). A name holding a double quote or a
/// control character is refused with SAXParseException code 2 naming the attribute.
sql::Identifier getIdentifierAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag,
                                  const wchar_t* name);

/// The attribute's text (null when absent) when it passes the rule of a name: the rule of getIdentifierAttr, or
/// for the text of a column path (it starts with a double quote) no control character. Refused as there.
const wchar_t* getNameTextAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name);

/// The index of the value in the boolean list "0", "1", "no", "yes", "false", "true", or -1
/// when the attribute is absent and has no default.
int getBooleanIndex(const XmlSaxParser::AttributeList& attributes, const wchar_t* name);

/// True for an odd boolean index; false also when absent without default.
bool getBooleanAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* name);

/// The decimal number of the attribute; null when absent or empty. A text that does not parse
/// is refused with SAXParseException code 5.
dbi::Number getNumberAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name);

/// The timestamp of the attribute; null when absent. A text that does not parse is refused
/// with SAXParseException code 5.
dbi::Timestamp getTimestampAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name);

/// 0 not deferrable, 1 deferrable and initially immediate, 2 initially deferred.
int getDeferrability(const XmlSaxParser::AttributeList& attributes);

/// The longest text, an attribute's value or an element's content, that the reader takes: far above any
/// real source text, so that a crafted file cannot make one text take all memory.
inline constexpr std::size_t kMaxTextLength = std::size_t{128} << 20;

/// The longest content of a text element (a source, a view's query, a trigger's body, an expression): several
/// times the largest program unit a server compiles. Refused as it arrives, as the comment is, it never takes
/// more memory than this bound.
inline constexpr std::size_t kMaxLongTextLength = std::size_t{16} << 20;

/// The longest comment the reader takes. A server keeps at most 4000 bytes of one, so a longer one was made by
/// hand: refused as it arrives, it never takes more memory than this bound.
inline constexpr std::size_t kMaxCommentLength = std::size_t{1} << 20;

/// The most a text element reserves ahead of its content.
inline constexpr unsigned kMaxTextReserve = 4096;

/// The capacity to reserve for a text element: its `length` hint, at most kMaxTextReserve,
/// since a file's announcement is not trusted before the text has arrived.
unsigned getTextReserve(const XmlSaxParser::AttributeList& attributes);

/// "major.minor".
std::wstring versionText(unsigned major, unsigned minor);

} // namespace orvo::schema
