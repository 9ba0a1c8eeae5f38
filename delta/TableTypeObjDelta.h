// How the table types of two object tables differ.
#pragma once

#include "delta/TableOfTypeDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
class ObjectTable;
}

namespace orvo::delta {

// Refers to the two tables without owning them; they must stay alive as long as the delta or any
// copy of it.
class TableTypeObjDelta : public TableOfTypeDelta {
public:
    TableTypeObjDelta(const schema::ObjectTable* oldType, const schema::ObjectTable* newType) noexcept;
    // compare needs this copy constructor to turn its stack delta into the heap object it returns.
    // The copy points at the same two tables.
    TableTypeObjDelta(const TableTypeObjDelta&) = default;
    ~TableTypeObjDelta() override;

    /// Null when equivalent.
    static std::unique_ptr<TableTypeObjDelta> compare(const schema::ObjectTable* oldType,
                                                      const schema::ObjectTable* newType, const DeltaOptions& options);

    const schema::ObjectTable* getOld() const noexcept { return old_; }
    const schema::ObjectTable* getNew() const noexcept { return new_; }
    bdt::Boolean getGeneratedObjectIdDiffers() const noexcept { return generatedObjectIdDiffers_; }

    // A null flag is not true, so a delta that was constructed but never compared counts as
    // equivalent.
    bool anyDiffers() const override { return generatedObjectIdDiffers_.isTrue(); }
    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;

private:
    const schema::ObjectTable* old_;
    const schema::ObjectTable* new_;
    // Stays null until compare sets it.
    bdt::Boolean generatedObjectIdDiffers_;
};

} // namespace orvo::delta
