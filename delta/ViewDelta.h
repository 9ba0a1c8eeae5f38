// How a working view differs from its reference view: owner, name, validity, query, comment, columns,
// triggers and grants.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/TrgDelta.h"
#include "delta/ViewColDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace orvo::schema {
class Trigger;
class View;
class ViewColumn;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

class ViewDelta : public Delta {
public:
    ViewDelta(const schema::View* oldView, const schema::View* newView) noexcept;
    ~ViewDelta() override;
    ViewDelta(const ViewDelta&) = delete;
    ViewDelta& operator=(const ViewDelta&) = delete;

    /// Null when the pair is equivalent.
    static std::unique_ptr<ViewDelta> compare(const schema::View* oldView, const schema::View* newView,
                                              const DeltaOptions& options);

    const schema::View* getOld() const noexcept { return old_; }
    const schema::View* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getValidDiffers() const noexcept { return validDiffers_; }
    bdt::Boolean getQueryDiffers() const noexcept { return queryDiffers_; }
    DeltaState getCommentState() const noexcept { return commentState_; }
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }
    const std::vector<const schema::ViewColumn*>& getExtraColumns() const noexcept { return extraColumns_; }
    const std::vector<const schema::ViewColumn*>& getAbsentColumns() const noexcept { return absentColumns_; }
    /// The old column of each equal pair.
    const std::vector<const schema::ViewColumn*>& getEquivalentColumns() const noexcept { return equivalentColumns_; }
    const std::vector<std::unique_ptr<ViewColDelta>>& getColumnDeltas() const noexcept { return columnDeltas_; }
    const std::vector<const schema::Trigger*>& getExtraTriggers() const noexcept { return extraTriggers_; }
    const std::vector<const schema::Trigger*>& getAbsentTriggers() const noexcept { return absentTriggers_; }
    const EquivalentPairs<schema::Trigger>& getEquivalentTriggers() const noexcept { return equivalentTriggers_; }
    const std::vector<std::unique_ptr<TrgDelta>>& getTriggerDeltas() const noexcept { return triggerDeltas_; }

    /// The owner, name or valid flag is true; the query does not count.
    bool propertiesDiffer() const noexcept;
    bool isEquivalent() const noexcept;

    /// The "view" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;
    /// The columns element: nothing, an empty element when only equivalents exist, else the items and deltas.
    void writeColumnLists(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag,
                          const wchar_t* itemTag, const DeltaOptions* options, bool includeTextDetails) const;
    /// One empty item per equivalent, absent and extra column, in this order.
    void writeColumnItems(std::wostream& out, unsigned level, unsigned indent, const wchar_t* itemTag) const;

private:
    void compareColumns(const DeltaOptions& options);
    void compareTriggers(const DeltaOptions& options);

    const schema::View* old_;
    const schema::View* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean validDiffers_;
    bdt::Boolean queryDiffers_;
    DeltaState commentState_ = DeltaState::NotCompared;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
    std::vector<const schema::ViewColumn*> extraColumns_;
    std::vector<const schema::ViewColumn*> absentColumns_;
    std::vector<const schema::ViewColumn*> equivalentColumns_;
    std::vector<std::unique_ptr<ViewColDelta>> columnDeltas_;
    std::vector<const schema::Trigger*> extraTriggers_;
    std::vector<const schema::Trigger*> absentTriggers_;
    EquivalentPairs<schema::Trigger> equivalentTriggers_;
    std::vector<std::unique_ptr<TrgDelta>> triggerDeltas_;
};

} // namespace orvo::delta
