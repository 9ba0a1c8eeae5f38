// How the organisations of two index-organized tables differ, their overflow segments included.
#pragma once

#include "delta/SegmentAttributesDelta.h"
#include "delta/TableOrgDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
class TableOrgIot;
}

namespace orvo::delta {

class TableOrgIotDelta : public TableOrgDelta {
public:
    TableOrgIotDelta(const schema::TableOrgIot* oldOrg, const schema::TableOrgIot* newOrg) noexcept;
    /// Takes over the overflow segment attributes delta.
    TableOrgIotDelta(TableOrgIotDelta&&) noexcept = default;
    ~TableOrgIotDelta() override;

    /// Null when equivalent. The column renames turn the reference table's column names into the
    /// working table's for the include column rule.
    static std::unique_ptr<TableOrgIotDelta> compare(const schema::TableOrgIot* oldOrg,
                                                     const schema::TableOrgIot* newOrg, const DeltaOptions& options,
                                                     const IdentMap* columnRenames);

    const schema::TableOrgIot* getOld() const noexcept { return old_; }
    const schema::TableOrgIot* getNew() const noexcept { return new_; }
    bdt::Boolean getMonitoringDiffers() const noexcept { return monitoringDiffers_; }
    bdt::Boolean getMappedDiffers() const noexcept { return mappedDiffers_; }
    bdt::Boolean getPctThresholdDiffers() const noexcept { return pctThresholdDiffers_; }
    bdt::Boolean getIncludeColumnDiffers() const noexcept { return includeColumnDiffers_; }
    /// The primary-key indexes' prefix lengths; null unless both tables have one and the
    /// prefix length is compared.
    bdt::Boolean getPrefixLengthDiffers() const noexcept { return prefixLengthDiffers_; }
    /// DeltaState of the two overflow segments.
    DeltaState getOverflowState() const noexcept { return overflowState_; }
    /// True when only one table has an overflow segment; null when not compared.
    bdt::Boolean getOverflowDiffers() const noexcept;
    bdt::Boolean getOverflowLoggingDiffers() const noexcept { return overflowLoggingDiffers_; }
    const SegmentAttributesDelta* getOverflowSegmentAttributesDelta() const noexcept
    {
        return overflowSegmentAttributesDelta_.get();
    }

    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;
    bool anyDiffers() const override;

private:
    bool includeColumnsDiffer(const IdentMap* columnRenames) const;

    bdt::Boolean monitoringDiffers_;
    bdt::Boolean mappedDiffers_;
    bdt::Boolean pctThresholdDiffers_;
    bdt::Boolean includeColumnDiffers_;
    bdt::Boolean prefixLengthDiffers_;
    DeltaState overflowState_ = DeltaState::NotCompared;
    bdt::Boolean overflowLoggingDiffers_;
    std::unique_ptr<SegmentAttributesDelta> overflowSegmentAttributesDelta_;
    const schema::TableOrgIot* old_;
    const schema::TableOrgIot* new_;
};

} // namespace orvo::delta
