// The writers of clusters, tables and what belongs to them: columns, data types, organisations, constraints,
// LOB storage and indexes.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "foundation/xml/Utf8XmlWriter.h"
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
    // Year-month types are usual as YEAR TO MONTH, and any other type is measured against DAY TO
    // SECOND. A type running from DAY to HOUR thus returns false and gets its fields written out.
    if (type.getDataType() == datatype::kIntervalYM)
        return type.getStartField() == IntervalDataType::kYear && type.getEndField() == IntervalDataType::kMonth;
    return type.getStartField() == IntervalDataType::kDay && type.getEndField() == IntervalDataType::kSecond;
}

// The schema of a referenced table is missing from the model or is not a captured one.
bool isForeignTable(const Table* table)
{
    // A null table and a table without a schema both leave this pointer null and count as foreign.
    // The type is asked only of a schema that exists.
    const Schema* schema = table ? table->getSchema() : nullptr;
    return !schema || schema->getType() != Schema::kCore;
}

// Takes the object as a void pointer so that the partitionings of heap tables, index-organized
// tables, LOB storage and indexes share one test, which only asks for null. Callers dereference
// the partitioning only after this returns true, so the null test is needed even when the option
// is set.
bool hasPartitioning(std::uint32_t options, const void* partitioning)
{
    return (options & XmlSerialize::kPartitioning) && partitioning;
}

// A column by its name, or a member path by its SQL text.
void writeColumnText(xml::Utf8XmlWriter& out, const char* attribute, const ColumnObject& column)
{
    if (column.getDepth() == 0)
        xml::writeAttribute(out, attribute, column.getName());
    else
        xml::writeAttribute(out, attribute, column.getSqlText());
}

// A table or view column: on one line unless grants or a comment need lines of their own.
void writeDataColumn(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const VTColumn& column,
                     const sql::Identifier& holderSchema, const std::wstring& dataDefault)
{
    const bool grants = columnGrantsInside(options, column.getGrants());
    // Grants and comment are the two parts that force the long form. A default value does not, so
    // a column with just a type and a default still takes one line.
    const bool compact = !grants && column.getComment().empty();
    openTag(out, depth, "column");
    xml::writeAttribute(out, "name", column.getName());
    writeWhenTrue(out, "mandatory", !column.isNullable());
    if (compact) {
        // In the compact form the parts get depth 0 and no line end of their own, and only the end
        // tag finishes the line. Giving a part its usual depth here would put indentation in the
        // middle of the line.
        xml::closeStartTag(out, 1, 0);
        XmlSerialize::writeDataType(out, 0, column.getDataType(), holderSchema, true);
        if (!dataDefault.empty())
            writeTextContent(out, 0, "data-default", dataDefault, 0);
        xml::writeEndTag(out, "column", 0, 1);
        return;
    }
    closeTag(out);
    const unsigned inner = depth + 1;
    XmlSerialize::writeDataType(out, inner, column.getDataType(), holderSchema, false);
    if (!dataDefault.empty())
        XmlSerialize::writeTextElement(out, inner, "data-default", dataDefault);
    if (grants)
        XmlSerialize::writeGrants(out, inner, options, column.getGrants());
    if (!column.getComment().empty())
        XmlSerialize::writeTextElement(out, inner, "comment", column.getComment());
    endTag(out, depth, "column");
}

} // namespace

// Writes a type as one empty element whose attributes depend on the kind of type. With compact
// set, depth is ignored and no line end follows, so that the caller can go on with the same line.
// The holder's schema is the default for the owner of a user-defined type.
void XmlSerialize::writeDataType(xml::Utf8XmlWriter& out, unsigned depth, const DataType& type,
                                 const sql::Identifier& holderSchema, bool compact)
{
    // Only a UserDataType is user-defined; the flag spares a dynamic_cast for every column.
    const bool userDefined = type.isUserDefined();
    openTag(out, compact ? 0 : depth, userDefined ? "user-datatype" : "sql-datatype");
    if (userDefined) {
        const auto* user = static_cast<const UserDataType*>(&type);
        const sql::Identifier& owner = user->getTypeOwner(nullptr);
        // In a table of HR, a column of type HR.ADDRESS gets no type-owner, while one of type
        // MDSYS.SDO_GEOMETRY does.
        if (owner != holderSchema)
            xml::writeAttribute(out, "type-owner", owner);
        xml::writeAttribute(out, "type-name", user->getUserTypeName());
        writeWhenTrue(out, "reference", user->isRef());
    } else {
        xml::writeAttribute(out, "type", type.getTypeName());
        // The class decides which properties mean something for the type, and the casts to
        // CharacterDataType and IntervalDataType rely on it. They are unchecked, so a type that
        // reports one of these two classes must really be of the matching C++ class.
        switch (type.getDataTypeClass()) {
        case datatypeclass::kCharacter:
            xml::writeAttribute(out, "length", type.getLength());
            writeWhenTrue(out, "in-bytes", !static_cast<const CharacterDataType&>(type).isLengthInChars());
            break;
        case datatypeclass::kNumeric:
            // An integer type is complete with its name; the other numeric types also need
            // precision, scale and length.
            if (type.getDataType() != datatype::kInteger) {
                xml::writeAttribute(out, "precision", type.getPrecision());
                xml::writeAttribute(out, "scale", type.getScale());
                xml::writeAttribute(out, "length", type.getLength());
            }
            break;
        case datatypeclass::kDateTime:
            xml::writeAttribute(out, "precision", type.getPrecision());
            break;
        case datatypeclass::kInterval: {
            const auto& interval = static_cast<const IntervalDataType&>(type);
            if (!hasUsualFields(interval)) {
                // The start and end fields are used directly as indexes into this array of names,
                // so the field constants and the order of the names must stay in step.
                const wchar_t* const* fields = IntervalDataType::getFieldNames();
                xml::writeAttribute(out, "of", fields[interval.getStartField()]);
                xml::writeAttribute(out, "to", fields[interval.getEndField()]);
            }
            xml::writeAttribute(out, "precision", interval.getPrecision());
            xml::writeAttribute(out, "seconds-precision", interval.getSecondsPrecision());
            break;
        }
        case datatypeclass::kVarLength:
            xml::writeAttribute(out, "length", type.getLength());
            break;
        // Types of the remaining classes are described by their name alone.
        default:
            break;
        }
    }
    xml::closeEmptyTag(out, 1, compact ? 0 : 1);
}

// Gives the same single line as the compact form of writeDataColumn. A cluster column has no
// nullability, default, grants or comment to write here, so no long form is needed.
void XmlSerialize::writeClusterColumn(xml::Utf8XmlWriter& out, unsigned depth, const ClusterColumn& column,
                                      const sql::Identifier& holderSchema)
{
    openTag(out, depth, "column");
    xml::writeAttribute(out, "name", column.getName());
    xml::closeStartTag(out, 1, 0);
    writeDataType(out, 0, column.getDataType(), holderSchema, true);
    xml::writeEndTag(out, "column", 0, 1);
}

void XmlSerialize::writeTableColumn(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                    const TableColumn& column, const sql::Identifier& tableSchema)
{
    writeDataColumn(out, depth, options, column, tableSchema, column.getDataDefault());
}

void XmlSerialize::writeViewColumn(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                   const ViewColumn& column, const sql::Identifier& viewSchema)
{
    // The empty default makes writeDataColumn leave out the data-default element, which is the one
    // difference from a table column apart from the column class.
    writeDataColumn(out, depth, options, column, viewSchema, {});
}

// Writes a reference to a table in the cluster, not the table itself. The owner appears only where
// it differs from the cluster's schema, so a missing owner stands for that schema.
void XmlSerialize::writeClusterTable(xml::Utf8XmlWriter& out, unsigned depth, const Table& table,
                                     const sql::Identifier& clusterSchema)
{
    openTag(out, depth, "table");
    if (table.getSchemaName() != clusterSchema)
        xml::writeAttribute(out, "owner", table.getSchemaName());
    xml::writeAttribute(out, "name", table.getName());
    closeEmpty(out);
}

// Writes the cluster with separate start and end tags whatever it contains, so no test for
// children comes first. Its schema is handed down to columns, tables and dependencies as the
// default owner, against which they decide whether to name their own.
void XmlSerialize::writeCluster(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Cluster& cluster,
                                const std::wstring* ddl)
{
    const bool hash = cluster.getClusterType() == Cluster::kHashCluster;
    openTag(out, depth, "cluster");
    writeObjectName(out, options, cluster);
    xml::writeAttribute(out, "cluster-type", cluster.getClusterTypeName());
    xml::writeAttribute(out, "key-size", cluster.getKeySize());
    // Number of hash keys and the single-table mark apply to hash clusters only; for another
    // cluster type both attributes are left out, not written with a zero or false.
    if (hash) {
        writeWhenTrue(out, "single-table", cluster.isSingleTable());
        xml::writeAttribute(out, "hash-keys", cluster.getHashKeys());
    }
    writeWhenTrue(out, "cache", cluster.isCache());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = cluster.getSchemaName();
    // Column ids run from 1 up to and including the count. Starting at 0 would ask for a column
    // that does not exist and miss the last one.
    for (unsigned id = 1; id <= cluster.getColumnCount(); ++id)
        writeClusterColumn(out, inner, *cluster.getColumn(id), schema);
    if (!cluster.getHashExpression().empty())
        writeTextElement(out, inner, "hash-expression", cluster.getHashExpression());
    if (cluster.getParallel().isParallel())
        writeParallel(out, inner, cluster.getParallel());
    writeSegmentAttributes(out, inner, options, cluster.getSegmentAttributes());
    if (const Index* index = cluster.getIndex())
        writeIndex(out, inner, options, *index);
    // Member tables are listed in the report form only; in the other form nothing in the cluster
    // element tells which tables it holds.
    if (options & kReportForm)
        for (const Table* table : cluster.getTables())
            writeClusterTable(out, inner, *table, schema);
    writeDependencies(out, inner, cluster.getDependencies(), schema);
    writeObjectEnd(out, depth, "cluster", ddl);
}

// Writes the whole table in a fixed order: scope and type, comment, columns, LOB storage, indexes,
// constraints, organization, dependencies and grants, then the DDL. The child writers get the
// inner depth, and those that may leave out an owner get the table's schema to compare with. Start
// and end tags are always separate, as scope and type are written for any table.
void XmlSerialize::writeTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Table& table,
                              const std::wstring* ddl)
{
    openTag(out, depth, "table");
    writeObjectName(out, options, table);
    writeWhenTrue(out, "analyzed", table.isAnalyzed());
    writeWhenTrue(out, "row-dependencies", table.hasRowDependencies());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = table.getSchemaName();

    // The element stays on one line: only its start tag gets the inner depth, its child gets depth
    // 0 and no line end, and the end tag finishes the line. The table-type element below is built
    // in the same way.
    openTag(out, inner, "table-scope");
    xml::closeStartTag(out, 0, 0);
    // Any duration other than persistent counts as temporary. The global attribute then tells a
    // global temporary table from the rest, so it is written as true or false and never left out.
    if (table.getDuration() == duration::kPersistent) {
        xml::writeEmptyElement(out, "persistent", 0, 0);
    } else {
        openTag(out, 0, "temporary");
        xml::writeAttribute(out, "global", table.getDuration() == duration::kGlobalTemporary);
        xml::writeAttribute(out, "preserve-rows", table.isPreserveRows());
        xml::closeEmptyTag(out, 1, 0);
    }
    xml::writeEndTag(out, "table-scope", 0, 1);

    openTag(out, inner, "table-type");
    xml::closeStartTag(out, 0, 0);
    // The kind of table follows from the class of this object. A dynamic_cast of a null pointer
    // gives null, so a table without a type object fails both tests and comes out as relational,
    // as does one whose object is of neither class.
    const TableOfType* tableType = table.getTableTypeObject();
    if (const auto* objectTable = dynamic_cast<const ObjectTable*>(tableType)) {
        openTag(out, 0, "object");
        if (objectTable->getObjectTypeOwner() != schema)
            xml::writeAttribute(out, "type-owner", objectTable->getObjectTypeOwner());
        xml::writeAttribute(out, "type-name", objectTable->getObjectTypeName());
        writeWhenTrue(out, "generated-object-id", objectTable->isGeneratedObjectId());
        xml::closeEmptyTag(out, 1, 0);
    } else if (const auto* xmlTable = dynamic_cast<const XmlTypeTable*>(tableType)) {
        openTag(out, 0, "xmltype");
        // The XML schema owner decides whether a schema is given at all. If it is empty, URL and
        // element name are skipped as well. If it equals the table's schema, only the owner is
        // left out, and the URL still shows that there is an XML schema.
        if (!xmlTable->getXmlSchemaOwner().empty()) {
            if (xmlTable->getXmlSchemaOwner() != schema)
                xml::writeAttribute(out, "xml-schema-owner", xmlTable->getXmlSchemaOwner());
            xml::writeAttribute(out, "xml-schema-url", xmlTable->getXmlSchemaUrl());
            xml::writeAttribute(out, "xml-element-name", xmlTable->getXmlElementName());
        }
        writeWhenTrue(out, "generated-object-id", xmlTable->isGeneratedObjectId());
        xml::closeEmptyTag(out, 1, 0);
    } else {
        xml::writeEmptyElement(out, "relational", 0, 0);
    }
    xml::writeEndTag(out, "table-type", 0, 1);

    if (!table.getComment().empty())
        writeTextElement(out, inner, "comment", table.getComment());
    for (unsigned id = 1; id <= table.getColumnCount(); ++id)
        writeTableColumn(out, inner, options, *table.getColumn(id), schema);
    for (const LOBStorage* storage : table.getLOBStorages())
        writeLobStorage(out, inner, options, *storage);
    for (const Index* index : table.getIndexes(true))
        writeIndex(out, inner, options, *index);
    // The last two arguments select the extra parts of writeConstraint. Primary and unique keys
    // pass themselves as key, for the supporting index and the references to them; foreign keys
    // pass themselves last, for their actions and target. Not-null and check constraints pass null
    // for both.
    for (const NotNullConstraint* constraint : table.getNotNullConstraints())
        writeConstraint(out, inner, options, "not-null", *constraint, nullptr, nullptr);
    for (const CheckConstraint* constraint : table.getCheckConstraints())
        writeConstraint(out, inner, options, "check-constraint", *constraint, nullptr, nullptr);
    if (const PrimaryKey* key = table.getPrimaryKey())
        writeConstraint(out, inner, options, "primary-key", *key, key, nullptr);
    for (const UniqueKey* key : table.getUniqueKeys())
        writeConstraint(out, inner, options, "unique-key", *key, key, nullptr);
    for (const ForeignKey* key : table.getForeignKeys())
        writeConstraint(out, inner, options, "foreign-key", *key, nullptr, key);

    if (const TableOrg* organization = table.getOrganization()) {
        bareStartTag(out, inner, "organization");
        const unsigned orgDepth = inner + 1;
        // The type code alone picks the cast, which is not checked at run time, so each code must
        // belong to objects of exactly the class named in its case. An unknown code leaves an
        // organization element without content, whereas a null organization writes no element.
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
        endTag(out, inner, "organization");
    }
    writeDependencies(out, inner, table.getDependencies(), schema);
    writeGrants(out, inner, options, table.getGrants());
    // In the report form the column grants are handed over together once the table's own grants
    // are written. Whether a column also carries grants inside its own element is decided by
    // columnGrantsInside in writeDataColumn.
    if (options & kReportForm)
        writeColumnGrants(out, inner, options, table.getColumns());
    writeObjectEnd(out, depth, "table", ddl);
}

void XmlSerialize::writeHeapTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                  const TableOrgHeap& heap)
{
    // The three flags are settled before the tag is opened, because its end depends on them: with
    // none set the tag closes as empty and the method returns without an end tag. A new kind of
    // child must be added to both tests below.
    const bool parallel = heap.getParallel().isParallel();
    const bool segment = hasSegmentAttributes(options, heap.getSegmentAttributes());
    const bool partitioning = hasPartitioning(options, heap.getPartitioning());
    openTag(out, depth, "heap-table");
    xml::writeAttribute(out, "compression", heap.getCompression());
    writeWhenTrue(out, "monitoring", heap.isMonitoring());
    // This comes from the table itself and not from the options. Without kPartitioning, a
    // partitioned table is still marked as such, although its partitions are not listed.
    writeWhenTrue(out, "partitioned", heap.isPartitioned());
    if (heap.isPartitioned())
        writeWhenTrue(out, "row-movement", heap.hasRowMovement());
    writeWhenFalse(out, "logging", heap.isLogging());
    xml::writeAttribute(out, "cache", heap.isCached());
    closeStartOrEmpty(out, parallel || segment || partitioning);
    if (!(parallel || segment || partitioning))
        return;
    if (parallel)
        writeParallel(out, depth + 1, heap.getParallel());
    writeSegmentAttributes(out, depth + 1, options, heap.getSegmentAttributes());
    if (partitioning)
        writeTablePartitioning(out, depth + 1, options, *heap.getPartitioning());
    endTag(out, depth, "heap-table");
}

// Parallel settings are the only possible child here. Options are not passed in, since nothing
// this method writes depends on them.
void XmlSerialize::writeTemporaryTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgTemp& temp)
{
    const bool parallel = temp.getParallel().isParallel();
    openTag(out, depth, "temporary-table");
    xml::writeAttribute(out, "compression", temp.getCompression());
    writeWhenTrue(out, "monitoring", temp.isMonitoring());
    xml::writeAttribute(out, "cache", temp.isCached());
    closeStartOrEmpty(out, parallel);
    if (!parallel)
        return;
    writeParallel(out, depth + 1, temp.getParallel());
    endTag(out, depth, "temporary-table");
}

void XmlSerialize::writeIndexOrganizedTable(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                            const TableOrgIot& iot)
{
    const bool partitioning = hasPartitioning(options, iot.getPartitioning());
    // An overflow makes the element a parent whatever the options are, while partitioning counts
    // only when it is asked for. The pointer is used as a truth value here and fetched again
    // below.
    const bool nested = iot.getOverflow() || partitioning;
    openTag(out, depth, "index-organized-table");
    writeWhenTrue(out, "monitoring", iot.isMonitoring());
    writeWhenTrue(out, "mapped", iot.isMapped());
    xml::writeAttribute(out, "pct-threshold", iot.getPctThreshold());
    xml::writeAttribute(out, "include-column", iot.getIncludeColumn());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (const IotOverflow* overflow = iot.getOverflow())
        writeIotOverflow(out, depth + 1, options, *overflow);
    if (partitioning)
        writeTablePartitioning(out, depth + 1, options, *iot.getPartitioning());
    endTag(out, depth, "index-organized-table");
}

// The element is written for any existing overflow, even if segment attributes are not wanted or
// absent; it is then an empty element that still tells that there is an overflow.
void XmlSerialize::writeIotOverflow(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                    const IotOverflow& overflow)
{
    const bool segment = hasSegmentAttributes(options, overflow.getSegmentAttributes());
    openTag(out, depth, "iot-overflow");
    writeWhenNotEmpty(out, "segment-name", overflow.getSegmentName());
    writeWhenFalse(out, "logging", overflow.isLogging());
    closeStartOrEmpty(out, segment);
    if (!segment)
        return;
    writeSegmentAttributes(out, depth + 1, options, overflow.getSegmentAttributes());
    endTag(out, depth, "iot-overflow");
}

// Describes the link from the table to its cluster. The columns follow in the order of their ids,
// from 1 to the count, and are plain names without a data type. The cluster's owner is left out
// when it is the table's own schema.
void XmlSerialize::writeClusteredTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgClustered& clustered,
                                       const sql::Identifier& tableSchema)
{
    const unsigned count = clustered.getClusterColumnCount();
    openTag(out, depth, "clustered-table");
    if (clustered.getClusterOwner() != tableSchema)
        xml::writeAttribute(out, "owner", clustered.getClusterOwner());
    xml::writeAttribute(out, "name", clustered.getClusterName());
    writeWhenTrue(out, "monitoring", clustered.isMonitoring());
    closeStartOrEmpty(out, count > 0);
    if (count == 0)
        return;
    for (unsigned id = 1; id <= count; ++id)
        writeColumnName(out, depth + 1, clustered.getClusterColumnName(id).toString());
    endTag(out, depth, "clustered-table");
}

void XmlSerialize::writeExternalTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgExternal& external)
{
    // Locations and access parameters are the two kinds of children, and either one is enough to
    // keep the element open.
    const bool nested = external.getLocationCount() > 0 || !external.getAccessParameters().empty();
    openTag(out, depth, "external-table");
    xml::writeAttribute(out, "driver-type-name", external.getDriverTypeName());
    xml::writeAttribute(out, "default-dir-name", external.getDefaultDirName());
    xml::writeAttribute(out, "reject-limit", external.getRejectLimit());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    // Locations are counted from 0, unlike columns, whose ids start at 1. A location without a
    // directory gets just its specification.
    for (unsigned index = 0; index < external.getLocationCount(); ++index) {
        openTag(out, depth + 1, "location");
        writeWhenNotEmpty(out, "dir-name", external.getLocationDirectory(index));
        xml::writeAttribute(out, "spec", external.getLocationSpec(index));
        closeEmpty(out);
    }
    if (!external.getAccessParameters().empty())
        writeTextElement(out, depth + 1, "access-parameters", external.getAccessParameters());
    endTag(out, depth, "external-table");
}

void XmlSerialize::writeNestedTable(xml::Utf8XmlWriter& out, unsigned depth, const TableOrgNested& nested)
{
    openTag(out, depth, "nested-table");
    // The two ways to close the tag follow whether an attribute was written before: closeTag after
    // one, closeBareTag after none. The attribute is therefore written inside the branch and not
    // through writeWhenTrue.
    if (nested.isSecondary()) {
        xml::writeAttribute(out, "secondary", true);
        closeTag(out);
    } else {
        closeBareTag(out);
    }
    endTag(out, depth, "nested-table");
}

void XmlSerialize::writeColumnName(xml::Utf8XmlWriter& out, unsigned depth, const std::wstring& name)
{
    openTag(out, depth, "column");
    xml::writeAttribute(out, "name", name);
    closeEmpty(out);
}

// Goes through writeColumnText, so a constraint on a member of an object column shows the full
// path, such as ADDRESS.CITY, where writeColumnName can take nothing but a finished name.
void XmlSerialize::writeConstraintColumn(xml::Utf8XmlWriter& out, unsigned depth, const ColumnObject& column)
{
    openTag(out, depth, "column");
    writeColumnText(out, "name", column);
    closeEmpty(out);
}

// Serves the five kinds of table constraint. The tag merely names the element; the content depends
// on the constraint's own type and on which of key and foreignKey is not null. At most one of
// these two is passed by writeTable.
void XmlSerialize::writeConstraint(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const char* tag,
                                   const TableConstraint& constraint, const UniqueConstraint* key,
                                   const ForeignKey* foreignKey)
{
    const int type = constraint.getConstraintType();
    const bool supporting = key && key->getSupportingIndex();
    const bool referencedBy = key && (options & kReportForm) && !key->getRefByColl().empty();
    const bool references = foreignKey && foreignKey->getReferencedKey();
    // Each term stands for one child below, and the same flags guard the writing, so test and
    // output cannot drift apart. A foreign key without columns and without a known referenced key,
    // for example, ends as an empty element.
    const bool nested =
        constraint.getColumnCount() > 0 || type == constrainttype::kCheck || supporting || referencedBy || references;

    openTag(out, depth, tag);
    xml::writeAttribute(out, "name", constraint.getName());
    writeWhenTrue(out, "generated", constraint.isGenerated());
    writeWhenFalse(out, "enabled", constraint.isEnabled());
    writeWhenTrue(out, "deferrable", constraint.isDeferrable());
    writeWhenTrue(out, "initially-deferred", constraint.isInitiallyDeferred());
    writeWhenFalse(out, "validated", constraint.isValidated());
    writeWhenTrue(out, "bad", constraint.isBad());
    writeWhenTrue(out, "rely", constraint.isRely());
    if (foreignKey) {
        // Zero stands for no value to report, so the text of an action or match type is fetched
        // for nonzero codes only.
        if (foreignKey->getUpdateAction() != 0)
            xml::writeAttribute(out, "update-action", foreignKey->getUpdateActionText());
        if (foreignKey->getDeleteAction() != 0)
            xml::writeAttribute(out, "delete-action", foreignKey->getDeleteActionText());
        if (foreignKey->getMatchType() != 0)
            xml::writeAttribute(out, "match", foreignKey->getMatchTypeText());
    }
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= constraint.getColumnCount(); ++id)
        writeConstraintColumn(out, inner, *constraint.getColumn(id));
    // The cast is guarded by the constraint type and not by the tag, so an object of type kCheck
    // must be a CheckConstraint.
    if (type == constrainttype::kCheck)
        writeTextElement(out, inner, "search-condition",
                         static_cast<const CheckConstraint&>(constraint).getSearchCondition());
    if (supporting)
        writeSupportingIndex(out, inner, *key);
    if (referencedBy)
        writeReferencedBy(out, inner, *key);
    if (references)
        writeReferences(out, inner, options, *foreignKey);
    endTag(out, depth, tag);
}

// Names the index behind a key without describing it, as the index has an element of its own. The
// null test repeats the one in writeConstraint, so the method can also be called on its own.
void XmlSerialize::writeSupportingIndex(xml::Utf8XmlWriter& out, unsigned depth, const UniqueConstraint& key)
{
    const Index* index = key.getSupportingIndex();
    if (!index)
        return;
    openTag(out, depth, "supporting-index");
    const sql::Identifier& indexOwner = index->getSchemaName();
    const sql::Identifier& tableOwner = key.getOwner();
    // The owner is written only if both owners are known and differ. With one of them empty there
    // is nothing to compare, and the attribute is left out.
    if (!indexOwner.empty() && !tableOwner.empty() && indexOwner != tableOwner)
        xml::writeAttribute(out, "owner", indexOwner);
    xml::writeAttribute(out, "name", index->getName());
    closeEmpty(out);
}

// Describes the target of a foreign key in one of three ways. Within the same owner, the
// constraint's name is enough. For another owner, table and columns are given and the constraint's
// name is left out. The report form gives table, constraint and columns in both cases.
void XmlSerialize::writeReferences(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                   const ForeignKey& key)
{
    const UniqueConstraint* referenced = key.getReferencedKey();
    if (!referenced)
        return;
    const bool report = (options & kReportForm) != 0;
    const bool sameOwner = referenced->getOwner() == key.getOwner();
    const unsigned inner = depth + 1;
    bareStartTag(out, depth, "references");
    // For a key of HR that refers to HR.DEPT, the plain form skips this block and writes the
    // constraint alone; for SCOTT.DEPT it writes the table with its owner and later the columns.
    if (!sameOwner || report) {
        openTag(out, inner, "table");
        if (!sameOwner)
            xml::writeAttribute(out, "owner", referenced->getOwner());
        // Only a table of another owner is tested for being foreign, and only for a report.
        if (report && !sameOwner && isForeignTable(referenced->getTable()))
            xml::writeAttribute(out, "foreign", true);
        xml::writeAttribute(out, "name", referenced->getTableName());
        closeEmpty(out);
    }
    if (sameOwner || report) {
        openTag(out, inner, "constraint");
        xml::writeAttribute(out, "name", referenced->getName());
        if (report)
            writeWhenTrue(out, "generated", referenced->isGenerated());
        closeEmpty(out);
    }
    if (!sameOwner || report)
        for (unsigned id = 1; id <= referenced->getColumnCount(); ++id)
            writeConstraintColumn(out, inner, *referenced->getColumn(id));
    endTag(out, depth, "references");
}

// Looks at foreign keys from the other side: each one that points to this key gets an element with
// its table, its name and its own columns. There is no common parent, so the elements follow one
// another at the same depth. writeConstraint calls this in the report form only, which is why the
// options are not needed.
void XmlSerialize::writeReferencedBy(xml::Utf8XmlWriter& out, unsigned depth, const UniqueConstraint& key)
{
    const unsigned inner = depth + 1;
    for (const ForeignKey* foreignKey : key.getRefByColl()) {
        const bool sameOwner = foreignKey->getOwner() == key.getOwner();
        bareStartTag(out, depth, "referenced-by");
        openTag(out, inner, "table");
        if (!sameOwner)
            xml::writeAttribute(out, "owner", foreignKey->getOwner());
        if (!sameOwner && isForeignTable(foreignKey->getTable()))
            xml::writeAttribute(out, "foreign", true);
        xml::writeAttribute(out, "name", foreignKey->getTableName());
        closeEmpty(out);
        openTag(out, inner, "constraint");
        xml::writeAttribute(out, "name", foreignKey->getName());
        writeWhenTrue(out, "generated", foreignKey->isGenerated());
        closeEmpty(out);
        for (unsigned id = 1; id <= foreignKey->getColumnCount(); ++id)
            writeConstraintColumn(out, inner, *foreignKey->getColumn(id));
        endTag(out, depth, "referenced-by");
    }
}

// Writes the storage of one LOB column. The LOB index and the partitioning become children; the
// rest are attributes, so a storage with neither of the two is a single empty element.
void XmlSerialize::writeLobStorage(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                   const LOBStorage& storage)
{
    const bool partitioning = hasPartitioning(options, storage.getLobPartitioning());
    const bool nested = storage.getIndex() || partitioning;
    openTag(out, depth, "lob-storage");
    // The column is given by its SQL text, as a LOB may lie inside an object column and then needs
    // its path.
    xml::writeAttribute(out, "column-name", storage.getColumnName().getSqlText());
    xml::writeAttribute(out, "segment-name", storage.getSegmentName());
    // A generated segment name is the normal case here, so the attribute marks a name that was not
    // generated. For indexes and constraints it is the other way round, and there a generated name
    // is marked.
    writeWhenFalse(out, "generated", storage.isGeneratedName());
    xml::writeAttribute(out, "chunk", static_cast<unsigned>(storage.getChunk()));
    xml::writeAttribute(out, "pct-version", storage.getPctVersion());
    xml::writeAttribute(out, "retention", storage.getRetention());
    xml::writeAttribute(out, "free-pools", storage.getFreePools());
    writeWhenFalse(out, "in-row", storage.isInRow());
    // An undefined cache setting is left out, so that it cannot be taken for one of the real
    // settings.
    if (storage.getCacheType() != lobcache::kUndefined)
        xml::writeAttribute(out, "cache", storage.getCacheText());
    writeWhenFalse(out, "logging", storage.isLogging());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    if (const Index* index = storage.getIndex())
        writeIndex(out, depth + 1, options, *index);
    if (partitioning)
        writeLobPartitioning(out, depth + 1, options, *storage.getLobPartitioning());
    endTag(out, depth, "lob-storage");
}

// Writes one indexed column or expression. The table is given only if it is not the index's own,
// which happens with bitmap join indexes, whose columns come from a joined table.
void XmlSerialize::writeIndexColumn(xml::Utf8XmlWriter& out, unsigned depth, const IndexColumn& column,
                                    const Index& index)
{
    openTag(out, depth, "column");
    // A column without a table name gets an empty qualified name, which the next test takes as
    // belonging to the index's table. The qualified name is asked for only when there is a table
    // name.
    const sql::QualifiedName columnTable =
        column.getTableName().empty() ? sql::QualifiedName() : column.getQualifiedTableName(nullptr);
    if (!columnTable.getName().empty() && columnTable != index.getOwnerQualifiedName(nullptr)) {
        // The owner is compared on its own. For an index on HR.EMP, a column of HR.DEPT gets only
        // the table, while one of SCOTT.DEPT gets owner and table.
        if (columnTable.getSchema() != index.getTableOwner(nullptr))
            xml::writeAttribute(out, "owner", columnTable.getSchema());
        xml::writeAttribute(out, "table", columnTable.getName());
    }
    writeColumnText(out, "name", column);
    writeWhenTrue(out, "descending", column.isDescending());
    if (column.getExpression().empty()) {
        closeEmpty(out);
        return;
    }
    // The expression stays on one line with its column, so it is written at depth 0 and the
    // column's end tag brings the line end.
    xml::closeStartTag(out, 1, 0);
    writeTextContent(out, 0, "expression", column.getExpression(), 0);
    xml::writeEndTag(out, "column", 0, 1);
}

// Writes an index for a table, a cluster or a LOB storage. Its attributes come first, then
// columns, join conditions, parallel settings, segment attributes, partitioning, dependencies and
// the DDL. The owners of table and index are kept apart, since the children compare with different
// ones.
void XmlSerialize::writeIndex(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Index& index,
                              const std::wstring* ddl)
{
    const sql::Identifier& tableOwner = index.getTableOwner(nullptr);
    const sql::Identifier& indexOwner = index.getSchemaName();
    const bool parallel = index.getParallel().isParallel();
    const bool segment = hasSegmentAttributes(options, index.getSegmentAttributes());
    const bool partitioning = hasPartitioning(options, index.getPartitioning());
    // Has to name each possible child, as the tag is closed for good when this is false. Columns
    // alone make it true for an ordinary index.
    const bool nested = index.getColumnCount() > 0 || index.getJoinConditionCount() > 0 || parallel || segment ||
                        partitioning || !index.getDependencies().empty() || ddl;

    openTag(out, depth, "index");
    // A report asks for the owner in any case. Otherwise an index in the schema of its table
    // leaves it out, and so does one where either owner is unknown.
    if ((options & kReportForm) || (!indexOwner.empty() && !tableOwner.empty() && indexOwner != tableOwner))
        xml::writeAttribute(out, "owner", indexOwner);
    xml::writeAttribute(out, "name", index.getName());
    writeWhenTrue(out, "generated", index.isGenerated());
    xml::writeAttribute(out, "type", index.getIndexTypeName());
    if (index.getIndexType() == Index::kDomain) {
        const sql::Identifier& typeOwner = index.getDomainIndexTypeOwner(nullptr);
        // Without an owner the index type counts as unknown and its name is skipped too. The
        // parameters lie outside this test and are written for any domain index.
        if (!typeOwner.empty()) {
            if (typeOwner != indexOwner)
                xml::writeAttribute(out, "index-type-owner", typeOwner);
            xml::writeAttribute(out, "index-type-name", index.getDomainIndexTypeName());
        }
        xml::writeAttribute(out, "index-type-parameters", index.getParameters());
    }
    writeWhenTrue(out, "reversed", index.isReversed());
    writeWhenTrue(out, "unique", index.isUnique());
    xml::writeAttribute(out, "prefix-length", index.getPrefixLength());
    writeWhenTrue(out, "partitioned", index.isPartitioned());
    writeWhenTrue(out, "temporary", index.isTemporary());
    writeWhenTrue(out, "secondary", index.isSecondary());
    writeWhenFalse(out, "valid", index.isValid());
    writeWhenFalse(out, "logging", index.isLogging());
    writeWhenTrue(out, "analyzed", index.isAnalyzed());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= index.getColumnCount(); ++id)
        writeIndexColumn(out, inner, *index.getColumn(id), index);
    for (unsigned pos = 0; pos < index.getJoinConditionCount(); ++pos) {
        // Join conditions are counted from 0, and their getters are called with a signed position,
        // hence the conversion.
        const int at = static_cast<int>(pos);
        openTag(out, inner, "join-condition");
        xml::writeAttribute(out, "fact-column-name", index.getFactColumnName(at));
        const sql::Identifier& joinOwner = index.getJoinTableOwner(at, nullptr);
        // An unknown owner of the joined table is treated like the owner of the indexed table, and
        // the attribute is left out in both cases.
        if (!joinOwner.empty() && joinOwner != tableOwner)
            xml::writeAttribute(out, "join-table-owner", joinOwner);
        xml::writeAttribute(out, "join-table-name", index.getJoinTableName(at));
        xml::writeAttribute(out, "join-column-name", index.getJoinColumnName(at));
        closeEmpty(out);
    }
    if (parallel)
        writeParallel(out, inner, index.getParallel());
    writeSegmentAttributes(out, inner, options, index.getSegmentAttributes());
    if (partitioning)
        writeIndexPartitioning(out, inner, options, *index.getPartitioning());
    // Dependencies are compared with the schema of the index and not with that of its table,
    // because the index is what depends on them.
    writeDependencies(out, inner, index.getDependencies(), indexOwner);
    writeObjectEnd(out, depth, "index", ddl);
}

} // namespace orvo::schema
