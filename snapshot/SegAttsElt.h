// Handler of the segment attributes of a cluster, an index, an organisation or a partition.
#pragma once

#include "foundation/xml/EltHandler.h"
#include "schema/SegmentAttributes.h"

namespace orvo::schema {

class SegAttsElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Replaces the segment attributes of the parent's object by the collected ones.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The value the block-attributes, storage and tablespace children fill, in any order.
    SegmentAttributes& getSegmentAttributes() noexcept { return attributes_; }

private:
    SegmentAttributes attributes_;
};

} // namespace orvo::schema
