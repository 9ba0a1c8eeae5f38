// Handler of the referenced key, by name, of a foreign key's references element.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class RefsElt;

class RefsConsElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// The key belongs to the schema of the foreign key.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    RefsElt* getRefsElt() const;
};

} // namespace orvo::schema
