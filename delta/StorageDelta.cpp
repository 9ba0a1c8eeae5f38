/*
 * Compares two storage clauses property by property and writes the outcome as property rows.
 * compare() reads a bit mask from the options, sets one nullable flag for each property whose bit
 * is on, and hands back a delta only if some flag is true. writeProperties() later turns each
 * non-null flag into a row, reading the values again through the stored pointers. Both storages
 * must therefore outlive the delta.
 */
#include "delta/StorageDelta.h"

#include "dbi/Number.h"
#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/RowLabel.h"
#include "foundation/bdt/Long.h"
#include "schema/Storage.h"

#include <string>

namespace orvo::delta {

namespace {

// The values are powers of two tested against the option mask, so they combine: a mask of 5
// selects kInitial and kMinExtents (1 + 4) and leaves the other six flags null.
enum StorageBit : int {
    kInitial = 1,
    kNext = 2,
    kMinExtents = 4,
    kMaxExtents = 8,
    kPctIncrease = 16,
    kFreeLists = 32,
    kFreeListGroups = 64,
    kBufferPool = 128,
};

// The unlimited test has to come before the value is read, since an unlimited setting is held as a
// negative number that would otherwise be printed as it stands. A null limit gives an empty
// string.
std::wstring maxExtentsText(const schema::Storage& storage)
{
    if (storage.isMaxExtentsUnlimited())
        return L"UNLIMITED";
    const bdt::Long& value = storage.getMaxExtents();
    return value.isNull() ? std::wstring() : std::to_wstring(value.raw());
}

} // namespace

StorageDelta::StorageDelta(const schema::Storage* oldStorage, const schema::Storage* newStorage) noexcept
    : old_(oldStorage), new_(newStorage)
{
}

StorageDelta::~StorageDelta() = default;

std::unique_ptr<StorageDelta> StorageDelta::compare(const schema::Storage* oldStorage,
                                                    const schema::Storage* newStorage, const DeltaOptions& options)
{
    // Only the low eight bits select properties: an option value of 256 leaves 0 here and gives
    // null without either storage being read. Once a bit is set, both pointers are dereferenced
    // and must not be null.
    const int mask = options.getPhysicalStorage() & 0xFF;
    if (mask == 0)
        return nullptr;
    StorageDelta delta(oldStorage, newStorage);
    if (mask & kInitial)
        delta.initialExtentDiffers_ = !(oldStorage->getInitial() == newStorage->getInitial());
    if (mask & kNext)
        delta.nextExtentDiffers_ = !(oldStorage->getNext() == newStorage->getNext());
    if (mask & kMinExtents)
        delta.minExtentsDiffers_ = oldStorage->getMinExtents().raw() != newStorage->getMinExtents().raw();
    // Raw values: two different negative values differ although both mean UNLIMITED.
    if (mask & kMaxExtents)
        delta.maxExtentsDiffers_ = oldStorage->getMaxExtents().raw() != newStorage->getMaxExtents().raw();
    if (mask & kPctIncrease)
        delta.pctIncreaseDiffers_ = oldStorage->getPctIncrease() != newStorage->getPctIncrease();
    if (mask & kFreeLists)
        delta.freeListsDiffers_ = oldStorage->getFreeLists() != newStorage->getFreeLists();
    if (mask & kFreeListGroups)
        delta.freeListGroupsDiffers_ = oldStorage->getFreeListGroups() != newStorage->getFreeListGroups();
    if (mask & kBufferPool)
        delta.bufferPoolDiffers_ = oldStorage->getBufferPool() != newStorage->getBufferPool();
    if (delta.isEquivalent())
        return nullptr;
    // The heap copy is made only after a difference is known. It takes over the pointers and
    // flags, not the storages themselves.
    return std::make_unique<StorageDelta>(delta);
}

bool StorageDelta::isEquivalent() const noexcept
{
    // A null flag is not true and so counts as no difference. A flag missing from this list would
    // let compare() drop a delta that differs only there.
    for (const bdt::Boolean* flag :
         {&initialExtentDiffers_, &nextExtentDiffers_, &minExtentsDiffers_, &maxExtentsDiffers_, &pctIncreaseDiffers_,
          &freeListsDiffers_, &freeListGroupsDiffers_, &bufferPoolDiffers_})
        if (flag->isTrue())
            return false;
    return true;
}

void StorageDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*, bool,
                                   const char* labelSuffix) const
{
    // The test is for null, not for true: a property that was compared and found equal still gets
    // its row, marked as not differing, while an unselected one is left out.
    if (!initialExtentDiffers_.isNull())
        writeNumberRow(out, level, indent, rowLabel(L"Initial Extent", labelSuffix).c_str(),
                       initialExtentDiffers_.isTrue(), old_->getInitial(), new_->getInitial());
    if (!nextExtentDiffers_.isNull())
        writeNumberRow(out, level, indent, rowLabel(L"Next Extent", labelSuffix).c_str(), nextExtentDiffers_.isTrue(),
                       old_->getNext(), new_->getNext());
    if (!minExtentsDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Min Extents", labelSuffix).c_str(), minExtentsDiffers_.isTrue(),
                        old_->getMinExtents(), new_->getMinExtents());
    // Written as text rather than as an integer row because the value can be the word UNLIMITED.
    if (!maxExtentsDiffers_.isNull())
        writePropertyRow(out, level, indent, rowLabel(L"Max Extents", labelSuffix).c_str(), maxExtentsDiffers_.isTrue(),
                         L"string", maxExtentsText(*old_), maxExtentsText(*new_));
    if (!pctIncreaseDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Percent Increase", labelSuffix).c_str(),
                        pctIncreaseDiffers_.isTrue(), old_->getPctIncrease(), new_->getPctIncrease());
    if (!freeListsDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Free Lists", labelSuffix).c_str(), freeListsDiffers_.isTrue(),
                        old_->getFreeLists(), new_->getFreeLists());
    if (!freeListGroupsDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Free List Groups", labelSuffix).c_str(),
                        freeListGroupsDiffers_.isTrue(), old_->getFreeListGroups(), new_->getFreeListGroups());
    if (!bufferPoolDiffers_.isNull())
        writePropertyRow(out, level, indent, rowLabel(L"Buffer Pool", labelSuffix).c_str(), bufferPoolDiffers_.isTrue(),
                         L"string", old_->getBufferPoolText(), new_->getBufferPoolText());
}

} // namespace orvo::delta
