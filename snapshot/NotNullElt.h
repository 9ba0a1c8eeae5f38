// Handler of a NOT NULL constraint.
#pragma once

#include "snapshot/TableConstraintElt.h"

namespace orvo::schema {

class NotNullElt : public TableConstraintElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails unless exactly one column was read, else hands the constraint to the table.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
};

} // namespace orvo::schema
