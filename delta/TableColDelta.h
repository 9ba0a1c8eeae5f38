// How one column of a working table differs from the column of the same key in the reference table.
#pragma once

#include "delta/DataTypeDelta.h"
#include "delta/Delta.h"
#include "delta/NNDelta.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class TableColumn;
}

namespace orvo::delta {

class DeltaOptions;

class TableColDelta : public Delta {
public:
    /// Null name flag, every state NotCompared, no sub-delta.
    TableColDelta(const schema::TableColumn* oldColumn, const schema::TableColumn* newColumn) noexcept;
    /// Takes over the sub-deltas.
    TableColDelta(TableColDelta&&) noexcept = default;
    ~TableColDelta() override;

    /// Null when the pair is equivalent.
    static std::unique_ptr<TableColDelta> compare(const schema::TableColumn* oldColumn,
                                                  const schema::TableColumn* newColumn, const DeltaOptions& options);

    const schema::TableColumn* getOld() const noexcept { return old_; }
    const schema::TableColumn* getNew() const noexcept { return new_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    DeltaState getCommentState() const noexcept { return commentState_; }
    DeltaState getDataDefaultState() const noexcept { return dataDefaultState_; }
    DeltaState getNotNullState() const noexcept { return notNullState_; }
    /// Set only when both columns have a NOT NULL constraint and they differ.
    const NNDelta* getNotNullDelta() const noexcept { return notNullDelta_.get(); }
    /// Null when the types were not compared or are equivalent.
    const DataTypeDelta* getDataTypeDelta() const noexcept { return dataTypeDelta_.get(); }
    /// Null when the column grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    /// The name or the default was compared.
    bool propertiesCompared() const noexcept;
    /// The name or the default differs.
    bool propertiesDiffer() const noexcept;
    bool isEquivalent() const noexcept;

    /// The "column" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::TableColumn* old_;
    const schema::TableColumn* new_;
    bdt::Boolean nameDiffers_;
    DeltaState commentState_ = DeltaState::NotCompared;
    DeltaState dataDefaultState_ = DeltaState::NotCompared;
    DeltaState notNullState_ = DeltaState::NotCompared;
    std::unique_ptr<NNDelta> notNullDelta_;
    std::unique_ptr<DataTypeDelta> dataTypeDelta_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
