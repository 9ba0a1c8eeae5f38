// The writers of physical attributes and of table, index and LOB partitioning.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "dbi/XmlDbiWriter.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/BlockAttributes.h"
#include "schema/ColumnObject.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/LOBSubpartition.h"
#include "schema/NestedColumnNameList.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/SubpartTemplate.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "snapshot/XmlSerializeLayout.h"

#include <ostream>

namespace orvo::schema {

using namespace snapshotlayout;

namespace {

// Compression codes: -1 not set, 0 NONE; only the others are written.
void writeCompression(std::wostream& out, const wchar_t* name, int compression)
{
    if (compression > 0)
        xml::writeAttribute(out, name, compressionTypeText(compression));
}

void writeCache(std::wostream& out, int cacheMode)
{
    if (cacheMode != lobcache::kUndefined)
        xml::writeAttribute(out, L"cache", lobCacheText(cacheMode));
}

void writeKeyColumns(std::wostream& out, unsigned depth, const ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id)
        XmlSerialize::writeConstraintColumn(out, depth, *columns.getColumn(id));
}

// A subpartitioning key, in its own bare element, only when it has columns.
void writeSubpartitioningKey(std::wostream& out, unsigned depth, const wchar_t* tag, const ColumnList& columns)
{
    if (columns.isEmpty())
        return;
    bareStartTag(out, depth, tag);
    writeKeyColumns(out, depth + 1, columns);
    endTag(out, depth, tag);
}

bool placesTablespace(std::uint32_t options, const sql::Identifier& tablespace)
{
    return (options & XmlSerialize::kPlacement) && !tablespace.empty();
}

} // namespace

void XmlSerialize::writeParallel(std::wostream& out, unsigned depth, const ParallelSpec& parallel)
{
    openTag(out, depth, L"parallel");
    xml::writeAttribute(out, L"degree", parallel.getDegree());
    xml::writeAttribute(out, L"instances", parallel.getInstances());
    closeEmpty(out);
}

void XmlSerialize::writeTablespace(std::wostream& out, unsigned depth, const sql::Identifier& tablespace)
{
    openTag(out, depth, L"tablespace");
    xml::writeAttribute(out, L"name", tablespace);
    closeEmpty(out);
}

void XmlSerialize::writeBlockAttributes(std::wostream& out, unsigned depth, const BlockAttributes& attributes)
{
    openTag(out, depth, L"block-attributes");
    xml::writeAttribute(out, L"pct-free", attributes.getPctFree());
    xml::writeAttribute(out, L"pct-used", attributes.getPctUsed());
    xml::writeAttribute(out, L"ini-trans", attributes.getIniTrans());
    xml::writeAttribute(out, L"max-trans", attributes.getMaxTrans());
    closeEmpty(out);
}

void XmlSerialize::writeStorage(std::wostream& out, unsigned depth, const Storage& storage)
{
    openTag(out, depth, L"storage");
    xml::writeAttribute(out, L"initial", storage.getInitial());
    xml::writeAttribute(out, L"next", storage.getNext());
    xml::writeAttribute(out, L"min-extents", storage.getMinExtents());
    xml::writeAttribute(out, L"max-extents", storage.getMaxExtents());
    xml::writeAttribute(out, L"pct-increase", storage.getPctIncrease());
    xml::writeAttribute(out, L"free-lists", storage.getFreeLists());
    xml::writeAttribute(out, L"free-list-groups", storage.getFreeListGroups());
    if (storage.getBufferPool() > Storage::kBufferPoolDefault)
        xml::writeAttribute(out, L"buffer-pool", storage.getBufferPoolText());
    closeEmpty(out);
}

void XmlSerialize::writeSegmentAttributes(std::wostream& out, unsigned depth, std::uint32_t options,
                                          const SegmentAttributes& attributes)
{
    if (!hasSegmentAttributes(options, attributes))
        return;
    bareStartTag(out, depth, L"segment-attributes");
    const unsigned inner = depth + 1;
    if (placesTablespace(options, attributes.getTablespace()))
        writeTablespace(out, inner, attributes.getTablespace());
    if ((options & kBlockAttributes) && !attributes.getBlockAttributes().isNull())
        writeBlockAttributes(out, inner, attributes.getBlockAttributes());
    if ((options & kStorage) && !attributes.getStorage().isEmpty())
        writeStorage(out, inner, attributes.getStorage());
    endTag(out, depth, L"segment-attributes");
}

void XmlSerialize::writeTablePartitioning(std::wostream& out, unsigned depth, std::uint32_t options,
                                          const TablePartitioning& partitioning)
{
    openTag(out, depth, L"table-partitioning");
    xml::writeAttribute(out, L"type", partitioning.getTypeText());
    xml::writeAttribute(out, L"default-subpart-count", partitioning.getDefaultSubpartCount());
    xml::writeAttribute(out, L"partitioning-key-count", partitioning.getPartitioningKeyCount());
    xml::writeAttribute(out, L"subpartitioning-key-count", partitioning.getSubpartitioningKeyCount());
    writeCompression(out, L"default-compression", partitioning.getDefaultCompression());
    xml::writeAttribute(out, L"default-logging", partitioning.getDefaultLogging());
    xml::writeAttribute(out, L"default-max-size", partitioning.getDefaultMaxSize());
    writeWhenNotEmpty(out, L"ref-ptn-constraint-name", partitioning.getRefPtnConstraintName());
    xml::writeAttribute(out, L"valid", partitioning.getValid());
    const bool nested = !partitioning.getInterval().empty() || !partitioning.getPartitionKeyColumns().isEmpty() ||
                        !partitioning.getSubpartitionKeyColumns().isEmpty() ||
                        hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        partitioning.getSubpartTemplateCount() > 0 || partitioning.getPartitionCount() > 0;
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    if (!partitioning.getInterval().empty())
        writeTextElement(out, inner, L"interval", partitioning.getInterval());
    writeKeyColumns(out, inner, partitioning.getPartitionKeyColumns());
    writeSubpartitioningKey(out, inner, L"table-subpartitioning", partitioning.getSubpartitionKeyColumns());
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    for (unsigned pos = 1; pos <= partitioning.getSubpartTemplateCount(); ++pos)
        writeSubpartitionTemplate(out, inner, options, *partitioning.getSubpartTemplate(pos));
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos)
        writeTablePartition(out, inner, options, *partitioning.getTablePartitioning(pos));
    endTag(out, depth, L"table-partitioning");
}

void XmlSerialize::writeSubpartitionTemplate(std::wostream& out, unsigned depth, std::uint32_t options,
                                             const SubpartTemplate& subpartTemplate)
{
    const bool tablespace = placesTablespace(options, subpartTemplate.getTablespace());
    const bool nested = tablespace || !subpartTemplate.getHighValue().empty();
    openTag(out, depth, L"subpartition-template");
    xml::writeAttribute(out, L"subpartition-name", subpartTemplate.getName());
    writeWhenTrue(out, L"generated", subpartTemplate.isGenerated());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (tablespace)
        writeTablespace(out, depth + 1, subpartTemplate.getTablespace());
    if (!subpartTemplate.getHighValue().empty())
        writeTextElement(out, depth + 1, L"high-value", subpartTemplate.getHighValue());
    endTag(out, depth, L"subpartition-template");
}

void XmlSerialize::writeTablePartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                       const TablePartition& partition)
{
    const bool nested = hasSegmentAttributes(options, partition.getSegmentAttributes()) ||
                        !partition.getHighValue().empty() || partition.getSubpartitionCount() > 0;
    openTag(out, depth, L"table-partition");
    xml::writeAttribute(out, L"partition-name", partition.getName());
    writeWhenTrue(out, L"generated", partition.isGenerated());
    writeWhenTrue(out, L"composite", partition.getComposite().isTrue());
    writeCompression(out, L"compression", partition.getCompression());
    xml::writeAttribute(out, L"max-size", partition.getMaxSize());
    xml::writeAttribute(out, L"logging", partition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partition.getSegmentAttributes());
    if (!partition.getHighValue().empty())
        writeTextElement(out, inner, L"high-value", partition.getHighValue());
    for (unsigned pos = 1; pos <= partition.getSubpartitionCount(); ++pos)
        writeTableSubpartition(out, inner, options, *partition.getTableSubpartitioning(pos));
    endTag(out, depth, L"table-partition");
}

void XmlSerialize::writeTableSubpartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                          const TableSubpartition& subpartition)
{
    const bool nested =
        hasSegmentAttributes(options, subpartition.getSegmentAttributes()) || !subpartition.getHighValue().empty();
    openTag(out, depth, L"table-subpartition");
    xml::writeAttribute(out, L"subpartition-name", subpartition.getName());
    writeWhenTrue(out, L"generated", subpartition.isGenerated());
    writeCompression(out, L"compression", subpartition.getCompression());
    xml::writeAttribute(out, L"max-size", subpartition.getMaxSize());
    xml::writeAttribute(out, L"logging", subpartition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    if (!subpartition.getHighValue().empty())
        writeTextElement(out, depth + 1, L"high-value", subpartition.getHighValue());
    endTag(out, depth, L"table-subpartition");
}

void XmlSerialize::writeIndexPartitioning(std::wostream& out, unsigned depth, std::uint32_t options,
                                          const IndexPartitioning& partitioning)
{
    openTag(out, depth, L"index-partitioning");
    xml::writeAttribute(out, L"type", partitioning.getPartitioningTypeText());
    xml::writeAttribute(out, L"subtype", partitioning.getSubpartitioningTypeText());
    xml::writeAttribute(out, L"locality", partitioning.getLocalityText());
    xml::writeAttribute(out, L"default-subpart-count", partitioning.getDefaultSubpartitionCount());
    xml::writeAttribute(out, L"alignment", partitioning.getAlignmentText());
    xml::writeAttribute(out, L"logging", partitioning.getLogging());
    const bool nested = !partitioning.getPartitioningKeyColumns().isEmpty() ||
                        !partitioning.getSubpartitioningKeyColumns().isEmpty() ||
                        hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        !partitioning.getParameters().empty() || partitioning.getPartitionCount() > 0;
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeKeyColumns(out, inner, partitioning.getPartitioningKeyColumns());
    writeSubpartitioningKey(out, inner, L"index-subpartitioning", partitioning.getSubpartitioningKeyColumns());
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    if (!partitioning.getParameters().empty())
        writeTextElement(out, inner, L"parameters", partitioning.getParameters());
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos)
        writeIndexPartition(out, inner, options, *partitioning.getIndexPartitioning(pos));
    endTag(out, depth, L"index-partitioning");
}

void XmlSerialize::writeIndexPartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                       const IndexPartition& partition)
{
    const bool nested = hasSegmentAttributes(options, partition.getSegmentAttributes()) ||
                        !partition.getParameters().empty() || !partition.getHighValue().empty() ||
                        partition.getSubpartitionCount() > 0;
    openTag(out, depth, L"index-partition");
    xml::writeAttribute(out, L"partition-name", partition.getName());
    writeWhenTrue(out, L"generated", partition.isGenerated());
    if (partition.getStatus() != IndexPartition::kStatusNotApplicable)
        xml::writeAttribute(out, L"status", partition.getStatusText());
    writeWhenTrue(out, L"composite", partition.getComposite().isTrue());
    xml::writeAttribute(out, L"compression", partition.getCompression());
    xml::writeAttribute(out, L"logging", partition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partition.getSegmentAttributes());
    if (!partition.getParameters().empty())
        writeTextElement(out, inner, L"parameters", partition.getParameters());
    if (!partition.getHighValue().empty())
        writeTextElement(out, inner, L"high-value", partition.getHighValue());
    for (unsigned pos = 1; pos <= partition.getSubpartitionCount(); ++pos)
        writeIndexSubpartition(out, inner, options, *partition.getIndexSubpartition(pos));
    endTag(out, depth, L"index-partition");
}

void XmlSerialize::writeIndexSubpartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                          const IndexSubpartition& subpartition)
{
    const bool nested =
        hasSegmentAttributes(options, subpartition.getSegmentAttributes()) || !subpartition.getHighValue().empty();
    openTag(out, depth, L"index-subpartition");
    xml::writeAttribute(out, L"subpartition-name", subpartition.getName());
    writeWhenTrue(out, L"generated", subpartition.isGenerated());
    xml::writeAttribute(out, L"compression", subpartition.getCompression());
    xml::writeAttribute(out, L"logging", subpartition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    if (!subpartition.getHighValue().empty())
        writeTextElement(out, depth + 1, L"high-value", subpartition.getHighValue());
    endTag(out, depth, L"index-subpartition");
}

void XmlSerialize::writeLobPartitioning(std::wostream& out, unsigned depth, std::uint32_t options,
                                        const LOBPartitioning& partitioning)
{
    const bool nested = hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        partitioning.getLobPartitionTemplateCount() > 0 || partitioning.getLobPartitionCount() > 0;
    openTag(out, depth, L"lob-partitioning");
    xml::writeAttribute(out, L"logging", partitioning.getLogging());
    xml::writeAttribute(out, L"chunk", partitioning.getChunk());
    xml::writeAttribute(out, L"pct-version", partitioning.getPctVersion());
    writeCache(out, partitioning.getCacheMode());
    xml::writeAttribute(out, L"in-row", partitioning.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    for (unsigned pos = 1; pos <= partitioning.getLobPartitionTemplateCount(); ++pos)
        writeLobPartitionTemplate(out, inner, options, *partitioning.getLobPartitionTemplate(pos));
    for (unsigned pos = 1; pos <= partitioning.getLobPartitionCount(); ++pos)
        writeLobPartition(out, inner, options, *partitioning.getLobPartition(pos));
    endTag(out, depth, L"lob-partitioning");
}

void XmlSerialize::writeLobPartitionTemplate(std::wostream& out, unsigned depth, std::uint32_t options,
                                             const LOBPartitionTemplate& partitionTemplate)
{
    const bool tablespace = placesTablespace(options, partitionTemplate.getTablespace());
    openTag(out, depth, L"lob-partition-template");
    xml::writeAttribute(out, L"subpartition-name", partitionTemplate.getName());
    writeWhenTrue(out, L"generated", partitionTemplate.isGenerated());
    closeStartOrEmpty(out, tablespace);
    if (!tablespace)
        return;
    writeTablespace(out, depth + 1, partitionTemplate.getTablespace());
    endTag(out, depth, L"lob-partition-template");
}

void XmlSerialize::writeLobPartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                     const LOBPartition& partition)
{
    const bool nested =
        hasSegmentAttributes(options, partition.getSegmentAttributes()) || partition.getLobSubpartitionCount() > 0;
    openTag(out, depth, L"lob-partition");
    xml::writeAttribute(out, L"partition-name", partition.getName());
    writeWhenTrue(out, L"generated", partition.isGenerated());
    xml::writeAttribute(out, L"composite", partition.getComposite());
    xml::writeAttribute(out, L"logging", partition.getLogging());
    xml::writeAttribute(out, L"chunk", partition.getChunk());
    xml::writeAttribute(out, L"pct-version", partition.getPctVersion());
    writeCache(out, partition.getCacheMode());
    xml::writeAttribute(out, L"in-row", partition.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, partition.getSegmentAttributes());
    for (unsigned pos = 1; pos <= partition.getLobSubpartitionCount(); ++pos)
        writeLobSubpartition(out, depth + 1, options, *partition.getLobSubpartition(pos));
    endTag(out, depth, L"lob-partition");
}

void XmlSerialize::writeLobSubpartition(std::wostream& out, unsigned depth, std::uint32_t options,
                                        const LOBSubpartition& subpartition)
{
    const bool nested = hasSegmentAttributes(options, subpartition.getSegmentAttributes());
    openTag(out, depth, L"lob-subpartition");
    xml::writeAttribute(out, L"subpartition-name", subpartition.getName());
    writeWhenTrue(out, L"generated", subpartition.isGenerated());
    xml::writeAttribute(out, L"logging", subpartition.getLogging());
    xml::writeAttribute(out, L"chunk", subpartition.getChunk());
    xml::writeAttribute(out, L"pct-version", subpartition.getPctVersion());
    writeCache(out, subpartition.getCacheMode());
    xml::writeAttribute(out, L"in-row", subpartition.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    endTag(out, depth, L"lob-subpartition");
}

} // namespace orvo::schema
