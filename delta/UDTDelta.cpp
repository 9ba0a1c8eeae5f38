/*
 * Compares two user-defined types through the shared declaration-and-body logic of the base class.
 * This code supplies what is specific to the type: its declaration and body, the options that
 * govern them and the element name. compare returns null for an equivalent pair; writeXml later
 * reads the stored objects again, so both must outlive the delta.
 */
#include "delta/UDTDelta.h"

#include "delta/DeltaOptions.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

namespace orvo::delta {

UDTDelta::UDTDelta(const schema::UDT* oldObj, const schema::UDT* newObj) noexcept : old_(oldObj), new_(newObj) {}

UDTDelta::~UDTDelta() = default;

DeclBodyDelta::PartOptions UDTDelta::partOptions(const DeltaOptions& options)
{
    // The values are matched by position: three for the declaration, three for the body, then two
    // for grants. A swapped pair would still compile.
    return {options.getUdtDeclInclude(), options.getUdtDeclSource(), options.getUdtDeclValidStatus(),
            options.getUdtBodyInclude(), options.getUdtBodySource(), options.getUdtBodyValidStatus(),
            options.getUdtGrants(),      options.getUdtGrantOption()};
}

std::unique_ptr<Delta> UDTDelta::compare(const schema::UDT* oldObj, const schema::UDT* newObj,
                                         const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<UDTDelta>(oldObj, newObj);
    // The base class fills in the flags, part states and children, so this must run before
    // isEquivalent is asked.
    delta->compareParts(*oldObj, *newObj, oldObj->getDecl(), newObj->getDecl(), oldObj->getBody(), newObj->getBody(),
                        options, partOptions(options));
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

void UDTDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                        bool includeTextDetails) const
{
    if (isEquivalent())
        return;
    // Without options, a default PartOptions stands in, so the null pointer is never dereferenced
    // here.
    writeElement(out, L"udt", *old_, old_->getDecl(), new_->getDecl(), level, indent, options, includeTextDetails,
                 options ? partOptions(*options) : PartOptions{});
}

} // namespace orvo::delta
