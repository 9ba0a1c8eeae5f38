// How one column of a working view differs from the column it was matched with by name.
#pragma once

#include "delta/DataTypeDelta.h"
#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class ViewColumn;
}

namespace orvo::delta {

class DeltaOptions;

class ViewColDelta : public Delta {
public:
    /// Null name flag, comment NotCompared, no sub-delta.
    ViewColDelta(const schema::ViewColumn* oldColumn, const schema::ViewColumn* newColumn) noexcept;
    /// Takes over the sub-deltas.
    ViewColDelta(ViewColDelta&&) noexcept = default;
    ~ViewColDelta() override;

    /// Null when the pair is equivalent.
    static std::unique_ptr<ViewColDelta> compare(const schema::ViewColumn* oldColumn,
                                                 const schema::ViewColumn* newColumn, const DeltaOptions& options);

    const schema::ViewColumn* getOld() const noexcept { return old_; }
    const schema::ViewColumn* getNew() const noexcept { return new_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bool isNameCompared() const noexcept { return !nameDiffers_.isNull(); }
    bool nameDiffers() const noexcept { return nameDiffers_.isTrue(); }
    DeltaState getCommentState() const noexcept { return commentState_; }
    /// Null when the types were not compared, one type code is 0, or they are equal.
    const DataTypeDelta* getDataTypeDelta() const noexcept { return dataTypeDelta_.get(); }
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    bool isEquivalent() const noexcept;

    /// The "column" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::ViewColumn* old_;
    const schema::ViewColumn* new_;
    bdt::Boolean nameDiffers_;
    DeltaState commentState_ = DeltaState::NotCompared;
    std::unique_ptr<DataTypeDelta> dataTypeDelta_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
