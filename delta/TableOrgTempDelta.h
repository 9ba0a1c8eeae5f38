// How the organisations of two global temporary tables differ.
#pragma once

#include "delta/TableOrgDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
// A forward declaration is enough because this header only stores and returns pointers to the
// class; code that reads through getOld or getNew needs the full definition.
class TableOrgTemp;
}

namespace orvo::delta {

// Keeps the two organisations as plain pointers and never deletes them, so both must outlive the
// delta.
class TableOrgTempDelta : public TableOrgDelta {
public:
    TableOrgTempDelta(const schema::TableOrgTemp* oldOrg, const schema::TableOrgTemp* newOrg) noexcept;
    // Declaring the move constructor removes the implicit copy constructor and both assignments,
    // so a delta can be moved into a new object but neither copied nor reassigned.
    TableOrgTempDelta(TableOrgTempDelta&&) noexcept = default;
    ~TableOrgTempDelta() override;

    /// Null when equivalent; no segment attributes are compared.
    static std::unique_ptr<TableOrgTempDelta> compare(const schema::TableOrgTemp* oldOrg,
                                                      const schema::TableOrgTemp* newOrg, const DeltaOptions& options);

    const schema::TableOrgTemp* getOld() const noexcept { return old_; }
    const schema::TableOrgTemp* getNew() const noexcept { return new_; }
    bdt::Boolean getCompressionDiffers() const noexcept { return compressionDiffers_; }
    bdt::Boolean getMonitoringDiffers() const noexcept { return monitoringDiffers_; }
    bdt::Boolean getParallelismDiffers() const noexcept { return parallelismDiffers_; }
    bdt::Boolean getCachedDiffers() const noexcept { return cachedDiffers_; }

    // Derived from anyDiffers, so the two answers cannot contradict each other; a new flag has to
    // be taken into account there.
    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;
    bool anyDiffers() const override;

private:
    bdt::Boolean compressionDiffers_;
    bdt::Boolean monitoringDiffers_;
    bdt::Boolean parallelismDiffers_;
    bdt::Boolean cachedDiffers_;
    const schema::TableOrgTemp* old_;
    const schema::TableOrgTemp* new_;
};

} // namespace orvo::delta
