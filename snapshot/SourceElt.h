// Handler of the source text of a program unit.
#pragma once

#include "snapshot/TextElt.h"

namespace orvo::schema {

class SourceElt : public TextElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Reserves room for the text and reads the wrapped flag.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Gives the text to the program unit of the parent element; directly in a package or type,
    /// to its specification, created when missing.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

private:
    bool wrapped_ = false;
};

} // namespace orvo::schema
