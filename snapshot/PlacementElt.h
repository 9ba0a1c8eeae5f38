// Handler of a tablespace of segment attributes or of a subpartition template.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class PlacementElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Gives a non-empty name to the parent; an empty one is ignored.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
