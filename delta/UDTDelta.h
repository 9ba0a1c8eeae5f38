// How two user-defined types differ: owner, name, specification, body and the specification's grants.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PUDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class UDT;
}

namespace orvo::delta {

class DeltaOptions;

class UDTDelta : public Delta {
public:
    /// Flags null, part states NotCompared, no children.
    UDTDelta(const schema::UDT* oldObj, const schema::UDT* newObj) noexcept;
    ~UDTDelta() override;

    /// Null when the pair is equivalent. Grants are compared only when both specifications exist.
    static std::unique_ptr<Delta> compare(const schema::UDT* oldObj, const schema::UDT* newObj,
                                          const DeltaOptions& options);

    const schema::UDT* getOld() const noexcept { return old_; }
    const schema::UDT* getNew() const noexcept { return new_; }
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

    /// The "udt" element; nothing when equivalent.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::UDT* old_;
    const schema::UDT* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    int specState_ = NotCompared;
    std::unique_ptr<PUDelta> spec_;
    int bodyState_ = NotCompared;
    std::unique_ptr<PUDelta> body_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
