// Handler of a column name of a constraint, a referenced key, a clustered table's cluster key or a partitioning key.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class ColumnElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Appends the name to what the parent handler builds, in document order.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
