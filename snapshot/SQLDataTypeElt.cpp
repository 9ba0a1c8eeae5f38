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

bdt::NInteger nullableInteger(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    return attributes.getInteger(name, bdt::NInteger::kNull);
}

std::unique_ptr<DataType> createInterval(const XmlSaxParser::AttributeList& attributes, int code)
{
    const int of = attributes.getEnumIndex(L"of");
    const int startField =
        of >= 0 ? of : (code == datatype::kIntervalYM ? IntervalDataType::kYear : IntervalDataType::kDay);
    const bdt::NInteger precision = nullableInteger(attributes, L"precision");
    const bdt::NInteger secondsPrecision = nullableInteger(attributes, L"seconds-precision");
    const int to = attributes.getEnumIndex(L"to");
    if (to < 0)
        return std::make_unique<IntervalDataType>(startField, precision, secondsPrecision);
    return std::make_unique<IntervalDataType>(startField, precision, to, secondsPrecision);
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
    XmlSaxParser::Parser& parser = attributes.getParser();
    const wchar_t* name = attributes.getValue(L"type");
    if (!name)
        failAt(parser, std::wstring(L"Mandatory attribute \"type\" is missing in element ") + tag);
    const int code = DataType::getTypeCode(name);
    switch (DataType::getTypeFamily(code)) {
    case datatypeclass::kCharacter:
        return std::make_unique<CharacterDataType>(code, nullableInteger(attributes, L"length"),
                                                   !getBooleanAttr(attributes, L"in-bytes"));
    case datatypeclass::kNumeric:
        return std::make_unique<NumericDataType>(code, nullableInteger(attributes, L"precision"),
                                                 nullableInteger(attributes, L"scale"),
                                                 nullableInteger(attributes, L"length"));
    case datatypeclass::kDateTime:
        if (code == datatype::kDate)
            return std::make_unique<DateTimeDataType>();
        return std::make_unique<DateTimeDataType>(code, nullableInteger(attributes, L"precision"));
    case datatypeclass::kInterval:
        return createInterval(attributes, code);
    case datatypeclass::kVarLength:
        return std::make_unique<VarLengthDataType>(code, nullableInteger(attributes, L"length"));
    case datatypeclass::kSimple:
        return std::make_unique<SimpleDataType>(code);
    default:
        // User-defined types come from user-datatype.
        failInElement(parser, L"Unrecognized data type \"" + std::wstring(name) + L"\" in element ", tag);
    }
}

void SQLDataTypeElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                  XmlSaxParser::AttributeList& attributes)
{
    DataColumn* column = getHandlerColumn(getParent());
    if (!column)
        failAt(parser, L"Bad parent element type in SQLDataTypeElt::beginElement()");
    TypePool::setDataType(*column, createDataType(attributes, tag));
}

} // namespace orvo::schema
