/*
 * Compares two directories and writes their differences as XML. compare fills one three-valued
 * flag per property plus an optional grants delta, and returns null if nothing differs; writeXml
 * later reads these results together with the two objects. A null flag means that the property was
 * not compared.
 */
#include "delta/DirectoryDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/LibraryDelta.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Directory.h"
#include "schema/ObjGrants.h"

namespace orvo::delta {

// The pointers are kept without ownership, so both directories must outlive the delta: writeXml
// reads names, paths and grants from them again.
DirectoryDelta::DirectoryDelta(const schema::Directory* oldObj, const schema::Directory* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

DirectoryDelta::~DirectoryDelta() = default;

std::unique_ptr<Delta> DirectoryDelta::compare(const schema::Directory* oldObj, const schema::Directory* newObj,
                                               const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<DirectoryDelta>(oldObj, newObj);
    // Only the new side is mapped. If new schema B maps to A and the old owner is A, the flag is
    // false, not null: compared and equal.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    if (options.getDirectoryPath())
        delta->pathDiffers_ =
            pathsDiffer(oldObj->getPathName(), newObj->getPathName(), options.getOsFileNamesIgnoreCase());
    if (options.getDirectoryGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldObj->getGrants(), &newObj->getGrants(), options,
                                                      options.getDirectoryGrantOption());
    // This test needs all flags and the grants delta, so it must follow every comparison above.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

bool DirectoryDelta::anyDiffers() const noexcept
{
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || pathDiffers_.isTrue();
}

void DirectoryDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                              bool includeTextDetails) const
{
    writeObjectStartTag(out, L"directory", level, indent, *old_, *new_, options, true);
    const bool differs = anyDiffers();
    writePropertiesStartTag(out, level + 1, indent, differs);
    // If only grants differ, writePropertiesStartTag has already written a complete empty element,
    // so rows and end tag must both be skipped. Otherwise all compared properties get a row,
    // including equal ones.
    if (differs) {
        const unsigned rowLevel = level + 2;
        if (!ownerDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                               new_->getSchemaName());
        if (!nameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
        if (!pathDiffers_.isNull())
            writePropertyRow(out, rowLevel, indent, L"Path", pathDiffers_.isTrue(), L"string", old_->getPathName(),
                             new_->getPathName());
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // Without a grants delta, an empty "grants" element records that grants were compared and at
    // least one side has some. If both have none, or the option is off, nothing is written.
    const bool grantOption = options && options->getDirectoryGrantOption();
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails, grantOption);
    else if (options && options->getDirectoryGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"directory", level * indent, 1);
}

} // namespace orvo::delta
