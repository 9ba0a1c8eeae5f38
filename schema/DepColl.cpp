#include "schema/DepColl.h"

namespace orvo::schema {

namespace {

// Holds one count on the shared empty list for the life of the program.
struct EmptyDepCollHolder {
    DepColl* list = new DepColl;
    ~EmptyDepCollHolder() { DepColl::release(list); }
};

} // namespace

std::unique_ptr<DepColl> DepColl::copy() const
{
    auto result = std::make_unique<DepColl>();
    result->entries_.reserve(entries_.size());
    for (const auto& entry : entries_)
        result->entries_.push_back(entry->clone());
    return result;
}

DepColl* DepColl::retainEmpty()
{
    static EmptyDepCollHolder holder;
    holder.list->retain();
    return holder.list;
}

void DepColl::release(DepColl* list) noexcept
{
    if (list->refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete list;
}

} // namespace orvo::schema
