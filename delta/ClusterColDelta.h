// How the key columns at one position of two clusters differ: name and data type.
#pragma once

#include "delta/DataTypeDelta.h"
#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class ClusterColumn;
}

namespace orvo::delta {

class ClusterColDelta : public ColumnDelta {
public:
    ClusterColDelta(const schema::ClusterColumn* oldColumn, const schema::ClusterColumn* newColumn) noexcept;
    /// Takes over the data type delta.
    ClusterColDelta(ClusterColDelta&&) noexcept = default;
    ~ClusterColDelta() override;

    /// Null when equal. Names are compared exactly, without column renames; the map is not used.
    static std::unique_ptr<ColumnDelta> compare(const schema::ColumnObject* oldColumn,
                                                const schema::ColumnObject* newColumn, const DeltaOptions& options,
                                                const IdentMap* columnRenames);

    const schema::ClusterColumn* getOld() const noexcept { return old_; }
    const schema::ClusterColumn* getNew() const noexcept { return new_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    const DataTypeDelta* getDataTypeDelta() const noexcept { return dataTypeDelta_.get(); }

    const schema::ColumnObject* getOldColumn() const override;
    const schema::ColumnObject* getNewColumn() const override;
    bool isEquivalent() const override { return !nameDiffers_.isTrue() && !dataTypeDelta_; }
    /// Nothing when equivalent.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const override;
    bool nameDiffers() const override { return nameDiffers_.isTrue(); }

private:
    const schema::ClusterColumn* old_;
    const schema::ClusterColumn* new_;
    bdt::Boolean nameDiffers_;
    std::unique_ptr<DataTypeDelta> dataTypeDelta_;
};

} // namespace orvo::delta
