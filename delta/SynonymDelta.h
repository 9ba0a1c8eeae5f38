// How two synonyms differ in name and target.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class Synonym;
}

namespace orvo::delta {

class DeltaOptions;

class SynonymDelta : public Delta {
public:
    /// Every flag null.
    SynonymDelta(const schema::Synonym* oldObj, const schema::Synonym* newObj) noexcept;
    ~SynonymDelta() override;
    SynonymDelta(const SynonymDelta&) = default;

    /// Null when the pair is equivalent. The new target owner is compared through the schema mapping.
    static std::unique_ptr<Delta> compare(const schema::Synonym* oldObj, const schema::Synonym* newObj,
                                          const DeltaOptions& options);

    const schema::Synonym* getOld() const noexcept { return old_; }
    const schema::Synonym* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getTargetOwnerDiffers() const noexcept { return targetOwnerDiffers_; }
    bdt::Boolean getTargetNameDiffers() const noexcept { return targetNameDiffers_; }
    bdt::Boolean getDatabaseLinkDiffers() const noexcept { return databaseLinkDiffers_; }

    /// Some flag is not null.
    bool anyCompared() const noexcept;
    /// Some flag is true.
    bool propertiesDiffer() const noexcept;
    bool isEquivalent() const noexcept { return !propertiesDiffer(); }

    /// The "synonym" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::Synonym* old_;
    const schema::Synonym* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean targetOwnerDiffers_;
    bdt::Boolean targetNameDiffers_;
    bdt::Boolean databaseLinkDiffers_;
};

} // namespace orvo::delta
