// How two libraries of the same name differ, grants included.
#pragma once

#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::schema {
class Library;
}

namespace orvo::delta {

class DeltaOptions;

class LibraryDelta : public Delta {
public:
    /// Every flag null, no grants delta.
    LibraryDelta(const schema::Library* oldObj, const schema::Library* newObj) noexcept;
    ~LibraryDelta() override;
    LibraryDelta(LibraryDelta&&) noexcept = default;

    /// Null when the pair is equivalent.
    static std::unique_ptr<Delta> compare(const schema::Library* oldObj, const schema::Library* newObj,
                                          const DeltaOptions& options);

    const schema::Library* getOld() const noexcept { return old_; }
    const schema::Library* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getDynamicDiffers() const noexcept { return dynamicDiffers_; }
    bdt::Boolean getFileSpecDiffers() const noexcept { return fileSpecDiffers_; }
    bdt::Boolean getAgentDbLinkDiffers() const noexcept { return agentDbLinkDiffers_; }
    bdt::Boolean getValidDiffers() const noexcept { return validDiffers_; }
    /// Null when the grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept { return !anyDiffers() && !grantsDelta_; }

    /// The "library" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::Library* old_;
    const schema::Library* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean dynamicDiffers_;
    bdt::Boolean fileSpecDiffers_;
    bdt::Boolean agentDbLinkDiffers_;
    bdt::Boolean validDiffers_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

/// Whether two operating-system paths differ: white space and NUL at both ends do not count, and
/// letter case only when not ignoreCase.
bool pathsDiffer(const std::wstring& oldPath, const std::wstring& newPath, bool ignoreCase) noexcept;

} // namespace orvo::delta
