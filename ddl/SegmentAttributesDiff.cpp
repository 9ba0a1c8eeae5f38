// The segment attributes that differ from a default, for partitions written against their partitioning.
#include "ddl/SegmentAttributesDiff.h"

#include "schema/SegmentAttributes.h"

namespace orvo::schema {

namespace {

// Resets `actual` to a default-constructed value only when the base holds a value equal to it. A
// null base clears nothing, so what the actual side sets on its own survives.
template <class Value> void clearWhenEqual(Value& actual, const Value& base)
{
    if (!base.isNull() && base == actual)
        actual = Value();
}

} // namespace

// An attribute left unset in the result either equals the base or was unset in `actual` too; the
// two cases look alike. With a base PctFree of 10, an actual 10 is cleared while an actual 20 is
// kept.
SegmentAttributes diffSegmentAttributes(const SegmentAttributes& base, const SegmentAttributes& actual)
{
    SegmentAttributes result;
    if (base.getTablespace().empty() || base.getTablespace() != actual.getTablespace())
        result.setTablespace(actual.getTablespace());

    // Edits a copy, so `actual` stays untouched and anything not compared below carries over
    // unchanged.
    BlockAttributes block = actual.getBlockAttributes();
    const BlockAttributes& baseBlock = base.getBlockAttributes();
    // One variable serves several attributes in turn, so each must be read, cleared and stored
    // before the next is read.
    bdt::NInteger value = block.getIniTrans();
    clearWhenEqual(value, baseBlock.getIniTrans());
    block.setIniTrans(value);
    value = block.getMaxTrans();
    clearWhenEqual(value, baseBlock.getMaxTrans());
    block.setMaxTrans(value);
    value = block.getPctFree();
    clearWhenEqual(value, baseBlock.getPctFree());
    block.setPctFree(value);
    value = block.getPctUsed();
    clearWhenEqual(value, baseBlock.getPctUsed());
    block.setPctUsed(value);
    result.setBlockAttributes(block);

    // Numbers compare by their encoded bytes.
    Storage storage = actual.getStorage();
    const Storage& baseStorage = base.getStorage();
    dbi::Number number = storage.getInitial();
    clearWhenEqual(number, baseStorage.getInitial());
    storage.setInitial(number);
    number = storage.getNext();
    clearWhenEqual(number, baseStorage.getNext());
    storage.setNext(number);
    bdt::Long extents = storage.getMinExtents();
    clearWhenEqual(extents, baseStorage.getMinExtents());
    storage.setMinExtents(extents);
    extents = storage.getMaxExtents();
    clearWhenEqual(extents, baseStorage.getMaxExtents());
    storage.setMaxExtents(extents);
    value = storage.getPctIncrease();
    clearWhenEqual(value, baseStorage.getPctIncrease());
    storage.setPctIncrease(value);
    value = storage.getFreeLists();
    clearWhenEqual(value, baseStorage.getFreeLists());
    storage.setFreeLists(value);
    value = storage.getFreeListGroups();
    clearWhenEqual(value, baseStorage.getFreeListGroups());
    storage.setFreeListGroups(value);
    // The buffer pool marks "unset" with a constant of its own, so the rule of clearWhenEqual is
    // spelled out here.
    if (baseStorage.getBufferPool() != Storage::kBufferPoolUnspecified &&
        baseStorage.getBufferPool() == storage.getBufferPool())
        storage.setBufferPool(Storage::kBufferPoolUnspecified);
    // Storage that has become empty is not handed over, whereas the block attributes are set even
    // when all were cleared.
    if (!storage.isEmpty())
        result.setStorage(storage);
    return result;
}

} // namespace orvo::schema
