// Handler of the subpartitioning key of an index partitioning.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class IndexSubpartingElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Fails when its column children gave the partitioning no subpartition key column.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
};

} // namespace orvo::schema
