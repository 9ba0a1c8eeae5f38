// Handler of a join condition of a bitmap join index.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class BitmapJoinCondElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Registers the condition for the end of the document; ignored unless the index is a bitmap join index.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
