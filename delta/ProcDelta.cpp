/*
 * Compares two stand-alone programs and writes the differences. The program is itself passed to
 * PUDelta as the unit whose text is compared, and the grants go to ObjGrantsDelta; a null result
 * from either means no difference. The definition state is kept beside its delta because a null
 * delta alone cannot tell equal from not compared.
 */
#include "delta/ProcDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/DbObject.h"
#include "schema/StoredProgram.h"

namespace orvo::delta {

ProcDelta::ProcDelta(const schema::StoredProgram* oldObj, const schema::StoredProgram* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

ProcDelta::~ProcDelta() = default;

std::unique_ptr<Delta> ProcDelta::compare(const schema::StoredProgram* oldObj, const schema::StoredProgram* newObj,
                                          const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<ProcDelta>(oldObj, newObj);
    // Only the new side is asked for its schema name with the mappings; the old name is taken as
    // it stands, so the two arguments are not interchangeable.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    // With the source option off the state stays NotCompared, even if the valid-status option is
    // on.
    if (options.getProcedureSource()) {
        delta->definition_ = PUDelta::compare(oldObj, newObj, options, true, options.getProcedureValidStatus());
        delta->definitionState_ = delta->definition_ ? DeltaState::NotEqual : DeltaState::Equal;
    }
    if (options.getProcedureGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldObj->getGrants(), &newObj->getGrants(), options,
                                                      options.getProcedureGrantOption());
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

bdt::Boolean ProcDelta::getDefinitionWrappedDiffers() const noexcept
{
    // A null result covers both an uncompared and an equal definition; getDefinitionState tells
    // them apart.
    return definition_ ? definition_->getWrappedDiffers() : bdt::Boolean();
}

bdt::Boolean ProcDelta::getDefinitionSourceDiffers() const noexcept
{
    return definition_ ? definition_->getSourceDiffers() : bdt::Boolean();
}

bool ProcDelta::isEquivalent() const noexcept
{
    // Relies on the order of DeltaState: NotCompared must sort below Equal and NotEqual above it.
    // For the grants, the mere presence of a delta counts as a difference.
    return !ownerDiffers_.isTrue() && !nameDiffers_.isTrue() && definitionState_ <= DeltaState::Equal && !grantsDelta_;
}

void ProcDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const
{
    if (isEquivalent())
        return;
    // The old object alone decides the tag, and a type other than kProcedure is written as a
    // function.
    const wchar_t* tag = old_->getObjectType() == schema::objtype::kProcedure ? L"procedure" : L"function";
    writeObjectStartTag(out, tag, level, indent, *old_, *new_, options, true);
    // Writes nothing for NotCompared and an empty definition element for Equal, so a reader can
    // tell the two apart.
    PUDelta::writePart(out, L"definition", level + 1, indent, definitionState_, definition_.get(), options,
                       includeTextDetails);
    // Without a delta, an empty grants element is written only if grants were requested and at
    // least one side has some. Null options lead to no such element.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails,
                               options && options->getProcedureGrantOption());
    else if (options && options->getProcedureGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, tag, level * indent, 1);
}

} // namespace orvo::delta
