// Handler of a database link element directly under a schema.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class DatabaseLink;

class DatabaseLinkElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// Owned by its schema; null before the start tag.
    DatabaseLink* getDatabaseLink() const noexcept { return object_; }

private:
    DatabaseLink* object_ = nullptr;
};

} // namespace orvo::schema
