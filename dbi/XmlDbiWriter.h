// The XML writer's attribute forms for the database layer's values.
#pragma once

#include "foundation/xml/Utf8XmlWriter.h"
#include "foundation/xml/XmlWriter.h"

namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::xml {

/// The decimal text with a point as decimal separator; nothing at all when null.
void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Number& value);
/// "%Y-%m-%dT%H:%M:%S%z" by the Gregorian calendar (2024-03-05T10:20:30+01:00); nothing at
/// all when null.
void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Timestamp& value);

// The same forms for the UTF-8 writer.
void writeAttribute(Utf8XmlWriter& out, const char* name, const dbi::Number& value);
void writeAttribute(Utf8XmlWriter& out, const char* name, const dbi::Timestamp& value);

} // namespace orvo::xml
