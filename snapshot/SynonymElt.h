// Handler of a synonym element directly under a schema.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class Synonym;

class SynonymElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// Owned by its schema; null before the start tag.
    Synonym* getSynonym() const noexcept { return object_; }

private:
    Synonym* object_ = nullptr;
};

} // namespace orvo::schema
