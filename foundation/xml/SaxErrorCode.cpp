/*
 * Sorts an exception into a kind of failure, first by its dynamic type, then by code and subcode.
 */
#include "foundation/xml/SaxErrorCode.h"

#include "foundation/xml/SAXParseException.h"

namespace XmlSaxParser {

XmlErrorKind classifyXmlError(const SAXException& error)
{
    const bool document = error.getCode() == SaxErrorCode::DocumentKind;
    if (dynamic_cast<const SAXParseException*>(&error) != nullptr) {
        if (document && error.getSubCode() == static_cast<int>(DocumentVersion::Older))
            return XmlErrorKind::OlderVersion;
        // Same falls through to Malformed; any subcode but 0 and 1 counts as newer.
        if (document && error.getSubCode() != static_cast<int>(DocumentVersion::Same))
            return XmlErrorKind::NewerVersion;
        return XmlErrorKind::Malformed;
    }
    // Without a position the subcode is ignored: DocumentKind gives OtherKind even with subcode 1.
    switch (error.getCode()) {
    case SaxErrorCode::NotRead:
        return XmlErrorKind::NotRead;
    case SaxErrorCode::NotXml:
        return XmlErrorKind::NotXml;
    case SaxErrorCode::DocumentKind:
        return XmlErrorKind::OtherKind;
    default:
        return XmlErrorKind::Unreadable;
    }
}

} // namespace XmlSaxParser
