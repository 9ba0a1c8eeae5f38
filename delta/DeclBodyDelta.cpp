/*
 * Holds the comparison and the XML output that packages and types have in common. compareParts
 * fills the flags, the two part states with their deltas, and the grants delta; isEquivalent and
 * writeElement then read them. The switches are not stored, so writeElement needs the same
 * PartOptions that compareParts was given.
 */
#include "delta/DeclBodyDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/StoredProgram.h"

namespace orvo::delta {

DeclBodyDelta::~DeclBodyDelta() = default;

void DeclBodyDelta::compareParts(const schema::SchemaObject& oldObj, const schema::SchemaObject& newObj,
                                 const schema::StoredProgram* oldDecl, const schema::StoredProgram* newDecl,
                                 const schema::ProgramUnit* oldBody, const schema::ProgramUnit* newBody,
                                 const DeltaOptions& options, const PartOptions& parts)
{
    // Owner and name are compared regardless of the switches. The schema mapping applies to the
    // new side only.
    ownerDiffers_ = oldObj.getSchemaName() != newObj.getSchemaName(options.getSchemaMappings());
    nameDiffers_ = oldObj.getName() != newObj.getName();
    // A part that is switched off keeps the state NotCompared and has no delta. Either pointer may
    // be null, as the grants test below shows.
    if (parts.declInclude)
        specState_ = PUDelta::comparePart(oldDecl, newDecl, options, parts.declSource, parts.declValid, spec_);
    if (parts.bodyInclude)
        bodyState_ = PUDelta::comparePart(oldBody, newBody, options, parts.bodySource, parts.bodyValid, body_);
    // Both declarations are dereferenced for their grants, so the null tests must come first.
    if (parts.grants && oldDecl && newDecl)
        grantsDelta_ =
            ObjGrantsDelta::compare(&oldDecl->getGrants(), &newDecl->getGrants(), options, parts.grantOption);
}

// This getter and the three after it return a null flag when the part has no delta, so null does
// not tell equal from not compared. The part state does.
bdt::Boolean DeclBodyDelta::getSpecWrappedDiffers() const noexcept
{
    return spec_ ? spec_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean DeclBodyDelta::getSpecSourceDiffers() const noexcept
{
    return spec_ ? spec_->getSourceDiffers() : bdt::Boolean();
}

bdt::Boolean DeclBodyDelta::getBodyWrappedDiffers() const noexcept
{
    return body_ ? body_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean DeclBodyDelta::getBodySourceDiffers() const noexcept
{
    return body_ ? body_->getSourceDiffers() : bdt::Boolean();
}

bool DeclBodyDelta::isEquivalent() const noexcept
{
    // Relies on the order of the DeltaState values: whatever sorts at or below Equal, NotCompared
    // included, counts as no difference. A new value must be placed with that in mind. A grants
    // delta exists only when the grants differ.
    return !ownerDiffers_.isTrue() && !nameDiffers_.isTrue() && specState_ <= DeltaState::Equal &&
           bodyState_ <= DeltaState::Equal && !grantsDelta_;
}

void DeclBodyDelta::writeElement(std::wostream& out, const wchar_t* tag, const schema::SchemaObject& oldObj,
                                 const schema::StoredProgram* oldDecl, const schema::StoredProgram* newDecl,
                                 unsigned level, unsigned indent, const DeltaOptions* options, bool includeTextDetails,
                                 const PartOptions& parts) const
{
    const unsigned blanks = level * indent;
    xml::openStartTag(out, tag, blanks);
    // Name and owner come from the old object alone, and the state is fixed, so this is meant for
    // pairs that differ.
    xml::writeAttribute(out, L"name", oldObj.getName());
    xml::writeAttribute(out, L"owner", oldObj.getSchemaName());
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    PUDelta::writePart(out, L"specification", level + 1, indent, specState_, spec_.get(), options, includeTextDetails);
    PUDelta::writePart(out, L"body", level + 1, indent, bodyState_, body_.get(), options, includeTextDetails);
    // Three outcomes: differing grants are written in full; grants that were compared and are
    // equal give an empty element if at least one side has some; otherwise nothing is written.
    // Null options turn off both the grant option and the empty element.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails, options && parts.grantOption);
    else if (options && parts.grants && oldDecl && newDecl &&
             (!oldDecl->getGrants().isEmpty() || !newDecl->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, tag, blanks, 1);
}

} // namespace orvo::delta
