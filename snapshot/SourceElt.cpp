/*
 * Collects the source text of a program unit and hands it, with its wrapped flag, to the unit that
 * the parent element stands for. The flag is read at the start tag and kept until the end tag,
 * when the text is complete. The parent's element id decides which handler class the parent is
 * cast to, so ids and classes must agree.
 */
#include "snapshot/SourceElt.h"

#include "schema/PackageDecl.h"
#include "schema/ProgramUnit.h"
#include "schema/StoredProgram.h"
#include "schema/UDTDecl.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/PUElt.h"
#include "snapshot/PkgElt.h"
#include "snapshot/SPElt.h"
#include "snapshot/UDTElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SourceElt::create(void* memory)
{
    return new (memory) SourceElt();
}

void SourceElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    TextElt::beginElement(parser, tag, attributes);
    wrapped_ = getBooleanAttr(attributes, L"wrapped");
}

void SourceElt::endElement(XmlSaxParser::Parser& parser, const wchar_t*)
{
    XmlSaxParser::EltHandler* parent = getParent();
    ProgramUnit* unit = nullptr;
    // The casts are unchecked, so an id listed under the wrong class would call into an object of
    // another type. A new element that may hold source needs its id here, or it ends in the
    // default branch.
    switch (parent->getEltId()) {
    case 15:
    case 16:
    case 18:
    case 22:
        unit = static_cast<SPElt*>(parent)->getProgramUnit();
        break;
    case 19:
    case 20:
    case 23:
        unit = static_cast<PUElt*>(parent)->getProgramUnit();
        break;
    case 17:
        unit = static_cast<PkgElt*>(parent)->getOrCreateDecl();
        break;
    case 21:
        unit = static_cast<UDTElt*>(parent)->getOrCreateDecl();
        break;
    default:
        failAt(parser, L"Bad parent element type in SourceElt::endElement()");
    }
    unit->setSource(takeText(), wrapped_);
}

} // namespace orvo::schema
