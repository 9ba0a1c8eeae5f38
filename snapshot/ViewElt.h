// Handler of a view element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class View;

class ViewElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    View* getView() const noexcept { return object_; }

private:
    View* object_ = nullptr;
};

} // namespace orvo::schema
