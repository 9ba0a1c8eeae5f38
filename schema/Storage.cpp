/*
 * Builds a storage clause, tells whether it specifies anything, and turns buffer pool codes into
 * names.
 */
#include "schema/Storage.h"

namespace orvo::schema {

namespace {

// The order must follow the codes 0, 1 and 2, since the code is the index.
constexpr const wchar_t* kBufferPoolNames[] = {L"DEFAULT", L"KEEP", L"RECYCLE", nullptr};

} // namespace

Storage::Storage(const dbi::Number& initial, const dbi::Number& next, const bdt::Long& minExtents,
                 const bdt::Long& maxExtents, const bdt::NInteger& pctIncrease, const bdt::NInteger& freeLists,
                 const bdt::NInteger& freeListGroups, int bufferPool)
    : initial_(initial), next_(next), minExtents_(minExtents), maxExtents_(maxExtents), pctIncrease_(pctIncrease),
      freeLists_(freeLists), freeListGroups_(freeListGroups), bufferPool_(bufferPool)
{
}

// A buffer pool of 0 counts as specified, so a clause with only DEFAULT set is not empty.
bool Storage::isEmpty() const
{
    return initial_.isNull() && next_.isNull() && minExtents_.isNull() && maxExtents_.isNull() &&
           pctIncrease_.isNull() && freeLists_.isNull() && freeListGroups_.isNull() &&
           bufferPool_ == kBufferPoolUnspecified;
}

const wchar_t* Storage::getBufferPoolText() const
{
    // setBufferPool stores unchecked codes: 1 gives KEEP, while 3 would hit the closing null entry
    // and -1 would read before the array.
    if (bufferPool_ < kBufferPoolDefault || bufferPool_ > kBufferPoolRecycle)
        return L"";
    return kBufferPoolNames[bufferPool_];
}

const wchar_t* const* Storage::bufferPoolNames()
{
    return kBufferPoolNames;
}

} // namespace orvo::schema
