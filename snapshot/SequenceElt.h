// Handler of a sequence element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class Sequence;

class SequenceElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    Sequence* getSequence() const noexcept { return object_; }

private:
    Sequence* object_ = nullptr;
};

} // namespace orvo::schema
