// How two packages differ: owner, name, specification, body and the specification's grants.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PUDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class StoredPackage;
}

namespace orvo::delta {

class DeltaOptions;

class PkgDelta : public Delta {
public:
    /// Flags null, part states NotCompared, no children.
    PkgDelta(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj) noexcept;
    ~PkgDelta() override;

    /// Null when the pair is equivalent. Grants are compared only when both specifications exist.
    static std::unique_ptr<Delta> compare(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj,
                                          const DeltaOptions& options);

    const schema::StoredPackage* getOld() const noexcept { return old_; }
    const schema::StoredPackage* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    /// A DeltaState code.
    int getSpecState() const noexcept { return specState_; }
    /// Null unless both specifications were compared and differ.
    const PUDelta* getSpecDelta() const noexcept { return spec_.get(); }
    /// A DeltaState code.
    int getBodyState() const noexcept { return bodyState_; }
    /// Null unless both bodies were compared and differ.
    const PUDelta* getBodyDelta() const noexcept { return body_.get(); }
    /// The part's flag; null without the part's delta.
    bdt::Boolean getSpecWrappedDiffers() const noexcept;
    bdt::Boolean getSpecSourceDiffers() const noexcept;
    bdt::Boolean getBodyWrappedDiffers() const noexcept;
    bdt::Boolean getBodySourceDiffers() const noexcept;
    /// Null when the grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    bool isEquivalent() const noexcept;

    /// The "package" element; "<package/>" alone when equivalent.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::StoredPackage* old_;
    const schema::StoredPackage* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    int specState_ = NotCompared;
    std::unique_ptr<PUDelta> spec_;
    int bodyState_ = NotCompared;
    std::unique_ptr<PUDelta> body_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
