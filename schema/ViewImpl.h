// The view of the schema model.
#pragma once

#include "schema/ColumnList.h"
#include "schema/LazyOrder.h"
#include "schema/ObjGrants.h"
#include "schema/View.h"

namespace orvo::schema {

// Setters and getters that only read or write one field are inline here; the rest are defined out
// of line. Name and id lookups go straight to columns_, so the rules of ColumnList apply to a view
// too: ids run from 1, and a list filled out of order has holes until the lower ids are inserted.
class ViewImpl : public View {
public:
    ViewImpl();
    /// Copies query, comment, valid flag, columns (attached to the copy) and grants; no triggers.
    ViewImpl(const ViewImpl& other);
    ~ViewImpl() override;

    /// 14 (VIEW).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<View> clone() const override;

    void setSubquery(const std::wstring& subquery) override { subquery_ = subquery; }
    void setValid(bool valid) override { valid_ = valid; }
    void setComment(const std::wstring& comment) override { comment_ = comment; }
    void addColumn(ViewColumn* column) override;
    void setColumnComment(const sql::Identifier& column, const std::wstring& comment) override;
    void addTrigger(Trigger* trigger) override;

    // Hands out the view's own grants, so changes made through the reference change the view.
    ObjGrants& getGrants() override { return grants_; }
    bool isValid() const override { return valid_; }
    // Gives direct access to the stored list; a column put in through this reference does not pass
    // through addColumn().
    ColumnList& getColumns() override { return columns_; }
    const ColumnList& getColumns() const override { return columns_; }
    unsigned getColumnID(const sql::Identifier& name) const override { return columns_.getColumnID(name); }
    const sql::Identifier& getColumnName(unsigned id) const override { return columns_.getColumnName(id); }
    const ViewColumn* getColumn(unsigned id) const override;
    const ViewColumn* getColumn(const sql::Identifier& name) const override;
    unsigned getColumnCount() const override { return columns_.getColumnCount(); }
    const std::wstring& getSubquery() const override { return subquery_; }
    const std::wstring& getComment() const override { return comment_; }
    const ViewTriggerCntr& getTriggers() const override;
    const ObjGrants& getGrants() const override { return grants_; }
    void acceptColumns(DbObjectVisitor& visitor) override;
    void acceptTriggers(DbObjectVisitor& visitor) override;

private:
    std::wstring subquery_;
    std::wstring comment_;
    // A new view counts as valid until setValid(false) is called.
    bool valid_ = true;
    ColumnList columns_;
    // The readers are const but sort on first use.
    mutable ViewTriggerCntr triggers_;
    // Belongs to triggers_ and is mutable for the same reason: a const read of the triggers may
    // write both.
    mutable OrderFlag triggersSorted_;
    ObjGrants grants_;
};

} // namespace orvo::schema
