// How the storage clauses of two segments differ under the storage mask.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class Storage;
}

namespace orvo::delta {

class DeltaOptions;

class StorageDelta : public Delta {
public:
    StorageDelta(const schema::Storage* oldStorage, const schema::Storage* newStorage) noexcept;
    StorageDelta(const StorageDelta&) = default;
    ~StorageDelta() override;

    /// Compares the properties whose bit is set in physical/storage, MAXEXTENTS by its raw value;
    /// null when none differs.
    static std::unique_ptr<StorageDelta> compare(const schema::Storage* oldStorage, const schema::Storage* newStorage,
                                                 const DeltaOptions& options);

    const schema::Storage* getOld() const noexcept { return old_; }
    const schema::Storage* getNew() const noexcept { return new_; }
    bdt::Boolean getInitialExtentDiffers() const noexcept { return initialExtentDiffers_; }
    bdt::Boolean getNextExtentDiffers() const noexcept { return nextExtentDiffers_; }
    bdt::Boolean getMinExtentsDiffers() const noexcept { return minExtentsDiffers_; }
    bdt::Boolean getMaxExtentsDiffers() const noexcept { return maxExtentsDiffers_; }
    bdt::Boolean getPctIncreaseDiffers() const noexcept { return pctIncreaseDiffers_; }
    bdt::Boolean getFreeListsDiffers() const noexcept { return freeListsDiffers_; }
    bdt::Boolean getFreeListGroupsDiffers() const noexcept { return freeListGroupsDiffers_; }
    bdt::Boolean getBufferPoolDiffers() const noexcept { return bufferPoolDiffers_; }
    bool isEquivalent() const noexcept;

    /// The rows of the compared properties; each label gets the suffix when one is given.
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails, const char* labelSuffix) const;

private:
    const schema::Storage* old_;
    const schema::Storage* new_;
    bdt::Boolean initialExtentDiffers_;
    bdt::Boolean nextExtentDiffers_;
    bdt::Boolean minExtentsDiffers_;
    bdt::Boolean maxExtentsDiffers_;
    bdt::Boolean pctIncreaseDiffers_;
    bdt::Boolean freeListsDiffers_;
    bdt::Boolean freeListGroupsDiffers_;
    bdt::Boolean bufferPoolDiffers_;
};

} // namespace orvo::delta
