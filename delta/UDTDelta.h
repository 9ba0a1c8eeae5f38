// How two user-defined types differ: owner, name, specification, body and the specification's grants.
#pragma once

#include "delta/DeclBodyDelta.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class UDT;
}

namespace orvo::delta {

class DeltaOptions;

class UDTDelta : public DeclBodyDelta {
public:
    /// Flags null, part states NotCompared, no children.
    UDTDelta(const schema::UDT* oldObj, const schema::UDT* newObj) noexcept;
    ~UDTDelta() override;

    /// Null when the pair is equivalent. Grants are compared only when both specifications exist.
    static std::unique_ptr<Delta> compare(const schema::UDT* oldObj, const schema::UDT* newObj,
                                          const DeltaOptions& options);

    const schema::UDT* getOld() const noexcept { return old_; }
    const schema::UDT* getNew() const noexcept { return new_; }

    /// The "udt" element; nothing when equivalent.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    static PartOptions partOptions(const DeltaOptions& options);

    const schema::UDT* old_;
    const schema::UDT* new_;
};

} // namespace orvo::delta
