/*
 * Compares the storage of two paired LOB columns and writes what differs as XML. The comparison
 * gives each property a three-state flag: null when its option is off, else false or true. Segment
 * attributes are compared through the LOB indexes and kept as a nested delta. The writer uses the
 * flags to choose rows but reads the values again from the two storage objects, so both must
 * outlive the delta.
 */
#include "delta/LOBStorageDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"

namespace orvo::delta {

// Keeps plain pointers and owns neither storage object.
LOBStorageDelta::LOBStorageDelta(const schema::LOBStorage* oldStorage, const schema::LOBStorage* newStorage) noexcept
    : old_(oldStorage), new_(newStorage)
{
}

LOBStorageDelta::~LOBStorageDelta() = default;

// Works through the properties one option at a time, then drops the result if nothing turned out
// to differ.
std::unique_ptr<LOBStorageDelta> LOBStorageDelta::compare(const schema::LOBStorage* oldStorage,
                                                          const schema::LOBStorage* newStorage,
                                                          const DeltaOptions& options)
{
    // Both sides must be present, since the code below dereferences them with no further check.
    ORVO_DELTA_ASSERT(oldStorage && newStorage);
    if (!options.getLobStorageInclude())
        return nullptr;
    // Built on the stack and moved to the heap only at the end, so an equal pair allocates no
    // delta object.
    LOBStorageDelta delta(oldStorage, newStorage);
    // One generated and one chosen name differ even if their texts match. Two chosen names compare
    // by text: DOCS against DOCS_2 gives true.
    if (options.getLobStorageSegmentName()) {
        // The server names a generated segment anew in every database: such names never differ.
        if (oldStorage->isGeneratedName() != newStorage->isGeneratedName())
            delta.segmentNameDiffers_ = true;
        else
            delta.segmentNameDiffers_ =
                !oldStorage->isGeneratedName() && oldStorage->getSegmentName() != newStorage->getSegmentName();
    }
    if (options.getLobStorageChunkSize())
        delta.chunkDiffers_ = oldStorage->getChunk() != newStorage->getChunk();
    if (options.getLobStoragePctVersion())
        delta.pctVersionDiffers_ = oldStorage->getPctVersion() != newStorage->getPctVersion();
    if (options.getLobStorageRetention())
        delta.retentionDiffers_ = oldStorage->getRetention() != newStorage->getRetention();
    if (options.getLobStorageFreePools())
        delta.freePoolsDiffers_ = oldStorage->getFreePools() != newStorage->getFreePools();
    if (options.getLobStorageInRow())
        delta.inRowDiffers_ = oldStorage->isInRow() != newStorage->isInRow();
    if (options.getLobStorageCacheType())
        delta.cacheTypeDiffers_ = oldStorage->getCacheType() != newStorage->getCacheType();
    // Logging follows the general physical option, not one of the LOB storage options.
    if (options.getPhysicalLogging())
        delta.loggingDiffers_ = oldStorage->isLogging() != newStorage->isLogging();
    const schema::Index* oldIndex = oldStorage->getIndex();
    const schema::Index* newIndex = newStorage->getIndex();
    // An index on one side only leaves the nested delta null, so that alone does not make the pair
    // unequal.
    if (oldIndex && newIndex)
        delta.segmentAttributesDelta_ = SegmentAttributesDelta::compare(&oldIndex->getSegmentAttributes(),
                                                                        &newIndex->getSegmentAttributes(), options);
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<LOBStorageDelta>(std::move(delta));
}

// A null flag counts as no difference, just like false. The nested delta needs no look inside,
// because it exists only when the attributes differ.
bool LOBStorageDelta::anyDiffers() const noexcept
{
    for (const bdt::Boolean* flag : {&segmentNameDiffers_, &chunkDiffers_, &pctVersionDiffers_, &retentionDiffers_,
                                     &freePoolsDiffers_, &inRowDiffers_, &cacheTypeDiffers_, &loggingDiffers_})
        if (flag->isTrue())
            return true;
    return segmentAttributesDelta_ != nullptr;
}

void LOBStorageDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                               bool includeTextDetails) const
{
    const std::wstring oldName = old_->getColumnNameText();
    const std::wstring newName = new_->getColumnNameText();
    xml::openStartTag(out, L"lob-segment", level * indent);
    xml::writeAttribute(out, L"name", oldName);
    if (oldName != newName)
        xml::writeAttribute(out, L"new-name", newName);
    // The state is fixed, so this writer suits only a delta that compare returned.
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);

    const bool differs = anyDiffers();
    // The end tag below is written only when something differs. With false, this call has to leave
    // the element complete.
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        const unsigned rowLevel = level + 2;
        // Once anything differs, every compared property gets a row, equal ones too. With chunk
        // 8192 on both sides and retention 900 against 1800, the Chunk row carries false and the
        // Retention row true.
        if (!segmentNameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Segment Name", segmentNameDiffers_.isTrue(),
                               old_->getSegmentName(), new_->getSegmentName());
        if (!chunkDiffers_.isNull())
            writeIntegerRow(out, rowLevel, indent, L"Chunk", chunkDiffers_.isTrue(), old_->getChunk(),
                            new_->getChunk());
        if (!pctVersionDiffers_.isNull())
            writeIntegerRow(out, rowLevel, indent, L"Pct Version", pctVersionDiffers_.isTrue(), old_->getPctVersion(),
                            new_->getPctVersion());
        if (!retentionDiffers_.isNull())
            writeIntegerRow(out, rowLevel, indent, L"Retention", retentionDiffers_.isTrue(), old_->getRetention(),
                            new_->getRetention());
        if (!freePoolsDiffers_.isNull())
            writeIntegerRow(out, rowLevel, indent, L"Free Pools", freePoolsDiffers_.isTrue(), old_->getFreePools(),
                            new_->getFreePools());
        if (!inRowDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"In Row?", inRowDiffers_.isTrue(), old_->isInRow(),
                            new_->isInRow());
        if (!loggingDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Logging?", loggingDiffers_.isTrue(), old_->isLogging(),
                            new_->isLogging());
        if (!cacheTypeDiffers_.isNull())
            writePropertyRow(out, rowLevel, indent, L"Cache Type", cacheTypeDiffers_.isTrue(), L"string",
                             old_->getCacheText(), new_->getCacheText());
        // The attribute rows go into the same properties element at the same level, so they must
        // come before its end tag.
        if (segmentAttributesDelta_)
            segmentAttributesDelta_->writeProperties(out, rowLevel, indent, options, includeTextDetails, nullptr);
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    xml::writeEndTag(out, L"lob-segment", level * indent, 1);
}

} // namespace orvo::delta
