// Writing the whole-schema DDL script of a generated 20,000-table model, beside a plain write of the same text.
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

using orvo::schema::DdlScripter;

constexpr int kTables = 20000;
// Every kind and statement part but DROP and the physical clauses.
constexpr orvo::schema::DdlContentMask kMask =
    0xFFFFEFFF | orvo::schema::DdlContentFunctionIndexes | orvo::schema::DdlContentClusterIndexes |
    orvo::schema::DdlContentComments | orvo::schema::DdlContentSwitchSchema | orvo::schema::DdlContentOrReplace;

const orvo::schema::Database& model()
{
    static const std::unique_ptr<orvo::schema::Database> database = orvo::testsupport::buildGeneratedModel(kTables);
    return *database;
}

std::wstring writeScript()
{
    std::wostringstream out;
    DdlScripter scripter(orvo::schema::DdlOptions(1, 2), kMask, L"", nullptr);
    scripter.writeScript(out, out, model(), nullptr);
    return out.str();
}

// The script's characters, one byte each in its UTF-8 form (the generated model is plain ASCII).
const std::wstring& scriptText()
{
    static const std::wstring text = writeScript();
    return text;
}

void BM_DdlScriptWrite(benchmark::State& state)
{
    const std::size_t size = scriptText().size();
    for (auto _ : state) {
        std::wostringstream out;
        DdlScripter scripter(orvo::schema::DdlOptions(1, 2), kMask, L"", nullptr);
        scripter.writeScript(out, out, model(), nullptr);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DdlScriptWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DdlScriptWriteWithTemplate(benchmark::State& state)
{
    const std::size_t size = scriptText().size();
    for (auto _ : state) {
        std::wostringstream out;
        DdlScripter scripter(orvo::schema::DdlOptions(1, 2), kMask, L"&&%OWNER%_UID.", nullptr);
        scripter.setUseSubstitution(true);
        scripter.writeScript(out, out, model(), nullptr);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DdlScriptWriteWithTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainWriteSameText(benchmark::State& state)
{
    const std::wstring& text = scriptText();
    for (auto _ : state) {
        std::wostringstream out;
        out << text;
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainWriteSameText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
