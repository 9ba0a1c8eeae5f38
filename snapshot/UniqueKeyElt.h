// Handler of a unique key; it starts disabled and is enabled by its supporting index.
#pragma once

#include "snapshot/UniqueConstraintElt.h"

namespace orvo::schema {

class UniqueKeyElt : public UniqueConstraintElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// The enabled attribute is not read.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
