// Free functions that write XML text straight into a wide output stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace bdt {
class Boolean;
class Long;
class NInteger;
} // namespace bdt

namespace orvo::sql {
class Identifier;
}

// Every function does nothing when the stream's sentry fails or it has no buffer. Names are
// written as they are, never escaped. `blanks` counts blanks written before, `lineBreaks`
// line feeds written after.
namespace orvo::xml {

void writeBlanks(std::wostream& out, unsigned count);
void writeLineBreaks(std::wostream& out, unsigned count);

/// Character data: & < > escaped, tab, LF and CR kept, other controls dropped.
void writeEscapedText(std::wostream& out, const wchar_t* begin, const wchar_t* end);
void writeText(std::wostream& out, const std::wstring& text);

/// <?xml version="1.0" encoding="UTF-8", the blanks, ?>, the line feeds.
void writeXmlDeclaration(std::wostream& out, unsigned blanks, unsigned lineBreaks);
void writeProcessingInstructionStart(std::wostream& out, const wchar_t* target, unsigned blanks);
void writeProcessingInstructionEnd(std::wostream& out, unsigned blanks, unsigned lineBreaks);
/// The text is escaped as an attribute value.
void writeComment(std::wostream& out, const std::wstring& text, unsigned blanks, unsigned lineBreaks);
void writeComment(std::wostream& out, const wchar_t* text, std::size_t length, unsigned blanks, unsigned lineBreaks);

void openStartTag(std::wostream& out, const wchar_t* name, unsigned blanks);
void closeStartTag(std::wostream& out, unsigned blanks, unsigned lineBreaks);
void closeEmptyTag(std::wostream& out, unsigned blanks, unsigned lineBreaks);
void writeStartElement(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks);
void writeEmptyElement(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks);
void writeEndTag(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks);

// Attributes: a blank, name="value". Texts are escaped as attribute values (& < > " and
// tab, LF, CR as references; other controls dropped). A 32-bit long is an int here. The
// nullable forms write nothing at all when null; the overloads for dbi::Number and
// dbi::Timestamp are in dbi/XmlDbiWriter.h.
void writeAttribute(std::wostream& out, const wchar_t* name, const wchar_t* value);
void writeAttribute(std::wostream& out, const wchar_t* name, const std::wstring& value);
void writeAttribute(std::wostream& out, const wchar_t* name, const orvo::sql::Identifier& value);
void writeAttribute(std::wostream& out, const wchar_t* name, int value);
void writeAttribute(std::wostream& out, const wchar_t* name, unsigned value);
/// "1" or "0".
void writeAttribute(std::wostream& out, const wchar_t* name, bool value);
void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::Boolean& value);
void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::NInteger& value);
void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::Long& value);

} // namespace orvo::xml
