// Handler of a materialized view element directly under a schema.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class MatView;

class MatViewElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// Owned by its schema; null before the start tag.
    MatView* getMatView() const noexcept { return object_; }

private:
    MatView* object_ = nullptr;
};

} // namespace orvo::schema
