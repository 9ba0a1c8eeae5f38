// How the columns at one position of two index column lists differ.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class IndexColumn;
}

namespace orvo::delta {

class IndexColDelta : public ColumnDelta {
public:
    IndexColDelta(const schema::IndexColumn* oldColumn, const schema::IndexColumn* newColumn) noexcept;
    IndexColDelta(const IndexColDelta&) = default;
    ~IndexColDelta() override;

    // Compare functions of the positional comparison; each returns null when the columns are equal.
    // The rename map turns the reference-side column names into the working side's.

    /// Column names (through the map) and descending states.
    static std::unique_ptr<ColumnDelta> compareColumn(const schema::ColumnObject* oldColumn,
                                                      const schema::ColumnObject* newColumn,
                                                      const DeltaOptions& options, const IdentMap* columnRenames);
    /// Expressions in their normal form (quoted names of the reference side through the map) and
    /// descending states; plain columns of the index by name.
    static std::unique_ptr<ColumnDelta> compareExpression(const schema::ColumnObject* oldColumn,
                                                          const schema::ColumnObject* newColumn,
                                                          const DeltaOptions& options, const IdentMap* columnRenames);
    /// The joined table (through the renames and mappings) and its column; the map is not used.
    static std::unique_ptr<ColumnDelta> compareJoinColumn(const schema::ColumnObject* oldColumn,
                                                          const schema::ColumnObject* newColumn,
                                                          const DeltaOptions& options, const IdentMap* columnRenames);

    const schema::IndexColumn* getOld() const noexcept { return old_; }
    const schema::IndexColumn* getNew() const noexcept { return new_; }
    bdt::Boolean getTableOwnerDiffers() const noexcept { return tableOwnerDiffers_; }
    bdt::Boolean getTableNameDiffers() const noexcept { return tableNameDiffers_; }
    bdt::Boolean getColumnNameDiffers() const noexcept { return columnNameDiffers_; }
    bdt::Boolean getExpressionDiffers() const noexcept { return expressionDiffers_; }
    bdt::Boolean getDescendingDiffers() const noexcept { return descendingDiffers_; }

    const schema::ColumnObject* getOldColumn() const override;
    const schema::ColumnObject* getNewColumn() const override;
    bool isEquivalent() const override;
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const override;
    bool nameDiffers() const override { return columnNameDiffers_.isTrue(); }

private:
    const schema::IndexColumn* old_;
    const schema::IndexColumn* new_;
    bdt::Boolean tableOwnerDiffers_;
    bdt::Boolean tableNameDiffers_;
    bdt::Boolean columnNameDiffers_;
    bdt::Boolean expressionDiffers_;
    bdt::Boolean descendingDiffers_;
};

} // namespace orvo::delta
