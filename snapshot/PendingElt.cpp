/*
 * Rejects an element as soon as its start tag arrives, by throwing a parse exception that carries
 * the tag name and the parser's locator.
 */
#include "snapshot/PendingElt.h"

#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"

#include <new>
#include <string>

namespace orvo::schema {

XmlSaxParser::EltHandler* PendingElt::create(void* memory)
{
    return new (memory) PendingElt();
}

void PendingElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList&)
{
    throw XmlSaxParser::SAXParseException(
        2, 0, L"Element \"" + std::wstring(tag) + L"\" is not supported by this version of the snapshot reader.",
        parser.getLocator());
}

} // namespace orvo::schema
