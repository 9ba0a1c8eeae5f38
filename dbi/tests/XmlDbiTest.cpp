/*
 * Tests that database numbers and timestamps survive being written as XML attributes and read
 * again. The writer test compares attribute text directly. The round trip writes one element,
 * narrows it to bytes and parses it with a small element table, whose handler stores what it reads
 * in one static object that the assertions look at after parse() returns. The last test sends a
 * malformed timestamp through the same handler and expects the calendar's error to come out of the
 * parser.
 */
#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/SQLException.h"
#include "dbi/XmlDbiReader.h"
#include "dbi/XmlDbiWriter.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

namespace {

namespace xml = orvo::xml;
using namespace XmlSaxParser;

dbi::Timestamp timestampOf(const wchar_t* text)
{
    return dbi::GregorianCalendar::getInstance().parseTimestamp(text);
}

// A null value yields an empty string, since the whole attribute is left out; a written attribute
// starts with the blank that separates it from the tag.
template <typename Value> std::wstring attributeText(const Value& value)
{
    std::wostringstream out;
    xml::writeAttribute(out, L"v", value);
    return out.str();
}

TEST(XmlDbiWriter, writesNumbersAndTimestampsAndNothingForNull)
{
    EXPECT_EQ(attributeText(dbi::Number(L"-1234.5678", L'.')), L" v=\"-1234.5678\"");
    // The decimal character applies to the input only: 0,001 read with a comma is written with a
    // point and without its leading zero.
    EXPECT_EQ(attributeText(dbi::Number(L"0,001", L',')), L" v=\".001\"");
    EXPECT_EQ(attributeText(dbi::Number()), L"");
    EXPECT_EQ(attributeText(timestampOf(L"2024-03-05T10:20:30+01:00")), L" v=\"2024-03-05T10:20:30+01:00\"");
    EXPECT_EQ(attributeText(timestampOf(L"1999-12-31T23:59:59-05:30")), L" v=\"1999-12-31T23:59:59-05:30\"");
    EXPECT_EQ(attributeText(dbi::Timestamp()), L"");
}

struct ReadBack {
    dbi::Number number;
    dbi::Number nullNumber;
    dbi::Timestamp timestamp;
    dbi::Timestamp nullTimestamp;
    dbi::Timestamp emptyTimestamp;
};

// The parser creates the handler from the element table, so the test holds no pointer to it and
// receives the values through this static object. They stay until the next parse overwrites them.
ReadBack& readBack()
{
    static ReadBack values;
    return values;
}

class DocumentElt : public EltHandler {};

class ValuesElt : public EltHandler {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList& attributes) override
    {
        ReadBack& values = readBack();
        values.number = dbi::Number(attributes.getValue(L"number"), L'.');
        values.nullNumber = dbi::Number(attributes.getValue(L"nullNumber"), L'.');
        values.timestamp = attributes.getTimestamp(L"timestamp");
        values.nullTimestamp = attributes.getTimestamp(L"nullTimestamp");
        values.emptyTimestamp = attributes.getTimestamp(L"empty");
        // The index test lets the round trip, which has no such attribute, pass by. The result is
        // dropped because only the exception matters.
        if (attributes.getIndex(L"bad") >= 0)
            attributes.getTimestamp(L"bad");
    }
};

// Constructs the handler in memory supplied by the caller. The size in the same table row must
// therefore name the same class as the template argument.
template <typename Handler> EltHandler* create(void* memory)
{
    return new (memory) Handler();
}

const EltTable& valuesTable()
{
    // The rows refer to elements by the number in their first field: child pair {0, 1} puts values
    // under the document, and the attribute rows belong to element 1. The arrays are static like
    // the table built on them.
    static const EltDef elements[] = {
        {0, L"<DOCUMENT>", sizeof(DocumentElt), &create<DocumentElt>},
        {1, L"values", sizeof(ValuesElt), &create<ValuesElt>},
        {0, nullptr, 0, nullptr},
    };
    static const ChildDef children[] = {{0, 1}, {0, 0}};
    static const AttrDef attributes[] = {
        {1, L"number", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"nullNumber", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"timestamp", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"nullTimestamp", AttributeDef::kImplied, L"2000-01-01T00:00:00+00:00", nullptr},
        {1, L"empty", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"bad", AttributeDef::kImplied, nullptr, nullptr},
        {0, nullptr, 0, nullptr, nullptr},
    };
    static const EltTable table(elements, children, attributes);
    return table;
}

// Each character is cut to one char, which is enough for the ASCII text written in these tests.
std::string toAscii(const std::wstring& text)
{
    std::string out;
    for (const wchar_t ch : text)
        out.push_back(static_cast<char>(ch));
    return out;
}

TEST(XmlDbiWriter, roundTripsNumbersAndTimestampsThroughTheParser)
{
    // Thirty significant digits are more than a double can carry, so a detour through floating
    // point would show up as a difference.
    const dbi::Number number(L"-12345678901234567890.0123456789", L'.');
    // This is the first day of the Gregorian calendar, combined with a negative offset that
    // includes half an hour.
    const dbi::Timestamp timestamp = timestampOf(L"1582-10-15T00:00:01-09:30");
    std::wostringstream out;
    xml::openStartTag(out, L"values", 0);
    xml::writeAttribute(out, L"number", number);
    xml::writeAttribute(out, L"nullNumber", dbi::Number());
    xml::writeAttribute(out, L"timestamp", timestamp);
    xml::writeAttribute(out, L"nullTimestamp", dbi::Timestamp());
    xml::writeAttribute(out, L"empty", L"");
    xml::closeEmptyTag(out, 1, 1);
    const std::string bytes = toAscii(out.str());

    Parser parser(valuesTable());
    parser.parse(bytes.data(), static_cast<unsigned>(bytes.size()));
    const ReadBack& values = readBack();
    EXPECT_EQ(values.number, number);
    EXPECT_TRUE(values.nullNumber.isNull());
    EXPECT_EQ(values.timestamp, timestamp);
    // The zone is compared separately, so the test does not depend on whether equality takes it
    // into account.
    EXPECT_EQ(values.timestamp.getTZD(), timestamp.getTZD());
    // Only a value given in the tag is read, not the declared default.
    EXPECT_TRUE(values.nullTimestamp.isNull());
    EXPECT_TRUE(values.emptyTimestamp.isNull());
}

TEST(XmlDbiReader, aMalformedTimestampRaisesTheCalendarsError)
{
    const std::string bytes = "<values bad=\"2024-03-05 10:20\"/>";
    Parser parser(valuesTable());
    try {
        parser.parse(bytes.data(), static_cast<unsigned>(bytes.size()));
        FAIL() << "parsed";
    } catch (const dbi::SQLException& error) {
        // rfind with start position 0 tests for a prefix only; whatever text follows the message
        // is accepted.
        EXPECT_EQ(error.getMessage().rfind(L"String is not a valid ISO 8601 timestamp", 0), 0u)
            << toAscii(error.getMessage());
    }
}

} // namespace
