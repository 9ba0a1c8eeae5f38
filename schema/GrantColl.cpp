#include "schema/GrantColl.h"

namespace orvo::schema {

namespace {

// Holds one count on the shared empty list for the life of the program.
struct EmptyGrantCollHolder {
    GrantColl* list = new GrantColl;
    ~EmptyGrantCollHolder() { GrantColl::release(list); }
};

} // namespace

GrantColl* GrantColl::retainEmpty()
{
    static EmptyGrantCollHolder holder;
    holder.list->retain();
    return holder.list;
}

void GrantColl::release(GrantColl* list) noexcept
{
    if (list->refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete list;
}

} // namespace orvo::schema
