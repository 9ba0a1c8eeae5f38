/*
 * Stores a view's text, flags, columns and grants, and lists triggers that belong to someone else.
 * Columns are reached by 1-based ID or by name, and the casts to ViewColumn rely on addColumn()
 * being the way in. Adding a trigger only marks the list unsorted; getTriggers() sorts it when it
 * is next read, and acceptTriggers() goes through that getter to visit in the same order.
 */
#include "schema/ViewImpl.h"

#include "schema/DbObjectVisitor.h"
#include "schema/Trigger.h"
#include "schema/ViewColumn.h"

#include <algorithm>
#include <stdexcept>

namespace orvo::schema {

ViewImpl::ViewImpl() : grants_(this) {}

// A copied column has no owner until setOwner() is called. The triggers are left out because their
// base object is the source view.
ViewImpl::ViewImpl(const ViewImpl& other)
    : View(other), subquery_(other.subquery_), comment_(other.comment_), valid_(other.valid_), columns_(other.columns_),
      grants_(this)
{
    // The copied columns belong to this view, as a copied table's columns belong to the copy.
    for (unsigned id = 1; id <= columns_.getColumnCount(); ++id)
        static_cast<ViewColumn*>(columns_.getColumn(id))->setOwner(this);
    grants_ = other.grants_;
}

ViewImpl::~ViewImpl() = default;

int ViewImpl::getObjectType() const
{
    return objtype::kView;
}

void ViewImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitView(*this);
}

std::unique_ptr<View> ViewImpl::clone() const
{
    return std::make_unique<ViewImpl>(*this);
}

void ViewImpl::addColumn(ViewColumn* column)
{
    columns_.addColumn(column);
}

void ViewImpl::setColumnComment(const sql::Identifier& column, const std::wstring& comment)
{
    // A cast of null stays null, so an unknown name ends here without effect.
    if (auto* found = static_cast<ViewColumn*>(columns_.getColumnByName(column)))
        found->setComment(comment);
}

// The view stores the bare pointer, so the trigger must outlive its use here. Its base object is
// the view's name at this moment and does not follow a later rename.
void ViewImpl::addTrigger(Trigger* trigger)
{
    if (!trigger)
        return;
    triggers_.push_back(trigger);
    // Without this, a trigger added after a read would stay at the end of the list.
    triggersSorted_ = false;
    trigger->setBaseObject(getQualifiedName(nullptr));
}

const ViewColumn* ViewImpl::getColumn(unsigned id) const
{
    // Only ViewColumn objects are ever added to this list.
    return static_cast<const ViewColumn*>(columns_.getColumn(id));
}

const ViewColumn* ViewImpl::getColumn(const sql::Identifier& name) const
{
    // Unlike setColumnComment(), a missing name is an error here, so the result is never null.
    const ColumnObject* column = columns_.getColumnByName(name);
    if (!column)
        throw std::range_error("ViewImpl::getColumn(): column not found!");
    return static_cast<const ViewColumn*>(column);
}

const ViewTriggerCntr& ViewImpl::getTriggers() const
{
    // Runs in a const method yet reorders the stored list, so concurrent first reads need outside
    // locking.
    return sortOnce(triggers_, triggersSorted_, [](const Trigger* lhs, const Trigger* rhs) {
        const sql::Identifier& lhsOwner = lhs->getSchemaName(nullptr);
        const sql::Identifier& rhsOwner = rhs->getSchemaName(nullptr);
        if (lhsOwner != rhsOwner)
            return lhsOwner < rhsOwner;
        return lhs->getName() < rhs->getName();
    });
}

void ViewImpl::acceptColumns(DbObjectVisitor& visitor)
{
    columns_.accept(visitor);
}

void ViewImpl::acceptTriggers(DbObjectVisitor& visitor)
{
    for (Trigger* trigger : getTriggers())
        visitor.visitTrigger(*trigger);
}

} // namespace orvo::schema
