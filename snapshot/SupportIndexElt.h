// Handler of the supporting index of a primary or unique key.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class UniqueConstraintElt;

class SupportIndexElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Finds the index, which must stand earlier in the document, and enables the key with it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    UniqueConstraintElt* getKeyElt() const;
};

} // namespace orvo::schema
