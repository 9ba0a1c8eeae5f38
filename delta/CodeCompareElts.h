// Handlers of the three code-comparison elements: each sets the mode of its element.
#pragma once

#include "delta/CmpOptElt.h"

namespace orvo::delta {

/// "code-compare-exact".
class ExactElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "code-compare-inexact".
class InExactElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "code-compare-sql-syntax".
class SQLElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
