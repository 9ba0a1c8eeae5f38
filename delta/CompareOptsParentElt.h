// A handler that takes over the options read by a "compare-options" element below it.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::delta {

class CompareOptions;

class CompareOptsParentElt : public XmlSaxParser::EltHandler {
public:
    ~CompareOptsParentElt() override;

    /// Takes ownership of the options.
    virtual void setCompareOptions(CompareOptions* options) = 0;
};

} // namespace orvo::delta
