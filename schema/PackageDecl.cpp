/*
 * Gives a package specification its type code, copying and link to the owning package, with a
 * visit that does nothing.
 */
#include "schema/PackageDecl.h"

#include "schema/StoredPackage.h"

namespace orvo::schema {

PackageDecl::PackageDecl() = default;

PackageDecl::PackageDecl(const PackageDecl& other) = default;

PackageDecl::~PackageDecl() = default;

int PackageDecl::getObjectType() const
{
    return objtype::kPackageDecl;
}

void PackageDecl::accept(DbObjectVisitor&)
{
    // The package is visited as a whole.
}

std::unique_ptr<ProgramUnit> PackageDecl::clone() const
{
    // The copy keeps pointing to the same package until setPackage() changes it.
    return std::make_unique<PackageDecl>(*this);
}

void PackageDecl::setPackage(StoredPackage* owner)
{
    owner_ = owner;
    // Detaching with null leaves the earlier name in place.
    if (owner)
        setQualifiedName(owner->getQualifiedName(nullptr));
}

} // namespace orvo::schema
