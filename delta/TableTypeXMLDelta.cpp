/*
 * Compares two XMLType tables by object ID generation, by whether they have an XML schema URL and,
 * if both have one, by the details of that schema. compare records each result in a three-state
 * flag, where null means not compared, and returns null if no flag is true. writeProperties turns
 * the flags into rows and reads the values from the tables themselves, which must therefore
 * outlive the delta.
 */
#include "delta/TableTypeXMLDelta.h"

#include "delta/Deltaserialize.h"
#include "schema/XmlTypeTable.h"

#include <string>

namespace orvo::delta {

namespace {

// Uses the same test as compare, an empty or non-empty schema URL, so the displayed text agrees
// with the storage flag.
std::wstring storeAsText(const schema::XmlTypeTable& type)
{
    return type.getXmlSchemaUrl().empty() ? L"CLOB" : L"OBJECT RELATIONAL";
}

} // namespace

TableTypeXMLDelta::TableTypeXMLDelta(const schema::XmlTypeTable* oldType, const schema::XmlTypeTable* newType) noexcept
    : old_(oldType), new_(newType)
{
}

TableTypeXMLDelta::~TableTypeXMLDelta() = default;

std::unique_ptr<TableTypeXMLDelta> TableTypeXMLDelta::compare(const schema::XmlTypeTable* oldType,
                                                              const schema::XmlTypeTable* newType, const DeltaOptions&)
{
    ORVO_DELTA_ASSERT(oldType && newType);
    TableTypeXMLDelta delta(oldType, newType);
    delta.generatedObjectIdDiffers_ = oldType->isGeneratedObjectId() != newType->isGeneratedObjectId();
    const bool oldStored = !oldType->getXmlSchemaUrl().empty();
    const bool newStored = !newType->getXmlSchemaUrl().empty();
    // Compares the two yes/no answers and not the URLs, so two tables with different non-empty
    // URLs still count as stored alike.
    delta.storeAsDiffers_ = oldStored != newStored;
    // If only one side has a URL, the three schema flags stay null and their rows are left out.
    // For example, an empty old URL and a set new one give a true storage flag and the row CLOB
    // against OBJECT RELATIONAL, with no schema rows.
    if (oldStored && newStored) {
        delta.xmlSchemaUrlDiffers_ = oldType->getXmlSchemaUrl() != newType->getXmlSchemaUrl();
        delta.xmlElementNameDiffers_ = oldType->getXmlElementName() != newType->getXmlElementName();
        delta.xmlSchemaOwnerDiffers_ = oldType->getXmlSchemaOwner() != newType->getXmlSchemaOwner();
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableTypeXMLDelta>(delta);
}

// Null flags count as no difference, so schema details that were skipped cannot make the tables
// differ.
bool TableTypeXMLDelta::anyDiffers() const
{
    return generatedObjectIdDiffers_.isTrue() || storeAsDiffers_.isTrue() || xmlSchemaUrlDiffers_.isTrue() ||
           xmlSchemaOwnerDiffers_.isTrue() || xmlElementNameDiffers_.isTrue();
}

void TableTypeXMLDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*,
                                        bool) const
{
    if (isEquivalent())
        return;
    // This row and the next need no null check, because compare sets both flags for every pair.
    writeBooleanRow(out, level, indent, L"Generated Object ID?", generatedObjectIdDiffers_.isTrue(),
                    old_->isGeneratedObjectId(), new_->isGeneratedObjectId());
    writePropertyRow(out, level, indent, L"Store As", storeAsDiffers_.isTrue(), L"string", storeAsText(*old_),
                     storeAsText(*new_));
    // Tests for null and not for true: once schema details were compared, equal values are written
    // too, marked as not differing.
    if (!xmlSchemaOwnerDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"XML Schema Owner", xmlSchemaOwnerDiffers_.isTrue(),
                           old_->getXmlSchemaOwner(), new_->getXmlSchemaOwner());
    if (!xmlSchemaUrlDiffers_.isNull())
        writePropertyRow(out, level, indent, L"XML Schema URL", xmlSchemaUrlDiffers_.isTrue(), L"string",
                         old_->getXmlSchemaUrl(), new_->getXmlSchemaUrl());
    if (!xmlElementNameDiffers_.isNull())
        writePropertyRow(out, level, indent, L"XML Element Name", xmlElementNameDiffers_.isTrue(), L"string",
                         old_->getXmlElementName(), new_->getXmlElementName());
}

} // namespace orvo::delta
