/*
 * Implements the specification part of a type, which takes its name from the owner and does
 * nothing when visited itself.
 */
#include "schema/UDTDecl.h"

#include "schema/UDT.h"

namespace orvo::schema {

UDTDecl::UDTDecl() = default;

UDTDecl::UDTDecl(const UDTDecl& other) = default;

UDTDecl::~UDTDecl() = default;

int UDTDecl::getObjectType() const
{
    return objtype::kTypeDecl;
}

void UDTDecl::accept(DbObjectVisitor&)
{
    // The type is visited as a whole.
}

std::unique_ptr<ProgramUnit> UDTDecl::clone() const
{
    return std::make_unique<UDTDecl>(*this);
}

// Also called on a fresh copy, whose back pointer still names the source's type until this
// replaces it.
void UDTDecl::setType(UDT* owner)
{
    owner_ = owner;
    if (owner)
        setQualifiedName(owner->getQualifiedName(nullptr));
}

} // namespace orvo::schema
