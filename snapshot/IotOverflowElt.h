// Handler of the overflow segment of an index-organized table.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class IotOverflow;

class IotOverflowElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;

    /// Owned by the index-organized organisation; null before the start tag.
    IotOverflow* getOverflow() const noexcept { return overflow_; }

private:
    IotOverflow* overflow_ = nullptr;
};

} // namespace orvo::schema
