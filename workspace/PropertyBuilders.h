// The label/value rows of every object kind, written into the lists of the details pages.
#pragma once

#include <QString>

namespace orvo::schema {
class Cluster;
class DatabaseLink;
class Directory;
class Index;
class Library;
class MatView;
class ProgramUnit;
class SegmentAttributes;
class Sequence;
class StoredPackage;
class Synonym;
class Table;
class TableOrgClustered;
class TableOrgExternal;
class TableOrgHeap;
class TableOrgIot;
class TableOrgNested;
class TableOrgTemp;
class Trigger;
class UDT;
class View;
} // namespace orvo::schema

namespace orvo {
class PropertyRows;
}

// Builders that own a list clear it first; the storage group and the organisation rows only add.
// Owners are shown as stored: no schema mapping is applied.
namespace orvo::properties {

/// Block attributes, storage clause and tablespace, each block left out when empty.
void ShowSegmentAttributes(PropertyRows& list, const schema::SegmentAttributes& attributes);

/// Also hands back the table's comment for the memo.
void ShowTableProperties(PropertyRows& properties, PropertyRows& storage, PropertyRows& overflow,
                         const schema::Table& table, QString& comment);
void ShowHeapOrganization(PropertyRows& properties, PropertyRows& storage, const schema::TableOrgHeap& organization);
void ShowClusteredOrganization(PropertyRows& properties, const schema::TableOrgClustered& organization);
void ShowIotOrganization(PropertyRows& properties, PropertyRows& storage, PropertyRows& overflow,
                         const schema::TableOrgIot& organization);
void ShowTempOrganization(PropertyRows& properties, const schema::TableOrgTemp& organization);
void ShowExternalOrganization(PropertyRows& properties, const schema::TableOrgExternal& organization);
void ShowNestedOrganization(PropertyRows& properties, const schema::TableOrgNested& organization);

/// The base object rows only when asked for and the index has one.
void ShowIndexProperties(PropertyRows& properties, PropertyRows& storage, const schema::Index& index,
                         bool showBaseObject);

/// Also hands back the view's comment for the memo.
void ShowViewProperties(PropertyRows& properties, const schema::View& view, QString& comment);
void ShowMatViewProperties(PropertyRows& properties, const schema::MatView& matView);
/// "Status" and "Wrapped?" of the unit, or "Status" "Non-existent" without one; an empty prefix adds none.
void ShowProgramUnitStatus(PropertyRows& properties, const schema::ProgramUnit* unit, const QString& prefix);
void ShowStoredProcProperties(PropertyRows& properties, const schema::ProgramUnit& proc);
void ShowPackageProperties(PropertyRows& properties, const schema::StoredPackage& package);
void ShowTypeProperties(PropertyRows& properties, const schema::UDT& type);
void ShowTriggerProperties(PropertyRows& properties, const schema::Trigger& trigger);

void ShowDirectoryProperties(PropertyRows& properties, const schema::Directory& directory);
void ShowLibraryProperties(PropertyRows& properties, const schema::Library& library);
/// With cloaking on, a stored password shows as "########".
void ShowDatabaseLinkProperties(PropertyRows& properties, const schema::DatabaseLink& link, bool cloakPasswords);
void ShowSynonymProperties(PropertyRows& properties, const schema::Synonym& synonym);
void ShowSequenceProperties(PropertyRows& properties, const schema::Sequence& sequence);
void ShowClusterProperties(PropertyRows& properties, PropertyRows& storage, const schema::Cluster& cluster);

} // namespace orvo::properties
