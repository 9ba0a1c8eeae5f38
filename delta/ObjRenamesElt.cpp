/*
 * Gives the element handlers of a renames file two shared services: finding the renames object
 * under construction and reading a checked name from an attribute.
 */
#include "delta/ObjRenamesElt.h"

#include "foundation/sql/IdentifierText.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"

#include <string>

namespace orvo::delta {

ObjRenamesElt::~ObjRenamesElt() = default;

// Each call passes the question one parent up, until it reaches a handler that overrides this
// method with an answer. The cast is unchecked, so it relies on the nesting the element table
// allows.
SchemaObjectRenames* ObjRenamesElt::getObjectRenames()
{
    // The table places every element but "renames" below another ObjRenamesElt.
    return static_cast<ObjRenamesElt*>(getParent())->getObjectRenames();
}

sql::Identifier ObjRenamesElt::getNameAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag,
                                           const wchar_t* name)
{
    const wchar_t* value = attributes.getValue(name);
    // A missing attribute gives an empty identifier and skips the check below, so required
    // attributes have to be enforced elsewhere.
    if (!value)
        return sql::Identifier();
    // The names end up in RENAME and CREATE statements of the synchronisation script.
    if (!sql::isValidIdentifierText(value))
        throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::DocumentKind, 0,
                                              L"Element \"" + std::wstring(tag) +
                                                  L"\" has an invalid name for attribute \"" + name +
                                                  L"\": a name may not hold a double quote or a control character",
                                              attributes.getParser().getLocator());
    return sql::Identifier(value);
}

} // namespace orvo::delta
