/*
 * Compares two packages by handing their specifications, bodies and package-specific options to
 * the shared DeclBodyDelta logic, and writes the result the same way. partOptions is the one place
 * where the package settings are translated, so comparison and output read the options alike.
 */
#include "delta/PkgDelta.h"

#include "delta/DeltaOptions.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"

namespace orvo::delta {

// Both packages are borrowed and must outlive the delta, as writeXml fetches their parts again.
PkgDelta::PkgDelta(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

PkgDelta::~PkgDelta() = default;

DeclBodyDelta::PartOptions PkgDelta::partOptions(const DeltaOptions& options)
{
    // The values are matched to PartOptions by position: specification, body, then grants.
    // Changing the order of its fields requires the same change here.
    return {options.getPackageDeclInclude(), options.getPackageDeclSource(), options.getPackageDeclValidStatus(),
            options.getPackageBodyInclude(), options.getPackageBodySource(), options.getPackageBodyValidStatus(),
            options.getPackageGrants(),      options.getPackageGrantOption()};
}

std::unique_ptr<Delta> PkgDelta::compare(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj,
                                         const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<PkgDelta>(oldObj, newObj);
    delta->compareParts(*oldObj, *newObj, oldObj->getDecl(), newObj->getDecl(), oldObj->getBody(), newObj->getBody(),
                        options, partOptions(options));
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

void PkgDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                        bool includeTextDetails) const
{
    // An equivalent pair still leaves an empty element, unlike PUDelta and ProcDelta, which write
    // nothing.
    if (isEquivalent()) {
        xml::writeEmptyElement(out, L"package", level * indent, 1);
        return;
    }
    // Options may be null when writing; default-constructed part options then stand in.
    writeElement(out, L"package", *old_, old_->getDecl(), new_->getDecl(), level, indent, options, includeTextDetails,
                 options ? partOptions(*options) : PartOptions{});
}

} // namespace orvo::delta
