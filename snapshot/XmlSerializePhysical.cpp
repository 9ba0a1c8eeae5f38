// The writers of physical attributes and of table, index and LOB partitioning.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "foundation/xml/Utf8XmlWriter.h"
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
void writeCompression(xml::Utf8XmlWriter& out, const char* name, int compression)
{
    // The test also keeps -1 and 0 away from compressionTypeText, so that call sees positive codes
    // only.
    if (compression > 0)
        xml::writeAttribute(out, name, compressionTypeText(compression));
}

// An undefined cache mode leaves the attribute out. The three LOB partitioning levels share this
// helper, so they treat that code alike.
void writeCache(xml::Utf8XmlWriter& out, int cacheMode)
{
    if (cacheMode != lobcache::kUndefined)
        xml::writeAttribute(out, "cache", lobCacheText(cacheMode));
}

// Writes the columns with no element around them; they land directly in whatever element the
// caller has open. Ids run from 1 to the count, and an empty list writes nothing.
void writeKeyColumns(xml::Utf8XmlWriter& out, unsigned depth, const ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id)
        XmlSerialize::writeConstraintColumn(out, depth, *columns.getColumn(id));
}

// A subpartitioning key, in its own bare element, only when it has columns.
void writeSubpartitioningKey(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const ColumnList& columns)
{
    // Returning here keeps an empty pair of tags out of the result. It also fits the callers'
    // nested tests, which count this key only when it has columns.
    if (columns.isEmpty())
        return;
    bareStartTag(out, depth, tag);
    writeKeyColumns(out, depth + 1, columns);
    endTag(out, depth, tag);
}

// Both conditions are needed: the kPlacement option must be set and the name must not be empty.
// Callers use this one test when deciding on content and again when writing it, so the two
// decisions agree.
bool placesTablespace(std::uint32_t options, const sql::Identifier& tablespace)
{
    return (options & XmlSerialize::kPlacement) && !tablespace.empty();
}

} // namespace

// Both values are written without a test, so the element always has the same two attributes.
void XmlSerialize::writeParallel(xml::Utf8XmlWriter& out, unsigned depth, const ParallelSpec& parallel)
{
    openTag(out, depth, "parallel");
    xml::writeAttribute(out, "degree", parallel.getDegree());
    xml::writeAttribute(out, "instances", parallel.getInstances());
    closeEmpty(out);
}

// The tablespace is a child element and not an attribute, which is why a template that names one
// can no longer be written as an empty element.
void XmlSerialize::writeTablespace(xml::Utf8XmlWriter& out, unsigned depth, const sql::Identifier& tablespace)
{
    openTag(out, depth, "tablespace");
    xml::writeAttribute(out, "name", tablespace);
    closeEmpty(out);
}

// Writes all four values as they come. The caller has already left out a null set of attributes.
void XmlSerialize::writeBlockAttributes(xml::Utf8XmlWriter& out, unsigned depth, const BlockAttributes& attributes)
{
    openTag(out, depth, "block-attributes");
    xml::writeAttribute(out, "pct-free", attributes.getPctFree());
    xml::writeAttribute(out, "pct-used", attributes.getPctUsed());
    xml::writeAttribute(out, "ini-trans", attributes.getIniTrans());
    xml::writeAttribute(out, "max-trans", attributes.getMaxTrans());
    closeEmpty(out);
}

// Does not look at options or at emptiness; writeSegmentAttributes tests both before calling.
void XmlSerialize::writeStorage(xml::Utf8XmlWriter& out, unsigned depth, const Storage& storage)
{
    openTag(out, depth, "storage");
    xml::writeAttribute(out, "initial", storage.getInitial());
    xml::writeAttribute(out, "next", storage.getNext());
    xml::writeAttribute(out, "min-extents", storage.getMinExtents());
    xml::writeAttribute(out, "max-extents", storage.getMaxExtents());
    xml::writeAttribute(out, "pct-increase", storage.getPctIncrease());
    xml::writeAttribute(out, "free-lists", storage.getFreeLists());
    xml::writeAttribute(out, "free-list-groups", storage.getFreeListGroups());
    // Only codes above the default are written, so the default pool and any lower code leave the
    // attribute out.
    if (storage.getBufferPool() > Storage::kBufferPoolDefault)
        xml::writeAttribute(out, "buffer-pool", storage.getBufferPoolText());
    closeEmpty(out);
}

// Gathers tablespace, block attributes and storage in one element. Each of the three has its own
// option bit, so the same object can give a full element, a partial one or none, depending on
// options.
void XmlSerialize::writeSegmentAttributes(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const SegmentAttributes& attributes)
{
    // Callers use the same function in their nested tests. That keeps them in step: if it returns
    // false, nothing is written here and the caller has not counted on a child.
    if (!hasSegmentAttributes(options, attributes))
        return;
    bareStartTag(out, depth, "segment-attributes");
    const unsigned inner = depth + 1;
    // With kPlacement alone set and a tablespace USERS, the element holds just that tablespace. A
    // part whose option is off is skipped even if it has values.
    if (placesTablespace(options, attributes.getTablespace()))
        writeTablespace(out, inner, attributes.getTablespace());
    if ((options & kBlockAttributes) && !attributes.getBlockAttributes().isNull())
        writeBlockAttributes(out, inner, attributes.getBlockAttributes());
    if ((options & kStorage) && !attributes.getStorage().isEmpty())
        writeStorage(out, inner, attributes.getStorage());
    endTag(out, depth, "segment-attributes");
}

// Writes the partitioning of a table from the top down: this function calls the partition writer,
// which calls the subpartition writer, each one level deeper. The same options go down unchanged,
// so a choice such as leaving out storage holds at every level.
void XmlSerialize::writeTablePartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const TablePartitioning& partitioning)
{
    openTag(out, depth, "table-partitioning");
    xml::writeAttribute(out, "type", partitioning.getTypeText());
    xml::writeAttribute(out, "default-subpart-count", partitioning.getDefaultSubpartCount());
    xml::writeAttribute(out, "partitioning-key-count", partitioning.getPartitioningKeyCount());
    xml::writeAttribute(out, "subpartitioning-key-count", partitioning.getSubpartitioningKeyCount());
    // Goes through the helper, so a default compression that is unset or NONE leaves no attribute.
    writeCompression(out, "default-compression", partitioning.getDefaultCompression());
    xml::writeAttribute(out, "default-logging", partitioning.getDefaultLogging());
    xml::writeAttribute(out, "default-max-size", partitioning.getDefaultMaxSize());
    writeWhenNotEmpty(out, "ref-ptn-constraint-name", partitioning.getRefPtnConstraintName());
    xml::writeAttribute(out, "valid", partitioning.getValid());
    // Lists each child that may follow, in the same order as the calls below. A new kind of child
    // has to be added in both places: if it is missing here, a partitioning with nothing else
    // would end as an empty element and the child would be lost.
    const bool nested = !partitioning.getInterval().empty() || !partitioning.getPartitionKeyColumns().isEmpty() ||
                        !partitioning.getSubpartitionKeyColumns().isEmpty() ||
                        hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        partitioning.getSubpartTemplateCount() > 0 || partitioning.getPartitionCount() > 0;
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    if (!partitioning.getInterval().empty())
        writeTextElement(out, inner, "interval", partitioning.getInterval());
    // The partitioning key columns stand directly in the element, while the subpartitioning key
    // gets an element of its own. That is what lets a reader tell the two sets of columns apart.
    writeKeyColumns(out, inner, partitioning.getPartitionKeyColumns());
    writeSubpartitioningKey(out, inner, "table-subpartitioning", partitioning.getSubpartitionKeyColumns());
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    // Templates come before the partitions. Positions start at 1 in both loops, so a count of 0
    // skips the loop and a count of 3 gives positions 1, 2 and 3.
    for (unsigned pos = 1; pos <= partitioning.getSubpartTemplateCount(); ++pos)
        writeSubpartitionTemplate(out, inner, options, *partitioning.getSubpartTemplate(pos));
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos)
        writeTablePartition(out, inner, options, *partitioning.getTablePartitioning(pos));
    endTag(out, depth, "table-partitioning");
}

// Has at most two children, a tablespace and a high value, and becomes an empty element when
// neither is to be written.
void XmlSerialize::writeSubpartitionTemplate(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                             const SubpartTemplate& subpartTemplate)
{
    // Kept in a variable because it is used twice: once as part of nested and once to guard the
    // tablespace element.
    const bool tablespace = placesTablespace(options, subpartTemplate.getTablespace());
    const bool nested = tablespace || !subpartTemplate.getHighValue().empty();
    openTag(out, depth, "subpartition-template");
    xml::writeAttribute(out, "subpartition-name", subpartTemplate.getName());
    writeWhenTrue(out, "generated", subpartTemplate.isGenerated());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (tablespace)
        writeTablespace(out, depth + 1, subpartTemplate.getTablespace());
    if (!subpartTemplate.getHighValue().empty())
        writeTextElement(out, depth + 1, "high-value", subpartTemplate.getHighValue());
    endTag(out, depth, "subpartition-template");
}

// Writes one partition with its segment attributes, high value and subpartitions, in that order.
// The name stays an attribute, so even a partition without children is still identified.
void XmlSerialize::writeTablePartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const TablePartition& partition)
{
    // The answer depends on options as well as on the data. A partition with only a tablespace has
    // content when kPlacement is set and becomes an empty element when it is not.
    const bool nested = hasSegmentAttributes(options, partition.getSegmentAttributes()) ||
                        !partition.getHighValue().empty() || partition.getSubpartitionCount() > 0;
    openTag(out, depth, "table-partition");
    xml::writeAttribute(out, "partition-name", partition.getName());
    writeWhenTrue(out, "generated", partition.isGenerated());
    // Written only for a value that is definitely true; anything else leaves the attribute out.
    writeWhenTrue(out, "composite", partition.getComposite().isTrue());
    writeCompression(out, "compression", partition.getCompression());
    xml::writeAttribute(out, "max-size", partition.getMaxSize());
    xml::writeAttribute(out, "logging", partition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partition.getSegmentAttributes());
    if (!partition.getHighValue().empty())
        writeTextElement(out, inner, "high-value", partition.getHighValue());
    // Runs whether or not the partition is marked composite, as it goes by the count alone.
    for (unsigned pos = 1; pos <= partition.getSubpartitionCount(); ++pos)
        writeTableSubpartition(out, inner, options, *partition.getTableSubpartitioning(pos));
    endTag(out, depth, "table-partition");
}

// The lowest level for tables, so there is no loop over further parts. Segment attributes and the
// high value are its only children.
void XmlSerialize::writeTableSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const TableSubpartition& subpartition)
{
    const bool nested =
        hasSegmentAttributes(options, subpartition.getSegmentAttributes()) || !subpartition.getHighValue().empty();
    openTag(out, depth, "table-subpartition");
    xml::writeAttribute(out, "subpartition-name", subpartition.getName());
    writeWhenTrue(out, "generated", subpartition.isGenerated());
    writeCompression(out, "compression", subpartition.getCompression());
    xml::writeAttribute(out, "max-size", subpartition.getMaxSize());
    xml::writeAttribute(out, "logging", subpartition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    if (!subpartition.getHighValue().empty())
        writeTextElement(out, depth + 1, "high-value", subpartition.getHighValue());
    endTag(out, depth, "table-subpartition");
}

// Follows the pattern of the table partitioning writer, with locality, alignment and a parameters
// text added and without templates or an interval.
void XmlSerialize::writeIndexPartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const IndexPartitioning& partitioning)
{
    openTag(out, depth, "index-partitioning");
    xml::writeAttribute(out, "type", partitioning.getPartitioningTypeText());
    xml::writeAttribute(out, "subtype", partitioning.getSubpartitioningTypeText());
    xml::writeAttribute(out, "locality", partitioning.getLocalityText());
    xml::writeAttribute(out, "default-subpart-count", partitioning.getDefaultSubpartitionCount());
    xml::writeAttribute(out, "alignment", partitioning.getAlignmentText());
    xml::writeAttribute(out, "logging", partitioning.getLogging());
    // Worked out after the attributes are written, which is early enough: the start tag is still
    // open until closeStartOrEmpty uses the result.
    const bool nested = !partitioning.getPartitioningKeyColumns().isEmpty() ||
                        !partitioning.getSubpartitioningKeyColumns().isEmpty() ||
                        hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        !partitioning.getParameters().empty() || partitioning.getPartitionCount() > 0;
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeKeyColumns(out, inner, partitioning.getPartitioningKeyColumns());
    writeSubpartitioningKey(out, inner, "index-subpartitioning", partitioning.getSubpartitioningKeyColumns());
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    // The parameters text is tested here as well as in nested, since other children may have made
    // the element nested while this text is empty.
    if (!partitioning.getParameters().empty())
        writeTextElement(out, inner, "parameters", partitioning.getParameters());
    for (unsigned pos = 1; pos <= partitioning.getPartitionCount(); ++pos)
        writeIndexPartition(out, inner, options, *partitioning.getIndexPartitioning(pos));
    endTag(out, depth, "index-partitioning");
}

// Differs from a table partition by its status and its parameters text, the latter standing before
// the high value.
void XmlSerialize::writeIndexPartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                       const IndexPartition& partition)
{
    // Covers the four possible kinds of children. If one of them is present, the others are still
    // tested one by one below, because nested only says that there is at least one.
    const bool nested = hasSegmentAttributes(options, partition.getSegmentAttributes()) ||
                        !partition.getParameters().empty() || !partition.getHighValue().empty() ||
                        partition.getSubpartitionCount() > 0;
    openTag(out, depth, "index-partition");
    xml::writeAttribute(out, "partition-name", partition.getName());
    writeWhenTrue(out, "generated", partition.isGenerated());
    // A status that does not apply is left out, so the attribute appears only when there is a real
    // status to report.
    if (partition.getStatus() != IndexPartition::kStatusNotApplicable)
        xml::writeAttribute(out, "status", partition.getStatusText());
    writeWhenTrue(out, "composite", partition.getComposite().isTrue());
    // The value goes straight to writeAttribute and not through writeCompression, which is for the
    // table writers' numeric codes. Index compression is therefore not filtered here for unset or
    // NONE.
    xml::writeAttribute(out, "compression", partition.getCompression());
    xml::writeAttribute(out, "logging", partition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partition.getSegmentAttributes());
    if (!partition.getParameters().empty())
        writeTextElement(out, inner, "parameters", partition.getParameters());
    if (!partition.getHighValue().empty())
        writeTextElement(out, inner, "high-value", partition.getHighValue());
    for (unsigned pos = 1; pos <= partition.getSubpartitionCount(); ++pos)
        writeIndexSubpartition(out, inner, options, *partition.getIndexSubpartition(pos));
    endTag(out, depth, "index-partition");
}

// The lowest level for indexes. Unlike the partition above it, it writes neither a status nor
// parameters.
void XmlSerialize::writeIndexSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                          const IndexSubpartition& subpartition)
{
    const bool nested =
        hasSegmentAttributes(options, subpartition.getSegmentAttributes()) || !subpartition.getHighValue().empty();
    openTag(out, depth, "index-subpartition");
    xml::writeAttribute(out, "subpartition-name", subpartition.getName());
    writeWhenTrue(out, "generated", subpartition.isGenerated());
    xml::writeAttribute(out, "compression", subpartition.getCompression());
    xml::writeAttribute(out, "logging", subpartition.getLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    if (!subpartition.getHighValue().empty())
        writeTextElement(out, depth + 1, "high-value", subpartition.getHighValue());
    endTag(out, depth, "index-subpartition");
}

// Writes LOB partitioning in the same top-down way as for tables: settings as attributes, then
// segment attributes, templates and partitions. The LOB settings such as chunk and pct-version are
// repeated on partitions and subpartitions, so each level states its own values.
void XmlSerialize::writeLobPartitioning(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                        const LOBPartitioning& partitioning)
{
    // Key columns are not tested, because none are written here.
    const bool nested = hasSegmentAttributes(options, partitioning.getSegmentAttributes()) ||
                        partitioning.getLobPartitionTemplateCount() > 0 || partitioning.getLobPartitionCount() > 0;
    openTag(out, depth, "lob-partitioning");
    xml::writeAttribute(out, "logging", partitioning.getLogging());
    xml::writeAttribute(out, "chunk", partitioning.getChunk());
    xml::writeAttribute(out, "pct-version", partitioning.getPctVersion());
    // Skipped for an undefined mode, unlike the neighbouring settings, which are passed on without
    // a test in this function.
    writeCache(out, partitioning.getCacheMode());
    xml::writeAttribute(out, "in-row", partitioning.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    writeSegmentAttributes(out, inner, options, partitioning.getSegmentAttributes());
    for (unsigned pos = 1; pos <= partitioning.getLobPartitionTemplateCount(); ++pos)
        writeLobPartitionTemplate(out, inner, options, *partitioning.getLobPartitionTemplate(pos));
    for (unsigned pos = 1; pos <= partitioning.getLobPartitionCount(); ++pos)
        writeLobPartition(out, inner, options, *partitioning.getLobPartition(pos));
    endTag(out, depth, "lob-partitioning");
}

// The tablespace is the only possible child, so one flag serves both as the nested test and as the
// guard for the child.
void XmlSerialize::writeLobPartitionTemplate(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                             const LOBPartitionTemplate& partitionTemplate)
{
    const bool tablespace = placesTablespace(options, partitionTemplate.getTablespace());
    openTag(out, depth, "lob-partition-template");
    xml::writeAttribute(out, "subpartition-name", partitionTemplate.getName());
    writeWhenTrue(out, "generated", partitionTemplate.isGenerated());
    closeStartOrEmpty(out, tablespace);
    if (!tablespace)
        return;
    // Needs no further test: the return above has already dealt with a template that has no
    // tablespace to write.
    writeTablespace(out, depth + 1, partitionTemplate.getTablespace());
    endTag(out, depth, "lob-partition-template");
}

// Has no high value among its children, so segment attributes and subpartitions alone decide
// whether the element has content.
void XmlSerialize::writeLobPartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                     const LOBPartition& partition)
{
    const bool nested =
        hasSegmentAttributes(options, partition.getSegmentAttributes()) || partition.getLobSubpartitionCount() > 0;
    openTag(out, depth, "lob-partition");
    xml::writeAttribute(out, "partition-name", partition.getName());
    writeWhenTrue(out, "generated", partition.isGenerated());
    // Handed to writeAttribute as it is, whereas table and index partitions write this attribute
    // only when it is true.
    xml::writeAttribute(out, "composite", partition.getComposite());
    xml::writeAttribute(out, "logging", partition.getLogging());
    xml::writeAttribute(out, "chunk", partition.getChunk());
    xml::writeAttribute(out, "pct-version", partition.getPctVersion());
    writeCache(out, partition.getCacheMode());
    xml::writeAttribute(out, "in-row", partition.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, partition.getSegmentAttributes());
    // Positions run from 1 to the count. The depth is the same as for the segment attributes, so
    // subpartitions stand beside them and not inside them.
    for (unsigned pos = 1; pos <= partition.getLobSubpartitionCount(); ++pos)
        writeLobSubpartition(out, depth + 1, options, *partition.getLobSubpartition(pos));
    endTag(out, depth, "lob-partition");
}

// The lowest LOB level, with segment attributes as its single possible child.
void XmlSerialize::writeLobSubpartition(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                        const LOBSubpartition& subpartition)
{
    // When this is true, writeSegmentAttributes passes its own first test, as both use
    // hasSegmentAttributes with the same options. Calling it with different options there could
    // leave this element without content.
    const bool nested = hasSegmentAttributes(options, subpartition.getSegmentAttributes());
    openTag(out, depth, "lob-subpartition");
    xml::writeAttribute(out, "subpartition-name", subpartition.getName());
    writeWhenTrue(out, "generated", subpartition.isGenerated());
    xml::writeAttribute(out, "logging", subpartition.getLogging());
    xml::writeAttribute(out, "chunk", subpartition.getChunk());
    xml::writeAttribute(out, "pct-version", subpartition.getPctVersion());
    writeCache(out, subpartition.getCacheMode());
    xml::writeAttribute(out, "in-row", subpartition.getInRow());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeSegmentAttributes(out, depth + 1, options, subpartition.getSegmentAttributes());
    endTag(out, depth, "lob-subpartition");
}

} // namespace orvo::schema
