// Handler of the referenced table of a foreign key's references element.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class RefsElt;

class RefsTableElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    RefsElt* getRefsElt() const;
};

} // namespace orvo::schema
