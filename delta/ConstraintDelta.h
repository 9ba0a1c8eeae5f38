// The properties every constraint kind shares, and the common part of a constraint's element.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>

namespace orvo::schema {
class TableConstraint;
}

namespace orvo::delta {

class DeltaOptions;

class ConstraintDelta : public Delta {
public:
    ~ConstraintDelta() override;

    virtual const schema::TableConstraint* getOldConstraint() const = 0;
    virtual const schema::TableConstraint* getNewConstraint() const = 0;
    /// A property other than the column list differs.
    virtual bool attributesDiffer() const = 0;
    /// Nothing that was compared differs.
    virtual bool isEquivalent() const = 0;
    virtual const wchar_t* getElementTag() const = 0;
    /// Rows of the kind, written after the common rows.
    virtual void writeExtraProperties(std::wostream& out, unsigned level, unsigned indent,
                                      const DeltaOptions* options) const;
    /// Child elements of the kind, written after the "properties" element.
    virtual void writeExtraElements(std::wostream& out, unsigned level, unsigned indent,
                                    const DeltaOptions* options) const;

    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getEnabledDiffers() const noexcept { return enabledDiffers_; }
    bdt::Boolean getDeferrableDiffers() const noexcept { return deferrableDiffers_; }
    bdt::Boolean getInitiallyDeferredDiffers() const noexcept { return initiallyDeferredDiffers_; }
    bdt::Boolean getValidatedDiffers() const noexcept { return validatedDiffers_; }
    bdt::Boolean getBadDiffers() const noexcept { return badDiffers_; }
    bdt::Boolean getRelyDiffers() const noexcept { return relyDiffers_; }
    bdt::Boolean getColumnsDiffer() const noexcept { return columnsDiffer_; }

    /// One of the flags other than the columns flag is true.
    bool commonAttributesDiffer() const noexcept;
    /// No common flag is true, the columns flag included.
    bool commonIsEquivalent() const noexcept;

    /// The element of the delta; includeTextDetails is not used.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

protected:
    ConstraintDelta() noexcept = default;
    ConstraintDelta(const ConstraintDelta&) = default;

    /// The column renames of the table that owns the reference-side constraint (unmapped name), or null.
    static const IdentMap* renamedColumnsOf(const schema::TableConstraint& newConstraint, const DeltaOptions& options);

    /// Sets the flag of each property whose switch is on. Validated is compared only under the
    /// enabled switch and when the enabled states agree.
    void compareCommon(const schema::TableConstraint* oldConstraint, const schema::TableConstraint* newConstraint,
                       const DeltaOptions& options, bool name, bool columns, bool enabled, bool validated,
                       bool deferability, bool initialDeferState, bool bad, bool rely);

private:
    bdt::Boolean nameDiffers_;
    bdt::Boolean enabledDiffers_;
    bdt::Boolean deferrableDiffers_;
    bdt::Boolean initiallyDeferredDiffers_;
    bdt::Boolean validatedDiffers_;
    bdt::Boolean badDiffers_;
    bdt::Boolean relyDiffers_;
    bdt::Boolean columnsDiffer_;
};

} // namespace orvo::delta
