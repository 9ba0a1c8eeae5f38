// Parsing a generated snapshot-like document of 5,000, 10,000 and 20,000 tables through the XML reading layer,
// beside raw Expat with no handlers fed the same bytes in the same pieces and from the same source.
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace {

using namespace XmlSaxParser;

// The pieces the reading layer hands to Expat from a buffer.
constexpr unsigned kPiece = 1u << 15;

// A snapshot-like document: tables with columns, some text, some non-ASCII names.
const std::string& document(int tables)
{
    // Each size is built once and kept, and an empty string marks one not built yet. Map entries
    // do not move, so returned references stay valid when other sizes are added.
    static std::map<int, std::string> texts;
    std::string& out = texts[tables];
    if (!out.empty())
        return out;
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<database name=\"BENCH\">\n";
    for (int table = 0; table < tables; ++table) {
        // Every seventh table, from 0 on, gets two letters of two UTF-8 bytes each, so the parser
        // also has to decode names beyond ASCII.
        const std::string tableName = "T_" + std::to_string(table) + (table % 7 == 0 ? "_\xC3\x84\xC3\x96" : "");
        out += "  <table name=\"" + tableName + "\" owner=\"SCOTT\" logging=\"1\" pctfree=\"10\" >\n";
        // Twelve columns per table: 0, 3, 6 and 9 are NUMBER, the others VARCHAR2, and the lengths
        // run from 1 to 111 in steps of ten.
        for (unsigned column = 0; column < 12; ++column) {
            out += "    <column name=\"COL_" + std::to_string(column) + "\" type=\"" +
                   (column % 3 == 0 ? "NUMBER" : "VARCHAR2") + "\" length=\"" + std::to_string(column * 10 + 1) +
                   "\" nullable=\"" + (column % 2 == 0 ? "1" : "0") + "\" />\n";
        }
        // The entities make the parser turn markup back into characters, so the text is not one
        // plain copy of the input.
        out += "    <comment>Table number " + std::to_string(table) + " holds &lt;test&gt; data.</comment>\n";
        out += "  </table>\n";
    }
    out += "</database>\n";
    return out;
}

// A running total the handlers add to, so that the values they read are used and the reads cannot
// be dropped as dead code. It is not reset between runs, and its value is not reported.
std::size_t& sink()
{
    static std::size_t value = 0;
    return value;
}

class DocumentElt : public EltHandler {};

class DatabaseElt : public EltHandler {};

// Reads one text and one number for each table, so the layer's timing includes attribute lookup
// and conversion, which raw Expat without handlers does not do.
class TableElt : public EltHandler {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList& attributes) override
    {
        sink() += std::wcslen(attributes.getValue(L"name"));
        sink() += attributes.getUnsigned(L"pctfree", 0);
    }
};

class ColumnElt : public EltHandler {
public:
    void beginElement(Parser&, const wchar_t*, AttributeList& attributes) override
    {
        sink() += std::wcslen(attributes.getValue(L"name"));
        // The type attribute has a list of permitted values in table(), which is what gives it an
        // index.
        sink() += static_cast<std::size_t>(attributes.getEnumIndex(L"type"));
        sink() += attributes.getUnsigned(L"length", 0);
    }
};

class CommentElt : public EltHandler {
public:
    // A parser may deliver one text in several calls, and adding up the lengths gives the same
    // total however it is split.
    void characters(Parser&, const wchar_t*, int length) override { sink() += static_cast<std::size_t>(length); }
};

// Constructs the handler in memory the caller supplies, which must be large enough and suitably
// aligned for it. Each row in table() therefore pairs this function with the sizeof of the same
// type; a mismatch would write past the block.
template <typename Handler> EltHandler* create(void* memory)
{
    return new (memory) Handler();
}

// Describes the document's grammar to the parser. The arrays are static, so they live as long as
// the table built from them, and all parsers share that one table.
const EltTable& table()
{
    static const wchar_t* const types[] = {L"NUMBER", L"VARCHAR2", nullptr};
    static const wchar_t* const bits[] = {L"0", L"1", nullptr};
    // The first number is the element's id, which the child and attribute lists refer to. A row
    // with a null name ends the list.
    static const EltDef elements[] = {
        {0, L"<DOCUMENT>", sizeof(DocumentElt), &create<DocumentElt>},
        {1, L"database", sizeof(DatabaseElt), &create<DatabaseElt>},
        {2, L"table", sizeof(TableElt), &create<TableElt>},
        {3, L"column", sizeof(ColumnElt), &create<ColumnElt>},
        {4, L"comment", sizeof(CommentElt), &create<CommentElt>},
        {0, nullptr, 0, nullptr},
    };
    // Pairs of parent and child ids: the document holds database, database holds table, and table
    // holds column and comment. The pair of zeros ends the list.
    static const ChildDef children[] = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {0, 0}};
    // Each row starts with the id of the element it belongs to, so name appears once each for
    // database, table and column. A comment has no attributes.
    static const AttrDef attributes[] = {
        {1, L"name", AttributeDef::kRequired, nullptr, nullptr},
        {2, L"name", AttributeDef::kRequired, nullptr, nullptr},
        {2, L"owner", AttributeDef::kRequired, nullptr, nullptr},
        {2, L"logging", AttributeDef::kDefault, nullptr, bits},
        {2, L"pctfree", AttributeDef::kImplied, nullptr, nullptr},
        {3, L"name", AttributeDef::kRequired, nullptr, nullptr},
        {3, L"type", AttributeDef::kRequired, nullptr, types},
        {3, L"length", AttributeDef::kImplied, nullptr, nullptr},
        {3, L"nullable", AttributeDef::kDefault, nullptr, bits},
        {0, nullptr, 0, nullptr, nullptr},
    };
    static const EltTable value(elements, children, attributes);
    return value;
}

struct Reader {
    const std::string* data;
    std::size_t pos = 0;

    // On entry count is the room in buffer, on return the bytes copied. With 10 bytes left and
    // room for 32 it copies 10; the next call copies none and sets count to 0. The end of the data
    // is not a failure, so the result is still true.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto* self = static_cast<Reader*>(context);
        const std::size_t piece = std::min<std::size_t>(*count, self->data->size() - self->pos);
        std::memcpy(buffer, self->data->data() + self->pos, piece);
        self->pos += piece;
        *count = static_cast<unsigned>(piece);
        return true;
    }
};

// The counter is divided by the time of one iteration and then inverted, giving time per table:
// 5000 tables in 100 ms show as 20 microseconds. A flat figure across the sizes means that parsing
// grows linearly.
void report(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["per_table"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Creating and destroying the parser is part of every timed pass, as it is in the raw Expat loops.
void BM_SaxLayerBuffer(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Parser parser(table());
        parser.parse(text.data(), static_cast<unsigned>(text.size()));
        benchmark::DoNotOptimize(parser.getDocumentEltHandler());
    }
    report(state, text);
}

void BM_SaxLayerReadCallback(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reading moves pos to the end of the text, so each pass needs a new Reader that starts at
        // 0.
        Reader reader{&text};
        Parser parser(table());
        parser.parse(&Reader::read, &reader);
        benchmark::DoNotOptimize(parser.getDocumentEltHandler());
    }
    report(state, text);
}

// Raw Expat with no handlers, given the buffer in the reading layer's pieces.
void BM_RawExpatBuffer(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        bool ok = true;
        for (std::size_t pos = 0; ok && pos < text.size(); pos += kPiece) {
            const std::size_t piece = std::min<std::size_t>(kPiece, text.size() - pos);
            // The last argument tells Expat that the input is complete, and it must be true for
            // the last piece only. Expat then also reports a document that ends too early.
            ok = XML_Parse(parser, text.data() + pos, static_cast<int>(piece), pos + piece == text.size()) ==
                 XML_STATUS_OK;
        }
        // SkipWithError does not leave the loop body, so the parser is still freed below.
        if (!ok)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
    }
    report(state, text);
}

// Raw Expat with no handlers, fed through the same read callback into a block of the reading layer's size.
void BM_RawExpatReadCallback(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    // Allocated once outside the loop, so the passes time reading and parsing and not this
    // allocation.
    const auto block = std::make_unique<char[]>(Parser::kReadBlockSize);
    for (auto _ : state) {
        Reader reader{&text};
        XML_Parser parser = XML_ParserCreate(nullptr);
        bool ok = true;
        for (bool final = false; ok && !final;) {
            unsigned count = Parser::kReadBlockSize;
            Reader::read(&reader, block.get(), &count);
            // A block that is not full marks the end. If the text fills its last block exactly,
            // one more pass reads 0 bytes and closes the document with an empty final piece.
            final = count < Parser::kReadBlockSize;
            ok = XML_Parse(parser, block.get(), static_cast<int>(count), final) == XML_STATUS_OK;
        }
        if (!ok)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
    }
    report(state, text);
}

// All four benchmarks get the same sizes, so each layer result has a raw Expat result for the same
// document.
void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaxLayerBuffer)->Apply(sweep);
BENCHMARK(BM_SaxLayerReadCallback)->Apply(sweep);
BENCHMARK(BM_RawExpatBuffer)->Apply(sweep);
BENCHMARK(BM_RawExpatReadCallback)->Apply(sweep);

} // namespace
