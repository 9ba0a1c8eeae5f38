// How two stand-alone functions or procedures differ: owner, name, definition text and grants.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PUDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class StoredProgram;
}

namespace orvo::delta {

class DeltaOptions;

class ProcDelta : public Delta {
public:
    /// Flags null, definition state NotCompared, no children.
    ProcDelta(const schema::StoredProgram* oldObj, const schema::StoredProgram* newObj) noexcept;
    ~ProcDelta() override;

    /// Null when the pair is equivalent. The valid state is compared only together with the source.
    static std::unique_ptr<Delta> compare(const schema::StoredProgram* oldObj, const schema::StoredProgram* newObj,
                                          const DeltaOptions& options);

    const schema::StoredProgram* getOld() const noexcept { return old_; }
    const schema::StoredProgram* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    /// NotCompared, Equal or NotEqual.
    DeltaState getDefinitionState() const noexcept { return definitionState_; }
    /// Null when the texts were not compared or are equivalent.
    const PUDelta* getDefinitionDelta() const noexcept { return definition_.get(); }
    /// The definition's flag; null without a definition delta.
    bdt::Boolean getDefinitionWrappedDiffers() const noexcept;
    bdt::Boolean getDefinitionSourceDiffers() const noexcept;
    /// Null when the grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    bool isEquivalent() const noexcept;

    /// Nothing when equivalent, else the "procedure" or "function" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::StoredProgram* old_;
    const schema::StoredProgram* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    DeltaState definitionState_ = DeltaState::NotCompared;
    std::unique_ptr<PUDelta> definition_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
