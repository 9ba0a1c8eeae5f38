// How two materialized views differ: query, valid status and the refresh settings and history.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
// Only pointers and references to the view appear in this header, so a forward declaration is
// enough.
class MatView;
}

namespace orvo::delta {

class DeltaOptions;

// Holds the result of one comparison: the two views compared and one flag per property. The
// getters only read what was recorded, so asking for a flag never compares anything again.
class MatViewDelta : public Delta {
public:
    /// Every flag false, the query flag null.
    MatViewDelta(const schema::MatView* oldObj, const schema::MatView* newObj) noexcept;
    ~MatViewDelta() override;
    // Copies the two view pointers and the flags, so every copy refers to the same views. Because
    // the destructor and this constructor are declared, the class gets no implicit move: std::move
    // on a delta copies it.
    MatViewDelta(const MatViewDelta&) = default;

    /// Null when the pair is equivalent. The refresh settings and their last results are always
    /// compared, so a view refreshed at another time differs.
    static std::unique_ptr<Delta> compare(const schema::MatView* oldObj, const schema::MatView* newObj,
                                          const DeltaOptions& options);

    const schema::MatView* getOld() const noexcept { return old_; }
    const schema::MatView* getNew() const noexcept { return new_; }
    bool getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bool getNameDiffers() const noexcept { return nameDiffers_; }
    /// Null when the query was not compared.
    bdt::Boolean getQueryDiffers() const noexcept { return queryDiffers_; }
    bool getValidDiffers() const noexcept { return validDiffers_; }
    bool getRefreshMethodDiffers() const noexcept { return refreshMethodDiffers_; }
    bool getRefreshTypeDiffers() const noexcept { return refreshTypeDiffers_; }
    bool getRefreshModeDiffers() const noexcept { return refreshModeDiffers_; }
    bool getMasterViewDiffers() const noexcept { return masterViewDiffers_; }
    bool getMasterOwnerDiffers() const noexcept { return masterOwnerDiffers_; }
    bool getMasterNameDiffers() const noexcept { return masterNameDiffers_; }
    bool getMasterLinkDiffers() const noexcept { return masterLinkDiffers_; }
    bool getCanUseLogDiffers() const noexcept { return canUseLogDiffers_; }
    bool getUpdatableDiffers() const noexcept { return updatableDiffers_; }
    bool getLastRefreshTimeDiffers() const noexcept { return lastRefreshTimeDiffers_; }
    bool getErrorCountDiffers() const noexcept { return errorCountDiffers_; }
    bool getFastRefreshedDiffers() const noexcept { return fastRefreshedDiffers_; }
    bool getCompleteRefreshedDiffers() const noexcept { return completeRefreshedDiffers_; }
    bool getNextExpressionDiffers() const noexcept { return nextExpressionDiffers_; }
    bool getStartWithTimeDiffers() const noexcept { return startWithTimeDiffers_; }
    bool getRefreshGroupDiffers() const noexcept { return refreshGroupDiffers_; }
    bool getUpdateTriggerDiffers() const noexcept { return updateTriggerDiffers_; }
    bool getUpdateLogDiffers() const noexcept { return updateLogDiffers_; }
    bool getMasterRollbackSegmentDiffers() const noexcept { return masterRollbackSegmentDiffers_; }
    bool getPrebuiltDiffers() const noexcept { return prebuiltDiffers_; }

    /// Some flag other than the query is true; owner and name count although they have no row.
    bool propertiesDiffer() const noexcept;
    // The query is asked with isTrue() because its flag has three states and only a found
    // difference may count. A pair that differs in nothing but lastRefreshTimeDiffers_ is not
    // equivalent, since propertiesDiffer() is already true.
    bool isEquivalent() const noexcept { return !propertiesDiffer() && !queryDiffers_.isTrue(); }

    /// The "materialized-view" element, without owner attributes.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    // Plain pointers that copies of the delta share. Both views must live as long as someone reads
    // them through getOld(), getNew() or the XML output.
    const schema::MatView* old_;
    const schema::MatView* new_;
    // Owner and name get no row of their own in the XML, yet either one alone keeps the pair from
    // being equivalent.
    bool ownerDiffers_ = false;
    bool nameDiffers_ = false;
    // Three states, unlike the plain flags around it: null says that the query was not compared,
    // which false could not tell apart from an equal query. It needs no initializer, because a
    // default-constructed Boolean is null.
    bdt::Boolean queryDiffers_;
    // A flag added to this list must also be tested in propertiesDiffer(). Otherwise a pair that
    // differs only there would still pass isEquivalent().
    bool validDiffers_ = false;
    bool refreshMethodDiffers_ = false;
    bool refreshTypeDiffers_ = false;
    bool refreshModeDiffers_ = false;
    bool masterViewDiffers_ = false;
    bool masterOwnerDiffers_ = false;
    bool masterNameDiffers_ = false;
    bool masterLinkDiffers_ = false;
    bool canUseLogDiffers_ = false;
    bool updatableDiffers_ = false;
    // This flag belongs to the outcome of a refresh and not to its settings, so it can be true for
    // two views that are defined alike.
    bool lastRefreshTimeDiffers_ = false;
    bool errorCountDiffers_ = false;
    bool fastRefreshedDiffers_ = false;
    bool completeRefreshedDiffers_ = false;
    bool nextExpressionDiffers_ = false;
    bool startWithTimeDiffers_ = false;
    bool refreshGroupDiffers_ = false;
    bool updateTriggerDiffers_ = false;
    bool updateLogDiffers_ = false;
    bool masterRollbackSegmentDiffers_ = false;
    bool prebuiltDiffers_ = false;
};

} // namespace orvo::delta
