/*
 * Checks the format version of a renames element, owns the renames while the element is read and
 * passes them to the parent at its end. They are created in the constructor, so they exist before
 * the element begins. An incompatible version ends the start of the element with an exception.
 */
#include "delta/RenamesElt.h"

#include "delta/ObjRenamesParentElt.h"
#include "delta/SchemaObjectRenames.h"
#include "foundation/util/SegmentedVersion.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"

#include <string>

namespace orvo::delta {

RenamesElt::RenamesElt() : renames_(std::make_unique<SchemaObjectRenames>()) {}

RenamesElt::~RenamesElt() = default;

void RenamesElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    // A missing version is accepted, since SchemaObjectRenames::writeXml leaves it out below level
    // 0.
    const wchar_t* version = attributes.getValue(L"version");
    if (!version)
        return;
    // A text that is no version number counts as major 0.
    const util::SegmentedVersion parsed(version);
    const int major = parsed.getMajor();
    if (major == static_cast<int>(SchemaObjectRenames::kFormatMajor) &&
        parsed.getMinor() <= static_cast<int>(SchemaObjectRenames::kFormatMinor))
        return;
    // With the format at 2.0, a document of 1.5 is refused as older, while 2.1 and 3.0 are refused
    // as newer.
    const bool older = major < static_cast<int>(SchemaObjectRenames::kFormatMajor);
    std::wstring message = L"This document was written using a DTD version (";
    message += version;
    message += L") which is incompatible with the current version (";
    message +=
        std::to_wstring(SchemaObjectRenames::kFormatMajor) + L"." + std::to_wstring(SchemaObjectRenames::kFormatMinor);
    message += L").  ";
    message += older ? L"You should not use [or preferably delete] this document."
                     : L"You will need to install a later version of ORVO.";
    throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::DocumentKind, XmlSaxParser::versionSubCode(older),
                                          message, parser.getLocator());
}

void RenamesElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // Ownership passes to the parent here, so getObjectRenames() returns null afterwards.
    static_cast<ObjRenamesParentElt*>(getParent())->setObjectRenames(renames_.release());
}

SchemaObjectRenames* RenamesElt::getObjectRenames()
{
    return renames_.get();
}

} // namespace orvo::delta
