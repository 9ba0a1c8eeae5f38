// How the program texts of two units differ: valid state, wrapped state and source.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class ProgramUnit;
}

namespace orvo::delta {

class DeltaOptions;

class PUDelta : public Delta {
public:
    /// Every flag null.
    PUDelta(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit) noexcept;
    ~PUDelta() override;

    /// Null when no flag is true. The source is compared only when both units have one and their
    /// wrapped states agree; a wrapped old text is compared exactly.
    static std::unique_ptr<PUDelta> compare(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                            const DeltaOptions& options, bool compareSource, bool compareValid);

    /// The state of an optional part (specification, body) with its delta: Extra or Absent when
    /// one side lacks it, Equal when both do, else NotEqual with a delta or Equal without one.
    static DeltaState comparePart(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                  const DeltaOptions& options, bool compareSource, bool compareValid,
                                  std::unique_ptr<PUDelta>& delta);
    /// The part's delta element under `tag`; without a delta an empty element carrying the state,
    /// nothing for NotCompared.
    static void writePart(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, DeltaState state,
                          const PUDelta* delta, const DeltaOptions* options, bool includeTextDetails);

    const schema::ProgramUnit* getOld() const noexcept { return old_; }
    const schema::ProgramUnit* getNew() const noexcept { return new_; }
    bdt::Boolean getValidDiffers() const noexcept { return validDiffers_; }
    bdt::Boolean getWrappedDiffers() const noexcept { return wrappedDiffers_; }
    bdt::Boolean getSourceDiffers() const noexcept { return sourceDiffers_; }

    bool propertiesDiffer() const noexcept { return validDiffers_.isTrue() || wrappedDiffers_.isTrue(); }
    bool isEquivalent() const noexcept { return !propertiesDiffer() && !sourceDiffers_.isTrue(); }

    /// Nothing when equivalent, else the element `tag` with its properties and source.
    void writeXml(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::ProgramUnit* old_;
    const schema::ProgramUnit* new_;
    bdt::Boolean validDiffers_;
    bdt::Boolean wrappedDiffers_;
    bdt::Boolean sourceDiffers_;
};

} // namespace orvo::delta
