// The tablespaces of two segments differ.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <memory>

namespace orvo::delta {

class DeltaOptions;

class PlacementDelta : public Delta {
public:
    /// The tablespace flag null.
    PlacementDelta(const sql::Identifier* oldTablespace, const sql::Identifier* newTablespace) noexcept;
    PlacementDelta(const PlacementDelta&) = default;
    ~PlacementDelta() override;

    /// Null when physical/placement is off or the names are equal (exact); else a delta with the flag true.
    static std::unique_ptr<PlacementDelta> compare(const sql::Identifier* oldTablespace,
                                                   const sql::Identifier* newTablespace, const DeltaOptions& options);

    const sql::Identifier* getOld() const noexcept { return old_; }
    const sql::Identifier* getNew() const noexcept { return new_; }
    bdt::Boolean getTablespaceDiffers() const noexcept { return tablespaceDiffers_; }

    /// The "Tablespace" row; the label gets the suffix when one is given.
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails, const char* labelSuffix) const;

private:
    const sql::Identifier* old_;
    const sql::Identifier* new_;
    bdt::Boolean tablespaceDiffers_;
};

} // namespace orvo::delta
