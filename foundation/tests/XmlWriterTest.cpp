/*
 * Checks the XML writer functions against literal strings and then by a round trip. Small lambdas
 * write into a wide string stream whose text is compared. writeSample makes one larger document,
 * which is compared with a stored file and, encoded as UTF-8, fed to the parser. The handlers
 * named in the element table copy what they receive into one shared ReadBack object, which the
 * last test checks after parsing. They are constructed from bare memory and get no pointer to the
 * test, hence the shared object.
 */
#include "foundation/xml/XmlWriter.h"

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

namespace xml_writer_test {
namespace {

namespace xml = orvo::xml;

// Takes each wchar_t as a whole code point, so U+1F600 must be one element, as with a 32-bit
// wchar_t; the halves of a surrogate pair would come out as three bytes each. For U+00E9 the
// second branch gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (const wchar_t wch : text) {
        const auto cp = static_cast<std::uint32_t>(wch);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

template <typename Write> std::wstring written(Write write)
{
    std::wostringstream out;
    write(out);
    return out.str();
}

TEST(XmlWriter, escapesTextAndAttributeValues)
{
    struct Case {
        std::wstring value;
        std::wstring asText;
        std::wstring asAttribute;
    };
    // Tab, line feed and carriage return stay raw in text but become numeric references in
    // attributes, where an XML parser would otherwise normalise them to blanks. Double quotes are
    // escaped only where they delimit the value. The other control characters tried here are
    // dropped, while 0x7F stays. The explicit length 5 keeps the NUL inside the string; without it
    // the constructor would stop at "nul".
    const Case cases[] = {
        {L"a<b & c>d", L"a&lt;b &amp; c&gt;d", L"a&lt;b &amp; c&gt;d"},
        {L"say \"it's\"", L"say \"it's\"", L"say &quot;it's&quot;"},
        {L"1\t2\n3\r4", L"1\t2\n3\r4", L"1&#9;2&#10;3&#13;4"},
        {std::wstring(L"x\x01y\x1Fz\x7F", 6), std::wstring(L"xyz\x7F", 4), std::wstring(L"xyz\x7F", 4)},
        {std::wstring(L"nul\0!", 5), L"nul!", L"nul!"},
        {L"\u00e9\u4e2d\U0001F600", L"\u00e9\u4e2d\U0001F600", L"\u00e9\u4e2d\U0001F600"},
        {L"", L"", L""},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(written([&](std::wostream& out) { xml::writeText(out, entry.value); }), entry.asText);
        EXPECT_EQ(written([&](std::wostream& out) { xml::writeAttribute(out, L"v", entry.value); }),
                  L" v=\"" + entry.asAttribute + L"\"");
        // Comments are expected in the attribute form, so quotes and line ends are escaped there
        // too.
        EXPECT_EQ(written([&](std::wostream& out) { xml::writeComment(out, entry.value, 0, 0); }),
                  L"<!-- " + entry.asAttribute + L" -->");
    }
}

TEST(XmlWriter, writesAttributesOfEveryType)
{
    const std::wstring text = written([](std::wostream& out) {
        xml::writeAttribute(out, L"p", L"x&y");
        xml::writeAttribute(out, L"s", std::wstring(L"<s>"));
        xml::writeAttribute(out, L"id", orvo::sql::Identifier(L"A\"B"));
        // Written as a subtraction because 2147483648 does not fit a 32-bit int, and negating it
        // would pass a wider type.
        xml::writeAttribute(out, L"i", -2147483647 - 1);
        xml::writeAttribute(out, L"u", 4294967295u);
        xml::writeAttribute(out, L"t", true);
        xml::writeAttribute(out, L"f", false);
        xml::writeAttribute(out, L"bt", bdt::Boolean(true));
        xml::writeAttribute(out, L"bf", bdt::Boolean(false));
        xml::writeAttribute(out, L"bn", bdt::Boolean());
        xml::writeAttribute(out, L"n", bdt::NInteger(-5));
        xml::writeAttribute(out, L"nn", bdt::NInteger());
        xml::writeAttribute(out, L"l", bdt::Long(2147483647));
        xml::writeAttribute(out, L"ln", bdt::Long());
        xml::writeAttribute(out, L"e", L"");
    });
    // The attributes bn, nn and ln are missing: a null value writes nothing at all, while the
    // empty string still writes e="".
    EXPECT_EQ(text, L" p=\"x&amp;y\" s=\"&lt;s&gt;\" id=\"A&quot;B\" i=\"-2147483648\" u=\"4294967295\" t=\"1\" f=\"0\""
                    L" bt=\"1\" bf=\"0\" n=\"-5\" l=\"2147483647\" e=\"\"");
}

TEST(XmlWriter, writesLayoutInPiecesOfForty)
{
    // Both counts exceed forty and are no multiple of it: 45 is 40 + 5 and 100 is 40 + 40 + 20, so
    // a lost remainder or repeat changes the length.
    EXPECT_EQ(written([](std::wostream& out) { xml::writeLineBreaks(out, 45); }), std::wstring(45, L'\n'));
    EXPECT_EQ(written([](std::wostream& out) { xml::writeBlanks(out, 100); }), std::wstring(100, L' '));
    EXPECT_EQ(written([](std::wostream& out) { xml::writeBlanks(out, 0); }), L"");
    EXPECT_EQ(written([](std::wostream& out) {
                  xml::writeProcessingInstructionStart(out, L"pi<x>", 2);
                  xml::writeAttribute(out, L"a", 1);
                  xml::writeProcessingInstructionEnd(out, 1, 1);
              }),
              L"  <?pi&lt;x&gt; a=\"1\" ?>\n");
}

TEST(XmlWriter, aFailedStreamReceivesNothing)
{
    std::wostringstream out;
    out << L"kept";
    out.setstate(std::ios_base::failbit);
    xml::writeXmlDeclaration(out, 1, 2);
    xml::openStartTag(out, L"a", 2);
    xml::writeAttribute(out, L"b", true);
    xml::closeEmptyTag(out, 1, 1);
    xml::writeText(out, L"text");
    xml::writeBlanks(out, 3);
    out.clear();
    // str() reads the buffer whatever the stream state, so characters put there in spite of the
    // failbit would show up after "kept".
    EXPECT_EQ(out.str(), L"kept");

    // A null buffer sets badbit on construction, so this call checks that writeText copes without
    // a buffer and leaves the state bad.
    std::wostream unbuffered(nullptr);
    xml::writeText(unbuffered, L"text");
    EXPECT_TRUE(unbuffered.bad());
}

// The document written below and read back through the parser.
void writeSample(std::wostream& out)
{
    xml::writeXmlDeclaration(out, 1, 2);
    xml::writeComment(out, L"values & more", 0, 1);
    xml::openStartTag(out, L"values", 0);
    xml::writeAttribute(out, L"text", L"a<b & \"c\"\td\ne\r\u00e9\U0001F600");
    xml::writeAttribute(out, L"ident", orvo::sql::Identifier(L"T\u00c4BLE"));
    xml::writeAttribute(out, L"int", -2147483647 - 1);
    xml::writeAttribute(out, L"unsigned", 4294967295u);
    xml::writeAttribute(out, L"long", 2147483647);
    xml::writeAttribute(out, L"bool", false);
    xml::writeAttribute(out, L"boolean", bdt::Boolean(true));
    xml::writeAttribute(out, L"nullBoolean", bdt::Boolean());
    xml::writeAttribute(out, L"ninteger", bdt::NInteger(-7));
    xml::writeAttribute(out, L"nullNInteger", bdt::NInteger());
    xml::writeAttribute(out, L"nlong", bdt::Long(12));
    xml::closeStartTag(out, 1, 1);
    xml::writeStartElement(out, L"text", 2, 0);
    xml::writeText(out, L"x < y && \"z\"\n\ttab");
    xml::writeEndTag(out, L"text", 0, 1);
    xml::writeEmptyElement(out, L"text", 2, 1);
    xml::writeEndTag(out, L"values", 0, 1);
}

// Compares encoded bytes with the stored file, so a change to writeSample needs the same change
// there and in the values expected after the round trip.
TEST(XmlWriter, writesTheSampleDocument)
{
    const std::wstring text = written(writeSample);
    EXPECT_EQ(toUtf8(text), orvo::testsupport::readTestFile("xml/written.xml"));
}

using namespace XmlSaxParser;

// The starting values differ from the expected ones, such as -2 against -1 for nullBooleanIndex
// and 3 against null for nullNInteger, so a handler that never ran cannot pass unnoticed.
struct ReadBack {
    std::wstring text;
    std::wstring ident;
    int intValue = 0;
    std::uint32_t unsignedValue = 0;
    std::int32_t longValue = 0;
    int boolIndex = -1;
    int booleanIndex = -1;
    int nullBooleanIndex = -2;
    bdt::NInteger ninteger;
    bdt::NInteger nullNInteger = 3;
    bdt::Long nlong;
    std::wstring content;
};

ReadBack& readBack()
{
    static ReadBack values;
    return values;
}

// Overrides nothing; it gives the table's document entry a type, so that values has a parent.
class DocumentElt : public EltHandler {};

class ValuesElt : public EltHandler {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList& attributes) override
    {
        ReadBack& values = readBack();
        values.text = attributes.getValue(L"text");
        values.ident = attributes.getValue(L"ident");
        values.intValue = attributes.getInteger(L"int", 0);
        values.unsignedValue = attributes.getUnsigned(L"unsigned", 0);
        values.longValue = attributes.getLong(L"long", 0);
        // The list given for these attributes is "0", "1", so the index equals the bit written; an
        // absent attribute is expected to give -1.
        values.boolIndex = attributes.getEnumIndex(L"bool");
        values.booleanIndex = attributes.getEnumIndex(L"boolean");
        values.nullBooleanIndex = attributes.getEnumIndex(L"nullBoolean");
        // The writer leaves null values out, so null as the default for an absent attribute brings
        // them back.
        values.ninteger = attributes.getInteger(L"ninteger", bdt::NInteger::kNull);
        values.nullNInteger = attributes.getInteger(L"nullNInteger", bdt::NInteger::kNull);
        values.nlong = attributes.getLong(L"nlong", bdt::Long::kNull);
    }
};

class TextElt : public EltHandler {
public:
    void characters(Parser&, const wchar_t* text, int length) override
    {
        // Appending joins text that arrives in several calls, and the length is used rather than a
        // terminating NUL.
        readBack().content.append(text, static_cast<std::size_t>(length));
    }
};

// Constructs in memory that the caller supplies, so each table row must pair this function with
// the sizeof of the same handler type.
template <typename Handler> EltHandler* create(void* memory)
{
    return new (memory) Handler();
}

TEST(XmlWriter, roundTripsEveryAttributeTypeThroughTheParser)
{
    const wchar_t* const bits[] = {L"0", L"1", nullptr};
    const EltDef elements[] = {
        {0, L"<DOCUMENT>", sizeof(DocumentElt), &create<DocumentElt>},
        {1, L"values", sizeof(ValuesElt), &create<ValuesElt>},
        {2, L"text", sizeof(TextElt), &create<TextElt>},
        {0, nullptr, 0, nullptr},
    };
    const ChildDef children[] = {{0, 1}, {1, 2}, {0, 0}};
    // The attributes that null values leave out must be implied; as required ones they would be
    // missing from the sample.
    const AttrDef attributes[] = {
        {1, L"text", AttributeDef::kRequired, nullptr, nullptr},
        {1, L"ident", AttributeDef::kRequired, nullptr, nullptr},
        {1, L"int", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"unsigned", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"long", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"bool", AttributeDef::kImplied, nullptr, bits},
        {1, L"boolean", AttributeDef::kImplied, nullptr, bits},
        {1, L"nullBoolean", AttributeDef::kImplied, nullptr, bits},
        {1, L"ninteger", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"nullNInteger", AttributeDef::kImplied, nullptr, nullptr},
        {1, L"nlong", AttributeDef::kImplied, nullptr, nullptr},
        {0, nullptr, 0, nullptr, nullptr},
    };
    const EltTable table(elements, children, attributes);
    const std::string bytes = toUtf8(written(writeSample));
    Parser parser(table);
    parser.parse(bytes.data(), static_cast<unsigned>(bytes.size()));

    const ReadBack& values = readBack();
    EXPECT_EQ(values.text, L"a<b & \"c\"\td\ne\r\u00e9\U0001F600");
    EXPECT_EQ(values.ident, L"T\u00c4BLE");
    EXPECT_EQ(values.intValue, -2147483647 - 1);
    EXPECT_EQ(values.unsignedValue, 4294967295u);
    EXPECT_EQ(values.longValue, 2147483647);
    EXPECT_EQ(values.boolIndex, 0);
    EXPECT_EQ(values.booleanIndex, 1);
    EXPECT_EQ(values.nullBooleanIndex, -1);
    EXPECT_EQ(values.ninteger, bdt::NInteger(-7));
    EXPECT_TRUE(values.nullNInteger.isNull());
    EXPECT_EQ(values.nlong, bdt::Long(12));
    // Expat reports a line end in character data as a line feed.
    EXPECT_EQ(values.content, L"x < y && \"z\"\n\ttab");
}

} // namespace
} // namespace xml_writer_test
