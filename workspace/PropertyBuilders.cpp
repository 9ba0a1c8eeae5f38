/*
 * Turns schema objects into caption and value rows for the object details. The functions for a
 * whole object clear the lists they are given and then fill them, while the helpers for segment
 * attributes, table organizations and program unit status only add rows, so their callers must
 * clear first. A caption acts as the key of its row: setting it again replaces the value in place.
 * Some rows are left out when they don't apply to the object's type or state. Nothing is kept here
 * between calls.
 */
#include "workspace/PropertyBuilders.h"

#include "dbi/Timestamp.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjectTable.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/ParallelSpec.h"
#include "schema/ProgramUnit.h"
#include "schema/SegmentAttributes.h"
#include "schema/Sequence.h"
#include "schema/Storage.h"
#include "schema/StoredPackage.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/XmlTypeTable.h"
#include "workspace/PropertyRows.h"
#include "workspace/PropertyText.h"

#include <QStringList>

namespace orvo::properties {

namespace pt = propertytext;

namespace {

// Captions are plain ASCII literals, which Latin-1 decodes unchanged. Text from the schema goes
// through the propertytext helpers instead.
QString L1(const char* text)
{
    return QString::fromLatin1(text);
}

// Wording for the "Status" rows; rows captioned "Valid?" use pt::flag instead.
QString validText(bool valid)
{
    return valid ? QStringLiteral("Valid") : QStringLiteral("Invalid");
}

// An empty password stays blank even when cloaked, so the row still tells whether one is set. The
// mask has a fixed eight characters and doesn't give away the length: a password of three
// characters also shows as eight signs.
QString passwordText(const std::wstring& password, bool cloak)
{
    if (password.empty())
        return QString();
    return cloak ? QStringLiteral("########") : pt::text(password);
}

bool isOneOf(int code, std::initializer_list<int> codes)
{
    for (int candidate : codes)
        if (candidate == code)
            return true;
    return false;
}

} // namespace

// Adds up to three groups of rows: block attributes, storage and tablespace. A group with nothing
// set is left out as a whole. The list isn't cleared, because callers may have put a "Logging?"
// row in it first.
void ShowSegmentAttributes(PropertyRows& list, const schema::SegmentAttributes& attributes)
{
    const schema::BlockAttributes& block = attributes.getBlockAttributes();
    if (!block.isNull()) {
        list.set(L1("Pct Free"), pt::integer(block.getPctFree()));
        list.set(L1("Pct Used"), pt::integer(block.getPctUsed()));
        list.set(L1("Initial Trans"), pt::integer(block.getIniTrans()));
        list.set(L1("Max Trans"), pt::integer(block.getMaxTrans()));
    }
    const schema::Storage& storage = attributes.getStorage();
    // One test covers the whole storage group: once the clause isn't empty, all eight rows appear,
    // whichever of its values are set.
    if (!storage.isEmpty()) {
        list.set(L1("Initial"), pt::number(storage.getInitial()));
        list.set(L1("Next"), pt::number(storage.getNext()));
        list.set(L1("Pct Increase"), pt::integer(storage.getPctIncrease()));
        list.set(L1("Min Extents"), pt::longInteger(storage.getMinExtents()));
        // The unlimited flag is asked first, and the numeric maximum is read only when the flag is
        // off.
        list.set(L1("Max Extents"), storage.isMaxExtentsUnlimited() ? QStringLiteral("UNLIMITED")
                                                                    : pt::longInteger(storage.getMaxExtents()));
        list.set(L1("Free Lists"), pt::integer(storage.getFreeLists()));
        list.set(L1("Free List Groups"), pt::integer(storage.getFreeListGroups()));
        list.set(L1("Buffer Pool"), pt::text(storage.getBufferPoolText()));
    }
    if (!attributes.getTablespace().empty())
        list.set(L1("Tablespace"), pt::ident(attributes.getTablespace()));
}

// Fills the three lists of a table and hands its comment back through the last parameter. The
// general rows come first, then those of the table type, then those of the organization, which may
// also write to the storage and overflow lists. The two closing rows follow whatever the
// organization added.
void ShowTableProperties(PropertyRows& properties, PropertyRows& storage, PropertyRows& overflow,
                         const schema::Table& table, QString& comment)
{
    // All three are cleared even though many tables fill only one or two. Otherwise the overflow
    // rows of an index-organized table would stay visible when a heap table is shown next.
    properties.clear();
    storage.clear();
    overflow.clear();
    comment = pt::text(table.getComment());

    properties.set(L1("Container Type"), pt::text(table.getContainerTypeText()));
    properties.set(L1("Table Scope"), pt::text(table.getDurationText()));
    // Row duration matters only for a temporary table: preserved rows last until the session ends,
    // others until the transaction ends. A persistent table gets no such row.
    if (table.getDuration() != schema::duration::kPersistent)
        properties.set(L1("Row Duration"),
                       table.isPreserveRows() ? QStringLiteral("SESSION") : QStringLiteral("TRANSACTION"));
    properties.set(L1("Table Type"), pt::text(table.getTableTypeName()));
    const schema::TableOfType* tableType = table.getTableTypeObject();
    const sql::Identifier& owner = table.getSchemaName();
    if (table.getTableType() == schema::tabletype::kObject) {
        // The cast gives null both for a missing type object and for one of another class, and the
        // type's rows are then skipped. The same holds for the XML branch.
        if (const auto* object = dynamic_cast<const schema::ObjectTable*>(tableType)) {
            properties.set(L1("Table Object Type"),
                           pt::ownedName(object->getObjectTypeOwner(), object->getObjectTypeName(), owner));
            properties.set(L1("Generated Object ID?"), pt::flag(object->isGeneratedObjectId()));
        }
    } else if (table.getTableType() == schema::tabletype::kXmlType) {
        if (const auto* xml = dynamic_cast<const schema::XmlTypeTable*>(tableType)) {
            // The schema URL decides two things: whether the three XML schema rows appear and
            // which storage is named. With an empty URL the list shows "CLOB" and no schema rows;
            // with a URL it shows all three and "OBJECT RELATIONAL".
            const bool schemaBased = !xml->getXmlSchemaUrl().empty();
            if (schemaBased) {
                properties.set(L1("XML Schema Owner"), pt::ident(xml->getXmlSchemaOwner()));
                properties.set(L1("XML Schema URL"), pt::text(xml->getXmlSchemaUrl()));
                properties.set(L1("XML Element Name"), pt::text(xml->getXmlElementName()));
            }
            properties.set(L1("Store As"), schemaBased ? QStringLiteral("OBJECT RELATIONAL") : QStringLiteral("CLOB"));
            properties.set(L1("Generated Object ID?"), pt::flag(xml->isGeneratedObjectId()));
        }
    }
    properties.set(L1("Organization"), pt::text(table.getOrganizationTypeName()));
    if (const schema::TableOrg* organization = table.getOrganization()) {
        // The type code picks the branch and the cast confirms that the object is of the matching
        // class. If the two disagree, no organization rows are added and the function carries on
        // with the closing rows.
        switch (table.getOrganizationType()) {
        case schema::tableorg::kHeap:
            if (const auto* heap = dynamic_cast<const schema::TableOrgHeap*>(organization))
                ShowHeapOrganization(properties, storage, *heap);
            break;
        case schema::tableorg::kClustered:
            if (const auto* clustered = dynamic_cast<const schema::TableOrgClustered*>(organization))
                ShowClusteredOrganization(properties, *clustered);
            break;
        // The only organization that gets the overflow list. Heap tables share the storage list
        // with it, and the remaining kinds write to the properties alone.
        case schema::tableorg::kIndexOrganized:
            if (const auto* iot = dynamic_cast<const schema::TableOrgIot*>(organization))
                ShowIotOrganization(properties, storage, overflow, *iot);
            break;
        case schema::tableorg::kTemporary:
            if (const auto* temp = dynamic_cast<const schema::TableOrgTemp*>(organization))
                ShowTempOrganization(properties, *temp);
            break;
        case schema::tableorg::kExternal:
            if (const auto* external = dynamic_cast<const schema::TableOrgExternal*>(organization))
                ShowExternalOrganization(properties, *external);
            break;
        case schema::tableorg::kNested:
            if (const auto* nested = dynamic_cast<const schema::TableOrgNested*>(organization))
                ShowNestedOrganization(properties, *nested);
            break;
        default:
            break;
        }
    }
    properties.set(L1("Row Dependencies?"), pt::flag(table.hasRowDependencies()));
    properties.set(L1("Analyzed?"), pt::flag(table.isAnalyzed()));
}

// Relies on the caller to have cleared both lists. Physical attributes go to the storage list, the
// rest to the properties.
void ShowHeapOrganization(PropertyRows& properties, PropertyRows& storage, const schema::TableOrgHeap& organization)
{
    // An unknown compression setting leaves the row out.
    if (!organization.getCompression().isNull())
        properties.set(L1("Data Compression?"), pt::boolean(organization.getCompression()));
    properties.set(L1("Partitioned?"), pt::flag(organization.isPartitioned()));
    // Row movement is shown only for a partitioned table, so "Partitioned?" is set first and this
    // row follows it directly.
    if (organization.isPartitioned())
        properties.set(L1("Row Movement?"), pt::flag(organization.hasRowMovement()));
    properties.set(L1("Cache?"), pt::flag(organization.isCached()));
    properties.set(L1("Logging?"), pt::flag(organization.isLogging()));
    ShowSegmentAttributes(storage, organization.getSegmentAttributes());
    properties.set(L1("Parallelism"), pt::text(organization.getParallel().toString()));
    properties.set(L1("Monitoring?"), pt::flag(organization.isMonitoring()));
}

void ShowClusteredOrganization(PropertyRows& properties, const schema::TableOrgClustered& organization)
{
    const schema::Table* table = organization.getTable();
    // An organization that isn't attached to a table has no schema of its own to pass on, so the
    // empty identifier stands in for it.
    const sql::Identifier& owner = table != nullptr ? table->getSchemaName() : sql::EMPTY();
    properties.set(L1("Cluster"), pt::ownedName(organization.getClusterOwner(), organization.getClusterName(), owner));
    properties.set(L1("Monitoring?"), pt::flag(organization.isMonitoring()));
    // Cluster columns are numbered from 1, so the loop includes the count itself and the number
    // serves as both index and caption: two columns give "Cluster Column #1" and "Cluster Column
    // #2".
    for (unsigned n = 1; n <= organization.getClusterColumnCount(); ++n)
        properties.set(L1("Cluster Column #") + QString::number(n), pt::ident(organization.getClusterColumnName(n)));
}

// Needs all three lists cleared by the caller, since the storage and overflow parts are written
// only when the index or the overflow segment exists.
void ShowIotOrganization(PropertyRows& properties, PropertyRows& storage, PropertyRows& overflow,
                         const schema::TableOrgIot& organization)
{
    properties.set(L1("Mapped?"), pt::flag(organization.isMapped()));
    properties.set(L1("Pct Threshold"), QString::number(organization.getPctThreshold().getValue()));
    properties.set(L1("Include Column"), pt::ident(organization.getIncludeColumnName()));
    properties.set(L1("Partitioned?"), pt::flag(organization.isPartitioned()));
    properties.set(L1("Monitoring?"), pt::flag(organization.isMonitoring()));
    // The rows of an index-organized table live in its primary key index, so the storage list
    // describes that index. Without the index the list stays as the caller left it.
    if (const schema::Index* index = organization.getPrimaryKeyIndex()) {
        storage.set(L1("Logging?"), pt::flag(index->isLogging()));
        ShowSegmentAttributes(storage, index->getSegmentAttributes());
    }
    // The overflow segment is optional. Its rows use the same captions as the index above, such as
    // "Logging?" and "Tablespace", and so need a list of their own: in a shared list they would
    // replace the index's values.
    if (const schema::IotOverflow* segment = organization.getOverflow()) {
        overflow.set(L1("Segment Name"), pt::ident(segment->getSegmentName()));
        overflow.set(L1("Logging?"), pt::flag(segment->isLogging()));
        ShowSegmentAttributes(overflow, segment->getSegmentAttributes());
    }
}

void ShowTempOrganization(PropertyRows& properties, const schema::TableOrgTemp& organization)
{
    properties.set(L1("Cache?"), pt::flag(organization.isCached()));
}

void ShowExternalOrganization(PropertyRows& properties, const schema::TableOrgExternal& organization)
{
    properties.set(L1("Driver Type"), pt::ident(organization.getDriverTypeName()));
    properties.set(L1("Default Directory"), pt::ident(organization.getDefaultDirName()));
    // Locations are indexed from 0 but captioned from 1, so index 0 becomes "Location #1".
    for (unsigned i = 0; i < organization.getLocationCount(); ++i) {
        const sql::Identifier& directory = organization.getLocationDirectory(i);
        const QString spec = pt::text(organization.getLocationSpec(i));
        properties.set(L1("Location #") + QString::number(i + 1),
                       directory.empty() ? spec : pt::ident(directory) + QStringLiteral(" : ") + spec);
    }
    // A null limit means that there is no limit, so it is spelled out rather than passed to the
    // number formatter.
    properties.set(L1("Reject Limit"), organization.getRejectLimit().isNull()
                                           ? QStringLiteral("UNLIMITED")
                                           : pt::number(organization.getRejectLimit()));
}

void ShowNestedOrganization(PropertyRows& properties, const schema::TableOrgNested& organization)
{
    properties.set(L1("Secondary?"), pt::flag(organization.isSecondary()));
}

// Shows an index, with the type code deciding which rows apply. The caller turns showBaseObject
// off to leave out the two rows that name the indexed object. Physical attributes go to the
// storage list.
void ShowIndexProperties(PropertyRows& properties, PropertyRows& storage, const schema::Index& index,
                         bool showBaseObject)
{
    properties.clear();
    storage.clear();
    const sql::Identifier& owner = index.getSchemaName();
    const int type = index.getIndexType();
    // The type codes that get the "Unique?" and "Reversed?" rows. The shorter list further down
    // adds "Function Based?" for some of them: code 7 gets all three rows, code 4 only the first
    // two.
    const bool uniqueKinds = isOneOf(type, {1, 4, 5, 6, 7, 9});
    properties.set(L1("Generated Name?"), pt::flag(index.isGenerated()));
    const schema::SchemaObject* base = index.getTable();
    // An index may come without a base object, and the rows are then skipped even if they were
    // asked for.
    if (showBaseObject && base != nullptr) {
        properties.set(L1("Base Object Type"), pt::text(base->getObjectTypeName()));
        properties.set(L1("Base Object Name"), pt::ownedName(base->getSchemaName(), base->getName(), owner));
    }
    // Set for domain indexes as well, which fixes the row's place in the list; the domain branch
    // further down then changes only its value.
    properties.set(L1("Index Type"), pt::text(index.getIndexTypeName()));
    if (uniqueKinds) {
        properties.set(L1("Unique?"), pt::flag(index.isUnique()));
        properties.set(L1("Reversed?"), pt::flag(index.isReversed()));
    }
    if (isOneOf(type, {1, 7, 9}))
        properties.set(L1("Function Based?"), pt::flag(index.isFunctionBased()));
    if (type != schema::Index::kCluster)
        properties.set(L1("Temporary?"), pt::flag(index.isTemporary()));
    // A domain index is described by the owner and name of its index type and by its parameters,
    // which the generic type name can't tell.
    if (type == schema::Index::kDomain) {
        // Overwrites the first "Index Type" row in place.
        properties.set(L1("Index Type"),
                       pt::ownedName(index.getDomainIndexTypeOwner(nullptr), index.getDomainIndexTypeName(), owner));
        properties.set(L1("Index Type Params"), pt::text(index.getParameters()));
    }
    // The prefix length decides the text: 2 gives "Yes (prefix=2)" and 0 gives "No". LOB indexes
    // get no such row.
    if (type != schema::Index::kLob) {
        const int prefix = index.getPrefixLength().getValue();
        properties.set(L1("Compression?"), prefix > 0 ? QStringLiteral("Yes (prefix=") +
                                                            pt::integer(index.getPrefixLength()) + QStringLiteral(")")
                                                      : QStringLiteral("No"));
    }
    if (type != schema::Index::kCluster)
        properties.set(L1("Partitioned?"), pt::flag(index.isPartitioned()));
    // Goes into the storage list ahead of the segment attributes, which are added without clearing
    // it.
    storage.set(L1("Logging?"), pt::flag(index.isLogging()));
    ShowSegmentAttributes(storage, index.getSegmentAttributes());
    // A second test for the same type rather than one joined block, because "Partitioned?" has to
    // come between and is shown for LOB indexes too.
    if (type != schema::Index::kLob) {
        properties.set(L1("Parallelism"), pt::text(index.getParallel().toString()));
        properties.set(L1("Monitoring?"), pt::flag(index.isMonitoring()));
        properties.set(L1("Analyzed?"), pt::flag(index.isAnalyzed()));
    }
    properties.set(L1("Valid?"), pt::flag(index.isValid()));
}

// The view's comment is returned through the parameter, as for tables, and doesn't become a row.
void ShowViewProperties(PropertyRows& properties, const schema::View& view, QString& comment)
{
    properties.clear();
    comment = pt::text(view.getComment());
    properties.set(L1("Status"), validText(view.isValid()));
}

// Apart from "Container Table", the rows here are set whatever their values, so the list keeps the
// same layout from one materialized view to the next.
void ShowMatViewProperties(PropertyRows& properties, const schema::MatView& matView)
{
    properties.clear();
    properties.set(L1("Status"), validText(matView.isValid()));
    properties.set(L1("Refresh Method"), pt::text(matView.getRefreshMethodText()));
    properties.set(L1("Refresh Type"), pt::text(matView.getRefreshTypeText()));
    properties.set(L1("Refresh Mode"), pt::text(matView.getRefreshModeText()));
    properties.set(L1("Prebuilt?"), pt::flag(matView.isPrebuilt()));
    // The container table may be missing, and its row is then left out because there is no name to
    // show.
    if (const schema::Table* container = matView.getContainerTable())
        properties.set(L1("Container Table"),
                       pt::ownedName(container->getSchemaName(), container->getName(), matView.getSchemaName()));
    properties.set(L1("Master View"), pt::ident(matView.getMasterView()));
    properties.set(L1("Master Owner"), pt::ident(matView.getMasterOwner(nullptr)));
    properties.set(L1("Master Name"), pt::ident(matView.getMasterName()));
    properties.set(L1("Master Link"), pt::text(matView.getMasterLink()));
    properties.set(L1("Can Use Log?"), pt::flag(matView.canUseLog()));
    properties.set(L1("Is Updateable"), pt::flag(matView.isUpdatable()));
    properties.set(L1("Last Refresh Time"), pt::timestamp(matView.getLastRefreshTime()));
    properties.set(L1("Error Count"), pt::integer(matView.getRefreshErrors()));
    properties.set(L1("Fast Refreshed?"), pt::flag(matView.isFastRefreshed()));
    properties.set(L1("Complete Refreshed?"), pt::flag(matView.isCompleteRefreshed()));
    properties.set(L1("Next Expression"), pt::text(matView.getNextExpression()));
    properties.set(L1("Start With Time"), pt::timestamp(matView.getStartWithTime()));
    properties.set(L1("Refresh group"), pt::ident(matView.getRefreshGroup()));
    properties.set(L1("Update Trigger"), pt::ident(matView.getUpdateTrigger()));
    properties.set(L1("Update Log"), pt::ident(matView.getUpdateLog()));
    properties.set(L1("Master Rollback Segment"), pt::ident(matView.getMasterRollbackSegment()));
}

// Adds the status rows of one program unit without clearing the list, so that a specification and
// a body can share it. The prefix keeps their captions apart: "Body" gives "Body Status" and "Body
// Wrapped?", while an empty prefix gives plain "Status". Without prefixes the second unit would
// overwrite the rows of the first.
void ShowProgramUnitStatus(PropertyRows& properties, const schema::ProgramUnit* unit, const QString& prefix)
{
    const QString lead = prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ');
    // A package or type may lack a part, for instance its body. It is reported as non-existent,
    // and the early return avoids reading the null unit and leaves out the "Wrapped?" row.
    if (unit == nullptr) {
        properties.set(lead + QStringLiteral("Status"), QStringLiteral("Non-existent"));
        return;
    }
    properties.set(lead + QStringLiteral("Status"), validText(unit->isValid()));
    // Without the source it can't be told whether the unit is wrapped, so the row says so instead
    // of showing a yes or no.
    properties.set(lead + QStringLiteral("Wrapped?"), unit->hasSource()
                                                          ? pt::flag(unit->isWrapped())
                                                          : QStringLiteral("[ unknown - source is not available ]"));
}

void ShowStoredProcProperties(PropertyRows& properties, const schema::ProgramUnit& proc)
{
    properties.clear();
    // A stored procedure or function is a single unit, so no prefix is needed and the pointer
    // passed is never null.
    ShowProgramUnitStatus(properties, &proc, QString());
}

// Clears once and then adds both parts; the helper must not clear, or the body would wipe out the
// specification. Either part may be null.
void ShowPackageProperties(PropertyRows& properties, const schema::StoredPackage& package)
{
    properties.clear();
    ShowProgramUnitStatus(properties, package.getDecl(), QStringLiteral("Specification"));
    ShowProgramUnitStatus(properties, package.getBody(), QStringLiteral("Body"));
}

// Works like the package version, with the type's declaration and body as the two parts.
void ShowTypeProperties(PropertyRows& properties, const schema::UDT& type)
{
    properties.clear();
    ShowProgramUnitStatus(properties, type.getDecl(), QStringLiteral("Specification"));
    ShowProgramUnitStatus(properties, type.getBody(), QStringLiteral("Body"));
}

// The rows that name the base depend on what the trigger is attached to; those before and after
// the switch are common to all triggers, except for the parent reference.
void ShowTriggerProperties(PropertyRows& properties, const schema::Trigger& trigger)
{
    properties.clear();
    properties.set(L1("Trigger Type"), pt::text(trigger.getTypeName()));
    properties.set(L1("Base Type"), pt::text(trigger.getBaseTypeName()));
    switch (trigger.getBaseObjectType()) {
    // Schema and database triggers have no base object, so only a schema is named.
    case schema::Trigger::kBaseSchema:
    case schema::Trigger::kBaseDatabase:
        properties.set(L1("Base Schema"), pt::ident(trigger.getTableOwner(nullptr)));
        break;
    case schema::Trigger::kBaseTable:
    case schema::Trigger::kBaseView: {
        const sql::QualifiedName base = trigger.getBaseObject(nullptr);
        properties.set(L1("Base Object"), pt::ownedName(base.getSchema(), base.getName(), trigger.getSchemaName()));
        // The column is set only for a trigger on a nested table column, so other table and view
        // triggers go without this row.
        if (!trigger.getColumnName().empty())
            properties.set(L1("Nested Table Column"), pt::ident(trigger.getColumnName()));
        break;
    }
    // Any other base type gets no base row beyond the "Base Type" already set.
    default:
        break;
    }
    properties.set(L1("Enabled?"), pt::flag(trigger.isEnabled()));
    properties.set(L1("Valid?"), pt::flag(trigger.isValid()));
    properties.set(L1("Firing Events"), pt::text(trigger.getFiringEventsText(L" OR ")));
    properties.set(L1("Ref Old As"), pt::ident(trigger.getRefOld()));
    properties.set(L1("Ref New As"), pt::ident(trigger.getRefNew()));
    // Unlike the old and new names above, which get a row even when empty, the parent name is
    // shown only when there is one.
    if (!trigger.getRefParent().empty())
        properties.set(L1("Ref Parent As"), pt::ident(trigger.getRefParent()));
    properties.set(L1("Action Type"), pt::text(trigger.getActionTypeName()));
}

void ShowDirectoryProperties(PropertyRows& properties, const schema::Directory& directory)
{
    properties.clear();
    properties.set(L1("Path Name"), pt::text(directory.getPathName()));
}

void ShowLibraryProperties(PropertyRows& properties, const schema::Library& library)
{
    properties.clear();
    properties.set(L1("File Name"), pt::text(library.getFileName()));
    properties.set(L1("Agent Database Link"), pt::text(library.getAgentDatabaseLink()));
    properties.set(L1("Dynamic Library?"), pt::flag(library.isDynamic()));
    properties.set(L1("Valid?"), pt::flag(library.isValid()));
}

// The caller decides whether passwords are readable. The flag covers both the link password and
// the authentication password, and user names are shown either way.
void ShowDatabaseLinkProperties(PropertyRows& properties, const schema::DatabaseLink& link, bool cloakPasswords)
{
    properties.clear();
    properties.set(L1("Shared?"), pt::flag(link.isShared()));
    properties.set(L1("Host"), pt::text(link.getHost()));
    properties.set(L1("User Name"), pt::ident(link.getUserName()));
    properties.set(L1("Password"), passwordText(link.getPassword(), cloakPasswords));
    properties.set(L1("Auth User Name"), pt::ident(link.getAuthUserName()));
    properties.set(L1("Auth Password"), passwordText(link.getAuthPassword(), cloakPasswords));
}

// Shows the target as separate owner, name and link rows taken from the synonym itself; the target
// object isn't looked up here.
void ShowSynonymProperties(PropertyRows& properties, const schema::Synonym& synonym)
{
    properties.clear();
    properties.set(L1("Target Owner"), pt::ident(synonym.getObjectOwner(nullptr)));
    properties.set(L1("Target Name"), pt::ident(synonym.getObjectName()));
    properties.set(L1("Database Link"), pt::ident(synonym.getDatabaseLink()));
}

// The bounds, increment, start and last number use pt::number, while the cache size uses
// pt::integer, in line with the types the sequence returns.
void ShowSequenceProperties(PropertyRows& properties, const schema::Sequence& sequence)
{
    properties.clear();
    properties.set(L1("Minimum"), pt::number(sequence.getMinValue()));
    properties.set(L1("Maximum"), pt::number(sequence.getMaxValue()));
    properties.set(L1("Increment"), pt::number(sequence.getIncrement()));
    properties.set(L1("Start With"), pt::number(sequence.getStartWith()));
    properties.set(L1("Last Number"), pt::number(sequence.getLastNumber()));
    properties.set(L1("Cache Size"), pt::integer(sequence.getCacheSize()));
    properties.set(L1("Order?"), pt::flag(sequence.isOrder()));
    properties.set(L1("Cycle?"), pt::flag(sequence.isCycle()));
}

// Lists the columns, the tables and the index of a cluster, then the rows that depend on its type.
// Physical attributes go to the storage list, which is cleared here because the segment helper
// doesn't do so.
void ShowClusterProperties(PropertyRows& properties, PropertyRows& storage, const schema::Cluster& cluster)
{
    properties.clear();
    storage.clear();
    const sql::Identifier& owner = cluster.getSchemaName();
    // Columns are numbered from 1, and each number up to the count must give a column, as the
    // pointer is used without a test. The caption carries the name and the value the data type: a
    // first column DEPTNO appears as "Column #1 (DEPTNO)".
    for (unsigned n = 1; n <= cluster.getColumnCount(); ++n) {
        const schema::ClusterColumn* column = cluster.getColumn(n);
        properties.set(L1("Column #") + QString::number(n) + QStringLiteral(" (") + pt::ident(column->getName()) +
                           QStringLiteral(")"),
                       pt::text(column->getDataTypeText()));
    }
    QStringList tables;
    for (const schema::Table* table : cluster.getTables())
        tables << pt::ownedName(table->getSchemaName(), table->getName(), owner);
    // The tables share one row, separated by commas. A cluster without tables still gets the row,
    // with an empty value.
    properties.set(L1("Tables"), tables.join(QStringLiteral(", ")));
    const schema::Index* index = cluster.getIndex();
    // A missing index is stated in words, so the row is there for both cluster types.
    properties.set(L1("Index"), index == nullptr ? QStringLiteral("No Index")
                                                 : pt::ownedName(index->getSchemaName(), index->getName(), owner));
    // Only a hash cluster has the single-table flag, hash keys and hash expression. Every other
    // type code is shown as "INDEX".
    if (cluster.getClusterType() == schema::Cluster::kHashCluster) {
        properties.set(L1("Cluster Type"), QStringLiteral("HASH"));
        properties.set(L1("Single Table?"), pt::flag(cluster.isSingleTable()));
        properties.set(L1("Hash Keys"), pt::number(cluster.getHashKeys()));
        properties.set(L1("Hash Expression"), pt::text(cluster.getHashExpression()));
    } else {
        properties.set(L1("Cluster Type"), QStringLiteral("INDEX"));
    }
    properties.set(L1("Key Size"), pt::longInteger(cluster.getKeySize()));
    properties.set(L1("Cache?"), pt::flag(cluster.isCache()));
    properties.set(L1("Parallelism"), pt::text(cluster.getParallel().toString()));
    ShowSegmentAttributes(storage, cluster.getSegmentAttributes());
}

} // namespace orvo::properties
