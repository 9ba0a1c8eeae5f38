#include "delta/UDTDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

namespace orvo::delta {

UDTDelta::UDTDelta(const schema::UDT* oldObj, const schema::UDT* newObj) noexcept : old_(oldObj), new_(newObj) {}

UDTDelta::~UDTDelta() = default;

std::unique_ptr<Delta> UDTDelta::compare(const schema::UDT* oldObj, const schema::UDT* newObj,
                                         const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<UDTDelta>(oldObj, newObj);
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    const schema::UDTDecl* oldDecl = oldObj->getDecl();
    const schema::UDTDecl* newDecl = newObj->getDecl();
    if (options.getUdtDeclInclude())
        delta->specState_ = PUDelta::comparePart(oldDecl, newDecl, options, options.getUdtDeclSource(),
                                                 options.getUdtDeclValidStatus(), delta->spec_);
    if (options.getUdtBodyInclude())
        delta->bodyState_ =
            PUDelta::comparePart(oldObj->getBody(), newObj->getBody(), options, options.getUdtBodySource(),
                                 options.getUdtBodyValidStatus(), delta->body_);
    // The grants of the object are those of its specification.
    if (options.getUdtGrants() && oldDecl && newDecl)
        delta->grantsDelta_ =
            ObjGrantsDelta::compare(&oldDecl->getGrants(), &newDecl->getGrants(), options, options.getUdtGrantOption());
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

bdt::Boolean UDTDelta::getSpecWrappedDiffers() const noexcept
{
    return spec_ ? spec_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean UDTDelta::getSpecSourceDiffers() const noexcept
{
    return spec_ ? spec_->getSourceDiffers() : bdt::Boolean();
}

bdt::Boolean UDTDelta::getBodyWrappedDiffers() const noexcept
{
    return body_ ? body_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean UDTDelta::getBodySourceDiffers() const noexcept
{
    return body_ ? body_->getSourceDiffers() : bdt::Boolean();
}

bool UDTDelta::isEquivalent() const noexcept
{
    return !ownerDiffers_.isTrue() && !nameDiffers_.isTrue() && specState_ <= Equal && bodyState_ <= Equal &&
           !grantsDelta_;
}

void UDTDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                        bool includeTextDetails) const
{
    const unsigned blanks = level * indent;
    if (isEquivalent()) {
        return;
    }
    xml::openStartTag(out, L"udt", blanks);
    xml::writeAttribute(out, L"name", old_->getName());
    xml::writeAttribute(out, L"owner", old_->getSchemaName());
    writeStateAttribute(out, NotEqual);
    xml::closeStartTag(out, 1, 1);
    PUDelta::writePart(out, L"specification", level + 1, indent, specState_, spec_.get(), options, includeTextDetails);
    PUDelta::writePart(out, L"body", level + 1, indent, bodyState_, body_.get(), options, includeTextDetails);
    const schema::UDTDecl* oldDecl = old_->getDecl();
    const schema::UDTDecl* newDecl = new_->getDecl();
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails,
                               options && options->getUdtGrantOption());
    else if (options && options->getUdtGrants() && oldDecl && newDecl &&
             (!oldDecl->getGrants().isEmpty() || !newDecl->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"udt", blanks, 1);
}

} // namespace orvo::delta
