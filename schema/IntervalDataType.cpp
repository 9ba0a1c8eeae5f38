/*
 * Models interval types, which run from a start field to an end field with a leading precision
 * and, for day-time intervals, a seconds precision. Both constructors pass through setInterval(),
 * which checks the field order and fills in defaults. getDataType(), getText() and equals() then
 * work on those normalized values.
 */
#include "schema/IntervalDataType.h"

#include "foundation/util/NumberText.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Indexed by field code, so the order must match the field constants. The closing null lets
// callers of getFieldNames() walk the array without a count.
constexpr const wchar_t* kFieldNames[] = {L"YEAR", L"MONTH", L"DAY", L"HOUR", L"MINUTE", L"SECOND", nullptr};

// End fields beyond SECOND are not refused by setInterval(); they show as their code.
std::wstring fieldName(int field)
{
    if (field >= IntervalDataType::kYear && field <= IntervalDataType::kSecond)
        return kFieldNames[field];
    return util::decimalText(field);
}

} // namespace

IntervalDataType::IntervalDataType(int startField, const bdt::NInteger& leadingPrecision,
                                   const bdt::NInteger& secondsPrecision)
{
    // Without an end field the interval runs to the end of its family: YEAR or MONTH ends at
    // MONTH, while DAY, HOUR, MINUTE or SECOND ends at SECOND.
    setInterval(startField, leadingPrecision, startField <= kMonth ? kMonth : kSecond, secondsPrecision);
}

IntervalDataType::IntervalDataType(int startField, const bdt::NInteger& leadingPrecision, int endField,
                                   const bdt::NInteger& secondsPrecision)
{
    setInterval(startField, leadingPrecision, endField, secondsPrecision);
}

void IntervalDataType::setInterval(int startField, const bdt::NInteger& leadingPrecision, int endField,
                                   const bdt::NInteger& secondsPrecision)
{
    // Relies on field codes that ascend from YEAR to SECOND: DAY to HOUR passes, HOUR to DAY
    // throws before any member changes.
    if (startField > endField)
        throw std::runtime_error(
            "IntervalDataType::setInterval(): Enumerated value for interval start is greater than end.");
    // An omitted precision is stored as 2, so it compares equal to an explicit 2.
    const bdt::NInteger leading = leadingPrecision.isNull() ? bdt::NInteger(2) : leadingPrecision;
    if (startField == kYear || startField == kMonth) {
        if (endField > kMonth)
            throw std::runtime_error(
                "IntervalDataType::setInterval(): Enumerated value for interval end cannot be greater than MONTH.");
        startField_ = startField;
        endField_ = endField;
        leadingPrecision_ = leading;
        // A seconds precision passed for a year-month interval is dropped, so it cannot make two
        // such types differ in equals().
        secondsPrecision_ = bdt::NInteger();
    } else if (startField >= kDay && startField <= kSecond) {
        startField_ = startField;
        endField_ = endField;
        leadingPrecision_ = leading;
        secondsPrecision_ = secondsPrecision.isNull() ? bdt::NInteger(6) : secondsPrecision;
    }
}

std::unique_ptr<DataType> IntervalDataType::clone() const
{
    return std::make_unique<IntervalDataType>(*this);
}

int IntervalDataType::getDataType() const
{
    // The start field alone decides the family, because setInterval() does not let an interval
    // cross from MONTH into DAY.
    return startField_ == kYear || startField_ == kMonth ? datatype::kIntervalYM : datatype::kIntervalDS;
}

std::wstring IntervalDataType::getText() const
{
    const std::wstring leading = util::decimalText(leadingPrecision_.raw());
    const std::wstring seconds = util::decimalText(secondsPrecision_.raw());
    // A SECOND start puts both precisions into one pair of parentheses: 2 and 6 give INTERVAL
    // SECOND (2,6).
    if (startField_ == kSecond)
        return L"INTERVAL SECOND (" + leading + L"," + seconds + L")";
    std::wstring text = L"INTERVAL " + fieldName(startField_) + L" (" + leading + L")";
    // A single field is named once, as in INTERVAL DAY (2), without a TO part.
    if (endField_ == startField_)
        return text;
    text += L" TO " + fieldName(endField_);
    // Only a SECOND end carries its own precision: INTERVAL DAY (2) TO SECOND (6), but INTERVAL
    // YEAR (2) TO MONTH.
    if (endField_ == kSecond)
        text += L" (" + seconds + L")";
    return text;
}

bool IntervalDataType::equals(const DataType* other) const
{
    // The cast yields null for a null argument as well as for another kind of type, so both
    // compare as unequal.
    const auto* that = dynamic_cast<const IntervalDataType*>(other);
    return that && startField_ == that->startField_ && endField_ == that->endField_ &&
           leadingPrecision_ == that->leadingPrecision_ && secondsPrecision_ == that->secondsPrecision_;
}

const wchar_t* const* IntervalDataType::getFieldNames()
{
    // The array has static storage; callers must not free it.
    return kFieldNames;
}

} // namespace orvo::schema
