// Helpers shared by the snapshot reader's handlers of tables and their parts.
#pragma once

#include "foundation/bdt/Boolean.h"

#include <string>

namespace XmlSaxParser {
class AttributeList;
class EltHandler;
class Parser;
} // namespace XmlSaxParser

namespace orvo::sql {
class Identifier;
} // namespace orvo::sql

namespace orvo::schema {

class DataColumn;
class QualMemberName;
class SchemaElt;
class Table;

/// Throws SAXParseException code 2 at the parse position with the text.
[[noreturn]] void failAt(XmlSaxParser::Parser& parser, const std::wstring& message);

/// Throws SAXParseException code 2 with the text followed by the tag in double quotes.
[[noreturn]] void failInElement(XmlSaxParser::Parser& parser, const std::wstring& text, const wchar_t* tag);

/// Refuses a second object of one kind and name, which would replace or shadow the first: throws when `found`
/// is not null.
void requireFirstDefinition(XmlSaxParser::Parser& parser, const void* found, const wchar_t* kind,
                            const sql::Identifier& owner, const sql::Identifier& name, const wchar_t* tag);

/// Refuses a second organisation of one table: throws unless the table has none yet.
void requireNoOrganization(XmlSaxParser::Parser& parser, const Table& table, const wchar_t* tag);

/// Throws for a partitioning where one has already been read.
[[noreturn]] void failSecondPartitioning(XmlSaxParser::Parser& parser, const wchar_t* tag);

/// The boolean of the attribute; null when it is absent and has no default.
bdt::Boolean getNullableBooleanAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* name);

/// The boolean monitored of earlier files when given, else the boolean monitoring.
bool getMonitoringAttr(const XmlSaxParser::AttributeList& attributes);

/// The column name and attribute path of the attribute, parsed as QualMemberName::assign() does; a plain name is
/// shared through the load's name pool. An absent attribute gives the empty name. A text that fails the rule of
/// getNameTextAttr is refused.
QualMemberName getColumnPathAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag,
                                 const wchar_t* name);

/// The column held by a column handler (cluster, table or view column); null for any other handler.
DataColumn* getHandlerColumn(XmlSaxParser::EltHandler* handler);

/// The schema handler above a column handler: a table or view column asks its own handler; a
/// cluster column, whose handler is no object handler, asks the cluster handler above it.
SchemaElt* getColumnSchemaElt(XmlSaxParser::EltHandler* columnHandler);

} // namespace orvo::schema
