// Handler of the text elements that fill one text of the object their parent builds.
#pragma once

#include "snapshot/TextElt.h"

namespace orvo::schema {

class GenericTextElt : public TextElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Hands the text to the setter chosen by the element and its parent.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
};

} // namespace orvo::schema
