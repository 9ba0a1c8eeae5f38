// What packages and types share in a comparison: owner, name, specification, body and the specification's
// grants.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PUDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class ProgramUnit;
class SchemaObject;
class StoredProgram;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

class DeclBodyDelta : public Delta {
public:
    /// The kind's switches of the compare options.
    struct PartOptions {
        bool declInclude = false;
        bool declSource = false;
        bool declValid = false;
        bool bodyInclude = false;
        bool bodySource = false;
        bool bodyValid = false;
        bool grants = false;
        bool grantOption = false;
    };

    ~DeclBodyDelta() override;

    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    /// A DeltaState code.
    DeltaState getSpecState() const noexcept { return specState_; }
    /// Null unless both specifications were compared and differ.
    const PUDelta* getSpecDelta() const noexcept { return spec_.get(); }
    /// A DeltaState code.
    DeltaState getBodyState() const noexcept { return bodyState_; }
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

protected:
    /// Flags null, part states NotCompared, no children.
    DeclBodyDelta() noexcept = default;

    /// Grants are compared only when both specifications exist: they are the object's.
    void compareParts(const schema::SchemaObject& oldObj, const schema::SchemaObject& newObj,
                      const schema::StoredProgram* oldDecl, const schema::StoredProgram* newDecl,
                      const schema::ProgramUnit* oldBody, const schema::ProgramUnit* newBody,
                      const DeltaOptions& options, const PartOptions& parts);
    /// The element under `tag` with name, owner and state, its two parts and the grants.
    void writeElement(std::wostream& out, const wchar_t* tag, const schema::SchemaObject& oldObj,
                      const schema::StoredProgram* oldDecl, const schema::StoredProgram* newDecl, unsigned level,
                      unsigned indent, const DeltaOptions* options, bool includeTextDetails,
                      const PartOptions& parts) const;

private:
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    DeltaState specState_ = DeltaState::NotCompared;
    std::unique_ptr<PUDelta> spec_;
    DeltaState bodyState_ = DeltaState::NotCompared;
    std::unique_ptr<PUDelta> body_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
