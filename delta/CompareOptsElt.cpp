/*
 * Handles the root element of an options document. The constructor creates the options object,
 * beginElement checks the document's version before it applies the root attributes, and endElement
 * passes the object to the parent handler. After that hand-over getCompareOptions returns null.
 */
#include "delta/CompareOptsElt.h"

#include "delta/CompareOptions.h"
#include "delta/CompareOptsParentElt.h"
#include "foundation/util/SegmentedVersion.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"

#include <string>

namespace orvo::delta {

CompareOptsElt::CompareOptsElt() : options_(std::make_unique<CompareOptions>()) {}

CompareOptsElt::~CompareOptsElt() = default;

void CompareOptsElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    if (const wchar_t* version = attributes.getValue(L"version")) {
        // A text that is no version number counts as major 0.
        const util::SegmentedVersion parsed(version);
        const int major = parsed.getMajor();
        // The major number must match exactly, while a lower minor is accepted. If the current
        // format were 3.2, versions 3.0 to 3.2 would pass, 3.3 and 4.0 would ask for a later
        // install, and 2.9 would be reported as older.
        if (major != static_cast<int>(CompareOptions::kFormatMajor) ||
            parsed.getMinor() > static_cast<int>(CompareOptions::kFormatMinor)) {
            const bool older = major < static_cast<int>(CompareOptions::kFormatMajor);
            std::wstring message = L"This document was written using a DTD version (";
            message += version;
            message += L") which is incompatible with the current version (";
            message +=
                std::to_wstring(CompareOptions::kFormatMajor) + L"." + std::to_wstring(CompareOptions::kFormatMinor);
            message += L").  You will need to ";
            message += older ? L"not use or preferably delete this document." : L"install a later version of ORVO.";
            throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::DocumentKind,
                                                  XmlSaxParser::versionSubCode(older), message, parser.getLocator());
        }
    }
    applyAttributes(CompareOptionGroup::Root, attributes);
}

void CompareOptsElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The cast is unchecked, so this element may only be placed under a CompareOptsParentElt.
    // Using release() instead of get() keeps this handler's destructor from deleting options the
    // parent now owns.
    static_cast<CompareOptsParentElt*>(getParent())->setCompareOptions(options_.release());
}

CompareOptions* CompareOptsElt::getCompareOptions()
{
    return options_.get();
}

} // namespace orvo::delta
