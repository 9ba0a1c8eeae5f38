// A view: its query text, columns, comments, grants and the triggers defined on it.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class ColumnList;
class DbObjectVisitor;
class ObjGrants;
class Trigger;
class ViewColumn;

/// The triggers of a view; not owned.
using ViewTriggerCntr = std::vector<Trigger*>;

class View : public SchemaObject {
public:
    /// A new empty ViewImpl, owned by the caller.
    static std::unique_ptr<View> create();

    ~View() override;

    /// A new heap copy with query, comment, valid flag and columns, without triggers.
    virtual std::unique_ptr<View> clone() const = 0;

    virtual void setSubquery(const std::wstring& subquery) = 0;
    virtual void setValid(bool valid) = 0;
    virtual void setComment(const std::wstring& comment) = 0;
    /// Placed at its ID when it has one, else appended; ownership passes when the call returns.
    virtual void addColumn(ViewColumn* column) = 0;
    /// Sets the comment of the named column; a name the view lacks changes nothing.
    virtual void setColumnComment(const sql::Identifier& column, const std::wstring& comment) = 0;
    /// Records the trigger (not owned) and sets its base object to this view; null is ignored.
    virtual void addTrigger(Trigger* trigger) = 0;

    virtual ObjGrants& getGrants() = 0;
    virtual bool isValid() const = 0;
    virtual ColumnList& getColumns() = 0;
    virtual const ColumnList& getColumns() const = 0;
    /// The 1-based ID of the first column of exactly that name; 0 when none.
    virtual unsigned getColumnID(const sql::Identifier& name) const = 0;
    virtual const sql::Identifier& getColumnName(unsigned id) const = 0;
    /// Fails as ColumnList::getColumn() does for a bad ID.
    virtual const ViewColumn* getColumn(unsigned id) const = 0;
    /// std::range_error "ViewImpl::getColumn(): column not found!" when no column has that name.
    virtual const ViewColumn* getColumn(const sql::Identifier& name) const = 0;
    virtual unsigned getColumnCount() const = 0;
    virtual const std::wstring& getSubquery() const = 0;
    virtual const std::wstring& getComment() const = 0;
    /// Sorted in place on the first read after an add: by owner schema, then by trigger name.
    virtual const ViewTriggerCntr& getTriggers() const = 0;
    virtual const ObjGrants& getGrants() const = 0;
    virtual void acceptColumns(DbObjectVisitor& visitor) = 0;
    /// visitTrigger() for each of getTriggers(), in order.
    virtual void acceptTriggers(DbObjectVisitor& visitor) = 0;

protected:
    View() = default;
    View(const View&) = default;
};

} // namespace orvo::schema
