// Handler of a user-defined type element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class UDT;
class UDTDecl;

class UDTElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the type in the enclosing schema, which owns it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    /// The specification's grants; null while the type has no specification.
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    UDT* getType() const noexcept { return type_; }
    /// The element's valid flag, for parts created later.
    bool isValid() const noexcept { return valid_; }
    /// The specification, created with the element's valid flag when the type has none yet.
    UDTDecl* getOrCreateDecl();

private:
    UDT* type_ = nullptr;
    bool valid_ = true;
};

} // namespace orvo::schema
