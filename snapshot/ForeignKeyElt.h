// Handler of a foreign key; its references child registers the referenced key for linking.
#pragma once

#include "snapshot/TableConstraintElt.h"

namespace orvo::schema {

class ForeignKey;

class ForeignKeyElt : public TableConstraintElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without columns, else hands the foreign key to the table.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The foreign key being built; null after its hand-over.
    ForeignKey* getForeignKey() const noexcept;
};

} // namespace orvo::schema
