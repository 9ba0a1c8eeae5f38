/*
 * Carries the Database from the code that stores it to the caller that takes it out, and stops the
 * parse when an unparsed entity is declared. A database that is not taken out is deleted with the
 * handler.
 */
#include "snapshot/DocumentElt.h"

#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"

#include <new>
#include <string>

namespace orvo::schema {

XmlSaxParser::EltHandler* DocumentElt::create(void* memory)
{
    return new (memory) DocumentElt();
}

DocumentElt::DocumentElt() = default;

// Defined here because deleting through unique_ptr needs the complete Database type, which the
// header only forward-declares.
DocumentElt::~DocumentElt() = default;

void DocumentElt::unparsedEntityDecl(XmlSaxParser::Parser& parser, const wchar_t* entityName, const wchar_t*,
                                     const wchar_t*, const wchar_t*, const wchar_t*)
{
    throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::NotXml, 0,
                                          L"entity \"" + std::wstring(entityName ? entityName : L"") +
                                              L"\" is declared: documents that declare entities are not read",
                                          parser.getLocator());
}

void DocumentElt::setDatabase(std::unique_ptr<Database> database)
{
    database_ = std::move(database);
}

std::unique_ptr<Database> DocumentElt::releaseDatabase()
{
    return std::move(database_);
}

} // namespace orvo::schema
