// Handler of the parallel settings of a cluster, an index or a table organisation.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class ParallelElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Gives degree and instances to the parent's object.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
