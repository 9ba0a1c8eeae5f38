/*
 * Keeps a type's specification and body as two owned parts that point back to the type. Copying
 * clones each part and passes it through the same setter that attaches a new one, so the clones
 * point to the copy and not to the source.
 */
#include "schema/UDT.h"

#include "schema/DbObjectVisitor.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

namespace orvo::schema {

UDT::UDT() = default;

// The base is copied first, because attaching a part reads this type's name.
UDT::UDT(const UDT& other) : SchemaObject(other)
{
    if (other.decl_)
        setDecl(std::make_unique<UDTDecl>(*other.decl_).release());
    if (other.body_)
        setBody(std::make_unique<UDTBody>(*other.body_).release());
}

UDT::~UDT() = default;

int UDT::getObjectType() const
{
    return objtype::kType;
}

void UDT::accept(DbObjectVisitor& visitor)
{
    visitor.visitUDT(*this);
}

std::unique_ptr<UDT> UDT::clone() const
{
    return std::make_unique<UDT>(*this);
}

void UDT::setDecl(UDTDecl* decl)
{
    // Resetting to the pointer already held would delete the part and keep a dangling pointer, so
    // setting the same part again only re-attaches it.
    if (decl != decl_.get())
        decl_.reset(decl);
    if (decl)
        decl->setType(this);
}

void UDT::setBody(UDTBody* body)
{
    if (body != body_.get())
        body_.reset(body);
    if (body)
        body->setType(this);
}

} // namespace orvo::schema
