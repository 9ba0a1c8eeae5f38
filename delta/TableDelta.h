// How a working table differs from its reference table: properties, comment, table type, organisation,
// the children of seven kinds and the grants.
#pragma once

#include "delta/CkDelta.h"
#include "delta/Delta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/LOBStorageDelta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableMatchKeys.h"
#include "delta/TableOfTypeDelta.h"
#include "delta/TableOrgDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UkDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace orvo::schema {
// The header names these classes only through pointers and template arguments, so declarations are
// enough; code that looks inside a child needs that child's own header.
class CheckConstraint;
class ForeignKey;
class Index;
class LOBStorage;
class Table;
class TableColumn;
class Trigger;
class UniqueConstraint;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

/// The four outcomes of pairing one kind of child: only new, only old, paired and equal, paired and different.
template <class Obj, class D, class Equivalent = EquivalentPairs<Obj>> struct ChildLists {
    // Children of the new table without a partner in the old one. The pointers are borrowed from
    // the tables, which must outlive the delta.
    std::vector<const Obj*> extra;
    // Children of the old table without a partner in the new one, borrowed in the same way.
    std::vector<const Obj*> absent;
    // Pairs for which the child comparison returned null. The column group replaces the default
    // type with a plain vector that keeps one column per pair.
    Equivalent equivalent;
    // One owned delta per changed pair, so destroying the group frees them.
    std::vector<std::unique_ptr<D>> notEqual;

    // Equivalent pairs do not count. A group that was never compared has four empty lists and
    // gives the same false as one without differences, so the answer alone does not tell whether a
    // comparison took place.
    bool differs() const noexcept { return !extra.empty() || !absent.empty() || !notEqual.empty(); }
};

// Normally made by compare, which returns an object only when something differs. A null flag means
// that the property was not compared, which is not the same as false; compare itself tests its
// flags with isTrue for that reason. The tables and the children in the lists are borrowed, while
// the sub-deltas and child deltas are owned, so both tables must stay alive as long as the delta.
class TableDelta : public Delta {
public:
    using ColumnLists = ChildLists<schema::TableColumn, TableColDelta, std::vector<const schema::TableColumn*>>;
    using IndexLists = ChildLists<schema::Index, IndexDelta>;
    using CheckLists = ChildLists<schema::CheckConstraint, CkDelta>;
    using UniqueLists = ChildLists<schema::UniqueConstraint, UkDelta>;
    using ForeignLists = ChildLists<schema::ForeignKey, FkDelta>;
    using TriggerLists = ChildLists<schema::Trigger, TrgDelta>;
    using LOBLists = ChildLists<schema::LOBStorage, LOBStorageDelta>;

    /// Every flag null, both states NotCompared, no sub-delta, every list empty.
    TableDelta(const schema::Table* oldTable, const schema::Table* newTable) noexcept;
    ~TableDelta() override;
    // Copies are ruled out since the deltas inside have one owner. Declaring these also keeps the
    // compiler from adding move operations, so a delta is passed on through its unique_ptr.
    TableDelta(const TableDelta&) = delete;
    TableDelta& operator=(const TableDelta&) = delete;

    /// Null when the pair is equivalent under the options.
    static std::unique_ptr<TableDelta> compare(const schema::Table* oldTable, const schema::Table* newTable,
                                               const DeltaOptions& options);

    const schema::Table* getOld() const noexcept { return old_; }
    const schema::Table* getNew() const noexcept { return new_; }
    // Null when the option for table names is off. The new table's schema name goes through the
    // schema mappings first, so a mapped schema does not count as a changed owner.
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    // Governed by the same option, but without a mapping: the plain names are compared.
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getContainerTypeDiffers() const noexcept { return containerTypeDiffers_; }
    // True when the durations differ. That also stops the comparison of organisations and row
    // dependencies, whose flags then stay null.
    bdt::Boolean getTableScopeDiffers() const noexcept { return tableScopeDiffers_; }
    /// Compared only for two temporary tables.
    bdt::Boolean getPreservedDiffers() const noexcept { return preservedDiffers_; }
    // Null when the column order option is off or the table types differ. Columns added at the end
    // of the new table do not make it true.
    bdt::Boolean getColumnOrderDiffers() const noexcept { return columnOrderDiffers_; }
    // Returns the same flag as getColumnOrderDiffers.
    bdt::Boolean getColumnOrderingDiffers() const noexcept { return columnOrderDiffers_; }
    // Null when the option is off, and also when table type, scope or organisation type has
    // already been found to differ.
    bdt::Boolean getRowDependenciesDiffers() const noexcept { return rowDependenciesDiffers_; }
    bdt::Boolean getAnalyzedDiffers() const noexcept { return analyzedDiffers_; }
    // True when just one table has a type object or both have one of different kinds. The children
    // are then not compared at all, so empty child lists prove nothing in that case.
    bdt::Boolean getTableTypeDiffers() const noexcept { return tableTypeDiffers_; }
    // Null when the comparison was skipped, or when the codes differ and one of them is 0.
    bdt::Boolean getOrganizationTypeDiffers() const noexcept { return organizationTypeDiffers_; }
    // The same flag as getOrganizationTypeDiffers: it speaks of the kind of organisation.
    // Differences between two organisations of one kind are in getOrganizationDelta.
    bdt::Boolean getOrganizationDiffers() const noexcept { return organizationTypeDiffers_; }
    DeltaState getCommentState() const noexcept { return commentState_; }
    // Equal also when neither table has a primary key; Extra when only the new table has one,
    // Absent when only the old one has. It stays NotCompared when the option is off or the table
    // types differ.
    DeltaState getPrimaryKeyColumnsState() const noexcept { return primaryKeyColumnsState_; }
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }
    /// Set only for two table types of one kind that differ.
    const TableOfTypeDelta* getTableTypeDelta() const noexcept { return tableTypeDelta_.get(); }
    /// Set only for two organisations of one kind that differ.
    const TableOrgDelta* getOrganizationDelta() const noexcept { return organizationDelta_.get(); }

    // A column of the new table is matched under its name after the renames, so a renamed column
    // meets its old self instead of being listed here.
    const std::vector<const schema::TableColumn*>& getExtraColumns() const noexcept { return columns_.extra; }
    const std::vector<const schema::TableColumn*>& getAbsentColumns() const noexcept { return columns_.absent; }
    /// The old column of each equal pair.
    const std::vector<const schema::TableColumn*>& getEquivalentColumns() const noexcept { return columns_.equivalent; }
    const std::vector<std::unique_ptr<TableColDelta>>& getColumnDeltas() const noexcept { return columns_.notEqual; }
    // Indexes, checks, keys and foreign keys are listed in the order in which the pairing numbered
    // them, not by name.
    const std::vector<const schema::Index*>& getExtraIndexes() const noexcept { return indexes_.extra; }
    const std::vector<const schema::Index*>& getAbsentIndexes() const noexcept { return indexes_.absent; }
    const EquivalentPairs<schema::Index>& getEquivalentIndexes() const noexcept { return indexes_.equivalent; }
    const std::vector<std::unique_ptr<IndexDelta>>& getIndexDeltas() const noexcept { return indexes_.notEqual; }
    const std::vector<const schema::CheckConstraint*>& getExtraCheckConstraints() const noexcept
    {
        return checks_.extra;
    }
    const std::vector<const schema::CheckConstraint*>& getAbsentCheckConstraints() const noexcept
    {
        return checks_.absent;
    }
    const EquivalentPairs<schema::CheckConstraint>& getEquivalentCheckConstraints() const noexcept
    {
        return checks_.equivalent;
    }
    const std::vector<std::unique_ptr<CkDelta>>& getCheckConstraintDeltas() const noexcept { return checks_.notEqual; }
    /// Primary keys included.
    const std::vector<const schema::UniqueConstraint*>& getExtraUniqueKeys() const noexcept { return uniques_.extra; }
    const std::vector<const schema::UniqueConstraint*>& getAbsentUniqueKeys() const noexcept { return uniques_.absent; }
    const EquivalentPairs<schema::UniqueConstraint>& getEquivalentUniqueKeys() const noexcept
    {
        return uniques_.equivalent;
    }
    const std::vector<std::unique_ptr<UkDelta>>& getUniqueKeyDeltas() const noexcept { return uniques_.notEqual; }
    // Foreign keys filtered out by the level or by the left-out names appear in none of the four
    // foreign key lists.
    const std::vector<const schema::ForeignKey*>& getExtraForeignKeys() const noexcept { return foreigns_.extra; }
    const std::vector<const schema::ForeignKey*>& getAbsentForeignKeys() const noexcept { return foreigns_.absent; }
    const EquivalentPairs<schema::ForeignKey>& getEquivalentForeignKeys() const noexcept
    {
        return foreigns_.equivalent;
    }
    const std::vector<std::unique_ptr<FkDelta>>& getForeignKeyDeltas() const noexcept { return foreigns_.notEqual; }
    const std::vector<const schema::Trigger*>& getExtraTriggers() const noexcept { return triggers_.extra; }
    const std::vector<const schema::Trigger*>& getAbsentTriggers() const noexcept { return triggers_.absent; }
    const EquivalentPairs<schema::Trigger>& getEquivalentTriggers() const noexcept { return triggers_.equivalent; }
    const std::vector<std::unique_ptr<TrgDelta>>& getTriggerDeltas() const noexcept { return triggers_.notEqual; }
    // While columns are compared, the storage of a column that is itself extra is not listed here,
    // since the column already reports it.
    const std::vector<const schema::LOBStorage*>& getExtraLOBStorages() const noexcept { return lobs_.extra; }
    const std::vector<const schema::LOBStorage*>& getAbsentLOBStorages() const noexcept { return lobs_.absent; }
    const EquivalentPairs<schema::LOBStorage>& getEquivalentLOBStorages() const noexcept { return lobs_.equivalent; }
    const std::vector<std::unique_ptr<LOBStorageDelta>>& getLOBStorageDeltas() const noexcept { return lobs_.notEqual; }

    /// A property flag is true, a sub-delta reports a difference or the primary keys' columns differ;
    /// the comment, the grants and the children do not count.
    bool anyDiffers() const;
    /// Nothing differs: no property, comment, grants or one-sided or changed child.
    bool isEquivalent() const;

    /// The "table" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    // compare calls the steps in a fixed order: the table types come before the organisations and
    // the children, which are skipped when the types differ.
    void compareNames(const DeltaOptions& options);
    void compareTableTypes(const DeltaOptions& options);
    // Leaves a sub-delta only when both codes agree. The renames lead from the new table's column
    // names to the old ones.
    void compareOrganizations(const DeltaOptions& options, const IdentMap* renames);
    // Builds the two column maps that the filters of the child steps share, then runs the steps
    // whose options are on.
    void compareChildren(const DeltaOptions& options, const IdentMap* renames);
    // Runs before compareLOBStorages, which reads the one-sided columns from the lists filled
    // here.
    void compareColumns(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                        const TableColumnMap& newColumns);
    void compareIndexes(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                        const TableColumnMap& newColumns);
    void compareChecks(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                       const TableColumnMap& newColumns);
    // Works on the primary keys alone and sets a state instead of filling a list, so it does not
    // depend on the option for unique keys.
    void comparePrimaryKeyColumns(const IdentMap* renames);
    void compareUniqueKeys(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                           const TableColumnMap& newColumns);
    void compareForeignKeys(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                            const TableColumnMap& newColumns);
    void compareTriggers(const DeltaOptions& options);
    void compareLOBStorages(const DeltaOptions& options);
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const;

    // Both tables are borrowed and are still handed out after compare has returned.
    const schema::Table* old_;
    const schema::Table* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean containerTypeDiffers_;
    bdt::Boolean tableScopeDiffers_;
    bdt::Boolean preservedDiffers_;
    bdt::Boolean columnOrderDiffers_;
    bdt::Boolean rowDependenciesDiffers_;
    bdt::Boolean analyzedDiffers_;
    DeltaState commentState_ = DeltaState::NotCompared;
    DeltaState primaryKeyColumnsState_ = DeltaState::NotCompared;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
    // Read by compare as a gate for the organisation, the row dependencies and the children, so it
    // must be set before them.
    bdt::Boolean tableTypeDiffers_;
    std::unique_ptr<TableOfTypeDelta> tableTypeDelta_;
    bdt::Boolean organizationTypeDiffers_;
    std::unique_ptr<TableOrgDelta> organizationDelta_;
    // The groups in this order; the writer uses another.
    ColumnLists columns_;
    IndexLists indexes_;
    CheckLists checks_;
    UniqueLists uniques_;
    ForeignLists foreigns_;
    TriggerLists triggers_;
    // Depends on columns_: its step skips the storage of columns listed there as one-sided.
    LOBLists lobs_;
};

// One child-list element from the four lists of a group: nothing when all are empty, an empty element when
// only equivalents exist, else the items (equivalent, absent, extra) and then the child deltas.
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const std::vector<const schema::TableColumn*>& equivalent,
                           const std::vector<const schema::TableColumn*>& absent,
                           const std::vector<const schema::TableColumn*>& extra,
                           const std::vector<std::unique_ptr<TableColDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
// One overload per kind of child, alike except for the types. Being plain functions and not a
// template, they can be called with this header alone and defined in one source file.
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::Index>& equivalent,
                           const std::vector<const schema::Index*>& absent,
                           const std::vector<const schema::Index*>& extra,
                           const std::vector<std::unique_ptr<IndexDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::CheckConstraint>& equivalent,
                           const std::vector<const schema::CheckConstraint*>& absent,
                           const std::vector<const schema::CheckConstraint*>& extra,
                           const std::vector<std::unique_ptr<CkDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::UniqueConstraint>& equivalent,
                           const std::vector<const schema::UniqueConstraint*>& absent,
                           const std::vector<const schema::UniqueConstraint*>& extra,
                           const std::vector<std::unique_ptr<UkDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::ForeignKey>& equivalent,
                           const std::vector<const schema::ForeignKey*>& absent,
                           const std::vector<const schema::ForeignKey*>& extra,
                           const std::vector<std::unique_ptr<FkDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::Trigger>& equivalent,
                           const std::vector<const schema::Trigger*>& absent,
                           const std::vector<const schema::Trigger*>& extra,
                           const std::vector<std::unique_ptr<TrgDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);
void writeChildListElement(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                           const wchar_t* itemTag, const EquivalentPairs<schema::LOBStorage>& equivalent,
                           const std::vector<const schema::LOBStorage*>& absent,
                           const std::vector<const schema::LOBStorage*>& extra,
                           const std::vector<std::unique_ptr<LOBStorageDelta>>& notEqual, const DeltaOptions* options,
                           bool includeTextDetails);

} // namespace orvo::delta
