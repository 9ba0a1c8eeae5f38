/*
 * Gives the parser's callbacks defaults that do nothing beyond switching off unwanted text, so a
 * derived handler overrides just the events it needs.
 */
#include "foundation/xml/EltHandler.h"

#include "foundation/xml/EltEntry.h"

namespace XmlSaxParser {

EltHandler::~EltHandler() = default;

void EltHandler::beginElement(Parser&, const wchar_t*, AttributeList&) {}

void EltHandler::endElement(Parser&, const wchar_t*) {}

void EltHandler::characters(Parser&, const wchar_t*, int)
{
    // Parser::characterData() tests this before decoding, so an override that calls this default
    // gives up its later text too.
    ignoresText_ = true;
}

void EltHandler::notationDecl(Parser&, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) {}

void EltHandler::unparsedEntityDecl(Parser&, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                    const wchar_t*)
{
}

void EltHandler::defaultText(Parser&, const wchar_t*, int) {}

int EltHandler::getEltId() const noexcept
{
    return eltEntry_ ? eltEntry_->getId() : -1;
}

} // namespace XmlSaxParser
