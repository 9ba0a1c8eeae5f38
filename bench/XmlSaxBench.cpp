// Parsing a generated 100 MB document through the XML reading layer against raw Expat on
// the same bytes.
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltHandler.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstring>
#include <new>
#include <string>

namespace {

using namespace XmlSaxParser;

constexpr std::size_t kDocumentSize = 100u * 1024u * 1024u;

// A snapshot-like document: tables with columns, some text, some non-ASCII names.
const std::string& document()
{
    static const std::string text = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<database name=\"BENCH\">\n";
        out.reserve(kDocumentSize + 4096);
        for (unsigned table = 0; out.size() < kDocumentSize; ++table) {
            const std::string tableName = "T_" + std::to_string(table) + (table % 7 == 0 ? "_\xC3\x84\xC3\x96" : "");
            out += "  <table name=\"" + tableName + "\" owner=\"SCOTT\" logging=\"1\" pctfree=\"10\" >\n";
            for (unsigned column = 0; column < 12; ++column) {
                out += "    <column name=\"COL_" + std::to_string(column) + "\" type=\"" +
                       (column % 3 == 0 ? "NUMBER" : "VARCHAR2") + "\" length=\"" + std::to_string(column * 10 + 1) +
                       "\" nullable=\"" + (column % 2 == 0 ? "1" : "0") + "\" />\n";
            }
            out += "    <comment>Table number " + std::to_string(table) + " holds &lt;test&gt; data.</comment>\n";
            out += "  </table>\n";
        }
        out += "</database>\n";
        return out;
    }();
    return text;
}

std::size_t& sink()
{
    static std::size_t value = 0;
    return value;
}

class DocumentElt : public EltHandler {};

class DatabaseElt : public EltHandler {};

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
        sink() += static_cast<std::size_t>(attributes.getEnumIndex(L"type"));
        sink() += attributes.getUnsigned(L"length", 0);
    }
};

class CommentElt : public EltHandler {
public:
    void characters(Parser&, const wchar_t*, int length) override { sink() += static_cast<std::size_t>(length); }
};

template <typename Handler> EltHandler* create(void* memory)
{
    return new (memory) Handler();
}

const EltTable& table()
{
    static const wchar_t* const types[] = {L"NUMBER", L"VARCHAR2", nullptr};
    static const wchar_t* const bits[] = {L"0", L"1", nullptr};
    static const EltDef elements[] = {
        {0, L"<DOCUMENT>", sizeof(DocumentElt), &create<DocumentElt>},
        {1, L"database", sizeof(DatabaseElt), &create<DatabaseElt>},
        {2, L"table", sizeof(TableElt), &create<TableElt>},
        {3, L"column", sizeof(ColumnElt), &create<ColumnElt>},
        {4, L"comment", sizeof(CommentElt), &create<CommentElt>},
        {0, nullptr, 0, nullptr},
    };
    static const ChildDef children[] = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {0, 0}};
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

void BM_SaxLayerBuffer(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        Parser parser(table());
        parser.parse(text.data(), static_cast<unsigned>(text.size()));
        benchmark::DoNotOptimize(parser.getDocumentEltHandler());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaxLayerBuffer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaxLayerReadCallback(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        Reader reader{&text};
        Parser parser(table());
        parser.parse(&Reader::read, &reader);
        benchmark::DoNotOptimize(parser.getDocumentEltHandler());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaxLayerReadCallback)->Unit(benchmark::kMillisecond)->Iterations(3);

// Raw Expat with handlers that touch the same values, in UTF-8.
void XMLCALL rawStart(void*, const XML_Char*, const XML_Char** attributes)
{
    for (const XML_Char** attr = attributes; *attr; attr += 2)
        sink() += std::strlen(attr[1]);
}

void XMLCALL rawEnd(void*, const XML_Char*) {}

void XMLCALL rawCharacters(void*, const XML_Char*, int length)
{
    sink() += static_cast<std::size_t>(length);
}

void BM_RawExpat(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, rawStart, rawEnd);
        XML_SetCharacterDataHandler(parser, rawCharacters);
        const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
        if (status != XML_STATUS_OK)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RawExpat)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
