/*
 * Owns a linked list of heap-allocated changes. Each new one goes to the front, so adding them
 * from the end of the text backwards leaves the list in text order.
 */
#include "delta/diff/ChangeScript.h"

namespace diff {

ChangeScript::~ChangeScript()
{
    clear();
}

void ChangeScript::addChange(std::int32_t line0, std::int32_t deleted, std::int32_t line1, std::int32_t inserted)
{
    Change* change = new Change;
    change->link = first_;
    change->line0 = line0;
    change->deleted = deleted;
    change->line1 = line1;
    change->inserted = inserted;
    first_ = change;
}

void ChangeScript::clear() noexcept
{
    // Iteratively: a long list must not recurse.
    while (first_ != nullptr) {
        Change* next = first_->link;
        delete first_;
        first_ = next;
    }
}

} // namespace diff
