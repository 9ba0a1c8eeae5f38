// Handlers of "common" and "physical": settings shared by every object kind.
#pragma once

#include "delta/CmpOptElt.h"

namespace orvo::delta {

/// "common".
class CommonElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "physical".
class PhysElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
