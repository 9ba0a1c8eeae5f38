/*
 * Drives the table-based SAX parser with a small document type and checks what its handlers see.
 * Tables of elements, children and attributes describe the type; for each element the parser
 * creates a handler from its table entry, and the handlers write what they are told to one shared
 * log. Documents arrive as a buffer or through a read callback, and the tests compare the log, the
 * error text, code and position, and the number of handlers still alive. Later tests use the
 * attribute list, the tables and the exception classes without a parse.
 */
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXCancel.h"
#include "foundation/xml/SAXParseException.h"
#include "foundation/xml/SaxErrorCode.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace XmlSaxParser;

// A small document type: catalog (the root) holds items, notes and paragraphs; an item or a paragraph holds tags.
enum : int { kDocumentId = 0, kCatalogId = 1, kItemId = 2, kNoteId = 3, kTagId = 4, kParaId = 5 };

// The log is reached through a function because the parser creates the handlers through plain
// function pointers, with no way to pass them a target. It outlives each test, so a test that
// reads it must start from a cleared log.
std::wstring& eventLog()
{
    static std::wstring log;
    return log;
}

// Handlers constructed less handlers destroyed. A count that is not 0 after the parser is gone
// means that a destructor was not run.
int& liveHandlers()
{
    static int count = 0;
    return count;
}

// Keeps a null pointer apart from an empty string in the log.
std::wstring textOrNull(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring(L"(null)");
}

// Base of the handlers here, so that the count covers each one that the parser creates or
// destroys.
class CountedElt : public EltHandler {
public:
    CountedElt() { ++liveHandlers(); }
    ~CountedElt() override { --liveHandlers(); }
};

// Handler of the document itself, which stands above the root element. It logs what lies outside
// the root, such as the XML declaration, comments and declarations of the DTD.
class DocumentElt : public CountedElt {
public:
    void defaultText(Parser&, const wchar_t* text, int length) override
    {
        const std::wstring piece(text, static_cast<std::size_t>(length));
        // Pieces made of blanks and line feeds alone are dropped, so the line breaks between the
        // parts of the prolog do not show in the expected logs.
        if (piece.find_first_not_of(L" \n") != std::wstring::npos)
            eventLog() += L"default " + piece + L"\n";
    }
    void notationDecl(Parser&, const wchar_t* name, const wchar_t* base, const wchar_t* systemId,
                      const wchar_t* publicId) override
    {
        eventLog() += L"notation " + textOrNull(name) + L" " + textOrNull(base) + L" " + textOrNull(systemId) + L" " +
                      textOrNull(publicId) + L"\n";
    }
    void unparsedEntityDecl(Parser&, const wchar_t* name, const wchar_t* base, const wchar_t* systemId,
                            const wchar_t* publicId, const wchar_t* notation) override
    {
        eventLog() += L"entity " + textOrNull(name) + L" " + textOrNull(base) + L" " + textOrNull(systemId) + L" " +
                      textOrNull(publicId) + L" " + textOrNull(notation) + L"\n";
    }
};

// Logs the version even when the tag leaves it out, because the table declares it with the fixed
// value "1.0".
class CatalogElt : public CountedElt {
public:
    void beginElement(Parser&, const wchar_t* tag, AttributeList& attributes) override
    {
        eventLog() += std::wstring(tag) + L" name=" + textOrNull(attributes.getValue(L"name")) + L" version=" +
                      textOrNull(attributes.getValue(L"version")) + L"\n";
    }
    void endElement(Parser&, const wchar_t* tag) override { eventLog() += L"/" + std::wstring(tag) + L"\n"; }
};

// Logs one attribute for each way of reading: as text, as a number with a fallback and as the
// index of an enumerated value.
class ItemElt : public CountedElt {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList& attributes) override
    {
        // The comparison needs a label that is not null. The table declares it as required, and a
        // tag without it is refused with an error.
        if (std::wcscmp(attributes.getValue(L"label"), L"throw") == 0)
            throw std::runtime_error("thrown by a handler");
        // The fallbacks -1 and 99 are this handler's own: count has no declared default, so a log
        // line with count=99 means that the tag gave none.
        eventLog() += L"item id=" + std::to_wstring(attributes.getInteger(L"id", -1)) + L" label=" +
                      textOrNull(attributes.getValue(L"label")) + L" kind=" +
                      std::to_wstring(attributes.getEnumIndex(L"kind")) + L" count=" +
                      std::to_wstring(attributes.getUnsigned(L"count", 99)) + L" flag=" +
                      std::to_wstring(attributes.getEnumIndex(L"flag")) + L"\n";
    }
    void endElement(Parser&, const wchar_t*) override { eventLog() += L"/item\n"; }
};

// Gathers the text of a note and logs it at the end tag, because the parser may hand the text over
// in several pieces. Default text, such as an entity reference that is not expanded, goes in
// braces to tell it apart.
class NoteElt : public CountedElt {
public:
    void characters(Parser&, const wchar_t* text, int length) override
    {
        text_.append(text, static_cast<std::size_t>(length));
    }
    void defaultText(Parser&, const wchar_t* text, int length) override
    {
        text_ += L"{" + std::wstring(text, static_cast<std::size_t>(length)) + L"}";
    }
    void endElement(Parser&, const wchar_t*) override { eventLog() += L"note " + text_ + L"\n"; }

private:
    // Not cleared at the end tag: a second note gets a new handler and with it an empty text.
    std::wstring text_;
};

// Mixed content: each piece of text goes to the log as it comes, between the tags of its children.
class ParaElt : public CountedElt {
public:
    void characters(Parser&, const wchar_t* text, int length) override
    {
        eventLog() += L"text{" + std::wstring(text, static_cast<std::size_t>(length)) + L"}\n";
    }
};

// Logs the id of the element around it, 2 within an item and 5 within a paragraph, which shows
// that the parent is linked before beginElement() runs.
class TagElt : public CountedElt {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList&) override
    {
        eventLog() += L"tag parent=" + std::to_wstring(getParent()->getEltId()) + L"\n";
    }
};

// Builds the handler in memory that the parser supplies. The size in the same table row must
// therefore be that of the same class, or the object would not fit its memory.
template <typename Handler> EltHandler* create(void* memory)
{
    return new (memory) Handler();
}

// The place in the list is the index that getEnumIndex() returns, so "rare" is 1. A null pointer
// ends the list.
const wchar_t* const kKinds[] = {L"plain", L"rare", nullptr};
// The declared default is "1", so a tag without a flag gives index 1, not the first value.
const wchar_t* const kFlags[] = {L"0", L"1", nullptr};

// Each row gives id, tag, handler size and create function; the row with a null tag ends the
// table. The document has a row too, with id 0 and a tag that no element can bear.
const EltDef kElements[] = {
    {kDocumentId, L"<DOCUMENT>", sizeof(DocumentElt), &create<DocumentElt>},
    {kCatalogId, L"catalog", sizeof(CatalogElt), &create<CatalogElt>},
    {kItemId, L"item", sizeof(ItemElt), &create<ItemElt>},
    {kNoteId, L"note", sizeof(NoteElt), &create<NoteElt>},
    {kTagId, L"tag", sizeof(TagElt), &create<TagElt>},
    {kParaId, L"para", sizeof(ParaElt), &create<ParaElt>},
    {0, nullptr, 0, nullptr},
};

// Each row allows one child under one parent; what is not listed is an error in a document. A tag
// element may stand in an item or a paragraph. The pair of zeros can end the table because the
// document is not allowed as a child.
const ChildDef kChildren[] = {
    {kDocumentId, kCatalogId},
    {kCatalogId, kItemId},
    {kCatalogId, kNoteId},
    {kItemId, kTagId},
    {kCatalogId, kParaId},
    {kParaId, kTagId},
    {0, 0},
};

// Each row gives element id, name, kind, default and allowed values, and a null name ends the
// table. For kind the default is null, so the first allowed value, "plain", takes its place.
const AttrDef kAttributes[] = {
    {kCatalogId, L"name", AttributeDef::kRequired, nullptr, nullptr},
    {kCatalogId, L"version", AttributeDef::kFixed, L"1.0", nullptr},
    {kItemId, L"id", AttributeDef::kRequired, nullptr, nullptr},
    {kItemId, L"label", AttributeDef::kRequired, nullptr, nullptr},
    {kItemId, L"kind", AttributeDef::kDefault, nullptr, kKinds},
    {kItemId, L"count", AttributeDef::kImplied, nullptr, nullptr},
    {kItemId, L"flag", AttributeDef::kDefault, L"1", kFlags},
    {0, nullptr, 0, nullptr, nullptr},
};

// Built on the first call and then shared by the tests through a constant reference. Being static,
// it outlives every parser that is created with it.
const EltTable& catalogTable()
{
    static const EltTable table(kElements, kChildren, kAttributes);
    return table;
}

// What the handlers log for the test document xml/catalog.xml, the same whether it comes from a
// buffer, through the callback or after a byte order mark. The second item shows the defaults:
// kind 0 for "plain" and count 99 from the handler.
const std::wstring kCatalogEvents = L"default <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    L"default <!-- a small catalog -->\n"
                                    L"catalog name=V\u00f6gel version=1.0\n"
                                    L"item id=1 label=first kind=1 count=7 flag=1\n"
                                    L"/item\n"
                                    L"item id=-2 label=second & more kind=0 count=99 flag=0\n"
                                    L"tag parent=2\n"
                                    L"tag parent=2\n"
                                    L"/item\n"
                                    L"note Gr\u00fc\u00dfe, \u4e2d\u6587 <\U0001F600>\n"
                                    L"/catalog\n";

// Delivers a byte string in the parser's blocks, counting the reads; may refuse one read.
struct Reader {
    // Not owned; the string must live until the parse is over.
    const std::string* data;
    std::size_t pos = 0;
    int reads = 0;
    // The number of the read to refuse. The count is raised before the comparison, so the first
    // read is number 1 and a value of 0 refuses none.
    int cancelAtRead = 0;

    // On entry the count holds the room in the buffer, on return the bytes delivered. Delivering 0
    // bytes marks the end of the document, and false cancels the parse.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto* self = static_cast<Reader*>(context);
        if (++self->reads == self->cancelAtRead)
            return false;
        // The last piece is shorter than the room offered, and after the end it is 0.
        const std::size_t piece = std::min<std::size_t>(*count, self->data->size() - self->pos);
        std::memcpy(buffer, self->data->data() + self->pos, piece);
        self->pos += piece;
        *count = static_cast<unsigned>(piece);
        return true;
    }
};

// Clears the state that the handlers share before each test. Afterwards it demands that each
// handler was destroyed, which holds only if the test's parsers are gone by then, as local
// variables are.
class XmlSaxParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eventLog().clear();
        liveHandlers() = 0;
    }
    void TearDown() override { EXPECT_EQ(liveHandlers(), 0); }

    static void parseBuffer(Parser& parser, const std::string& text)
    {
        parser.parse(text.data(), static_cast<unsigned>(text.size()));
    }
};

TEST_F(XmlSaxParserTest, parsesTheDocumentFromABuffer)
{
    const std::string text = orvo::testsupport::readTestFile("xml/catalog.xml");
    Parser parser(catalogTable());
    parseBuffer(parser, text);
    EXPECT_EQ(eventLog(), kCatalogEvents);
    // The document's handler stays alive after the parse so that the caller can fetch its results;
    // the handlers of the elements are already gone, hence the live count of 1.
    EltHandler* document = parser.getDocumentEltHandler();
    EXPECT_NE(dynamic_cast<DocumentElt*>(document), nullptr);
    EXPECT_EQ(document->getEltId(), 0);
    EXPECT_EQ(document->getParent(), nullptr);
    EXPECT_EQ(liveHandlers(), 1);
}

TEST_F(XmlSaxParserTest, parsesTheDocumentThroughTheReadCallback)
{
    const std::string text = orvo::testsupport::readTestFile("xml/catalog.xml");
    Reader reader{&text};
    Parser parser(catalogTable());
    parser.parse(&Reader::read, &reader);
    EXPECT_EQ(eventLog(), kCatalogEvents);
    // One read is enough: the file is smaller than a block, and a read that does not fill the
    // block ends the document.
    EXPECT_EQ(reader.reads, 1);
    EXPECT_NO_THROW(parser.getDocumentEltHandler());
}

TEST_F(XmlSaxParserTest, acceptsAByteOrderMark)
{
    // The three bytes of the mark must not reach a handler; otherwise they would show in the log
    // as default text.
    const std::string text = "\xEF\xBB\xBF" + orvo::testsupport::readTestFile("xml/catalog.xml");
    Parser parser(catalogTable());
    parseBuffer(parser, text);
    EXPECT_EQ(eventLog(), kCatalogEvents);
}

// A document of exactly two blocks whose text has a two-byte character across the block
// boundary: the parse ends with a third read of 0 bytes.
TEST_F(XmlSaxParserTest, readsBlocksUpToAFinalEmptyRead)
{
    const std::string head = "<catalog name=\"c\"><note>";
    const std::string tail = "</catalog>";
    // The filler ends one byte short of the block, so 0xC3 is the last byte of the first block and
    // 0xA9 the first byte of the second.
    std::string text = head + std::string(Parser::kReadBlockSize - 1 - head.size(), 'x') + "\xC3\xA9</note>";
    // Blanks bring the document to exactly two blocks. They stand between the note and the end of
    // the catalog, which takes no text, so they leave no trace in the log.
    text += std::string(2 * Parser::kReadBlockSize - text.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(text.size(), 2u * Parser::kReadBlockSize);

    Reader reader{&text};
    Parser parser(catalogTable());
    parser.parse(&Reader::read, &reader);
    // The second block is full as well, so only an empty third read can tell the parser that the
    // document has ended.
    EXPECT_EQ(reader.reads, 3);
    const std::wstring note = L"note " + std::wstring(Parser::kReadBlockSize - 1 - head.size(), L'x') + L"\u00e9\n";
    EXPECT_EQ(eventLog(), L"catalog name=c version=1.0\n" + note + L"/catalog\n");
}

TEST_F(XmlSaxParserTest, cancelsWhenTheSecondReadAnswersFalse)
{
    // The blanks alone fill a block, so the document cannot end within the first read and a second
    // one has to follow.
    std::string text = "<catalog name=\"c\">" + std::string(Parser::kReadBlockSize, ' ') + "</catalog>";
    Reader reader{&text};
    reader.cancelAtRead = 2;
    Parser parser(catalogTable());
    try {
        parser.parse(&Reader::read, &reader);
        FAIL() << "no cancel";
    } catch (const SAXCancel& cancel) {
        // A cancel is not an error: it carries the code None and an empty message, and it has a
        // class of its own.
        EXPECT_EQ(cancel.getCode(), XmlSaxParser::SaxErrorCode::None);
        EXPECT_EQ(cancel.getSubCode(), 0);
        EXPECT_EQ(cancel.getMessage(), L"");
    }
    EXPECT_EQ(reader.reads, 2);
    // The first block reached Expat before the cancel.
    EXPECT_EQ(eventLog(), L"catalog name=c version=1.0\n");
    // A cancelled parse counts as no parse, so there is no document handler to fetch.
    EXPECT_THROW(parser.getDocumentEltHandler(), SAXException);
}

// Names and texts are widened eight ASCII bytes at a time: a character beyond ASCII ends the run wherever it falls,
// and the rest of the text comes out as it stands.
TEST_F(XmlSaxParserTest, textsMixingLongAsciiRunsAndOtherCharactersComeOutWhole)
{
    // Ten letters come before the first two-byte character, so it ends the second group of eight
    // after "IJ". Thirteen letters follow it, one full group and five more, and the three at the
    // end make no group.
    const std::string mixed = "ABCDEFGHIJ\xC3\xA9KLMNOPQRSTUVW\xE4\xB8\xAD\xF0\x9F\x98\x80xyz";
    const std::wstring wide = L"ABCDEFGHIJ\u00e9KLMNOPQRSTUVW\u4e2d\U0001F600xyz";
    Parser parser(catalogTable());
    parseBuffer(parser, "<catalog name=\"" + mixed + "\"><note>" + mixed + "</note></catalog>");
    EXPECT_EQ(eventLog(), L"catalog name=" + wide + L" version=1.0\nnote " + wide + L"\n/catalog\n");
}

// A buffer of megabytes goes to Expat in pieces; a character cut by a piece boundary and the position of an error
// far into the buffer come out as for a small document.
TEST_F(XmlSaxParserTest, aBufferOfMegabytesParsesAsOneDocument)
{
    // Has 25 bytes. Each two-byte character thus starts at an odd offset, 25 and 26 for the first,
    // and a cut at an even offset goes between its two bytes.
    const std::string head = "<catalog name=\"c\"><note>x";
    ASSERT_EQ(head.size() % 2, 1u) << "the two-byte characters must straddle the even piece boundaries";
    std::string body;
    // Makes a body of three million bytes.
    for (int count = 0; count < 1500000; ++count)
        body += "\xC3\xA9";
    {
        Parser parser(catalogTable());
        parseBuffer(parser, head + body + "</note></catalog>");
        // Compared as a boolean, because EXPECT_EQ would print both texts of over a million
        // characters when they differ.
        EXPECT_TRUE(eventLog() ==
                    L"catalog name=c version=1.0\nnote x" + std::wstring(1500000, L'\u00e9') + L"\n/catalog\n");
    }
    Parser parser(catalogTable());
    try {
        // The wrong end tag stands on the second line, and its column counts from that line's
        // start, not from the megabytes before it. Column 3 is where the name begins, after "</".
        parseBuffer(parser, head + body + "\n</nope>");
        FAIL() << "parsed";
    } catch (const SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), L"mismatched tag");
        EXPECT_EQ(error.getLineNumber(), 2);
        EXPECT_EQ(error.getColumnNumber(), 3);
    }
}

// A head, a unit repeated, a tail: a document of any length made as it is read.
struct Generated {
    std::string head;
    std::string unit;
    std::uint64_t repeats;
    std::string tail;
    // Bytes already given out by read(). A copy taken before the first read starts from the
    // beginning.
    std::uint64_t handed = 0;

    // Counted in 64 bits, as the unit may be repeated 2^30 times.
    std::uint64_t size() const { return head.size() + unit.size() * repeats + tail.size(); }
    // Works out a single byte without building the text. With a head of 4 bytes and a two-byte
    // unit repeated 3 times, position 7 is 3 bytes into the repeats, so it is the second byte of
    // the unit, and position 10 is the first byte of the tail.
    char at(std::uint64_t pos) const
    {
        if (pos < head.size())
            return head[pos];
        pos -= head.size();
        if (pos < unit.size() * repeats)
            return unit[pos % unit.size()];
        return tail[pos - unit.size() * repeats];
    }
    // Builds the document in memory, which only the cases parsed from one buffer ask for.
    std::string whole() const
    {
        std::string text = head;
        for (std::uint64_t idx = 0; idx < repeats; ++idx)
            text += unit;
        return text + tail;
    }
    // The same contract as Reader::read(), but the bytes are made on demand, so a document of a
    // gigabyte takes no more memory than the parser's block.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto& self = *static_cast<Generated*>(context);
        // The minimum is taken in 64 bits and is at most the count passed in, so it fits an
        // unsigned again.
        const auto piece = static_cast<unsigned>(std::min<std::uint64_t>(*count, self.size() - self.handed));
        for (unsigned idx = 0; idx < piece; ++idx)
            buffer[idx] = self.at(self.handed + idx);
        self.handed += piece;
        *count = piece;
        return true;
    }
};

// One document with the outcome expected of it, either a successful parse or an error at a
// position.
struct LongMarkup {
    const char* name;
    Generated document;
    /// Parsed from one buffer rather than read in blocks.
    bool buffered;
    /// Empty when the document is read (its one attribute made of its unit); else the message at the position
    /// (column 0: anywhere on the line).
    std::wstring message;
    int line = 0;
    int column = 0;
};

// GoogleTest calls this to print the parameter; without it, it would dump the bytes of the object.
void PrintTo(const LongMarkup& param, std::ostream* out)
{
    *out << param.name;
}

// The bound given to the parser, 1048576 characters.
constexpr std::size_t kTextBound = std::size_t{1} << 20;
const std::string kCatalogHead = "<?xml version=\"1.0\"?>\n<catalog name=\"c\">\n";

// Takes no part in the set-up of XmlSaxParserTest, so the test has to clear the log itself.
class LongMarkupTest : public ::testing::TestWithParam<LongMarkup> {};

// Expat holds a start tag or a comment whole until it ends: the parser refuses one over its bound on a text once
// it has read that much of it, whatever follows.
TEST_P(LongMarkupTest, isRefusedOnceOverTheBoundOrReadWhole)
{
    const LongMarkup& param = GetParam();
    // A copy, because reading advances the document's own count and the parameter is constant.
    Generated document = param.document;
    eventLog().clear();
    Parser parser(catalogTable());
    parser.setMaxTextLength(kTextBound);
    // Declared outside the lambda so that the buffer lives for the whole parse; it stays empty
    // when the document is read in blocks.
    const std::string whole = param.buffered ? document.whole() : std::string();
    const auto parse = [&] {
        if (param.buffered)
            parser.parse(whole.data(), static_cast<unsigned>(whole.size()));
        else
            parser.parse(&Generated::read, &document);
    };
    if (param.message.empty()) {
        ASSERT_NO_THROW(parse());
        std::wstring label;
        // One wide character for each repeat of the unit: the only case without a message repeats
        // a two-byte character.
        for (std::uint64_t idx = 0; idx < document.repeats; ++idx)
            label += L'\u00e9';
        // The words around the label make sure that it is whole: it starts right after "label="
        // and ends right before " kind".
        EXPECT_NE(eventLog().find(L"label=" + label + L" kind"), std::wstring::npos);
        return;
    }
    try {
        parse();
        FAIL() << "parsed";
    } catch (const SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), param.message);
        // A refused length is reported as a parse error with the code DocumentKind, at the start
        // of the markup in question.
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::DocumentKind);
        EXPECT_EQ(error.getLineNumber(), param.line);
        if (param.column > 0) {
            EXPECT_EQ(error.getColumnNumber(), param.column);
        }
    }
    if (!param.buffered) {
        // The parser must refuse the document while it is still reading. The limit lets it read
        // the bound, its allowance for markup and three blocks, a small part of the gigabyte on
        // offer.
        EXPECT_LE(document.handed, kTextBound + Parser::kMarkupAllowance + 3 * Parser::kReadBlockSize);
    }
}

// The quoted tag is added by the cases: the item for its own attribute, but the element around it
// for a comment.
const std::wstring kOverTheBound = L"Text longer than " + std::to_wstring(kTextBound) + L" characters within element ";

INSTANTIATE_TEST_SUITE_P(
    Parser, LongMarkupTest,
    ::testing::Values(LongMarkup{"attributeOfAGigabyte",
                                 {kCatalogHead + "<note/>\n<item id=\"1\" label=\"", "a", std::uint64_t{1} << 30,
                                  "\"/></catalog>"},
                                 false,
                                 kOverTheBound + L"\"item\"",
                                 4,
                                 1},
                      LongMarkup{"attributeOfFourMegabytesInOneBuffer",
                                 {kCatalogHead + "<item id=\"1\" label=\"", "a", 4u << 20, "\"/></catalog>"},
                                 true,
                                 kOverTheBound + L"\"item\"",
                                 3,
                                 1},
                      LongMarkup{"commentOfAGigabyte",
                                 {kCatalogHead + "<!-- <item> ", "a", std::uint64_t{1} << 30, " --></catalog>"},
                                 false,
                                 kOverTheBound + L"\"catalog\"",
                                 3,
                                 1},
                      // Expat hands text out in pieces, but a run of it longer than the bound is refused too.
                      LongMarkup{"textOfAGigabyte",
                                 {kCatalogHead + "<note>", "a", std::uint64_t{1} << 30, "</note></catalog>"},
                                 false,
                                 kOverTheBound + L"\"note\"",
                                 3,
                                 0},
                      // Counted in characters: its bytes are over the bound, its characters are not.
                      LongMarkup{"attributeOfTwoByteCharactersUnderTheBound",
                                 {kCatalogHead + "<item id=\"1\" label=\"", "\xC3\xA9", kTextBound, "\"/></catalog>"},
                                 false,
                                 {}}),
    [](const ::testing::TestParamInfo<LongMarkup>& info) { return std::string(info.param.name); });

// A document that must fail, with the error in full. The code is the number of a SaxErrorCode; the
// subcode is that of Expat when the code is 3, such as 7 for a mismatched tag, and 0 in the other
// cases.
struct BadInput {
    const char* name;
    std::string text;
    int code;
    int subCode;
    std::wstring message;
    int line; // 0: no position
    int column;
};

// Lets GoogleTest print the name of the case instead of the bytes of the object.
std::ostream& operator<<(std::ostream& out, const BadInput& input)
{
    return out << input.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, failsWithTheLayersTextCodeAndPosition)
{
    const BadInput& input = GetParam();
    // This class has no set-up of its own, so a count left by an earlier test must be reset here.
    liveHandlers() = 0;
    {
        // The inner block destroys the parser, and with it the remaining handlers, before the
        // count is checked.
        Parser parser(catalogTable());
        try {
            parser.parse(input.text.data(), static_cast<unsigned>(input.text.size()));
            FAIL() << "parsed";
        } catch (const SAXParseException& error) {
            // SAXParseException derives from SAXException, so it has to be caught first; in the
            // handler below, its position would go unchecked.
            EXPECT_EQ(error.getMessage(), input.message);
            EXPECT_EQ(static_cast<int>(error.getCode()), input.code);
            EXPECT_EQ(error.getSubCode(), input.subCode);
            EXPECT_EQ(error.getLineNumber(), input.line);
            EXPECT_EQ(error.getColumnNumber(), input.column);
        } catch (const SAXException& error) {
            EXPECT_EQ(error.getMessage(), input.message);
            EXPECT_EQ(static_cast<int>(error.getCode()), input.code);
            EXPECT_EQ(error.getSubCode(), input.subCode);
            EXPECT_EQ(input.line, 0) << "expected a position";
        }
        // After each of these errors the document counts as not parsed.
        EXPECT_THROW(parser.getDocumentEltHandler(), SAXException);
    }
    EXPECT_EQ(liveHandlers(), 0);
}

const std::string kCatalogStart = "<catalog name=\"c\">\n";

// Columns count characters: the line before the last error below holds a two-, a three- and
// a four-byte character, each one column.
INSTANTIATE_TEST_SUITE_P(
    XmlSaxParser, BadInputTest,
    ::testing::Values(
        BadInput{"empty", "", 7, 0, L"input file is empty or unreadable", 0, 0},
        BadInput{"fiveBytes", "<a/>\n", 7, 0, L"input file is truncated or invalid", 0, 0},
        BadInput{"leadingBlank", " <catalog name=\"c\"/>", 7, 0, L"input file is not a valid XML document", 0, 0},
        BadInput{"wrongRoot", "<item id=\"1\" label=\"x\"/>", 6, 0,
                 L"element \"item\" is not valid within element \"<DOCUMENT>\"", 1, 1},
        BadInput{"undeclaredChild", kCatalogStart + "  <tag/>\n</catalog>", 6, 0,
                 L"element \"tag\" is not valid within element \"catalog\"", 2, 3},
        BadInput{"undeclaredAttribute", kCatalogStart + "  <note lang=\"en\"/>\n</catalog>", 5, 0,
                 L"invalid attribute \"lang\" in element \"note\"", 2, 3},
        BadInput{"invalidEnumeratedValue", kCatalogStart + "  <item id=\"1\" label=\"x\" kind=\"Rare\"/>\n</catalog>",
                 5, 0, L"invalid value \"Rare\" for enumerated attribute \"kind\" in element \"item\"", 2, 3},
        BadInput{"fixedViolation", "<catalog name=\"c\" version=\"2.0\"/>", 5, 0,
                 L"invalid value \"2.0\" for attribute \"version\" with #FIXED value \"1.0\" in element \"catalog\"", 1,
                 1},
        BadInput{"oneRequiredMissing", "<catalog version=\"1.0\"/>", 5, 0,
                 L"1 required attribute is absent in element \"catalog\"", 1, 1},
        BadInput{"twoRequiredMissing", kCatalogStart + "<item kind=\"rare\"/>\n</catalog>", 5, 0,
                 L"2 required attributes are absent in element \"item\"", 2, 1},
        BadInput{"notANumber", kCatalogStart + "  <item id=\"4x2\" label=\"x\"/>\n</catalog>", 5, 0,
                 L"attribute id=\"4x2\" is not a valid number (INTEGER).", 2, 3},
        BadInput{"notAnUnsignedNumber", kCatalogStart + "  <item id=\"1\" label=\"x\" count=\"-\"/>\n</catalog>", 5, 0,
                 L"attribute count=\"-\" is not a valid number (UNSIGNED INTEGER).", 2, 3},
        BadInput{"expatError", kCatalogStart + "  <note>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80</nope>\n</catalog>", 3, 7,
                 L"mismatched tag", 2, 14},
        BadInput{"nonAsciiBeforeTheError",
                 kCatalogStart + "  <note>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80</note><item id=\"1\"/>\n</catalog>", 5,
                 0, L"1 required attribute is absent in element \"item\"", 2, 19},
        BadInput{"textAfterTheRoot", "<catalog name=\"c\"/>junk", 3, 9, L"junk after document element", 1, 20},
        BadInput{"utf16LittleEndian", std::string("\xFF\xFE<\0c\0a\0t\0/\0>\0", 14), 7, 0,
                 L"input file is a UTF-16 document; only UTF-8 documents can be read", 0, 0},
        BadInput{"utf16BigEndian", std::string("\xFE\xFF\0<\0c\0a\0t\0/\0>", 14), 7, 0,
                 L"input file is a UTF-16 document; only UTF-8 documents can be read", 0, 0},
        // Refused at the declaration, before anything could expand it.
        BadInput{"internalEntity",
                 "<!DOCTYPE catalog [\n<!ENTITY a \"x\">\n<!ENTITY b \"&a;&a;\">\n]>\n<catalog name=\"&b;\"/>", 7, 0,
                 L"entity \"a\" is declared: documents that declare entities are not read", 2, 12},
        BadInput{"externalEntity", "<!DOCTYPE catalog [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><catalog/>", 7, 0,
                 L"entity \"e\" is declared: documents that declare entities are not read", 1, 58},
        BadInput{"parameterEntity", "<!DOCTYPE catalog [<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;]><catalog/>", 7, 0,
                 L"parameter entity \"p\" is declared: documents that declare entities are not read", 1, 33}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The catalog and the items take no text and are spared the blanks between their children; the text of an element
// that takes it comes whole: blanks at both ends, a text of blanks alone, and the pieces beside its children.
TEST_F(XmlSaxParserTest, elementsThatTakeTextGetItWhole)
{
    // The item has blanks around its tag and the catalog has them between its children; neither
    // handler takes text, so none of these appear in the log. The second note holds nothing but
    // blanks, and they must arrive.
    const std::string text = kCatalogStart + "  <note>  blank ends  </note>\n"
                                             "  <item id=\"1\" label=\"a\"> <tag/> </item>  \n"
                                             "  <para> one <tag/>two &amp; <tag/> three</para>\n"
                                             "  <note> \n </note>\n"
                                             "</catalog>";
    Parser parser(catalogTable());
    parseBuffer(parser, text);
    // The text of the paragraph comes in pieces, since an entity such as &amp; is handed over on
    // its own: "two ", "&" and " " are three calls. A handler that needs the whole text must
    // gather it, as the note does.
    EXPECT_EQ(eventLog(), L"catalog name=c version=1.0\n"
                          L"note   blank ends  \n"
                          L"item id=1 label=a kind=0 count=99 flag=1\n"
                          L"tag parent=2\n"
                          L"/item\n"
                          L"text{ one }\n"
                          L"tag parent=5\n"
                          L"text{two }\ntext{&}\ntext{ }\n"
                          L"tag parent=5\n"
                          L"text{ three}\n"
                          L"note  \n \n"
                          L"/catalog\n");
}

TEST_F(XmlSaxParserTest, aHandlerExceptionLeavesParseAndTheHandlersAreDestroyed)
{
    // The label makes the item's handler throw in beginElement(), before the tag inside it is
    // reached.
    const std::string text = kCatalogStart + "<item id=\"1\" label=\"throw\"><tag/></item></catalog>";
    {
        Parser parser(catalogTable());
        EXPECT_THROW(parseBuffer(parser, text), std::runtime_error);
        // The exception leaves the handlers of the document, the catalog and the item as they are;
        // they go with the next parse or with the parser.
        EXPECT_EQ(liveHandlers(), 3);
        EXPECT_THROW(parser.getDocumentEltHandler(), SAXException);

        // The next parse starts afresh with the same parser.
        eventLog().clear();
        parseBuffer(parser, kCatalogStart + "</catalog>");
        EXPECT_EQ(eventLog(), L"catalog name=c version=1.0\n/catalog\n");
        // The three handlers left by the failed parse are gone, and only the new document handler
        // is alive.
        EXPECT_EQ(liveHandlers(), 1);
    }
    EXPECT_EQ(liveHandlers(), 0);
}

TEST_F(XmlSaxParserTest, getDocumentEltHandlerFailsBeforeAParse)
{
    Parser parser(catalogTable());
    try {
        parser.getDocumentEltHandler();
        FAIL();
    } catch (const SAXException& error) {
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::TableOrCall);
        EXPECT_EQ(error.getMessage(), L"Parser::getDocumentEltHandler(): Document not parsed.");
        // The wide message and the narrow what() must carry the same text.
        EXPECT_STREQ(error.what(), "Parser::getDocumentEltHandler(): Document not parsed.");
    }
}

TEST_F(XmlSaxParserTest, aTableWithoutDocumentEntryIsRefused)
{
    // Has an entry for the catalog but none with id 0, which the parser needs before it can create
    // any handler.
    EltTable table;
    table.addElement(1, L"catalog", sizeof(CatalogElt), &create<CatalogElt>);
    // The constructor accepts the incomplete table; the error comes from the parse.
    Parser parser(table);
    try {
        parseBuffer(parser, "<catalog name=\"c\"/>");
        FAIL();
    } catch (const SAXException& error) {
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::TableOrCall);
        EXPECT_EQ(error.getMessage(), L"Document element handler is not defined in handler table.");
    }
}

// Notation and unparsed entity declarations reach the document handler (a parsed entity is refused, see
// BadInputTest); the external subset is never read, and a reference to an entity it might declare is passed on
// as text.
TEST_F(XmlSaxParserTest, forwardsDeclarationsAndNeverReadsExternalEntities)
{
    // The reference &secret; is declared nowhere in the text. As there is an external subset that
    // might declare it, Expat does not treat it as an error.
    const std::string text = "<!DOCTYPE catalog SYSTEM \"file:///etc/catalog.dtd\" [\n"
                             "<!NOTATION gif PUBLIC \"image/gif\">\n"
                             "<!ENTITY logo SYSTEM \"logo.gif\" NDATA gif>\n"
                             "]>\n"
                             "<catalog name=\"c\"><note>[&secret;]</note></catalog>";
    Parser parser(catalogTable());
    parseBuffer(parser, text);
    const std::wstring& log = eventLog();
    // The log gives name, base, system id and public id in that order. The notation has a public
    // id only, so the two in the middle are null.
    EXPECT_NE(log.find(L"notation gif (null) (null) image/gif\n"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"entity logo (null) logo.gif (null) gif\n"), std::wstring::npos) << log;
    // The reference comes as default text, which the note puts in braces between the ordinary
    // pieces "[" and "]".
    EXPECT_NE(log.find(L"note [{&secret;}]\n"), std::wstring::npos) << log;
}

// Numbers are read in 32 bits whatever the size of long. Values out of range stop at the nearest
// limit, blanks at either end are skipped, and a text without any digits or sign reads as 0.
TEST_F(XmlSaxParserTest, readsAttributeNumbersAsThe32BitCLibraryDoes)
{
    Parser parser(catalogTable());
    // With the table entry of the item, the attribute lists can be built directly, without parsing
    // a document for each number.
    const EltEntry& item = *catalogTable().getEntry(kItemId);
    struct Case {
        const wchar_t* text;
        std::int32_t signedValue;
        std::uint32_t unsignedValue;
    };
    // Read as unsigned, a negative number wraps if its magnitude fits in 32 bits: -1 gives
    // 4294967295, and -2147483649 gives 4294967296 - 2147483649 = 2147483647. A magnitude that
    // does not fit gives the largest value, with either sign.
    const Case cases[] = {
        {L"42  ", 42, 42},
        {L" \t+42", 42, 42},
        {L"", 0, 0},
        {L"  ", 0, 0},
        {L"-1", -1, 4294967295u},
        {L"2147483648", 2147483647, 2147483648u},
        {L"-2147483649", -2147483647 - 1, 2147483647u},
        {L"4294967296", 2147483647, 4294967295u},
        {L"-99999999999", -2147483647 - 1, 4294967295u},
    };
    for (const Case& entry : cases) {
        // Names and values alternate and a null pointer ends them, the form in which Expat passes
        // attributes. The label is there because the table requires it for an item.
        const wchar_t* given[] = {L"id", entry.text, L"label", L"x", nullptr};
        AttributeList list(parser, item, given);
        // The fallback 7 must not appear: the attribute is given, and an empty value counts as 0,
        // not as absent.
        EXPECT_EQ(list.getInteger(L"id", 7), entry.signedValue) << entry.text;
        EXPECT_EQ(list.getLong(L"id", 7), entry.signedValue) << entry.text;
        EXPECT_EQ(list.getUnsigned(L"id", 7), entry.unsignedValue) << entry.text;
    }
    // Refused are characters after the digits, a sign without digits, a blank after the sign, a
    // hexadecimal prefix and a fraction.
    for (const wchar_t* bad : {L"4x2", L"-", L"+ 5", L"0x10", L"1.5"}) {
        const wchar_t* given[] = {L"id", bad, L"label", L"x", nullptr};
        AttributeList list(parser, item, given);
        EXPECT_THROW(list.getInteger(L"id", 0), SAXParseException) << bad;
        EXPECT_THROW(list.getUnsigned(L"id", 0), SAXParseException) << bad;
    }
}

TEST_F(XmlSaxParserTest, attributeListGetters)
{
    Parser parser(catalogTable());
    const EltEntry& item = *catalogTable().getEntry(kItemId);
    // The order of the tag, not that of the table, sets the indexes: label is 0 and id is 1.
    const wchar_t* given[] = {L"label", L"x", L"id", L"5", nullptr};
    AttributeList list(parser, item, given);

    // Counts the attributes given in the tag; the defaults of kind and flag are not among them.
    EXPECT_EQ(list.getLength(), 2);
    EXPECT_EQ(list.getIndex(L"id"), 1);
    // An index exists only for a given attribute, so a declared one that the tag leaves out gives
    // -1, although its value can be asked for by name.
    EXPECT_EQ(list.getIndex(L"kind"), -1);
    EXPECT_STREQ(list.getName(1), L"id");
    EXPECT_STREQ(list.getValue(1), L"5");
    EXPECT_STREQ(list.getValue(L"kind"), L"plain"); // the first allowed value as default
    EXPECT_EQ(list.getValue(L"count"), nullptr);
    // An unknown name gives null as well, so getValue() does not tell it apart from an attribute
    // that is declared but absent.
    EXPECT_EQ(list.getValue(L"nothing"), nullptr);
    EXPECT_EQ(list.getEnumIndex(L"kind"), 0);
    EXPECT_EQ(list.getEnumIndex(L"flag"), 1);
    // The caller's default, not the declared one, when the tag does not give the value.
    EXPECT_EQ(list.getInteger(L"flag", 9), 9);

    // Runs a call that must raise and compares its code and message. A call that returns is
    // recorded as a failure, and the test goes on.
    auto expectError = [](auto call, const std::wstring& message) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const SAXParseException& error) {
            EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::TableOrCall);
            EXPECT_EQ(error.getMessage(), message);
        }
    };
    // The tag has two attributes, so 2 is the first index out of range.
    expectError([&] { list.getValue(2); }, L"attribute index out of range for element \"item\"");
    expectError([&] { list.getName(-1); }, L"attribute index out of range for element \"item\"");
    // Unlike getValue(), this getter raises for a name that the table does not know.
    expectError([&] { list.getEnumIndex(L"size"); },
                L"getEnumIndex(<name>): attribute \"size\" is not valid for element \"item\"");
    expectError([&] { list.getEnumIndex(L"label"); },
                L"getEnumIndex(<name>): attribute \"label\" in element \"item\" is not an enumerated type");
}

// The default depends on the kind. With kDefault and no value given, the first allowed value is
// used, or an empty string if there is none; with kImplied or kRequired and no value given, the
// default is null.
TEST(XmlSaxTable, attributeDefaults)
{
    const wchar_t* const bits[] = {L"0", L"1", nullptr};
    const wchar_t* const none[] = {nullptr};
    const AttributeDef byList(L"a", AttributeDef::kDefault, nullptr, bits);
    EXPECT_TRUE(byList.isEnumerated());
    EXPECT_STREQ(byList.getDefaultValue(), L"0");
    // Null stands for a value that the tag does not give, so the index of the default is returned.
    EXPECT_EQ(byList.getValueIndex(nullptr), 0);
    EXPECT_EQ(byList.getValueIndex(L"1"), 1);
    // A value outside the list gives -1, which is how an invalid one can be recognised.
    EXPECT_EQ(byList.getValueIndex(L"2"), -1);

    const AttributeDef implied(L"b", AttributeDef::kImplied, nullptr, bits);
    EXPECT_EQ(implied.getDefaultValue(), nullptr);
    // No value and no default leave nothing to look up, although the list has entries.
    EXPECT_EQ(implied.getValueIndex(nullptr), -1);

    const AttributeDef emptyList(L"c", AttributeDef::kDefault, nullptr, none);
    // A list that ends at once counts as no list.
    EXPECT_FALSE(emptyList.isEnumerated());
    EXPECT_STREQ(emptyList.getDefaultValue(), L"");

    const AttributeDef required(L"d", AttributeDef::kRequired, nullptr, nullptr);
    EXPECT_EQ(required.getDefaultValue(), nullptr);
    // A null name is stored as an empty one, and a default that is given is returned even for an
    // implied attribute.
    const AttributeDef given(nullptr, AttributeDef::kImplied, L"x", nullptr);
    EXPECT_EQ(given.getName(), L"");
    EXPECT_STREQ(given.getDefaultValue(), L"x");
}

// The children are added in three orders and must come out in one, which findChild() can then
// search by tag.
TEST(XmlSaxTable, childrenAreSortedByCodeUnit)
{
    auto tagsOf = [](const EltEntry& entry) {
        std::wstring tags;
        for (const EltEntry* child : entry.getChildren())
            tags += std::wstring(child->getTag()) + L" ";
        return tags;
    };
    const int orders[][4] = {{1, 2, 3, 4}, {4, 3, 2, 1}, {3, 1, 4, 2}};
    // The tag of id n stands at index n - 1. No handler is created here, so the size of 8 in the
    // calls below has no effect.
    const wchar_t* const tags[] = {L"b", L"B", L"\uFF21", L"\U0001F600"};
    std::vector<std::wstring> results;
    for (const auto& order : orders) {
        EltTable sorted;
        sorted.addElement(9, L"parent", 8, &create<TagElt>);
        for (int id = 1; id <= 4; ++id)
            sorted.addElement(id, tags[id - 1], 8, &create<TagElt>);
        for (const int id : order)
            sorted.addChild(9, id);
        results.push_back(tagsOf(*sorted.getEntry(9)));
        EXPECT_EQ(sorted.getEntry(9)->findChild(L"\uFF21")->getId(), 3);
        EXPECT_EQ(sorted.getEntry(9)->findChild(L"c"), nullptr);
    }
    // A character above U+FFFF sorts as its surrogates, below U+FF21.
    EXPECT_EQ(results[0], L"B b \U0001F600 \uFF21 ");
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

// Mistakes in the tables are found when an entry is added, each with the same code and a message
// that names the ids involved.
TEST(XmlSaxTable, declarationErrors)
{
    // Like its namesake above, but for errors of the tables, which have no position in a document.
    auto expectError = [](auto call, const std::wstring& message) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const SAXException& error) {
            EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::TableOrCall);
            EXPECT_EQ(error.getSubCode(), 0);
            EXPECT_EQ(error.getMessage(), message);
        }
    };
    EltTable table;
    table.addElement(0, L"<DOCUMENT>", 8, &create<DocumentElt>);
    table.addElement(1, L"catalog", 16, &create<CatalogElt>);
    table.addElement(2, L"item", 24, &create<ItemElt>);
    // Two elements may share a tag as long as they do not share a parent; adding this one below
    // the catalog, next to the other item, is refused further down.
    table.addElement(3, L"item", 8, &create<ItemElt>);
    // The largest of the sizes 8, 8, 16 and 24 passed above.
    EXPECT_EQ(table.getMaxHandlerSize(), 24u);
    table.addChild(0, 1);
    table.addChild(1, 2);
    table.addAttribute(1, L"name", AttributeDef::kRequired, nullptr, nullptr);
    table.addAttribute(1, L"size", AttributeDef::kRequired, nullptr, nullptr);
    EXPECT_EQ(table.getEntry(1)->getRequiredCount(), 2);

    // The document already has the catalog as its child, and an XML document has exactly one root.
    expectError([&] { table.addChild(0, 2); },
                L"EltEntry::addChild(): The document (root) element (id=0) cannot have more than one element.");
    expectError([&] { table.addChild(1, 3); },
                L"EltEntry::addChild(): Duplicate element tag name found when adding child element (id=3, "
                L"tag=\"item\") to element (id=1, tag=\"catalog\").");
    // The document stands above all elements, so it cannot be a child, even of an element that has
    // none yet.
    expectError([&] { table.addChild(2, 0); },
                L"EltTable::addChild(): Element (id=2) cannot have the document element (id=0) as a child,");
    expectError([&] { table.addChild(7, 2); }, L"EltTable::addChild(): Parent element (id=7) does not exist.");
    expectError([&] { table.addChild(1, 8); }, L"EltTable::addChild(): Child element (id=8) does not exist.");
    expectError([&] { table.addAttribute(0, L"x", 0, nullptr, nullptr); },
                L"EltEntry::addAttributeDef(): The document (root) element (id=0) cannot have attributes.");
    expectError([&] { table.addAttribute(1, L"name", 0, nullptr, nullptr); },
                L"EltEntry::addAttributeDef(): Attempt to add duplicate attribute \"name\" to element (id=1, "
                L"tag=\"catalog\").");
    expectError([&] { table.addAttribute(5, L"x", 0, nullptr, nullptr); },
                L"EltTable::addAttribute(): Element (id=5) not found for attribute \"x\"");
    expectError([&] { table.addElement(1, L"other", 8, &create<ItemElt>); },
                L"EltTable::addElement(): Attempt to add element \"other\" with duplicate ID of 1.");
    expectError([&] { table.addElement(-4, nullptr, 8, &create<ItemElt>); },
                L"EltTable::addElement(): NULL pointer passed for name of element (id=-4).");
    expectError([&] { table.addElement(4, L"x", 0, &create<ItemElt>); },
                L"EltTable::addElement(): size of zero passed for element (id=4).");
    expectError([&] { table.addElement(4, L"x", 8, nullptr); },
                L"EltTable::addElement(): NULL address passed for create function for element (id=4).");
}

// An error given by its class, code and subcode, and the kind expected for it. The flag chooses
// between SAXParseException, which has a position, and SAXException.
struct ClassifiedError {
    const char* name;
    bool positioned;
    SaxErrorCode code;
    int subCode;
    XmlErrorKind kind;
};

class XmlErrorClassification : public ::testing::TestWithParam<ClassifiedError> {};

TEST_P(XmlErrorClassification, givesTheKindThatTheReadersShow)
{
    const ClassifiedError& c = GetParam();
    // Held by the base class, so classifyXmlError() has to find out by itself whether the error
    // has a position.
    const std::unique_ptr<SAXException> error(c.positioned
                                                  ? new SAXParseException(c.code, c.subCode, L"x", Locator(1, 1))
                                                  : new SAXException(c.code, c.subCode, L"x"));
    EXPECT_EQ(classifyXmlError(*error), c.kind);
}

// The code alone does not decide. DocumentKind with a position means an older version for subcode
// 1, a newer one for 2 and a malformed document for 0; without a position, subcode 0 means another
// kind of document.
INSTANTIATE_TEST_SUITE_P(
    Codes, XmlErrorClassification,
    ::testing::Values(
        ClassifiedError{"olderDocument", true, SaxErrorCode::DocumentKind, 1, XmlErrorKind::OlderVersion},
        ClassifiedError{"newerDocument", true, SaxErrorCode::DocumentKind, 2, XmlErrorKind::NewerVersion},
        ClassifiedError{"badNameAtAPosition", true, SaxErrorCode::DocumentKind, 0, XmlErrorKind::Malformed},
        ClassifiedError{"expatError", true, SaxErrorCode::Expat, 7, XmlErrorKind::Malformed},
        ClassifiedError{"invalidAttribute", true, SaxErrorCode::InvalidAttribute, 0, XmlErrorKind::Malformed},
        ClassifiedError{"notRead", false, SaxErrorCode::NotRead, 0, XmlErrorKind::NotRead},
        ClassifiedError{"notXml", false, SaxErrorCode::NotXml, 0, XmlErrorKind::NotXml},
        ClassifiedError{"otherKindOfDocument", false, SaxErrorCode::DocumentKind, 0, XmlErrorKind::OtherKind},
        ClassifiedError{"tableError", false, SaxErrorCode::TableOrCall, 0, XmlErrorKind::Unreadable}),
    [](const ::testing::TestParamInfo<ClassifiedError>& info) { return std::string(info.param.name); });

TEST(XmlSaxExceptions, cloneKeepsTheKindAndTheFields)
{
    const SAXParseException error(SaxErrorCode::Expat, 7, L"mismatched tag \u00e9", Locator(2, 14));
    // The caller owns the clone. It is held as the base class, and the cast below must still find
    // the real one.
    const std::unique_ptr<XMLException> copy(error.clone());
    const auto* parseError = dynamic_cast<const SAXParseException*>(copy.get());
    ASSERT_NE(parseError, nullptr);
    EXPECT_EQ(parseError->getCode(), XmlSaxParser::SaxErrorCode::Expat);
    EXPECT_EQ(parseError->getSubCode(), 7);
    EXPECT_EQ(parseError->getMessage(), L"mismatched tag \u00e9");
    EXPECT_EQ(parseError->getLineNumber(), 2);
    EXPECT_EQ(parseError->getColumnNumber(), 14);
    EXPECT_STREQ(parseError->what(), "mismatched tag \xC3\xA9");

    // The original is a temporary that ends with this line, so the clone must not depend on it.
    const std::unique_ptr<XMLException> cancel(SAXCancel().clone());
    EXPECT_NE(dynamic_cast<const SAXCancel*>(cancel.get()), nullptr);
    // A handler for SAXException does not catch a cancel, so code that calls the parser has to
    // catch it separately.
    EXPECT_EQ(dynamic_cast<const SAXException*>(cancel.get()), nullptr);
    // A null message becomes an empty one, with the cast choosing the constructor that takes a
    // pointer.
    EXPECT_EQ(
        SAXException(XmlSaxParser::SaxErrorCode::TableOrCall, 0, static_cast<const wchar_t*>(nullptr)).getMessage(),
        L"");

    const Locator none;
    EXPECT_EQ(none.getLineNumber(), 0);
    EXPECT_EQ(none.getColumnNumber(), 0);
    EXPECT_EQ(none.getSystemId(), nullptr);
    const Locator withIds(1, 2, L"sys", nullptr);
    // The copy must give the same system id, and an id that was null must stay null.
    const Locator copied = withIds;
    EXPECT_STREQ(copied.getSystemId(), L"sys");
    EXPECT_EQ(copied.getPublicId(), nullptr);
}

} // namespace
