// Base of the deltas of two table types of the same kind (object or XMLType rows).
#pragma once

#include "delta/Delta.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class TableOfType;
}

namespace orvo::delta {

class DeltaOptions;

class TableOfTypeDelta : public Delta {
public:
    ~TableOfTypeDelta() override;

    /// Null for relational tables and when equivalent; std::runtime_error for an unknown kind.
    static std::unique_ptr<TableOfTypeDelta> compare(const schema::TableOfType* oldType,
                                                     const schema::TableOfType* newType, const DeltaOptions& options);

    virtual bool anyDiffers() const = 0;
    /// The negation of anyDiffers().
    virtual bool isEquivalent() const = 0;
    /// The table type's rows among the table's property rows; nothing when equivalent.
    virtual void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                 bool includeTextDetails) const = 0;

protected:
    TableOfTypeDelta() noexcept = default;
    TableOfTypeDelta(const TableOfTypeDelta&) = default;
};

} // namespace orvo::delta
