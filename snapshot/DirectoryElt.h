// Handler of a directory element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class Directory;

class DirectoryElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    Directory* getDirectory() const noexcept { return object_; }

private:
    Directory* object_ = nullptr;
};

} // namespace orvo::schema
