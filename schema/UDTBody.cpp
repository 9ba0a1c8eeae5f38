/*
 * Implements the body part of a type, which takes its name from the type it is attached to.
 */
#include "schema/UDTBody.h"

#include "schema/DbObjectVisitor.h"
#include "schema/UDT.h"

namespace orvo::schema {

UDTBody::UDTBody() = default;

UDTBody::UDTBody(const UDTBody& other) = default;

UDTBody::~UDTBody() = default;

int UDTBody::getObjectType() const
{
    return objtype::kTypeBody;
}

void UDTBody::accept(DbObjectVisitor& visitor)
{
    visitor.visitUDTBody(*this);
}

std::unique_ptr<ProgramUnit> UDTBody::clone() const
{
    return std::make_unique<UDTBody>(*this);
}

// The name is taken at the moment of attaching, so a later rename of the type needs another call.
// A null owner leaves the name as it was.
void UDTBody::setType(UDT* owner)
{
    owner_ = owner;
    if (owner)
        setQualifiedName(owner->getQualifiedName(nullptr));
}

} // namespace orvo::schema
