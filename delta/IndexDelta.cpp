/*
 * Compares two paired indexes and writes the differences as an index element. compare first
 * settles name, validity and prefix length, which make sense for any pair, and then goes into
 * columns, join conditions and storage if both indexes are of the same kind. The old index is the
 * working side and the new one the reference side, whose names are translated before they are
 * compared. Flags left null were not compared and produce no row. Column differences are collected
 * in a list of their own and written in a separate element after the properties. Both indexes must
 * outlive the delta, because writing reads them again.
 */
#include "delta/IndexDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/IndexColDelta.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Index.h"
#include "schema/IndexPartLookup.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/ParallelSpec.h"

#include <set>
#include <string>

namespace orvo::delta {

namespace {

// Appends by pointer and length, so no temporary string is built for each part.
void appendIdentifier(std::wstring& key, const sql::Identifier& name)
{
    key.append(name.c_str(), name.size());
}

/// "FACT":OWNER.TABLE.COLUMN" in double quotes as one text.
std::wstring joinConditionKey(const sql::Identifier& factColumn, const sql::Identifier& tableOwner,
                              const sql::Identifier& tableName, const sql::Identifier& joinColumn)
{
    // Quotes and separators keep the parts apart: CUST_ID, APP, CUST, ID gives
    // "CUST_ID":"APP"."CUST"."ID". Without them, the parts AB and C would yield the same text as A
    // and BC.
    std::wstring key(1, L'"');
    appendIdentifier(key, factColumn);
    key += L"\":\"";
    appendIdentifier(key, tableOwner);
    key += L"\".\"";
    appendIdentifier(key, tableName);
    key += L"\".\"";
    appendIdentifier(key, joinColumn);
    key += L'"';
    return key;
}

// Compares the index's schema and its table's schema on the same side, so no mapping is needed.
bool indexInTableSchema(const schema::Index& index)
{
    return index.getSchemaName() == index.getTableOwner(nullptr);
}

// The table name as the reference side spells it, which is the form the column renames are looked
// up by.
sql::QualifiedName unmappedTable(const schema::Index& index)
{
    return sql::QualifiedName(index.getTableOwner(nullptr), index.getTableName());
}

bool subpartitionStatesDiffer(const schema::IndexPartition& working, const schema::IndexPartition& reference)
{
    // Subpartition positions start at 1, so the count itself is a valid position.
    for (unsigned position = 1; position <= working.getSubpartitionCount(); ++position) {
        const schema::IndexSubpartition& subpartition = *working.getIndexSubpartition(position);
        const schema::IndexSubpartition* counterpart =
            schema::findIndexSubpartition(reference, position, subpartition.getName());
        // A missing counterpart is skipped. The first pair with unequal usability settles the
        // answer.
        if (counterpart != nullptr && isUnusable(subpartition) != isUnusable(*counterpart))
            return true;
    }
    return false;
}

/// Partitions and subpartitions are paired by name; one that only one side holds is no state difference.
bool partitionStatesDiffer(const schema::Index& working, const schema::Index& reference)
{
    const schema::IndexPartitioning* workingParts = working.getPartitioning();
    const schema::IndexPartitioning* referenceParts = reference.getPartitioning();
    // Without partitioning on both sides there is nothing to pair.
    if (workingParts == nullptr || referenceParts == nullptr)
        return false;
    // Walking the working side is enough: a partition found just in the reference has no partner
    // and would not count anyway.
    for (unsigned position = 1; position <= workingParts->getPartitionCount(); ++position) {
        const schema::IndexPartition& partition = *workingParts->getIndexPartitioning(position);
        const schema::IndexPartition* counterpart =
            schema::findIndexPartition(*referenceParts, position, partition.getName());
        if (counterpart == nullptr)
            continue;
        // The partition's own state is tested first; its subpartitions are searched if that state
        // agrees.
        if (isUnusable(partition) != isUnusable(*counterpart) || subpartitionStatesDiffer(partition, *counterpart))
            return true;
    }
    return false;
}

} // namespace

IndexDelta::IndexDelta(const schema::Index* oldIndex, const schema::Index* newIndex) noexcept
    : old_(oldIndex), new_(newIndex)
{
}

IndexDelta::~IndexDelta() = default;

// Leaves out the column deltas on purpose of the output: writeXml uses this result to decide about
// the properties element, and columns have their own. The segment delta has no flag, so its mere
// presence counts as a difference.
bool IndexDelta::anyDiffers() const noexcept
{
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || indexTypeDiffers_.isTrue() || uniqueDiffers_.isTrue() ||
           functionBasedDiffers_.isTrue() || reversedDiffers_.isTrue() || validDiffers_.isTrue() ||
           joinConditionsDiffers_.isTrue() || indexTypeOwnerDiffers_.isTrue() || indexTypeNameDiffers_.isTrue() ||
           indexTypeParametersDiffers_.isTrue() || compressionDiffers_.isTrue() || loggingDiffers_.isTrue() ||
           parallelismDiffers_.isTrue() || monitoringDiffers_.isTrue() || analyzedDiffers_.isTrue() ||
           partitionedDiffers_.isTrue() || partitionUsableDiffers_.isTrue() || segmentAttributesDelta_;
}

std::unique_ptr<IndexDelta> IndexDelta::compare(const schema::Index* oldIndex, const schema::Index* newIndex,
                                                const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldIndex && newIndex);
    const IdentMap* mapping = options.getSchemaMappings();
    IndexDelta delta(oldIndex, newIndex);
    // Take APP.IX on APP.T against DEV.IX on DEV.T with no mapping: the schemas differ, but both
    // indexes sit with their tables, so the owner flag is false. If one of them were kept in a
    // schema other than its table's, the flag would be true.
    if (options.getIndexName()) {
        // An index in its table's schema follows its table; a moved table is not charged again.
        if (oldIndex->getSchemaName() == newIndex->getSchemaName(mapping))
            delta.ownerDiffers_ = false;
        else
            delta.ownerDiffers_ = !indexInTableSchema(*oldIndex) || !indexInTableSchema(*newIndex);
        // Two generated names are treated as equal whatever their text, since such names are not
        // chosen by a user. A generated name against a chosen one is a difference even if the
        // texts match.
        if (oldIndex->isGenerated() != newIndex->isGenerated())
            delta.nameDiffers_ = true;
        else if (oldIndex->isGenerated())
            delta.nameDiffers_ = false;
        else
            delta.nameDiffers_ = oldIndex->getName() != newIndex->getName();
    }
    // One switch covers the whole index and its partitions. The partition flag stays null unless
    // both sides are partitioned.
    if (options.getIndexValidStatus()) {
        delta.validDiffers_ = oldIndex->isValid() != newIndex->isValid();
        if (oldIndex->isPartitioned() && newIndex->isPartitioned())
            delta.partitionUsableDiffers_ = partitionStatesDiffer(*oldIndex, *newIndex);
    }
    if (options.getIndexPrefixLength())
        delta.compressionDiffers_ = oldIndex->getPrefixLength() != newIndex->getPrefixLength();

    // Worked out regardless of the switches, because these results also decide whether the
    // detailed comparison below takes place.
    const int type = oldIndex->getIndexType();
    const bool typesDiffer = type != newIndex->getIndexType();
    const bool functionBasedDiffers = oldIndex->isFunctionBased() != newIndex->isFunctionBased();
    if (options.getIndexIndexType())
        delta.indexTypeDiffers_ = typesDiffer;
    // Skipped when the types differ; the type difference already tells the two indexes apart.
    if (options.getIndexIsFunctionBased() && !typesDiffer)
        delta.functionBasedDiffers_ = functionBasedDiffers;

    // Details are compared between indexes of the same kind only. For a normal index against a
    // bitmap join index, columns, uniqueness and storage keep null flags and get no rows.
    if (!typesDiffer && !functionBasedDiffers) {
        if (options.getIndexIndexColumns())
            delta.compareColumns(options);
        // Reversal is recorded for normal indexes; for other types the flag stays null and the row
        // is left out.
        if (type == schema::Index::kNormal && options.getIndexIsReversed())
            delta.reversedDiffers_ = oldIndex->isReversed() != newIndex->isReversed();
        // These three attributes depend on no switch. The reference-side owner goes through the
        // schema mappings, while the type name and the parameters are compared as they stand.
        if (type == schema::Index::kDomain) {
            delta.indexTypeOwnerDiffers_ =
                oldIndex->getDomainIndexTypeOwner(nullptr) != newIndex->getDomainIndexTypeOwner(mapping);
            delta.indexTypeNameDiffers_ = oldIndex->getDomainIndexTypeName() != newIndex->getDomainIndexTypeName();
            delta.indexTypeParametersDiffers_ = oldIndex->getParameters() != newIndex->getParameters();
        }
        // A difference is recorded for any type, but equality just for the three types listed.
        // Other types with equal uniqueness therefore get no "Unique?" row.
        if (options.getIndexUniqueness()) {
            if (oldIndex->isUnique() != newIndex->isUnique())
                delta.uniqueDiffers_ = true;
            else if (type == schema::Index::kNormal || type == schema::Index::kIotTop || type == schema::Index::kAnsi)
                delta.uniqueDiffers_ = false;
        }
        if (type == schema::Index::kBitmapJoin && options.getIndexBitmapJoinIndexConditions())
            delta.compareJoinConditions(options);
        if (options.getPhysicalLogging())
            delta.loggingDiffers_ = oldIndex->isLogging() != newIndex->isLogging();
        if (options.getPhysicalParallelism())
            delta.parallelismDiffers_ = !(oldIndex->getParallel() == newIndex->getParallel());
        if (options.getIndexMonitoring())
            delta.monitoringDiffers_ = oldIndex->isMonitoring() != newIndex->isMonitoring();
        if (options.getIndexAnalyzed())
            delta.analyzedDiffers_ = oldIndex->isAnalyzed() != newIndex->isAnalyzed();
        if (options.getPhysicalPartitioning())
            delta.partitionedDiffers_ = oldIndex->isPartitioned() != newIndex->isPartitioned();
        // The result is kept as an object rather than a flag: non-null means the segment
        // attributes differ, and the object writes its own rows later.
        delta.segmentAttributesDelta_ = SegmentAttributesDelta::compare(&oldIndex->getSegmentAttributes(),
                                                                        &newIndex->getSegmentAttributes(), options);
    }
    if (delta.isEquivalent())
        return nullptr;
    // The column deltas and the segment delta are handed on to the new object, so delta must not
    // be read after this line.
    return std::make_unique<IndexDelta>(std::move(delta));
}

// Picks the comparison function and rename map that suit the index kind, then fills columnDeltas_.
// It asks just the old index for type and function-based state, which holds because compare calls
// it when both sides agree on these.
void IndexDelta::compareColumns(const DeltaOptions& options)
{
    const int type = old_->getIndexType();
    // For these types the column lists are not compared, so columnDeltas_ stays empty and no
    // columns element is written.
    if (type == schema::Index::kIotNested || type == schema::Index::kSecondary || type == schema::Index::kLob ||
        type == schema::Index::kDomain)
        return;
    // Plain column comparison is the default; the branches below replace it where the index kind
    // needs more.
    ColumnCompareFn<const IdentMap*> compare = IndexColDelta::compareColumn;
    const IdentMap* renames = nullptr;
    // No rename map is set here, since compareJoinColumn finds the renames by each column's own
    // table.
    if (type == schema::Index::kBitmapJoin) {
        compare = IndexColDelta::compareJoinColumn;
    } else {
        if (old_->isFunctionBased())
            compare = IndexColDelta::compareExpression;
        // A cluster index keeps the null map, so no column renames apply to it. The other types
        // that reach this point use the renames of the reference-side table.
        if (type != schema::Index::kCluster)
            renames = options.getRenamedColumns(unmappedTable(*new_));
    }
    compareColumnLists(options, old_->getColumns(), new_->getColumns(), columnDeltas_, compare, renames);
}

// Treats the conditions as a set, so their order does not matter. Working keys are stored first;
// each reference condition is then translated into working names and must find its key.
void IndexDelta::compareJoinConditions(const DeltaOptions& options)
{
    const unsigned count = old_->getJoinConditionCount();
    // Unequal counts settle the result at once, and the single count can then bound both loops.
    if (count != new_->getJoinConditionCount()) {
        joinConditionsDiffers_ = true;
        return;
    }
    std::set<std::wstring, TextKeyLess> working;
    for (unsigned pos = 0; pos < count; ++pos) {
        // Join conditions are numbered from 0, unlike partitions, which start at 1.
        const int at = static_cast<int>(pos);
        working.insert(joinConditionKey(old_->getFactColumnName(at), old_->getJoinTableOwner(at, nullptr),
                                        old_->getJoinTableName(at), old_->getJoinColumnName(at)));
    }
    const IdentMap* mapping = options.getSchemaMappings();
    // The fact table is the same for all conditions, so its renames are fetched once, by its
    // reference-side name. The renames of the joined tables have to be fetched inside the loop.
    const IdentMap* factRenames = options.getRenamedColumns(new_->getOwnerQualifiedName(nullptr));
    // Set before the loop, so that running through it without a miss leaves the result as compared
    // and equal.
    joinConditionsDiffers_ = false;
    for (unsigned pos = 0; pos < count; ++pos) {
        const int at = static_cast<int>(pos);
        // Kept in its reference-side form because it is the key for the table rename and for the
        // joined table's column renames; the translated name goes into the condition key alone.
        const sql::QualifiedName joined(new_->getJoinTableOwner(at, nullptr), new_->getJoinTableName(at));
        const sql::QualifiedName translated = options.getRenamedTable(joined, mapping);
        const std::wstring key = joinConditionKey(
            sql::mapIdentifier(new_->getFactColumnName(at), factRenames), translated.getSchema(), translated.getName(),
            sql::mapIdentifier(new_->getJoinColumnName(at), options.getRenamedColumns(joined)));
        const auto found = working.find(key);
        if (found == working.end()) {
            joinConditionsDiffers_ = true;
            return;
        }
        // A working condition can be matched once. With working A, B, a reference of B, A finds
        // both, while A, A fails at the second lookup. As the counts are equal, finding a match
        // for each reference condition leaves nothing over, so no final check of the set is
        // needed.
        working.erase(found);
    }
}

// Writes the rows in a fixed order, equal properties included, and skips those whose flag is null.
// The flags decide how a row is marked; the values are read afresh from the two indexes.
void IndexDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                 bool includeTextDetails) const
{
    // Options may be null, in which case the domain index type owner is shown unmapped.
    const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
    if (!ownerDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                           new_->getSchemaName());
    if (!nameDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
    if (!indexTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Index Type", indexTypeDiffers_.isTrue(), L"string",
                         old_->getIndexTypeName(), new_->getIndexTypeName());
    if (!uniqueDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Unique?", uniqueDiffers_.isTrue(), old_->isUnique(), new_->isUnique());
    if (!reversedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Reversed?", reversedDiffers_.isTrue(), old_->isReversed(),
                        new_->isReversed());
    if (!functionBasedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Function Based?", functionBasedDiffers_.isTrue(), old_->isFunctionBased(),
                        new_->isFunctionBased());
    // Reports the state alone, without the conditions of either side.
    if (!joinConditionsDiffers_.isNull())
        writeAnyPropertyRow(out, level, indent, L"Join Conditions",
                            joinConditionsDiffers_.isTrue() ? DeltaState::NotEqual : DeltaState::Equal);
    // Shows the reference-side owner after mapping, the same form that compare judged.
    if (!indexTypeOwnerDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Index Type Owner", indexTypeOwnerDiffers_.isTrue(),
                           old_->getDomainIndexTypeOwner(nullptr), new_->getDomainIndexTypeOwner(mapping));
    if (!indexTypeNameDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Index Type Name", indexTypeNameDiffers_.isTrue(),
                           old_->getDomainIndexTypeName(), new_->getDomainIndexTypeName());
    if (!indexTypeParametersDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Index Type Parameters", indexTypeParametersDiffers_.isTrue(), L"string",
                         old_->getParameters(), new_->getParameters());
    // One flag yields two rows. Prefix lengths 1 and 2 give an equal "Compression?" row, as both
    // sides have a prefix, and a differing "Prefix Length" row. A null length against 2 marks both
    // rows as different.
    if (!compressionDiffers_.isNull()) {
        const bool oldCompressed = !old_->getPrefixLength().isNull();
        const bool newCompressed = !new_->getPrefixLength().isNull();
        writeBooleanRow(out, level, indent, L"Compression?", oldCompressed != newCompressed, oldCompressed,
                        newCompressed);
        writeIntegerRow(out, level, indent, L"Prefix Length", compressionDiffers_.isTrue(), old_->getPrefixLength(),
                        new_->getPrefixLength());
    }
    if (!partitionedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Partitioned?", partitionedDiffers_.isTrue(), old_->isPartitioned(),
                        new_->isPartitioned());
    if (!loggingDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Logging?", loggingDiffers_.isTrue(), old_->isLogging(),
                        new_->isLogging());
    // The segment rows go at the same level, between logging and parallelism, as part of the same
    // properties element.
    if (segmentAttributesDelta_)
        segmentAttributesDelta_->writeProperties(out, level, indent, options, includeTextDetails, nullptr);
    if (!parallelismDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Parallelism", parallelismDiffers_.isTrue(), L"string",
                         old_->getParallel().toString(), new_->getParallel().toString());
    if (!monitoringDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Monitoring?", monitoringDiffers_.isTrue(), old_->isMonitoring(),
                        new_->isMonitoring());
    if (!analyzedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Analyzed?", analyzedDiffers_.isTrue(), old_->isAnalyzed(),
                        new_->isAnalyzed());
    if (!validDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Valid?", validDiffers_.isTrue(), old_->isValid(), new_->isValid());
    // Unlike the rows above, this one tests for true: equal partition states are not mentioned.
    if (partitionUsableDiffers_.isTrue())
        writeAnyPropertyRow(out, level, indent, L"Partition States", DeltaState::NotEqual);
}

// Writes the index element with its properties first and its columns after them. Start and end
// tags use level * indent, and each nested element goes one level deeper.
void IndexDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                          bool includeTextDetails) const
{
    writeObjectStartTag(out, L"index", level, indent, *old_, *new_, options, true);
    const bool differs = anyDiffers();
    // The same value goes to the start tag and decides about the end tag, so the two must stay in
    // step.
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        writeProperties(out, level + 2, indent, options, includeTextDetails);
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // Independent of the properties: an index that differs just in its columns has no property
    // rows but still gets this element. The full column lists are passed along with the deltas.
    if (!columnDeltas_.empty())
        writeColumnsElement(out, level + 1, indent, old_->getColumns(), new_->getColumns(), columnDeltas_, options,
                            includeTextDetails);
    xml::writeEndTag(out, L"index", level * indent, 1);
}

} // namespace orvo::delta
