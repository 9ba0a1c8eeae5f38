// Handler of a package element directly under a schema.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class PackageDecl;
class StoredPackage;

class PkgElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Takes the package of that name that a preceding package-body created, else creates it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
    /// The specification's grants; null while the package has no specification.
    ObjGrants* getObjGrants() override;

    /// Owned by its schema; null before the start tag.
    StoredPackage* getPackage() const noexcept { return package_; }
    /// The element's valid flag, for parts created later.
    bool isValid() const noexcept { return valid_; }
    /// The specification, created with the element's valid flag when the package has none yet.
    PackageDecl* getOrCreateDecl();

private:
    StoredPackage* package_ = nullptr;
    bool valid_ = true;
};

} // namespace orvo::schema
