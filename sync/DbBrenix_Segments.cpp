// Segment attribute tests and the table alteration mask.
#include "sync/DbBrenix.h"

#include "delta/BlockAttributesDelta.h"
#include "delta/SegmentAttributesDelta.h"
#include "delta/StorageDelta.h"
#include "delta/TableDelta.h"
#include "delta/TableOrgClusteredDelta.h"
#include "delta/TableOrgExternalDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "delta/TableOrgIotDelta.h"
#include "delta/TableOrgTempDelta.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"

#include <ostream>

namespace orvo::delta {

namespace {

namespace physflag = schema::physflag;
namespace extparam = schema::extparam;
namespace alterflag = schema::alterflag;

// Turns the differences found in a table's or segment's attributes into bit masks, and decides
// against a mask whether a change forces a re-build. The mask functions build on each other:
// getTableAlterations goes by the table's organisation and, for a heap table, folds in
// getSegmentAttributeChanges, which in turn gathers the block attribute and storage bits. The
// options act as a filter throughout: a group of attributes that is switched off neither sets bits
// nor asks for a re-build. The re-build test also writes its reason to the log.
unsigned bit(const bdt::Boolean& flag, unsigned value)
{
    return flag.isTrue() ? value : 0;
}

} // namespace

// Every differing attribute sets its own bit, so several can stand in one result: if only PCTFREE
// and INITRANS differ, it is kPctFree | kIniTrans.
unsigned DbBrenix::getBlockAttributeChanges(const BlockAttributesDelta& delta) const
{
    // Tested here as well as in getSegmentAttributeChanges, so that a direct call obeys the option
    // too.
    if (!options_.includeBlockAttributes) {
        return 0;
    }
    return bit(delta.getPctFreeDiffers(), physflag::kPctFree) | bit(delta.getPctUsedDiffers(), physflag::kPctUsed) |
           bit(delta.getIniTransDiffers(), physflag::kIniTrans) | bit(delta.getMaxTransDiffers(), physflag::kMaxTrans);
}

// Works as getBlockAttributeChanges does, under its own option; 0 means either that nothing
// differs or that storage is not compared.
unsigned DbBrenix::getStorageChanges(const StorageDelta& delta) const
{
    if (!options_.includeSegmentStorage) {
        return 0;
    }
    return bit(delta.getInitialExtentDiffers(), physflag::kInitial) |
           bit(delta.getNextExtentDiffers(), physflag::kNext) |
           bit(delta.getPctIncreaseDiffers(), physflag::kPctIncrease) |
           bit(delta.getMinExtentsDiffers(), physflag::kMinExtents) |
           bit(delta.getMaxExtentsDiffers(), physflag::kMaxExtents) |
           bit(delta.getFreeListsDiffers(), physflag::kFreeLists) |
           bit(delta.getFreeListGroupsDiffers(), physflag::kFreeListGroups) |
           bit(delta.getBufferPoolDiffers(), physflag::kBufferPool);
}

// Joins the three groups into one mask. A missing sub-delta adds nothing, and the null tests must
// stay ahead of the dereferences.
unsigned DbBrenix::getSegmentAttributeChanges(const SegmentAttributesDelta& delta) const
{
    unsigned changes = 0;
    if (options_.includeBlockAttributes && delta.getBlockAttributesDelta() != nullptr) {
        changes |= getBlockAttributeChanges(*delta.getBlockAttributesDelta());
    }
    if (options_.includeSegmentStorage && delta.getStorageDelta() != nullptr) {
        changes |= getStorageChanges(*delta.getStorageDelta());
    }
    // Placement has no flags of its own to ask: the mere presence of its delta counts as a changed
    // tablespace.
    if (options_.includePlacement && delta.getPlacementDelta() != nullptr) {
        changes |= physflag::kTablespace;
    }
    return changes;
}

// The mask names the attributes whose change the caller cannot accept without a re-build. A
// difference outside it is ignored: with a mask of kInitial alone, a changed NEXT EXTENT still
// gives false.
bool DbBrenix::segmentAttributesRequireRebuild(const SegmentAttributesDelta& delta, unsigned mask) const
{
    struct Test {
        unsigned bit;
        bdt::Boolean flag;
        const wchar_t* reason;
    };
    // Stops at the first hit, so the log gets one reason per call even when several attributes
    // would force the re-build. The order of the entries therefore decides which reason is shown.
    auto firstOf = [&](std::initializer_list<Test> tests) {
        for (const Test& test : tests) {
            // Both conditions are needed: the caller's mask must hold the attribute's bit, and the
            // attribute must really differ.
            if ((mask & test.bit) != 0 && test.flag.isTrue()) {
                *log_ << L"    >> Changed " << test.reason << L" requires re-build.\n";
                return true;
            }
        }
        return false;
    };
    // Placement is tested first and without firstOf, since it has no difference flag, only a delta
    // that is there or not.
    if (options_.includePlacement && delta.getPlacementDelta() != nullptr && (mask & physflag::kTablespace) != 0) {
        *log_ << L"    >> Changed TABLESPACE requires re-build.\n";
        return true;
    }
    if (options_.includeBlockAttributes && delta.getBlockAttributesDelta() != nullptr) {
        const BlockAttributesDelta& block = *delta.getBlockAttributesDelta();
        if (firstOf({{physflag::kPctFree, block.getPctFreeDiffers(), L"PCT-FREE"},
                     {physflag::kPctUsed, block.getPctUsedDiffers(), L"PCT-USED"},
                     {physflag::kIniTrans, block.getIniTransDiffers(), L"INITRANS"},
                     {physflag::kMaxTrans, block.getMaxTransDiffers(), L"MAXTRANS"}})) {
            return true;
        }
    }
    if (options_.includeSegmentStorage && delta.getStorageDelta() != nullptr) {
        const StorageDelta& storage = *delta.getStorageDelta();
        // Each entry must pair a bit with the getter of the same attribute, as getStorageChanges
        // does; a mismatch would test one attribute and report another.
        if (firstOf({{physflag::kInitial, storage.getInitialExtentDiffers(), L"INITIAL EXTENT"},
                     {physflag::kNext, storage.getNextExtentDiffers(), L"NEXT EXTENT"},
                     {physflag::kMinExtents, storage.getMinExtentsDiffers(), L"MIN EXTENTS"},
                     {physflag::kMaxExtents, storage.getMaxExtentsDiffers(), L"MAX EXTENTS"},
                     {physflag::kPctIncrease, storage.getPctIncreaseDiffers(), L"PCT-INCREASE"},
                     {physflag::kFreeLists, storage.getFreeListsDiffers(), L"FREE-LISTS"},
                     {physflag::kFreeListGroups, storage.getFreeListGroupsDiffers(), L"FREE-LIST GROUPS"},
                     {physflag::kBufferPool, storage.getBufferPoolDiffers(), L"BUFFER-POOL"}})) {
            return true;
        }
    }
    return false;
}

// The bits come from different flag sets depending on the organisation, so a caller must know the
// organisation to read the result. Without an organisation delta the result is 0.
unsigned DbBrenix::getTableAlterations(const TableDelta& delta) const
{
    const TableOrgDelta* organisation = delta.getOrganizationDelta();
    if (organisation == nullptr) {
        return 0;
    }
    // The old table's organisation chooses the branch, and the dynamic_cast then confirms that the
    // delta is of the matching class. If it is not, the branch gives 0 instead of reading a wrong
    // type.
    switch (delta.getOld()->getOrganizationType()) {
    case schema::tableorg::kHeap:
        if (const auto* heap = dynamic_cast<const TableOrgHeapDelta*>(organisation)) {
            unsigned changes = 0;
            if (heap->getSegmentAttributesDelta() != nullptr) {
                changes |= getSegmentAttributeChanges(*heap->getSegmentAttributesDelta());
            }
            // Segment bits and alter bits share this one mask, so a physflag value used here must
            // not coincide with one of these alterflag values.
            return changes | bit(heap->getMonitoringDiffers(), alterflag::kMonitoring) |
                   bit(heap->getLoggingDiffers(), alterflag::kLogging) |
                   bit(heap->getParallelismDiffers(), alterflag::kParallel) |
                   bit(heap->getCachedDiffers(), alterflag::kCache);
        }
        return 0;
    case schema::tableorg::kTemporary:
        if (const auto* temporary = dynamic_cast<const TableOrgTempDelta*>(organisation)) {
            return bit(temporary->getCachedDiffers(), alterflag::kCache);
        }
        return 0;
    case schema::tableorg::kClustered:
        if (const auto* clustered = dynamic_cast<const TableOrgClusteredDelta*>(organisation)) {
            return bit(clustered->getMonitoringDiffers(), alterflag::kMonitoring);
        }
        return 0;
    case schema::tableorg::kIndexOrganized:
        if (const auto* iot = dynamic_cast<const TableOrgIotDelta*>(organisation)) {
            return bit(iot->getMonitoringDiffers(), alterflag::kMonitoring);
        }
        return 0;
    case schema::tableorg::kExternal:
        if (const auto* external = dynamic_cast<const TableOrgExternalDelta*>(organisation)) {
            // External tables report with extparam bits, which must not be tested against the
            // physflag or alterflag names.
            return bit(external->getDefaultDirectoryDiffers(), extparam::kDefaultDirectory) |
                   bit(external->getAccessParametersDiffers(), extparam::kAccessParameters) |
                   bit(external->getLocationsDiffers(), extparam::kLocations) |
                   bit(external->getRejectLimitDiffers(), extparam::kRejectLimit);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace orvo::delta
