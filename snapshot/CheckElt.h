// Handler of a CHECK constraint; its search-condition child fills the condition.
#pragma once

#include "snapshot/TableConstraintElt.h"

namespace orvo::schema {

class CheckElt : public TableConstraintElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the constraint to the table; a check needs no column.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
};

} // namespace orvo::schema
