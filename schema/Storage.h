// The STORAGE clause of a segment; null values are not specified.
#pragma once

#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"

namespace orvo::schema {

class Storage {
public:
    /// Buffer pool codes; kBufferPoolUnspecified has no name.
    static constexpr int kBufferPoolUnspecified = -1;
    static constexpr int kBufferPoolDefault = 0;
    static constexpr int kBufferPoolKeep = 1;
    static constexpr int kBufferPoolRecycle = 2;

    Storage() = default;
    Storage(const dbi::Number& initial, const dbi::Number& next, const bdt::Long& minExtents,
            const bdt::Long& maxExtents, const bdt::NInteger& pctIncrease, const bdt::NInteger& freeLists,
            const bdt::NInteger& freeListGroups, int bufferPool);

    /// INITIAL in bytes.
    const dbi::Number& getInitial() const { return initial_; }
    /// NEXT in bytes.
    const dbi::Number& getNext() const { return next_; }
    const bdt::Long& getMinExtents() const { return minExtents_; }
    /// A negative value means UNLIMITED.
    const bdt::Long& getMaxExtents() const { return maxExtents_; }
    const bdt::NInteger& getPctIncrease() const { return pctIncrease_; }
    const bdt::NInteger& getFreeLists() const { return freeLists_; }
    const bdt::NInteger& getFreeListGroups() const { return freeListGroups_; }
    /// -1 not specified, 0 DEFAULT, 1 KEEP, 2 RECYCLE.
    int getBufferPool() const { return bufferPool_; }

    void setInitial(const dbi::Number& value) { initial_ = value; }
    void setNext(const dbi::Number& value) { next_ = value; }
    void setMinExtents(const bdt::Long& value) { minExtents_ = value; }
    void setMaxExtents(const bdt::Long& value) { maxExtents_ = value; }
    void setPctIncrease(const bdt::NInteger& value) { pctIncrease_ = value; }
    void setFreeLists(const bdt::NInteger& value) { freeLists_ = value; }
    void setFreeListGroups(const bdt::NInteger& value) { freeListGroups_ = value; }
    void setBufferPool(int value) { bufferPool_ = value; }

    /// Every value null and the buffer pool -1.
    bool isEmpty() const;
    bool isMaxExtentsUnlimited() const { return !maxExtents_.isNull() && maxExtents_.raw() < 0; }
    /// Empty for -1 (and any code without a name), else the pool's name.
    const wchar_t* getBufferPoolText() const;
    /// "DEFAULT", "KEEP", "RECYCLE" indexed by code, ended by a null entry.
    static const wchar_t* const* bufferPoolNames();

private:
    dbi::Number initial_;
    dbi::Number next_;
    bdt::Long minExtents_;
    bdt::Long maxExtents_;
    bdt::NInteger pctIncrease_;
    bdt::NInteger freeLists_;
    bdt::NInteger freeListGroups_;
    int bufferPool_ = kBufferPoolUnspecified;
};

} // namespace orvo::schema
