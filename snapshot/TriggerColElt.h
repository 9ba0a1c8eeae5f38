// Handler of a column of a trigger.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class TriggerColElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Appends the column to the trigger.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
