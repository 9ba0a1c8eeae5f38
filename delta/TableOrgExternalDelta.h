// How the organisations of two external tables differ: driver, directory, parameters, locations, reject limit.
#pragma once

#include "delta/TableOrgDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
// A forward declaration is enough here, since the class only stores and returns pointers to it.
class TableOrgExternal;
}

namespace orvo::delta {

// Holds one three-state flag per compared property plus pointers to both organisations. Instances
// normally come from compare(); one built directly has null flags and so counts as equivalent.
class TableOrgExternalDelta : public TableOrgDelta {
public:
    TableOrgExternalDelta(const schema::TableOrgExternal* oldOrg, const schema::TableOrgExternal* newOrg) noexcept;
    // compare() needs this move to carry its finished local delta to the heap.
    TableOrgExternalDelta(TableOrgExternalDelta&&) noexcept = default;
    ~TableOrgExternalDelta() override;

    /// Null when equivalent. A location without a directory counts with its table's default directory.
    static std::unique_ptr<TableOrgExternalDelta> compare(const schema::TableOrgExternal* oldOrg,
                                                          const schema::TableOrgExternal* newOrg,
                                                          const DeltaOptions& options);

    const schema::TableOrgExternal* getOld() const noexcept { return old_; }
    const schema::TableOrgExternal* getNew() const noexcept { return new_; }
    // Null here, as in the getters below, means that the matching option was off; false means
    // compared and equal.
    bdt::Boolean getDriverTypeDiffers() const noexcept { return driverTypeDiffers_; }
    bdt::Boolean getDefaultDirectoryDiffers() const noexcept { return defaultDirectoryDiffers_; }
    bdt::Boolean getAccessParametersDiffers() const noexcept { return accessParametersDiffers_; }
    bdt::Boolean getLocationsDiffers() const noexcept { return locationsDiffers_; }
    bdt::Boolean getRejectLimitDiffers() const noexcept { return rejectLimitDiffers_; }

    // Null flags count as no difference, so "equivalent" covers only what was compared.
    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;
    bool anyDiffers() const override;

private:
    bdt::Boolean driverTypeDiffers_;
    bdt::Boolean defaultDirectoryDiffers_;
    bdt::Boolean accessParametersDiffers_;
    // Tells that some location differs, but not which one.
    bdt::Boolean locationsDiffers_;
    bdt::Boolean rejectLimitDiffers_;
    // Neither pointer is owned, and the rows are written from these objects.
    const schema::TableOrgExternal* old_;
    const schema::TableOrgExternal* new_;
};

} // namespace orvo::delta
