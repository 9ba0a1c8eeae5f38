// How the table types of two XMLType tables differ: object IDs, storage and XML schema.
#pragma once

#include "delta/TableOfTypeDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
class XmlTypeTable;
}

namespace orvo::delta {

class TableTypeXMLDelta : public TableOfTypeDelta {
public:
    TableTypeXMLDelta(const schema::XmlTypeTable* oldType, const schema::XmlTypeTable* newType) noexcept;
    TableTypeXMLDelta(const TableTypeXMLDelta&) = default;
    ~TableTypeXMLDelta() override;

    /// Null when equivalent. The schema URL, owner and element name are compared only when both
    /// tables are stored by an XML schema.
    static std::unique_ptr<TableTypeXMLDelta> compare(const schema::XmlTypeTable* oldType,
                                                      const schema::XmlTypeTable* newType, const DeltaOptions& options);

    const schema::XmlTypeTable* getOld() const noexcept { return old_; }
    const schema::XmlTypeTable* getNew() const noexcept { return new_; }
    bdt::Boolean getGeneratedObjectIdDiffers() const noexcept { return generatedObjectIdDiffers_; }
    bdt::Boolean getStoreAsDiffers() const noexcept { return storeAsDiffers_; }
    bdt::Boolean getXmlSchemaUrlDiffers() const noexcept { return xmlSchemaUrlDiffers_; }
    bdt::Boolean getXmlSchemaOwnerDiffers() const noexcept { return xmlSchemaOwnerDiffers_; }
    bdt::Boolean getXmlElementNameDiffers() const noexcept { return xmlElementNameDiffers_; }

    bool anyDiffers() const override;
    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;

private:
    const schema::XmlTypeTable* old_;
    const schema::XmlTypeTable* new_;
    bdt::Boolean generatedObjectIdDiffers_;
    bdt::Boolean storeAsDiffers_;
    bdt::Boolean xmlSchemaUrlDiffers_;
    bdt::Boolean xmlSchemaOwnerDiffers_;
    bdt::Boolean xmlElementNameDiffers_;
};

} // namespace orvo::delta
