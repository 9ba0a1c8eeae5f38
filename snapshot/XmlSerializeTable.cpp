// The writers of clusters, tables and what belongs to them: columns, data types, organisations, constraints,
// LOB storage and indexes.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "dbi/XmlDbiWriter.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/CharacterDataType.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/ColumnObject.h"
#include "schema/DataType.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IntervalDataType.h"
#include "schema/IotOverflow.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/UniqueKey.h"
#include "schema/UserDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "schema/XmlTypeTable.h"
#include "snapshot/XmlSerializeLayout.h"

#include <ostream>

namespace orvo::schema {

using namespace snapshotlayout;

namespace {

// The usual field pair of an interval type needs no `of` and `to`.
bool hasUsualFields(const IntervalDataType& type)
{
    if (type.getDataType() == datatype::kIntervalYM)
        return type.getStartField() == IntervalDataType::kYear && type.getEndField() == IntervalDataType::kMonth;
    return type.getStartField() == IntervalDataType::kDay && type.getEndField() == IntervalDataType::kSecond;
}

// The schema of a referenced table is missing from the model or is not a captured one.
bool isForeignTable(const Table* table)
{
    const Schema* schema = table ? table->getSchema() : nullptr;
    return !schema || schema->getType() != Schema::kCore;
}

bool hasPartitioning(std::uint32_t options, const void* partitioning)
{
    return (options & XmlSerialize::kPartitioning) && partitioning;
}

// A column by its name, or a member path by its SQL text.
void writeColumnText(std::wostream& out, const wchar_t* attribute, const ColumnObject& column)
{
    if (column.getDepth() == 0)
        xml::writeAttribute(out, attribute, column.getName());
    else
        xml::writeAttribute(out, attribute, column.getSqlText());
}

// A table or view column: on one line unless grants or a comment need lines of their own.
void writeDataColumn(std::wostream& out, unsigned depth, std::uint32_t options, const VTColumn& column,
                     const sql::Identifier& holderSchema, const std::wstring& dataDefault)
{
    const bool grants = columnGrantsInside(options, column.getGrants());
    const bool compact = !grants && column.getComment().empty();
    openTag(out, depth, L"column");
    xml::writeAttribute(out, L"name", column.getName());
    writeWhenTrue(out, L"mandatory", !column.isNullable());
    if (compact) {
        xml::closeStartTag(out, 1, 0);
        XmlSerialize::writeDataType(out, 0, column.getDataType(), holderSchema, true);
        if (!dataDefault.empty())
            writeTextContent(out, 0, L"data-default", dataDefault, 0);
        xml::writeEndTag(out, L"column", 0, 1);
        return;
    }
    closeTag(out);
    const unsigned inner = depth + 1;
    XmlSerialize::writeDataType(out, inner, column.getDataType(), holderSchema, false);
    if (!dataDefault.empty())
        XmlSerialize::writeTextElement(out, inner, L"data-default", dataDefault);
    if (grants)
        XmlSerialize::writeGrants(out, inner, options, column.getGrants());
    if (!column.getComment().empty())
        XmlSerialize::writeTextElement(out, inner, L"comment", column.getComment());
    endTag(out, depth, L"column");
}

} // namespace

void XmlSerialize::writeDataType(std::wostream& out, unsigned depth, const DataType& type,
                                 const sql::Identifier& holderSchema, bool compact)
{
    // Only a UserDataType is user-defined; the flag spares a dynamic_cast for every column.
    const bool userDefined = type.isUserDefined();
    openTag(out, compact ? 0 : depth, userDefined ? L"user-datatype" : L"sql-datatype");
    if (userDefined) {
        const auto* user = static_cast<const UserDataType*>(&type);
        const sql::Identifier& owner = user->getTypeOwner(nullptr);
        if (owner != holderSchema)
            xml::writeAttribute(out, L"type-owner", owner);
        xml::writeAttribute(out, L"type-name", user->getUserTypeName());
        writeWhenTrue(out, L"reference", user->isRef());
    } else {
        xml::writeAttribute(out, L"type", type.getTypeName());
        switch (type.getDataTypeClass()) {
        case datatypeclass::kCharacter:
            xml::writeAttribute(out, L"length", type.getLength());
            writeWhenTrue(out, L"in-bytes", !static_cast<const CharacterDataType&>(type).isLengthInChars());
            break;
        case datatypeclass::kNumeric:
            if (type.getDataType() != datatype::kInteger) {
                xml::writeAttribute(out, L"precision", type.getPrecision());
                xml::writeAttribute(out, L"scale", type.getScale());
                xml::writeAttribute(out, L"length", type.getLength());
            }
            break;
        case datatypeclass::kDateTime:
            xml::writeAttribute(out, L"precision", type.getPrecision());
            break;
        case datatypeclass::kInterval: {
            const auto& interval = static_cast<const IntervalDataType&>(type);
            if (!hasUsualFields(interval)) {
                const wchar_t* const* fields = IntervalDataType::getFieldNames();
                xml::writeAttribute(out, L"of", fields[interval.getStartField()]);
                xml::writeAttribute(out, L"to", fields[interval.getEndField()]);
            }
            xml::writeAttribute(out, L"precision", interval.getPrecision());
            xml::writeAttribute(out, L"seconds-precision", interval.getSecondsPrecision());
            break;
        }
        case datatypeclass::kVarLength:
            xml::writeAttribute(out, L"length", type.getLength());
            break;
        default:
            break;
        }
    }
    xml::closeEmptyTag(out, 1, compact ? 0 : 1);
}

void XmlSerialize::writeClusterColumn(std::wostream& out, unsigned depth, const ClusterColumn& column,
                                      const sql::Identifier& holderSchema)
{
    openTag(out, depth, L"column");
    xml::writeAttribute(out, L"name", column.getName());
    xml::closeStartTag(out, 1, 0);
    writeDataType(out, 0, column.getDataType(), holderSchema, true);
    xml::writeEndTag(out, L"column", 0, 1);
}

void XmlSerialize::writeTableColumn(std::wostream& out, unsigned depth, std::uint32_t options,
                                    const TableColumn& column, const sql::Identifier& tableSchema)
{
    writeDataColumn(out, depth, options, column, tableSchema, column.getDataDefault());
}

void XmlSerialize::writeViewColumn(std::wostream& out, unsigned depth, std::uint32_t options, const ViewColumn& column,
                                   const sql::Identifier& viewSchema)
{
    writeDataColumn(out, depth, options, column, viewSchema, {});
}

void XmlSerialize::writeClusterTable(std::wostream& out, unsigned depth, const Table& table,
                                     const sql::Identifier& clusterSchema)
{
    openTag(out, depth, L"table");
    if (table.getSchemaName() != clusterSchema)
        xml::writeAttribute(out, L"owner", table.getSchemaName());
    xml::writeAttribute(out, L"name", table.getName());
    closeEmpty(out);
}

void XmlSerialize::writeCluster(std::wostream& out, unsigned depth, std::uint32_t options, const Cluster& cluster,
                                const std::wstring* ddl)
{
    const bool hash = cluster.getClusterType() == Cluster::kHashCluster;
    openTag(out, depth, L"cluster");
    writeObjectName(out, options, cluster);
    xml::writeAttribute(out, L"cluster-type", cluster.getClusterTypeName());
    xml::writeAttribute(out, L"key-size", cluster.getKeySize());
    if (hash) {
        writeWhenTrue(out, L"single-table", cluster.isSingleTable());
        xml::writeAttribute(out, L"hash-keys", cluster.getHashKeys());
    }
    writeWhenTrue(out, L"cache", cluster.isCache());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = cluster.getSchemaName();
    for (unsigned id = 1; id <= cluster.getColumnCount(); ++id)
        writeClusterColumn(out, inner, *cluster.getColumn(id), schema);
    if (!cluster.getHashExpression().empty())
        writeTextElement(out, inner, L"hash-expression", cluster.getHashExpression());
    if (cluster.getParallel().isParallel())
        writeParallel(out, inner, cluster.getParallel());
    writeSegmentAttributes(out, inner, options, cluster.getSegmentAttributes());
    if (const Index* index = cluster.getIndex())
        writeIndex(out, inner, options, *index);
    if (options & kReportForm)
        for (const Table* table : cluster.getTables())
            writeClusterTable(out, inner, *table, schema);
    writeDependencies(out, inner, cluster.getDependencies(), schema);
    writeObjectEnd(out, depth, L"cluster", ddl);
}

void XmlSerialize::writeTable(std::wostream& out, unsigned depth, std::uint32_t options, const Table& table,
                              const std::wstring* ddl)
{
    openTag(out, depth, L"table");
    writeObjectName(out, options, table);
    writeWhenTrue(out, L"analyzed", table.isAnalyzed());
    writeWhenTrue(out, L"row-dependencies", table.hasRowDependencies());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = table.getSchemaName();

    openTag(out, inner, L"table-scope");
    xml::closeStartTag(out, 0, 0);
    if (table.getDuration() == duration::kPersistent) {
        xml::writeEmptyElement(out, L"persistent", 0, 0);
    } else {
        openTag(out, 0, L"temporary");
        xml::writeAttribute(out, L"global", table.getDuration() == duration::kGlobalTemporary);
        xml::writeAttribute(out, L"preserve-rows", table.isPreserveRows());
        xml::closeEmptyTag(out, 1, 0);
    }
    xml::writeEndTag(out, L"table-scope", 0, 1);

    openTag(out, inner, L"table-type");
    xml::closeStartTag(out, 0, 0);
    const TableOfType* tableType = table.getTableTypeObject();
    if (const auto* objectTable = dynamic_cast<const ObjectTable*>(tableType)) {
        openTag(out, 0, L"object");
        if (objectTable->getObjectTypeOwner() != schema)
            xml::writeAttribute(out, L"type-owner", objectTable->getObjectTypeOwner());
        xml::writeAttribute(out, L"type-name", objectTable->getObjectTypeName());
        writeWhenTrue(out, L"generated-object-id", objectTable->isGeneratedObjectId());
        xml::closeEmptyTag(out, 1, 0);
    } else if (const auto* xmlTable = dynamic_cast<const XmlTypeTable*>(tableType)) {
        openTag(out, 0, L"xmltype");
        if (!xmlTable->getXmlSchemaOwner().empty()) {
            if (xmlTable->getXmlSchemaOwner() != schema)
                xml::writeAttribute(out, L"xml-schema-owner", xmlTable->getXmlSchemaOwner());
            xml::writeAttribute(out, L"xml-schema-url", xmlTable->getXmlSchemaUrl());
            xml::writeAttribute(out, L"xml-element-name", xmlTable->getXmlElementName());
        }
        writeWhenTrue(out, L"generated-object-id", xmlTable->isGeneratedObjectId());
        xml::closeEmptyTag(out, 1, 0);
    } else {
        xml::writeEmptyElement(out, L"relational", 0, 0);
    }
    xml::writeEndTag(out, L"table-type", 0, 1);

    if (!table.getComment().empty())
        writeTextElement(out, inner, L"comment", table.getComment());
    for (unsigned id = 1; id <= table.getColumnCount(); ++id)
        writeTableColumn(out, inner, options, *table.getColumn(id), schema);
    for (const LOBStorage* storage : table.getLOBStorages())
        writeLobStorage(out, inner, options, *storage);
    for (const Index* index : table.getIndexes(true))
        writeIndex(out, inner, options, *index);
    for (const NotNullConstraint* constraint : table.getNotNullConstraints())
        writeConstraint(out, inner, options, L"not-null", *constraint);
    for (const CheckConstraint* constraint : table.getCheckConstraints())
        writeConstraint(out, inner, options, L"check-constraint", *constraint);
    if (const PrimaryKey* key = table.getPrimaryKey())
        writeConstraint(out, inner, options, L"primary-key", *key);
    for (const UniqueKey* key : table.getUniqueKeys())
        writeConstraint(out, inner, options, L"unique-key", *key);
    for (const ForeignKey* key : table.getForeignKeys())
        writeConstraint(out, inner, options, L"foreign-key", *key);

    if (const TableOrg* organization = table.getOrganization()) {
        bareStartTag(out, inner, L"organization");
        const unsigned orgDepth = inner + 1;
        switch (organization->getTypeCode()) {
        case tableorg::kHeap:
            writeHeapTable(out, orgDepth, options, static_cast<const TableOrgHeap&>(*organization));
            break;
        case tableorg::kTemporary:
            writeTemporaryTable(out, orgDepth, static_cast<const TableOrgTemp&>(*organization));
            break;
        case tableorg::kIndexOrganized:
            writeIndexOrganizedTable(out, orgDepth, options, static_cast<const TableOrgIot&>(*organization));
            break;
        case tableorg::kClustered:
            writeClusteredTable(out, orgDepth, static_cast<const TableOrgClustered&>(*organization), schema);
            break;
        case tableorg::kExternal:
            writeExternalTable(out, orgDepth, static_cast<const TableOrgExternal&>(*organization));
            break;
        case tableorg::kNested:
            writeNestedTable(out, orgDepth, static_cast<const TableOrgNested&>(*organization));
            break;
        default:
            break;
        }
        endTag(out, inner, L"organization");
    }
    writeDependencies(out, inner, table.getDependencies(), schema);
    writeGrants(out, inner, options, table.getGrants());
    if (options & kReportForm)
        writeColumnGrants(out, inner, options, table.getColumns());
    writeObjectEnd(out, depth, L"table", ddl);
}

void XmlSerialize::writeHeapTable(std::wostream& out, unsigned depth, std::uint32_t options, const TableOrgHeap& heap)
{
    const bool parallel = heap.getParallel().isParallel();
    const bool segment = hasSegmentAttributes(options, heap.getSegmentAttributes());
    const bool partitioning = hasPartitioning(options, heap.getPartitioning());
    openTag(out, depth, L"heap-table");
    xml::writeAttribute(out, L"compression", heap.getCompression());
    writeWhenTrue(out, L"monitoring", heap.isMonitoring());
    writeWhenTrue(out, L"partitioned", heap.isPartitioned());
    if (heap.isPartitioned())
        writeWhenTrue(out, L"row-movement", heap.hasRowMovement());
    writeWhenFalse(out, L"logging", heap.isLogging());
    xml::writeAttribute(out, L"cache", heap.isCached());
    closeStartOrEmpty(out, parallel || segment || partitioning);
    if (!(parallel || segment || partitioning))
        return;
    if (parallel)
        writeParallel(out, depth + 1, heap.getParallel());
    writeSegmentAttributes(out, depth + 1, options, heap.getSegmentAttributes());
    if (partitioning)
        writeTablePartitioning(out, depth + 1, options, *heap.getPartitioning());
    endTag(out, depth, L"heap-table");
}

void XmlSerialize::writeTemporaryTable(std::wostream& out, unsigned depth, const TableOrgTemp& temp)
{
    const bool parallel = temp.getParallel().isParallel();
    openTag(out, depth, L"temporary-table");
    xml::writeAttribute(out, L"compression", temp.getCompression());
    writeWhenTrue(out, L"monitoring", temp.isMonitoring());
    xml::writeAttribute(out, L"cache", temp.isCached());
    closeStartOrEmpty(out, parallel);
    if (!parallel)
        return;
    writeParallel(out, depth + 1, temp.getParallel());
    endTag(out, depth, L"temporary-table");
}

void XmlSerialize::writeIndexOrganizedTable(std::wostream& out, unsigned depth, std::uint32_t options,
                                            const TableOrgIot& iot)
{
    const bool partitioning = hasPartitioning(options, iot.getPartitioning());
    const bool nested = iot.getOverflow() || partitioning;
    openTag(out, depth, L"index-organized-table");
    writeWhenTrue(out, L"monitoring", iot.isMonitoring());
    writeWhenTrue(out, L"mapped", iot.isMapped());
    xml::writeAttribute(out, L"pct-threshold", iot.getPctThreshold());
    xml::writeAttribute(out, L"include-column", iot.getIncludeColumn());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (const IotOverflow* overflow = iot.getOverflow())
        writeIotOverflow(out, depth + 1, options, *overflow);
    if (partitioning)
        writeTablePartitioning(out, depth + 1, options, *iot.getPartitioning());
    endTag(out, depth, L"index-organized-table");
}

void XmlSerialize::writeIotOverflow(std::wostream& out, unsigned depth, std::uint32_t options,
                                    const IotOverflow& overflow)
{
    const bool segment = hasSegmentAttributes(options, overflow.getSegmentAttributes());
    openTag(out, depth, L"iot-overflow");
    writeWhenNotEmpty(out, L"segment-name", overflow.getSegmentName());
    writeWhenFalse(out, L"logging", overflow.isLogging());
    closeStartOrEmpty(out, segment);
    if (!segment)
        return;
    writeSegmentAttributes(out, depth + 1, options, overflow.getSegmentAttributes());
    endTag(out, depth, L"iot-overflow");
}

void XmlSerialize::writeClusteredTable(std::wostream& out, unsigned depth, const TableOrgClustered& clustered,
                                       const sql::Identifier& tableSchema)
{
    const unsigned count = clustered.getClusterColumnCount();
    openTag(out, depth, L"clustered-table");
    if (clustered.getClusterOwner() != tableSchema)
        xml::writeAttribute(out, L"owner", clustered.getClusterOwner());
    xml::writeAttribute(out, L"name", clustered.getClusterName());
    writeWhenTrue(out, L"monitoring", clustered.isMonitoring());
    closeStartOrEmpty(out, count > 0);
    if (count == 0)
        return;
    for (unsigned id = 1; id <= count; ++id)
        writeColumnName(out, depth + 1, clustered.getClusterColumnName(id).toString());
    endTag(out, depth, L"clustered-table");
}

void XmlSerialize::writeExternalTable(std::wostream& out, unsigned depth, const TableOrgExternal& external)
{
    const bool nested = external.getLocationCount() > 0 || !external.getAccessParameters().empty();
    openTag(out, depth, L"external-table");
    xml::writeAttribute(out, L"driver-type-name", external.getDriverTypeName());
    xml::writeAttribute(out, L"default-dir-name", external.getDefaultDirName());
    xml::writeAttribute(out, L"reject-limit", external.getRejectLimit());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    for (unsigned index = 0; index < external.getLocationCount(); ++index) {
        openTag(out, depth + 1, L"location");
        writeWhenNotEmpty(out, L"dir-name", external.getLocationDirectory(index));
        xml::writeAttribute(out, L"spec", external.getLocationSpec(index));
        closeEmpty(out);
    }
    if (!external.getAccessParameters().empty())
        writeTextElement(out, depth + 1, L"access-parameters", external.getAccessParameters());
    endTag(out, depth, L"external-table");
}

void XmlSerialize::writeNestedTable(std::wostream& out, unsigned depth, const TableOrgNested& nested)
{
    openTag(out, depth, L"nested-table");
    if (nested.isSecondary()) {
        xml::writeAttribute(out, L"secondary", true);
        closeTag(out);
    } else {
        closeBareTag(out);
    }
    endTag(out, depth, L"nested-table");
}

void XmlSerialize::writeColumnName(std::wostream& out, unsigned depth, const std::wstring& name)
{
    openTag(out, depth, L"column");
    xml::writeAttribute(out, L"name", name);
    closeEmpty(out);
}

void XmlSerialize::writeConstraintColumn(std::wostream& out, unsigned depth, const ColumnObject& column)
{
    openTag(out, depth, L"column");
    writeColumnText(out, L"name", column);
    closeEmpty(out);
}

void XmlSerialize::writeConstraint(std::wostream& out, unsigned depth, std::uint32_t options, const wchar_t* tag,
                                   const TableConstraint& constraint)
{
    const int type = constraint.getConstraintType();
    const auto* key = dynamic_cast<const UniqueConstraint*>(&constraint);
    const auto* foreignKey = dynamic_cast<const ForeignKey*>(&constraint);
    const bool supporting = key && key->getSupportingIndex();
    const bool referencedBy = key && (options & kReportForm) && !key->getRefByColl().empty();
    const bool references = foreignKey && foreignKey->getReferencedKey();
    const bool nested =
        constraint.getColumnCount() > 0 || type == constrainttype::kCheck || supporting || referencedBy || references;

    openTag(out, depth, tag);
    xml::writeAttribute(out, L"name", constraint.getName());
    writeWhenTrue(out, L"generated", constraint.isGenerated());
    writeWhenFalse(out, L"enabled", constraint.isEnabled());
    writeWhenTrue(out, L"deferrable", constraint.isDeferrable());
    writeWhenTrue(out, L"initially-deferred", constraint.isInitiallyDeferred());
    writeWhenFalse(out, L"validated", constraint.isValidated());
    writeWhenTrue(out, L"bad", constraint.isBad());
    writeWhenTrue(out, L"rely", constraint.isRely());
    if (foreignKey) {
        if (foreignKey->getUpdateAction() != 0)
            xml::writeAttribute(out, L"update-action", foreignKey->getUpdateActionText());
        if (foreignKey->getDeleteAction() != 0)
            xml::writeAttribute(out, L"delete-action", foreignKey->getDeleteActionText());
        if (foreignKey->getMatchType() != 0)
            xml::writeAttribute(out, L"match", foreignKey->getMatchTypeText());
    }
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= constraint.getColumnCount(); ++id)
        writeConstraintColumn(out, inner, *constraint.getColumn(id));
    if (type == constrainttype::kCheck)
        writeTextElement(out, inner, L"search-condition",
                         static_cast<const CheckConstraint&>(constraint).getSearchCondition());
    if (supporting)
        writeSupportingIndex(out, inner, *key);
    if (referencedBy)
        writeReferencedBy(out, inner, *key);
    if (references)
        writeReferences(out, inner, options, *foreignKey);
    endTag(out, depth, tag);
}

void XmlSerialize::writeSupportingIndex(std::wostream& out, unsigned depth, const UniqueConstraint& key)
{
    const Index* index = key.getSupportingIndex();
    if (!index)
        return;
    openTag(out, depth, L"supporting-index");
    const sql::Identifier& indexOwner = index->getSchemaName();
    const sql::Identifier& tableOwner = key.getOwner();
    if (!indexOwner.empty() && !tableOwner.empty() && indexOwner != tableOwner)
        xml::writeAttribute(out, L"owner", indexOwner);
    xml::writeAttribute(out, L"name", index->getName());
    closeEmpty(out);
}

void XmlSerialize::writeReferences(std::wostream& out, unsigned depth, std::uint32_t options, const ForeignKey& key)
{
    const UniqueConstraint* referenced = key.getReferencedKey();
    if (!referenced)
        return;
    const bool report = (options & kReportForm) != 0;
    const bool sameOwner = referenced->getOwner() == key.getOwner();
    const unsigned inner = depth + 1;
    bareStartTag(out, depth, L"references");
    if (!sameOwner || report) {
        openTag(out, inner, L"table");
        if (!sameOwner)
            xml::writeAttribute(out, L"owner", referenced->getOwner());
        if (report && !sameOwner && isForeignTable(referenced->getTable()))
            xml::writeAttribute(out, L"foreign", true);
        xml::writeAttribute(out, L"name", referenced->getTableName());
        closeEmpty(out);
    }
    if (sameOwner || report) {
        openTag(out, inner, L"constraint");
        xml::writeAttribute(out, L"name", referenced->getName());
        if (report)
            writeWhenTrue(out, L"generated", referenced->isGenerated());
        closeEmpty(out);
    }
    if (!sameOwner || report)
        for (unsigned id = 1; id <= referenced->getColumnCount(); ++id)
            writeConstraintColumn(out, inner, *referenced->getColumn(id));
    endTag(out, depth, L"references");
}

void XmlSerialize::writeReferencedBy(std::wostream& out, unsigned depth, const UniqueConstraint& key)
{
    const unsigned inner = depth + 1;
    for (const ForeignKey* foreignKey : key.getRefByColl()) {
        const bool sameOwner = foreignKey->getOwner() == key.getOwner();
        bareStartTag(out, depth, L"referenced-by");
        openTag(out, inner, L"table");
        if (!sameOwner)
            xml::writeAttribute(out, L"owner", foreignKey->getOwner());
        if (!sameOwner && isForeignTable(foreignKey->getTable()))
            xml::writeAttribute(out, L"foreign", true);
        xml::writeAttribute(out, L"name", foreignKey->getTableName());
        closeEmpty(out);
        openTag(out, inner, L"constraint");
        xml::writeAttribute(out, L"name", foreignKey->getName());
        writeWhenTrue(out, L"generated", foreignKey->isGenerated());
        closeEmpty(out);
        for (unsigned id = 1; id <= foreignKey->getColumnCount(); ++id)
            writeConstraintColumn(out, inner, *foreignKey->getColumn(id));
        endTag(out, depth, L"referenced-by");
    }
}

void XmlSerialize::writeLobStorage(std::wostream& out, unsigned depth, std::uint32_t options, const LOBStorage& storage)
{
    const bool partitioning = hasPartitioning(options, storage.getLobPartitioning());
    const bool nested = storage.getIndex() || partitioning;
    openTag(out, depth, L"lob-storage");
    xml::writeAttribute(out, L"column-name", storage.getColumnName().getSqlText());
    xml::writeAttribute(out, L"segment-name", storage.getSegmentName());
    writeWhenFalse(out, L"generated", storage.isGeneratedName());
    xml::writeAttribute(out, L"chunk", static_cast<unsigned>(storage.getChunk()));
    xml::writeAttribute(out, L"pct-version", storage.getPctVersion());
    xml::writeAttribute(out, L"retention", storage.getRetention());
    xml::writeAttribute(out, L"free-pools", storage.getFreePools());
    writeWhenFalse(out, L"in-row", storage.isInRow());
    if (storage.getCacheType() != lobcache::kUndefined)
        xml::writeAttribute(out, L"cache", storage.getCacheText());
    writeWhenFalse(out, L"logging", storage.isLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (const Index* index = storage.getIndex())
        writeIndex(out, depth + 1, options, *index);
    if (partitioning)
        writeLobPartitioning(out, depth + 1, options, *storage.getLobPartitioning());
    endTag(out, depth, L"lob-storage");
}

void XmlSerialize::writeIndexColumn(std::wostream& out, unsigned depth, const IndexColumn& column, const Index& index)
{
    openTag(out, depth, L"column");
    const sql::QualifiedName columnTable =
        column.getTableName().empty() ? sql::QualifiedName() : column.getQualifiedTableName(nullptr);
    if (!columnTable.getName().empty() && columnTable != index.getOwnerQualifiedName(nullptr)) {
        if (columnTable.getSchema() != index.getTableOwner(nullptr))
            xml::writeAttribute(out, L"owner", columnTable.getSchema());
        xml::writeAttribute(out, L"table", columnTable.getName());
    }
    writeColumnText(out, L"name", column);
    writeWhenTrue(out, L"descending", column.isDescending());
    if (column.getExpression().empty()) {
        closeEmpty(out);
        return;
    }
    xml::closeStartTag(out, 1, 0);
    writeTextContent(out, 0, L"expression", column.getExpression(), 0);
    xml::writeEndTag(out, L"column", 0, 1);
}

void XmlSerialize::writeIndex(std::wostream& out, unsigned depth, std::uint32_t options, const Index& index,
                              const std::wstring* ddl)
{
    const sql::Identifier& tableOwner = index.getTableOwner(nullptr);
    const sql::Identifier& indexOwner = index.getSchemaName();
    const bool parallel = index.getParallel().isParallel();
    const bool segment = hasSegmentAttributes(options, index.getSegmentAttributes());
    const bool partitioning = hasPartitioning(options, index.getPartitioning());
    const bool nested = index.getColumnCount() > 0 || index.getJoinConditionCount() > 0 || parallel || segment ||
                        partitioning || !index.getDependencies().empty() || ddl;

    openTag(out, depth, L"index");
    if ((options & kReportForm) || (!indexOwner.empty() && !tableOwner.empty() && indexOwner != tableOwner))
        xml::writeAttribute(out, L"owner", indexOwner);
    xml::writeAttribute(out, L"name", index.getName());
    writeWhenTrue(out, L"generated", index.isGenerated());
    xml::writeAttribute(out, L"type", index.getIndexTypeName());
    if (index.getIndexType() == Index::kDomain) {
        const sql::Identifier& typeOwner = index.getDomainIndexTypeOwner(nullptr);
        if (!typeOwner.empty()) {
            if (typeOwner != indexOwner)
                xml::writeAttribute(out, L"index-type-owner", typeOwner);
            xml::writeAttribute(out, L"index-type-name", index.getDomainIndexTypeName());
        }
        xml::writeAttribute(out, L"index-type-parameters", index.getParameters());
    }
    writeWhenTrue(out, L"reversed", index.isReversed());
    writeWhenTrue(out, L"unique", index.isUnique());
    xml::writeAttribute(out, L"prefix-length", index.getPrefixLength());
    writeWhenTrue(out, L"partitioned", index.isPartitioned());
    writeWhenTrue(out, L"temporary", index.isTemporary());
    writeWhenTrue(out, L"secondary", index.isSecondary());
    writeWhenFalse(out, L"valid", index.isValid());
    writeWhenFalse(out, L"logging", index.isLogging());
    writeWhenTrue(out, L"analyzed", index.isAnalyzed());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= index.getColumnCount(); ++id)
        writeIndexColumn(out, inner, *index.getColumn(id), index);
    for (unsigned pos = 0; pos < index.getJoinConditionCount(); ++pos) {
        const int at = static_cast<int>(pos);
        openTag(out, inner, L"join-condition");
        xml::writeAttribute(out, L"fact-column-name", index.getFactColumnName(at));
        const sql::Identifier& joinOwner = index.getJoinTableOwner(at, nullptr);
        if (!joinOwner.empty() && joinOwner != tableOwner)
            xml::writeAttribute(out, L"join-table-owner", joinOwner);
        xml::writeAttribute(out, L"join-table-name", index.getJoinTableName(at));
        xml::writeAttribute(out, L"join-column-name", index.getJoinColumnName(at));
        closeEmpty(out);
    }
    if (parallel)
        writeParallel(out, inner, index.getParallel());
    writeSegmentAttributes(out, inner, options, index.getSegmentAttributes());
    if (partitioning)
        writeIndexPartitioning(out, inner, options, *index.getPartitioning());
    writeDependencies(out, inner, index.getDependencies(), indexOwner);
    writeObjectEnd(out, depth, L"index", ddl);
}

} // namespace orvo::schema
