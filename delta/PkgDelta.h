// How two packages differ: owner, name, specification, body and the specification's grants.
#pragma once

#include "delta/DeclBodyDelta.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class StoredPackage;
}

namespace orvo::delta {

class DeltaOptions;

class PkgDelta : public DeclBodyDelta {
public:
    /// Flags null, part states NotCompared, no children.
    PkgDelta(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj) noexcept;
    ~PkgDelta() override;

    /// Null when the pair is equivalent. Grants are compared only when both specifications exist.
    static std::unique_ptr<Delta> compare(const schema::StoredPackage* oldObj, const schema::StoredPackage* newObj,
                                          const DeltaOptions& options);

    const schema::StoredPackage* getOld() const noexcept { return old_; }
    const schema::StoredPackage* getNew() const noexcept { return new_; }

    /// The "package" element; "<package/>" alone when equivalent.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    static PartOptions partOptions(const DeltaOptions& options);

    const schema::StoredPackage* old_;
    const schema::StoredPackage* new_;
};

} // namespace orvo::delta
