/*
 * Gives a package body its type code, visitor dispatch, copying and link to the owning package.
 */
#include "schema/PackageBody.h"

#include "schema/DbObjectVisitor.h"
#include "schema/StoredPackage.h"

namespace orvo::schema {

PackageBody::PackageBody() = default;

PackageBody::PackageBody(const PackageBody& other) = default;

PackageBody::~PackageBody() = default;

int PackageBody::getObjectType() const
{
    return objtype::kPackageBody;
}

void PackageBody::accept(DbObjectVisitor& visitor)
{
    visitor.visitPackageBody(*this);
}

std::unique_ptr<ProgramUnit> PackageBody::clone() const
{
    // The clone still points to the source's package until setPackage() is called on it.
    return std::make_unique<PackageBody>(*this);
}

void PackageBody::setPackage(StoredPackage* owner)
{
    owner_ = owner;
    // A null owner clears only the pointer; the unit keeps its name.
    if (owner)
        setQualifiedName(owner->getQualifiedName(nullptr));
}

} // namespace orvo::schema
