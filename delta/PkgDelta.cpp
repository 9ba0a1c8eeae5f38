#include "delta/PkgDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"

namespace orvo::delta {

PkgDelta::PkgDelta(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

PkgDelta::~PkgDelta() = default;

std::unique_ptr<Delta> PkgDelta::compare(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj,
                                         const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<PkgDelta>(oldObj, newObj);
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    const schema::PackageDecl* oldDecl = oldObj->getDecl();
    const schema::PackageDecl* newDecl = newObj->getDecl();
    if (options.getPackageDeclInclude())
        delta->specState_ = PUDelta::comparePart(oldDecl, newDecl, options, options.getPackageDeclSource(),
                                                 options.getPackageDeclValidStatus(), delta->spec_);
    if (options.getPackageBodyInclude())
        delta->bodyState_ =
            PUDelta::comparePart(oldObj->getBody(), newObj->getBody(), options, options.getPackageBodySource(),
                                 options.getPackageBodyValidStatus(), delta->body_);
    // The grants of the object are those of its specification.
    if (options.getPackageGrants() && oldDecl && newDecl)
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldDecl->getGrants(), &newDecl->getGrants(), options,
                                                      options.getPackageGrantOption());
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

bdt::Boolean PkgDelta::getSpecWrappedDiffers() const noexcept
{
    return spec_ ? spec_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean PkgDelta::getSpecSourceDiffers() const noexcept
{
    return spec_ ? spec_->getSourceDiffers() : bdt::Boolean();
}

bdt::Boolean PkgDelta::getBodyWrappedDiffers() const noexcept
{
    return body_ ? body_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean PkgDelta::getBodySourceDiffers() const noexcept
{
    return body_ ? body_->getSourceDiffers() : bdt::Boolean();
}

bool PkgDelta::isEquivalent() const noexcept
{
    return !ownerDiffers_.isTrue() && !nameDiffers_.isTrue() && specState_ <= Equal && bodyState_ <= Equal &&
           !grantsDelta_;
}

void PkgDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                        bool includeTextDetails) const
{
    const unsigned blanks = level * indent;
    if (isEquivalent()) {
        xml::writeEmptyElement(out, L"package", blanks, 1);
        return;
    }
    xml::openStartTag(out, L"package", blanks);
    xml::writeAttribute(out, L"name", old_->getName());
    xml::writeAttribute(out, L"owner", old_->getSchemaName());
    writeStateAttribute(out, NotEqual);
    xml::closeStartTag(out, 1, 1);
    PUDelta::writePart(out, L"specification", level + 1, indent, specState_, spec_.get(), options, includeTextDetails);
    PUDelta::writePart(out, L"body", level + 1, indent, bodyState_, body_.get(), options, includeTextDetails);
    const schema::PackageDecl* oldDecl = old_->getDecl();
    const schema::PackageDecl* newDecl = new_->getDecl();
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails,
                               options && options->getPackageGrantOption());
    else if (options && options->getPackageGrants() && oldDecl && newDecl &&
             (!oldDecl->getGrants().isEmpty() || !newDecl->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"package", blanks, 1);
}

} // namespace orvo::delta
