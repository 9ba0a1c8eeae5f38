// A materialized view: its query, refresh settings and history, master and container table.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <string>

namespace dbi {
class Timestamp;
}

namespace orvo::schema {

class Table;

class MatView : public SchemaObject {
public:
    /// A new empty MatViewImpl, owned by the caller.
    static std::unique_ptr<MatView> create();

    ~MatView() override;

    /// A new heap copy of every field; the copy points to the same container table until re-linked.
    virtual std::unique_ptr<MatView> clone() const = 0;

    virtual void setValid(bool valid) = 0;
    virtual void setSubquery(const std::wstring& subquery) = 0;
    /// The table that holds the rows; not owned, null allowed. A copied model re-links its copies here.
    virtual void setContainerTable(Table* table) = 0;
    virtual void setRefreshMethod(int code) = 0;
    virtual void setRefreshType(int code) = 0;
    virtual void setRefreshMode(int code) = 0;
    virtual void setMasterView(const sql::Identifier& name) = 0;
    virtual void setMasterOwner(const sql::Identifier& owner) = 0;
    virtual void setMasterName(const sql::Identifier& name) = 0;
    virtual void setMasterLink(const std::wstring& link) = 0;
    virtual void setCanUseLog(bool canUseLog) = 0;
    virtual void setUpdatable(bool updatable) = 0;
    virtual void setLastRefreshTime(const dbi::Timestamp& time) = 0;
    virtual void setRefreshErrors(int errors) = 0;
    virtual void setFastRefreshed(bool fastRefreshed) = 0;
    virtual void setCompleteRefreshed(bool completeRefreshed) = 0;
    virtual void setNextExpression(const std::wstring& expression) = 0;
    virtual void setStartWithTime(const dbi::Timestamp& time) = 0;
    virtual void setRefreshGroup(const sql::Identifier& group) = 0;
    virtual void setUpdateTrigger(const sql::Identifier& trigger) = 0;
    virtual void setUpdateLog(const sql::Identifier& log) = 0;
    virtual void setMasterRollbackSegment(const sql::Identifier& segment) = 0;
    virtual void setPrebuilt(bool prebuilt) = 0;

    virtual bool isValid() const = 0;
    virtual const std::wstring& getSubquery() const = 0;
    /// Null when none is set.
    virtual Table* getContainerTable() const = 0;
    virtual int getRefreshMethod() const = 0;
    virtual int getRefreshType() const = 0;
    virtual int getRefreshMode() const = 0;
    virtual const sql::Identifier& getMasterView() const = 0;
    /// The stored master owner through the map.
    virtual const sql::Identifier& getMasterOwner(const IdentMap* map) const = 0;
    virtual const sql::Identifier& getMasterName() const = 0;
    virtual const std::wstring& getMasterLink() const = 0;
    virtual bool canUseLog() const = 0;
    virtual bool isUpdatable() const = 0;
    virtual dbi::Timestamp getLastRefreshTime() const = 0;
    virtual int getRefreshErrors() const = 0;
    virtual bool isFastRefreshed() const = 0;
    virtual bool isCompleteRefreshed() const = 0;
    virtual const std::wstring& getNextExpression() const = 0;
    virtual dbi::Timestamp getStartWithTime() const = 0;
    virtual const sql::Identifier& getRefreshGroup() const = 0;
    virtual const sql::Identifier& getUpdateTrigger() const = 0;
    virtual const sql::Identifier& getUpdateLog() const = 0;
    virtual const sql::Identifier& getMasterRollbackSegment() const = 0;
    virtual bool isPrebuilt() const = 0;

    /// The texts of the object's codes; "UNKNOWN" for a code outside its table.
    const wchar_t* getRefreshMethodText() const;
    const wchar_t* getRefreshTypeText() const;
    const wchar_t* getRefreshModeText() const;

    /// The code tables, indexed by code and ended by a null entry.
    static const wchar_t* const* refreshMethodNames();
    static const wchar_t* const* refreshTypeNames();
    static const wchar_t* const* refreshModeNames();

protected:
    MatView() = default;
    MatView(const MatView&) = default;
};

} // namespace orvo::schema
