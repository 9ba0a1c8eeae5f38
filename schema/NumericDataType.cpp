/*
 * Reduces a numeric declaration to one normal form and prints it back as SQL text. setProperties()
 * checks and reclassifies NUMBER first, then stores just the fields that the resulting code uses
 * and resets the rest. appendText() and equals() rely on this form.
 */
#include "schema/NumericDataType.h"

#include "foundation/util/NumberText.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Both bounds are included: for 1 to 38, 38 passes and 39 fails.
bool inRange(const bdt::NInteger& value, int low, int high)
{
    return value.raw() >= low && value.raw() <= high;
}

} // namespace

NumericDataType::NumericDataType(int code, const bdt::NInteger& precision, const bdt::NInteger& scale,
                                 const bdt::NInteger& length)
{
    setProperties(code, precision, scale, length);
}

// Every throw comes before the first field is assigned, so a rejected declaration leaves the
// object unchanged. The code is a by-value parameter because the NUMBER step may rewrite it.
void NumericDataType::setProperties(int code, const bdt::NInteger& precision, const bdt::NInteger& scale,
                                    const bdt::NInteger& length)
{
    if (code == datatype::kNumber) {
        // With precision and scale both null no branch applies, and the type stays a plain NUMBER.
        if (precision.isNull() && !scale.isNull()) {
            if (!inRange(scale, -84, 126))
                throw std::runtime_error(
                    "NumericDataType::setProperties(): scale of a NUMBER(*,s) must be in range -84 to +126.");
            if (scale.raw() == 0)
                code = datatype::kInteger;
        } else if (!precision.isNull() && scale.isNull()) {
            // Precision without scale is read as binary. (10, null) becomes FLOAT (10), while (10,
            // 0) stays a NUMBER and prints as NUMBER (10), so a decimal type needs its scale
            // passed explicitly.
            if (!inRange(precision, 1, 126))
                throw std::runtime_error(
                    "NumericDataType::setProperties(): binary precision of a FLOAT must be in range 1 to 126.");
            code = datatype::kFloat;
        } else if (!precision.isNull() && !scale.isNull()) {
            if (!inRange(precision, 1, 38))
                throw std::runtime_error(
                    "NumericDataType::setProperties(): precision of a NUMBER(p,s) must be in range 1 to 38.");
            if (!inRange(scale, -84, 126))
                throw std::runtime_error(
                    "NumericDataType::setProperties(): scale of a NUMBER(p,s) must be in range -84 to +126.");
        }
    }
    switch (code) {
    case datatype::kNumber:
        precision_ = precision;
        scale_ = scale;
        length_ = bdt::NInteger();
        break;
    case datatype::kInteger:
        precision_ = bdt::NInteger();
        scale_ = 0;
        length_ = bdt::NInteger();
        break;
    case datatype::kFloat:
        // A FLOAT given directly is not rejected for its precision: 200 is stored as 126, whereas
        // a NUMBER with precision 200 and null scale throws above.
        precision_ = inRange(precision, 1, 126) ? precision : bdt::NInteger(126);
        scale_ = bdt::NInteger();
        length_ = bdt::NInteger();
        break;
    case datatype::kBinaryFloat:
    case datatype::kBinaryDouble:
        precision_ = bdt::NInteger();
        scale_ = bdt::NInteger();
        // Only the two binary types keep the length; their precision and scale arguments are
        // dropped.
        length_ = length;
        break;
    default:
        throw std::runtime_error("NumericDataType::setProperties(): Data type " + nameForMessage(code) +
                                 " is not a numeric data type.");
    }
    code_ = code;
}

std::unique_ptr<DataType> NumericDataType::clone() const
{
    return std::make_unique<NumericDataType>(*this);
}

std::wstring NumericDataType::getText() const
{
    std::wstring text;
    appendText(text);
    return text;
}

void NumericDataType::appendText(std::wstring& text) const
{
    switch (code_) {
    case datatype::kNumber:
        if (precision_.isNull()) {
            if (scale_.isNull()) {
                text += L"NUMBER";
                return;
            }
            // The scale is not 0 here, since that case was turned into INTEGER.
            text += L"NUMBER (*,";
            appendDecimal(text, scale_.raw());
        } else {
            text += L"NUMBER (";
            appendDecimal(text, precision_.raw());
            // The scale cannot be null here, because precision alone became FLOAT. (10,2) gives
            // NUMBER (10,2), and (5,-2) gives NUMBER (5,-2).
            if (scale_.raw() != 0) {
                text += L',';
                appendDecimal(text, scale_.raw());
            }
        }
        text += L')';
        return;
    case datatype::kInteger:
        text += L"NUMBER (*,0)";
        return;
    case datatype::kFloat:
        if (precision_.raw() == 126) {
            text += L"FLOAT";
            return;
        }
        text += L"FLOAT (";
        appendDecimal(text, precision_.raw());
        text += L')';
        return;
    case datatype::kBinaryFloat:
        text += L"BINARY_FLOAT";
        return;
    // Only BINARY_DOUBLE gets here, as setProperties() lets no other code through.
    default:
        text += L"BINARY_DOUBLE";
        return;
    }
}

bool NumericDataType::equals(const DataType* other) const
{
    // The cast yields null both for a null argument and for another kind of type, so either
    // compares as false.
    const auto* that = dynamic_cast<const NumericDataType*>(other);
    return that && code_ == that->code_ && precision_ == that->precision_ && scale_ == that->scale_ &&
           length_ == that->length_;
}

} // namespace orvo::schema
