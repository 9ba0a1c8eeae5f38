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
#include "schema/Table.h"
#include "schema/TableOrg.h"

#include <ostream>

namespace orvo::delta {

namespace {

unsigned bit(const bdt::Boolean& flag, unsigned value)
{
    return flag.isTrue() ? value : 0;
}

} // namespace

unsigned DbBrenix::getBlockAttributeChanges(const BlockAttributesDelta& delta) const
{
    if (!options_.includeBlockAttributes) {
        return 0;
    }
    return bit(delta.getPctFreeDiffers(), 0x1) | bit(delta.getPctUsedDiffers(), 0x2) |
           bit(delta.getIniTransDiffers(), 0x4) | bit(delta.getMaxTransDiffers(), 0x8);
}

unsigned DbBrenix::getStorageChanges(const StorageDelta& delta) const
{
    if (!options_.includeSegmentStorage) {
        return 0;
    }
    return bit(delta.getInitialExtentDiffers(), 0x10) | bit(delta.getNextExtentDiffers(), 0x20) |
           bit(delta.getPctIncreaseDiffers(), 0x40) | bit(delta.getMinExtentsDiffers(), 0x80) |
           bit(delta.getMaxExtentsDiffers(), 0x100) | bit(delta.getFreeListsDiffers(), 0x200) |
           bit(delta.getFreeListGroupsDiffers(), 0x400) | bit(delta.getBufferPoolDiffers(), 0x800);
}

unsigned DbBrenix::getSegmentAttributeChanges(const SegmentAttributesDelta& delta) const
{
    unsigned changes = 0;
    if (options_.includeBlockAttributes && delta.getBlockAttributesDelta() != nullptr) {
        changes |= getBlockAttributeChanges(*delta.getBlockAttributesDelta());
    }
    if (options_.includeSegmentStorage && delta.getStorageDelta() != nullptr) {
        changes |= getStorageChanges(*delta.getStorageDelta());
    }
    if (options_.includePlacement && delta.getPlacementDelta() != nullptr) {
        changes |= 0x2000;
    }
    return changes;
}

bool DbBrenix::segmentAttributesRequireRebuild(const SegmentAttributesDelta& delta, unsigned mask) const
{
    struct Test {
        unsigned bit;
        bdt::Boolean flag;
        const wchar_t* reason;
    };
    auto firstOf = [&](std::initializer_list<Test> tests) {
        for (const Test& test : tests) {
            if ((mask & test.bit) != 0 && test.flag.isTrue()) {
                *log_ << L"    >> Changed " << test.reason << L" requires re-build.\n";
                return true;
            }
        }
        return false;
    };
    if (options_.includePlacement && delta.getPlacementDelta() != nullptr && (mask & 0x2000) != 0) {
        *log_ << L"    >> Changed TABLESPACE requires re-build.\n";
        return true;
    }
    if (options_.includeBlockAttributes && delta.getBlockAttributesDelta() != nullptr) {
        const BlockAttributesDelta& block = *delta.getBlockAttributesDelta();
        if (firstOf({{0x1, block.getPctFreeDiffers(), L"PCT-FREE"},
                     {0x2, block.getPctUsedDiffers(), L"PCT-USED"},
                     {0x4, block.getIniTransDiffers(), L"INITRANS"},
                     {0x8, block.getMaxTransDiffers(), L"MAXTRANS"}})) {
            return true;
        }
    }
    if (options_.includeSegmentStorage && delta.getStorageDelta() != nullptr) {
        const StorageDelta& storage = *delta.getStorageDelta();
        if (firstOf({{0x10, storage.getInitialExtentDiffers(), L"INITIAL EXTENT"},
                     {0x20, storage.getNextExtentDiffers(), L"NEXT EXTENT"},
                     {0x80, storage.getMinExtentsDiffers(), L"MIN EXTENTS"},
                     {0x100, storage.getMaxExtentsDiffers(), L"MAX EXTENTS"},
                     {0x40, storage.getPctIncreaseDiffers(), L"PCT-INCREASE"},
                     {0x200, storage.getFreeListsDiffers(), L"FREE-LISTS"},
                     {0x400, storage.getFreeListGroupsDiffers(), L"FREE-LIST GROUPS"},
                     {0x800, storage.getBufferPoolDiffers(), L"BUFFER-POOL"}})) {
            return true;
        }
    }
    return false;
}

unsigned DbBrenix::getTableAlterations(const TableDelta& delta) const
{
    const TableOrgDelta* organisation = delta.getOrganizationDelta();
    if (organisation == nullptr) {
        return 0;
    }
    switch (delta.getOld()->getOrganizationType()) {
    case schema::tableorg::kHeap:
        if (const auto* heap = dynamic_cast<const TableOrgHeapDelta*>(organisation)) {
            unsigned changes = 0;
            if (heap->getSegmentAttributesDelta() != nullptr) {
                changes |= getSegmentAttributeChanges(*heap->getSegmentAttributesDelta());
            }
            return changes | bit(heap->getMonitoringDiffers(), 0x10000) | bit(heap->getLoggingDiffers(), 0x20000) |
                   bit(heap->getParallelismDiffers(), 0x40000) | bit(heap->getCachedDiffers(), 0x80000);
        }
        return 0;
    case schema::tableorg::kTemporary:
        if (const auto* temporary = dynamic_cast<const TableOrgTempDelta*>(organisation)) {
            return bit(temporary->getCachedDiffers(), 0x80000);
        }
        return 0;
    case schema::tableorg::kClustered:
        if (const auto* clustered = dynamic_cast<const TableOrgClusteredDelta*>(organisation)) {
            return bit(clustered->getMonitoringDiffers(), 0x10000);
        }
        return 0;
    case schema::tableorg::kIndexOrganized:
        if (const auto* iot = dynamic_cast<const TableOrgIotDelta*>(organisation)) {
            return bit(iot->getMonitoringDiffers(), 0x10000);
        }
        return 0;
    case schema::tableorg::kExternal:
        if (const auto* external = dynamic_cast<const TableOrgExternalDelta*>(organisation)) {
            return bit(external->getDefaultDirectoryDiffers(), 0x20000) |
                   bit(external->getAccessParametersDiffers(), 0x40000) |
                   bit(external->getLocationsDiffers(), 0x80000) | bit(external->getRejectLimitDiffers(), 0x100000);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace orvo::delta
