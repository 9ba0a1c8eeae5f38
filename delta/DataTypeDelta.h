// How two data types differ under the common compare options; shared by table, cluster and view columns.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class DataType;
}

namespace orvo::delta {

class DeltaOptions;

class DataTypeDelta : public Delta {
public:
    /// Type differs false, every flag null.
    DataTypeDelta(const schema::DataType* oldType, const schema::DataType* newType) noexcept;
    DataTypeDelta(const DataTypeDelta&) = default;
    ~DataTypeDelta() override;

    /// Null when the two types are equivalent. Families are compared first; a different family or
    /// code sets only the type flag.
    static std::unique_ptr<DataTypeDelta> compare(const schema::DataType* oldType, const schema::DataType* newType,
                                                  const DeltaOptions& options);

    const schema::DataType* getOld() const noexcept { return old_; }
    const schema::DataType* getNew() const noexcept { return new_; }
    bool getTypeDiffers() const noexcept { return typeDiffers_; }
    bdt::Boolean getTypeOwnerDiffers() const noexcept { return typeOwnerDiffers_; }
    bdt::Boolean getTypeNameDiffers() const noexcept { return typeNameDiffers_; }
    bdt::Boolean getIsReferenceDiffers() const noexcept { return isReferenceDiffers_; }
    bdt::Boolean getLengthDiffers() const noexcept { return lengthDiffers_; }
    bdt::Boolean getLengthInCharsDiffers() const noexcept { return lengthInCharsDiffers_; }
    bdt::Boolean getPrecisionDiffers() const noexcept { return precisionDiffers_; }
    bdt::Boolean getScaleDiffers() const noexcept { return scaleDiffers_; }
    bdt::Boolean getSecondsPrecisionDiffers() const noexcept { return secondsPrecisionDiffers_; }
    bdt::Boolean getIntervalOfDiffers() const noexcept { return intervalOfDiffers_; }
    bdt::Boolean getIntervalToDiffers() const noexcept { return intervalToDiffers_; }

    /// The type flag is false and no other flag is true.
    bool isEquivalent() const noexcept;

    /// The "data-type" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    void compareNumeric(const DeltaOptions& options);
    void compareSameCode(const DeltaOptions& options);

    const schema::DataType* old_;
    const schema::DataType* new_;
    bool typeDiffers_ = false;
    bdt::Boolean typeOwnerDiffers_;
    bdt::Boolean typeNameDiffers_;
    bdt::Boolean isReferenceDiffers_;
    bdt::Boolean lengthDiffers_;
    bdt::Boolean lengthInCharsDiffers_;
    bdt::Boolean precisionDiffers_;
    bdt::Boolean scaleDiffers_;
    bdt::Boolean secondsPrecisionDiffers_;
    bdt::Boolean intervalOfDiffers_;
    bdt::Boolean intervalToDiffers_;
};

} // namespace orvo::delta
