/*
 * Decides whether two synonyms differ in owner, name or target and writes the result as one XML
 * element. compare() fills the owner and name flags in any case, the target flags only when their
 * options are on, and gives null for an equivalent pair. writeXml() works from those flags but
 * reads the values again from both synonyms, which the delta merely points to and which must
 * outlive it.
 */
#include "delta/SynonymDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Synonym.h"

#include <string>

namespace orvo::delta {

SynonymDelta::SynonymDelta(const schema::Synonym* oldObj, const schema::Synonym* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

SynonymDelta::~SynonymDelta() = default;

std::unique_ptr<Delta> SynonymDelta::compare(const schema::Synonym* oldObj, const schema::Synonym* newObj,
                                             const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    const IdentMap* mapping = options.getSchemaMappings();
    auto delta = std::make_unique<SynonymDelta>(oldObj, newObj);
    // The mapping is applied to the new side only: the old owner is taken as stored and compared
    // with the new owner as mapped. This flag and the next depend on no option, so anyCompared()
    // is true for any delta that compare() returns.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(mapping);
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    if (options.getSynonymTargetOwner())
        delta->targetOwnerDiffers_ = oldObj->getObjectOwner(nullptr) != newObj->getObjectOwner(mapping);
    if (options.getSynonymTargetName())
        delta->targetNameDiffers_ = oldObj->getObjectName() != newObj->getObjectName();
    if (options.getSynonymDatabaseLinkName())
        delta->databaseLinkDiffers_ = oldObj->getDatabaseLink() != newObj->getDatabaseLink();
    if (delta->isEquivalent())
        return nullptr;
    // Ownership moves into a pointer to the base class; deleting through it works because the
    // destructor is virtual.
    return delta;
}

bool SynonymDelta::anyCompared() const noexcept
{
    // A false flag counts here, since it records a comparison that found no difference. Only a
    // delta whose flags are all still null, as the constructor leaves them, gives false.
    return !ownerDiffers_.isNull() || !nameDiffers_.isNull() || !targetOwnerDiffers_.isNull() ||
           !targetNameDiffers_.isNull() || !databaseLinkDiffers_.isNull();
}

bool SynonymDelta::propertiesDiffer() const noexcept
{
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || targetOwnerDiffers_.isTrue() ||
           targetNameDiffers_.isTrue() || databaseLinkDiffers_.isTrue();
}

void SynonymDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                            bool) const
{
    writeObjectStartTag(out, L"synonym", level, indent, *old_, *new_, options, true);
    if (anyCompared()) {
        const bool differs = propertiesDiffer();
        // The matching end tag is written only when differs is true, so the same flag must decide
        // both whether the element stays open and whether it is closed.
        writePropertiesStartTag(out, level + 1, indent, differs);
        if (differs) {
            const unsigned rowLevel = level + 2;
            // Null options mean no mapping. The options should carry the mapping that compare()
            // used, or the Target Owner row can show names that disagree with its flag.
            const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
            if (!ownerDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                                   new_->getSchemaName());
            if (!nameDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), old_->getName(),
                                   new_->getName());
            if (!targetOwnerDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Target Owner", targetOwnerDiffers_.isTrue(),
                                   old_->getObjectOwner(nullptr), new_->getObjectOwner(mapping));
            if (!targetNameDiffers_.isNull())
                writeIdentifierRow(out, rowLevel, indent, L"Target Name", targetNameDiffers_.isTrue(),
                                   old_->getObjectName(), new_->getObjectName());
            if (!databaseLinkDiffers_.isNull())
                writePropertyRow(out, rowLevel, indent, L"Database Link", databaseLinkDiffers_.isTrue(), L"string",
                                 old_->getDatabaseLink().toString(), new_->getDatabaseLink().toString());
            xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
        }
    }
    xml::writeEndTag(out, L"synonym", level * indent, 1);
}

} // namespace orvo::delta
