/*
 * Translates the attributes of an sql-datatype element into one of the DataType classes. The type
 * code found for the name selects a family, withDataType builds that family's object as a
 * temporary, and a callable receives it: createDataType clones it, while beginElement sets it on
 * the parent column through TypePool.
 */
#include "snapshot/SQLDataTypeElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/CharacterDataType.h"
#include "schema/DataColumn.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/VarLengthDataType.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TypePool.h"

#include <new>
#include <string>

namespace orvo::schema {
namespace {

// An absent number becomes null rather than 0, so a missing precision or scale stays distinct from
// one given as 0.
bdt::NInteger nullableInteger(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    return attributes.getInteger(name, bdt::NInteger::kNull);
}

template <typename Use> auto withInterval(const XmlSaxParser::AttributeList& attributes, int code, Use& use)
{
    // Positions in the word list of this attribute go straight into IntervalDataType as field
    // codes. Without the attribute, the start is the year for kIntervalYM and the day for other
    // interval codes.
    const int of = attributes.getEnumIndex(L"of");
    const int startField =
        of >= 0 ? of : (code == datatype::kIntervalYM ? IntervalDataType::kYear : IntervalDataType::kDay);
    const bdt::NInteger precision = nullableInteger(attributes, L"precision");
    const bdt::NInteger secondsPrecision = nullableInteger(attributes, L"seconds-precision");
    const int to = attributes.getEnumIndex(L"to");
    // A negative index means no end field was given, so the constructor without one is chosen;
    // of=DAY with to=SECOND takes the other.
    if (to < 0)
        return use(IntervalDataType(startField, precision, secondsPrecision));
    return use(IntervalDataType(startField, precision, to, secondsPrecision));
}

// Hands the data type that the attributes describe, built on the stack, to use: most columns share a type met
// before, so most types need never be allocated.
template <typename Use> auto withDataType(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, Use&& use)
{
    XmlSaxParser::Parser& parser = attributes.getParser();
    const wchar_t* name = attributes.getValue(L"type");
    // Stops a null name before it reaches getTypeCode and the wstring built below.
    if (!name)
        failAt(parser, std::wstring(L"Mandatory attribute \"type\" is missing in element ") + tag);
    const int code = TypePool::getTypeCode(name);
    switch (DataType::getTypeFamily(code)) {
    case datatypeclass::kCharacter:
        // The flag is inverted: in-bytes=0, the default, passes true.
        return use(
            CharacterDataType(code, nullableInteger(attributes, L"length"), !getBooleanAttr(attributes, L"in-bytes")));
    case datatypeclass::kNumeric:
        return use(NumericDataType(code, nullableInteger(attributes, L"precision"),
                                   nullableInteger(attributes, L"scale"), nullableInteger(attributes, L"length")));
    case datatypeclass::kDateTime:
        // DATE is built without arguments, so a precision given for it is not read.
        if (code == datatype::kDate)
            return use(DateTimeDataType());
        return use(DateTimeDataType(code, nullableInteger(attributes, L"precision")));
    case datatypeclass::kInterval:
        return withInterval(attributes, code, use);
    case datatypeclass::kVarLength:
        return use(VarLengthDataType(code, nullableInteger(attributes, L"length")));
    case datatypeclass::kSimple:
        return use(SimpleDataType(code));
    default:
        // User-defined types come from user-datatype.
        failInElement(parser, L"Unrecognized data type \"" + std::wstring(name) + L"\" in element ", tag);
    }
}

} // namespace

XmlSaxParser::EltHandler* SQLDataTypeElt::create(void* memory)
{
    return new (memory) SQLDataTypeElt();
}

SchemaElt* SQLDataTypeElt::getSchemaElt()
{
    return getColumnSchemaElt(getParent());
}

std::unique_ptr<DataType> SQLDataTypeElt::createDataType(const XmlSaxParser::AttributeList& attributes,
                                                         const wchar_t* tag)
{
    // The type is a temporary that ends with the call, so the clone is what outlives it.
    return withDataType(attributes, tag, [](const DataType& type) { return type.clone(); });
}

void SQLDataTypeElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                  XmlSaxParser::AttributeList& attributes)
{
    DataColumn* column = getHandlerColumn(getParent());
    // Checked before the type is built, since the lambda dereferences column.
    if (!column)
        failAt(parser, L"Bad parent element type in SQLDataTypeElt::beginElement()");
    withDataType(attributes, tag, [column](const DataType& type) { TypePool::setDataType(*column, type); });
}

} // namespace orvo::schema
