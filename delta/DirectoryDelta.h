// How two directories of the same name differ, grants included.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class Directory;
}

namespace orvo::delta {

class DeltaOptions;

class DirectoryDelta : public Delta {
public:
    /// Every flag null, no grants delta.
    DirectoryDelta(const schema::Directory* oldObj, const schema::Directory* newObj) noexcept;
    ~DirectoryDelta() override;
    DirectoryDelta(DirectoryDelta&&) noexcept = default;

    /// Null when the pair is equivalent.
    static std::unique_ptr<Delta> compare(const schema::Directory* oldObj, const schema::Directory* newObj,
                                          const DeltaOptions& options);

    const schema::Directory* getOld() const noexcept { return old_; }
    const schema::Directory* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getPathDiffers() const noexcept { return pathDiffers_; }
    /// Null when the grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept { return !anyDiffers() && !grantsDelta_; }

    /// The "directory" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::Directory* old_;
    const schema::Directory* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean pathDiffers_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
