/*
 * Compares two libraries and writes the outcome as a "library" element. Property differences are
 * held as three-state flags, grants as a separate nested delta, and either kind is enough to keep
 * the pair. The writer follows the same split: a properties element driven by the flags, then a
 * grants element. Both library objects are only pointed to and must outlive the delta.
 */
#include "delta/LibraryDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Library.h"
#include "schema/ObjGrants.h"

namespace orvo::delta {

// Runs from the cheapest test to the dearest: trimmed length, exact text, then text without regard
// to case. "/opt/A.so" against "/opt/a.so" passes the first, fails the second and is settled by
// ignoreCase.
bool pathsDiffer(const std::wstring& oldPath, const std::wstring& newPath, bool ignoreCase) noexcept
{
    if (oldPath.empty() && newPath.empty())
        return false;
    const util::TextRange oldRange = util::trimmedRange(oldPath);
    const util::TextRange newRange = util::trimmedRange(newPath);
    // Unequal lengths settle the matter even when case is ignored, as letters are matched one to
    // one.
    if (oldRange.size() != newRange.size())
        return true;
    if (util::rangesEqual(oldRange.begin, oldRange.end, newRange.begin, newRange.end))
        return false;
    if (!ignoreCase)
        return true;
    return !util::rangesEqualIgnoreCase(oldRange.begin, oldRange.end, newRange.begin, newRange.end);
}

LibraryDelta::LibraryDelta(const schema::Library* oldObj, const schema::Library* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

LibraryDelta::~LibraryDelta() = default;

std::unique_ptr<Delta> LibraryDelta::compare(const schema::Library* oldObj, const schema::Library* newObj,
                                             const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<LibraryDelta>(oldObj, newObj);
    // The mapping applies to the new side only, so the old owner is compared with the mapped new
    // one. Owner and name depend on no switch of their own and are never null after a comparison.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    // Worked out even when the library type is not compared, because the file name rule below
    // needs it.
    const bool dynamicDiffers = oldObj->isDynamic() != newObj->isDynamic();
    if (options.getLibraryLibraryType())
        delta->dynamicDiffers_ = dynamicDiffers;
    // The exception needs both a type change and an empty name. If the type changes but both names
    // are filled, the paths are still compared.
    if (options.getLibraryFileSpec()) {
        // A library that changes type may lose or gain its file name without a file difference.
        if (dynamicDiffers && (oldObj->getFileName().empty() || newObj->getFileName().empty()))
            delta->fileSpecDiffers_ = false;
        else
            delta->fileSpecDiffers_ =
                pathsDiffer(oldObj->getFileName(), newObj->getFileName(), options.getOsFileNamesIgnoreCase());
    }
    if (options.getLibraryAgentDbLink())
        delta->agentDbLinkDiffers_ = oldObj->getAgentDatabaseLink() != newObj->getAgentDatabaseLink();
    if (options.getLibraryValidStatus())
        delta->validDiffers_ = oldObj->isValid() != newObj->isValid();
    if (options.getLibraryGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldObj->getGrants(), &newObj->getGrants(), options,
                                                      options.getLibraryGrantOption());
    // Equal flags do not end it here: a pair that differs in grants alone is kept.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

// Leaves the grants out on purpose of the properties element, which this result switches on or
// off; isEquivalent adds them.
bool LibraryDelta::anyDiffers() const noexcept
{
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || dynamicDiffers_.isTrue() || fileSpecDiffers_.isTrue() ||
           agentDbLinkDiffers_.isTrue() || validDiffers_.isTrue();
}

void LibraryDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                            bool includeTextDetails) const
{
    writeObjectStartTag(out, L"library", level, indent, *old_, *new_, options, true);
    const bool differs = anyDiffers();
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        const unsigned rowLevel = level + 2;
        // The row shows the new owner as stored, without the mapping that the comparison used.
        if (!ownerDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                               new_->getSchemaName());
        if (!nameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
        if (!dynamicDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Dynamic?", dynamicDiffers_.isTrue(), old_->isDynamic(),
                            new_->isDynamic());
        if (!fileSpecDiffers_.isNull())
            writePropertyRow(out, rowLevel, indent, L"File Spec", fileSpecDiffers_.isTrue(), L"string",
                             old_->getFileName(), new_->getFileName());
        if (!agentDbLinkDiffers_.isNull())
            writePropertyRow(out, rowLevel, indent, L"Agent DB Link", agentDbLinkDiffers_.isTrue(), L"string",
                             old_->getAgentDatabaseLink(), new_->getAgentDatabaseLink());
        if (!validDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Valid?", validDiffers_.isTrue(), old_->isValid(), new_->isValid());
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // The options may be null; grant options are then not shown and no empty grants element is
    // written.
    const bool grantOption = options && options->getLibraryGrantOption();
    // An empty grants element stands for grants that were compared and found equal, with at least
    // one side having some. That reading holds only if the options passed here have the same
    // grants switch as those given to compare.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, level + 1, indent, options, includeTextDetails, grantOption);
    else if (options && options->getLibraryGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"library", level * indent, 1);
}

} // namespace orvo::delta
