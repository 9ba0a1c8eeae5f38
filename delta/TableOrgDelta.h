// Base of the deltas of two table organisations of the same kind.
#pragma once

#include "delta/Delta.h"

#include <iosfwd>

namespace orvo::delta {

class DeltaOptions;

class TableOrgDelta : public Delta {
public:
    ~TableOrgDelta() override;

    /// The negation of anyDiffers().
    virtual bool isEquivalent() const = 0;
    /// The organisation's rows among the table's property rows, at the given level.
    virtual void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                 bool includeTextDetails) const = 0;
    virtual bool anyDiffers() const = 0;

protected:
    TableOrgDelta() noexcept = default;
    TableOrgDelta(TableOrgDelta&&) noexcept = default;
};

} // namespace orvo::delta
