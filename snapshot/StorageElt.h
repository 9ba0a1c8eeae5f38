// Handler of the storage clause of a segment.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class StorageElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Sets the storage of the parent's segment attributes unless nothing is given.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
