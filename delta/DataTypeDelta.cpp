/*
 * Finds how two data types differ and renders the result as an XML element. The static compare()
 * picks a route by the family of the types, fills flags on a local delta and hands out a heap copy
 * only if some flag marks a difference. Apart from the plain type flag, the flags have three
 * states: null means not compared, false compared and equal, true different. The writer relies on
 * this and prints the row of such a property only when its flag is not null.
 */
#include "delta/DataTypeDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/CharacterDataType.h"
#include "schema/DataType.h"
#include "schema/IntervalDataType.h"
#include "schema/UserDataType.h"

#include <string>

namespace orvo::delta {

namespace {

using namespace schema::datatype;

bool isNumberWithoutPrecision(const schema::DataType& type)
{
    return type.getDataType() == kNumber && type.getPrecision().isNull();
}

bool isNumberOfScaleZero(const schema::DataType& type)
{
    return type.getDataType() == kNumber && type.getScale() == bdt::NInteger(0);
}

bool isFloating(int code)
{
    return code == kFloat || code == kBinaryFloat || code == kBinaryDouble;
}

// Either way round: one side matches `first`, the other is INTEGER.
template <class Pred>
bool pairsWithInteger(const schema::DataType& oldType, const schema::DataType& newType, Pred first)
{
    return (first(oldType) && newType.getDataType() == kInteger) ||
           (oldType.getDataType() == kInteger && first(newType));
}

const wchar_t* intervalFieldName(int field)
{
    // The table ends with a null entry, so walking it instead of indexing directly gives an empty
    // name for a negative or too large field code.
    const wchar_t* const* names = schema::IntervalDataType::getFieldNames();
    for (int index = 0; names[index]; ++index)
        if (index == field)
            return names[index];
    return L"";
}

} // namespace

DataTypeDelta::DataTypeDelta(const schema::DataType* oldType, const schema::DataType* newType) noexcept
    : old_(oldType), new_(newType)
{
}

DataTypeDelta::~DataTypeDelta() = default;

std::unique_ptr<DataTypeDelta> DataTypeDelta::compare(const schema::DataType* oldType, const schema::DataType* newType,
                                                      const DeltaOptions& options)
{
    // Both pointers are dereferenced below and kept by the delta without ownership, so the two
    // types have to outlive a returned result.
    ORVO_DELTA_ASSERT(oldType && newType);
    DataTypeDelta delta(oldType, newType);
    // The numeric family is tested before the type codes are compared, because under some options
    // two numeric types with different codes still count as equal. In the other families a
    // different code ends the comparison.
    if (oldType->getDataTypeClass() != newType->getDataTypeClass())
        delta.typeDiffers_ = true;
    else if (oldType->getDataTypeClass() == schema::datatypeclass::kNumeric)
        delta.compareNumeric(options);
    else if (oldType->getDataType() != newType->getDataType())
        delta.typeDiffers_ = true;
    else
        delta.compareSameCode(options);
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<DataTypeDelta>(delta);
}

void DataTypeDelta::compareNumeric(const DeltaOptions& options)
{
    const bool precision = options.getCommonNumericPrecision();
    const bool scale = options.getCommonNumericScale();
    // With both options off, numeric types are treated as equal whatever their codes.
    if (!precision && !scale)
        return;
    const int oldCode = old_->getDataType();
    const int newCode = new_->getDataType();
    // Different codes can still agree in what the chosen option looks at. With only the precision
    // option on, NUMBER without precision pairs with INTEGER. With only the scale option on,
    // NUMBER of scale 0 pairs with INTEGER, and the floating codes pair with each other, so FLOAT
    // against BINARY_DOUBLE is no difference while FLOAT against NUMBER is one. With both on, a
    // change of code is a difference. The precision and scale flags stay null here.
    if (oldCode != newCode) {
        if (precision && scale)
            typeDiffers_ = true;
        else if (precision)
            typeDiffers_ = !pairsWithInteger(*old_, *new_, isNumberWithoutPrecision);
        else
            typeDiffers_ =
                !pairsWithInteger(*old_, *new_, isNumberOfScaleZero) && !(isFloating(oldCode) && isFloating(newCode));
        return;
    }
    // Precision and scale are compared for NUMBER alone; two types that share another numeric code
    // leave here with no flag set.
    if (oldCode != kNumber)
        return;
    if (precision)
        precisionDiffers_ = old_->getPrecision() != new_->getPrecision();
    if (scale)
        scaleDiffers_ = old_->getScale() != new_->getScale();
}

void DataTypeDelta::compareSameCode(const DeltaOptions& options)
{
    // Reached only when both types have the same family and code, so the family of the old type
    // also justifies the casts of the new one.
    switch (old_->getDataTypeClass()) {
    case schema::datatypeclass::kCharacter: {
        const auto& oldChar = static_cast<const schema::CharacterDataType&>(*old_);
        const auto& newChar = static_cast<const schema::CharacterDataType&>(*new_);
        // The old type decides which option governs the length semantics.
        if (oldChar.isNational() ? options.getCommonNcharLengthType() : options.getCommonCharLengthType())
            lengthInCharsDiffers_ = oldChar.isLengthInChars() != newChar.isLengthInChars();
        if (options.getCommonCharacterLength())
            lengthDiffers_ = old_->getLength() != new_->getLength();
        break;
    }
    case schema::datatypeclass::kDateTime:
        precisionDiffers_ = old_->getPrecision() != new_->getPrecision();
        break;
    case schema::datatypeclass::kInterval: {
        const auto& oldInterval = static_cast<const schema::IntervalDataType&>(*old_);
        const auto& newInterval = static_cast<const schema::IntervalDataType&>(*new_);
        intervalOfDiffers_ = oldInterval.getStartField() != newInterval.getStartField();
        intervalToDiffers_ = oldInterval.getEndField() != newInterval.getEndField();
        precisionDiffers_ = old_->getPrecision() != new_->getPrecision();
        secondsPrecisionDiffers_ = oldInterval.getSecondsPrecision() != newInterval.getSecondsPrecision();
        break;
    }
    case schema::datatypeclass::kUserDefined:
        // Only the new owner goes through the schema mappings, which brings it into the naming of
        // the old side. If they map B to A, an old type owned by A and a new one owned by B have
        // equal owners.
        typeOwnerDiffers_ = old_->getTypeOwner(nullptr) != new_->getTypeOwner(options.getSchemaMappings());
        typeNameDiffers_ = old_->getUserTypeName() != new_->getUserTypeName();
        isReferenceDiffers_ = static_cast<const schema::UserDataType&>(*old_).isReference() !=
                              static_cast<const schema::UserDataType&>(*new_).isReference();
        break;
    case schema::datatypeclass::kVarLength:
        lengthDiffers_ = old_->getLength() != new_->getLength();
        break;
    default:
        break;
    }
}

bool DataTypeDelta::isEquivalent() const noexcept
{
    if (typeDiffers_)
        return false;
    // Null and false both pass. A flag added to the class also has to join this list, or compare()
    // would return null for a pair that differs in that property alone.
    for (const bdt::Boolean* flag :
         {&typeOwnerDiffers_, &typeNameDiffers_, &isReferenceDiffers_, &lengthDiffers_, &lengthInCharsDiffers_,
          &precisionDiffers_, &scaleDiffers_, &secondsPrecisionDiffers_, &intervalOfDiffers_, &intervalToDiffers_})
        if (flag->isTrue())
            return false;
    return true;
}

void DataTypeDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                             bool) const
{
    if (isEquivalent()) {
        xml::writeEmptyElement(out, L"data-type", level * indent, 1);
        return;
    }
    xml::openStartTag(out, L"data-type", level * indent);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    const unsigned rowLevel = level + 1;
    // The owner flag was settled under the mappings given to compare(), so other options here can
    // print owners that do not agree with the flag. Without options the new owner appears
    // unmapped.
    const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
    if (!typeOwnerDiffers_.isNull())
        writeIdentifierRow(out, rowLevel, indent, L"Type Owner", typeOwnerDiffers_.isTrue(),
                           old_->getTypeOwner(nullptr), new_->getTypeOwner(mapping));
    if (!typeNameDiffers_.isNull())
        writeIdentifierRow(out, rowLevel, indent, L"Type Name", typeNameDiffers_.isTrue(), old_->getUserTypeName(),
                           new_->getUserTypeName());
    // Needs no null test because the type flag is a plain bool. When compare() has set it, the
    // other flags are null and this is the only row.
    writePropertyRow(out, rowLevel, indent, L"Type", typeDiffers_, L"string", old_->getTypeName(), new_->getTypeName());
    // The null test also guards the casts, here and in the rows below: such a flag is set only in
    // the compareSameCode() branch of its family, so without the test objects of other classes
    // would be cast.
    if (!isReferenceDiffers_.isNull())
        writeBooleanRow(out, rowLevel, indent, L"Is Reference", isReferenceDiffers_.isTrue(),
                        static_cast<const schema::UserDataType&>(*old_).isReference(),
                        static_cast<const schema::UserDataType&>(*new_).isReference());
    if (!lengthDiffers_.isNull())
        writeIntegerRow(out, rowLevel, indent, L"Length", lengthDiffers_.isTrue(), old_->getLength(),
                        new_->getLength());
    if (!lengthInCharsDiffers_.isNull())
        writeBooleanRow(out, rowLevel, indent, L"Length Is In Chars", lengthInCharsDiffers_.isTrue(),
                        static_cast<const schema::CharacterDataType&>(*old_).isLengthInChars(),
                        static_cast<const schema::CharacterDataType&>(*new_).isLengthInChars());
    if (!intervalOfDiffers_.isNull())
        writePropertyRow(out, rowLevel, indent, L"Interval Of", intervalOfDiffers_.isTrue(), L"string",
                         intervalFieldName(static_cast<const schema::IntervalDataType&>(*old_).getStartField()),
                         intervalFieldName(static_cast<const schema::IntervalDataType&>(*new_).getStartField()));
    if (!intervalToDiffers_.isNull())
        writePropertyRow(out, rowLevel, indent, L"Interval To", intervalToDiffers_.isTrue(), L"string",
                         intervalFieldName(static_cast<const schema::IntervalDataType&>(*old_).getEndField()),
                         intervalFieldName(static_cast<const schema::IntervalDataType&>(*new_).getEndField()));
    if (!precisionDiffers_.isNull())
        writeIntegerRow(out, rowLevel, indent, L"Precision", precisionDiffers_.isTrue(), old_->getPrecision(),
                        new_->getPrecision());
    if (!secondsPrecisionDiffers_.isNull())
        writeIntegerRow(out, rowLevel, indent, L"Seconds Precision", secondsPrecisionDiffers_.isTrue(),
                        static_cast<const schema::IntervalDataType&>(*old_).getSecondsPrecision(),
                        static_cast<const schema::IntervalDataType&>(*new_).getSecondsPrecision());
    if (!scaleDiffers_.isNull())
        writeIntegerRow(out, rowLevel, indent, L"Scale", scaleDiffers_.isTrue(), old_->getScale(), new_->getScale());
    xml::writeEndTag(out, L"data-type", level * indent, 1);
}

} // namespace orvo::delta
