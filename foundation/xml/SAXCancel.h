// Raised when the reader of the input asks the parse to stop.
#pragma once

#include "foundation/xml/XMLException.h"

namespace XmlSaxParser {

class SAXCancel : public XMLException {
public:
    /// Code 0, subcode 0, no message.
    SAXCancel();

    SAXCancel* clone() const override;
};

} // namespace XmlSaxParser
