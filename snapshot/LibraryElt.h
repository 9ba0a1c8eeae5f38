// Handler of a library element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class Library;

class LibraryElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    Library* getLibrary() const noexcept { return object_; }

private:
    Library* object_ = nullptr;
};

} // namespace orvo::schema
