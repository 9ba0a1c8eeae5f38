// Handler of the block attributes of a segment.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class BlockAttsElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Sets the block attributes of the parent's segment attributes unless all four are absent.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
