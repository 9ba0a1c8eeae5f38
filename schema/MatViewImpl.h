// The materialized view of the schema model.
#pragma once

#include "dbi/Timestamp.h"
#include "schema/MatView.h"

namespace orvo::schema {

// Plain value holder behind the MatView interface. Each setter stores its argument without a check
// and touches no other field, so the caller keeps related fields consistent. Strings, identifiers
// and timestamps are held by value.
class MatViewImpl : public MatView {
public:
    MatViewImpl();
    /// Copies every field, the container-table pointer included.
    MatViewImpl(const MatViewImpl& other);
    ~MatViewImpl() override;

    /// 16 (MATERIALIZED VIEW).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<MatView> clone() const override;

    void setValid(bool valid) override { valid_ = valid; }
    void setSubquery(const std::wstring& subquery) override { subquery_ = subquery; }
    // Neither the previous table nor the new one is touched, so the caller must keep the table
    // alive for as long as the view may hand it out.
    void setContainerTable(Table* table) override { containerTable_ = table; }
    // The code is an index into refreshMethodNames() and is stored unchecked, so a value outside
    // the table shows up only when its text is asked for.
    void setRefreshMethod(int code) override { refreshMethod_ = code; }
    void setRefreshType(int code) override { refreshType_ = code; }
    void setRefreshMode(int code) override { refreshMode_ = code; }
    void setMasterView(const sql::Identifier& name) override { masterView_ = name; }
    // Stored as given; mapping happens on each read in getMasterOwner().
    void setMasterOwner(const sql::Identifier& owner) override { masterOwner_ = owner; }
    void setMasterName(const sql::Identifier& name) override { masterName_ = name; }
    void setMasterLink(const std::wstring& link) override { masterLink_ = link; }
    void setCanUseLog(bool canUseLog) override { canUseLog_ = canUseLog; }
    void setUpdatable(bool updatable) override { updatable_ = updatable; }
    // Leaves the error count and the two refreshed flags alone; a caller recording a refresh sets
    // each of them itself.
    void setLastRefreshTime(const dbi::Timestamp& time) override { lastRefreshTime_ = time; }
    void setRefreshErrors(int errors) override { refreshErrors_ = errors; }
    // Independent of completeRefreshed_: setting one flag does not clear the other, so both can be
    // true at once.
    void setFastRefreshed(bool fastRefreshed) override { fastRefreshed_ = fastRefreshed; }
    void setCompleteRefreshed(bool completeRefreshed) override { completeRefreshed_ = completeRefreshed; }
    void setNextExpression(const std::wstring& expression) override { nextExpression_ = expression; }
    void setStartWithTime(const dbi::Timestamp& time) override { startWithTime_ = time; }
    void setRefreshGroup(const sql::Identifier& group) override { refreshGroup_ = group; }
    void setUpdateTrigger(const sql::Identifier& trigger) override { updateTrigger_ = trigger; }
    void setUpdateLog(const sql::Identifier& log) override { updateLog_ = log; }
    void setMasterRollbackSegment(const sql::Identifier& segment) override { masterRollbackSegment_ = segment; }
    void setPrebuilt(bool prebuilt) override { prebuilt_ = prebuilt; }

    bool isValid() const override { return valid_; }
    // Refers to the member itself, so it must not outlive the view and shows the text of a later
    // setSubquery().
    const std::wstring& getSubquery() const override { return subquery_; }
    // A const view still hands out a Table that can be changed.
    Table* getContainerTable() const override { return containerTable_; }
    int getRefreshMethod() const override { return refreshMethod_; }
    int getRefreshType() const override { return refreshType_; }
    int getRefreshMode() const override { return refreshMode_; }
    const sql::Identifier& getMasterView() const override { return masterView_; }
    // The one getter here that takes a map; the other identifiers come back as stored.
    const sql::Identifier& getMasterOwner(const IdentMap* map) const override;
    const sql::Identifier& getMasterName() const override { return masterName_; }
    const std::wstring& getMasterLink() const override { return masterLink_; }
    bool canUseLog() const override { return canUseLog_; }
    bool isUpdatable() const override { return updatable_; }
    // Returned by value, unlike the strings, so a later setLastRefreshTime() does not alter what
    // the caller holds.
    dbi::Timestamp getLastRefreshTime() const override { return lastRefreshTime_; }
    int getRefreshErrors() const override { return refreshErrors_; }
    bool isFastRefreshed() const override { return fastRefreshed_; }
    bool isCompleteRefreshed() const override { return completeRefreshed_; }
    const std::wstring& getNextExpression() const override { return nextExpression_; }
    dbi::Timestamp getStartWithTime() const override { return startWithTime_; }
    const sql::Identifier& getRefreshGroup() const override { return refreshGroup_; }
    const sql::Identifier& getUpdateTrigger() const override { return updateTrigger_; }
    const sql::Identifier& getUpdateLog() const override { return updateLog_; }
    const sql::Identifier& getMasterRollbackSegment() const override { return masterRollbackSegment_; }
    bool isPrebuilt() const override { return prebuilt_; }

private:
    // A new view counts as valid until setValid(false) is called.
    bool valid_ = true;
    std::wstring subquery_;
    // A plain pointer: destroying the view leaves the table alone.
    Table* containerTable_ = nullptr;
    sql::Identifier masterView_;
    sql::Identifier masterOwner_;
    sql::Identifier masterName_;
    std::wstring masterLink_;
    int refreshErrors_ = 0;
    int refreshMethod_ = 0;
    // Starts at index 4, the fifth entry of refreshTypeNames(), while the other two codes start at
    // 0. Reordering that table would change what a new view reports.
    int refreshType_ = 4;
    int refreshMode_ = 0;
    bool canUseLog_ = false;
    bool updatable_ = false;
    bool fastRefreshed_ = false;
    bool completeRefreshed_ = false;
    bool prebuilt_ = false;
    std::wstring nextExpression_;
    // Both timestamps stay default-constructed until their setters run.
    dbi::Timestamp lastRefreshTime_;
    dbi::Timestamp startWithTime_;
    sql::Identifier refreshGroup_;
    sql::Identifier updateTrigger_;
    sql::Identifier updateLog_;
    sql::Identifier masterRollbackSegment_;
};

} // namespace orvo::schema
