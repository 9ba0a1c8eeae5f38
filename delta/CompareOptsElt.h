// Handler of "compare-options": checks the version and builds the options.
#pragma once

#include "delta/CmpOptElt.h"

#include <memory>

namespace orvo::delta {

class CompareOptsElt : public CmpOptElt {
public:
    CompareOptsElt();
    ~CompareOptsElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the options to the document handler.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    CompareOptions* getCompareOptions() override;

private:
    std::unique_ptr<CompareOptions> options_;
};

} // namespace orvo::delta
