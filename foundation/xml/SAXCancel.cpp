/*
 * Gives a cancel an empty base state and a polymorphic heap copy.
 */
#include "foundation/xml/SAXCancel.h"

namespace XmlSaxParser {

SAXCancel::SAXCancel() : XMLException(SaxErrorCode::None, 0, static_cast<const wchar_t*>(nullptr)) {}

SAXCancel* SAXCancel::clone() const
{
    return new SAXCancel(*this);
}

} // namespace XmlSaxParser
