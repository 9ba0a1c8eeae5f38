// The schema report of generated models of 500, 1,000 and 2,000 tables, in pages per second, beside transforming
// the same object files with the report's stylesheets compiled beforehand.
#include "ddl/DdlOptions.h"
#include "reports/CreateSchemaReport.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFunctions.h"
#include "reports/SchemaReportKinds.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"

#include "TableSweep.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The report wizard's DDL mask.
constexpr orvo::schema::DdlContentMask kWizardMask = 0x0000FB1BFFFFFFFFull;

const fs::path kStylesheets = fs::path(ORVO_REPORT_STYLESHEETS_DIR) / "schemareport";
const fs::path kImages = fs::path(ORVO_SCHEMA_REPORT_IMAGES_DIR);
const fs::path kResources = fs::path(ORVO_SCHEMA_REPORT_RESOURCES_DIR);

const orvo::schema::Database& model(int tables)
{
    static std::map<int, std::unique_ptr<orvo::schema::Database>> models;
    auto& slot = models[tables];
    if (!slot)
        slot = orvo::testsupport::buildGeneratedModel(tables);
    return *slot;
}

fs::path scratchFolder(const std::string& name)
{
    const fs::path folder =
        fs::temp_directory_path() / ("orvo-schema-report-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The whole report into the folder, its images beside the pages, as the wizard's default places them.
void writeReport(orvo::CreateSchemaReport& report, int tables, const fs::path& folder)
{
    const orvo::schema::DdlOptions options{0, 0};
    report.generate(folder.wstring(), kStylesheets.wstring(), folder.wstring(), kImages.wstring(), kResources.wstring(),
                    model(tables), true, kWizardMask, options);
}

std::size_t countFiles(const fs::path& folder, const std::string& extension)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().extension() == extension;
    return count;
}

void perPage(benchmark::State& state, std::size_t pages, int tables)
{
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
    orvo::bench::perTable(state, tables);
}

void BM_SchemaReport(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    model(tables);
    const fs::path folder = scratchFolder("report");
    std::size_t pages = 0;
    try {
        for (auto _ : state) {
            // Each run into an empty folder, as the wizard asks for one.
            state.PauseTiming();
            fs::remove_all(folder);
            fs::create_directories(folder);
            state.ResumeTiming();
            orvo::CreateSchemaReport report;
            writeReport(report, tables, folder);
        }
        pages = countFiles(folder, ".htm");
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    fs::remove_all(folder);
    perPage(state, pages, tables);
}

// One object file of the report and the stylesheet of its page.
struct ObjectFile {
    std::wstring file;
    orvo::ReportStylesheet* stylesheet;
};

// Baseline: each object file of a finished report loaded as the report loads it and transformed with its kind's
// stylesheet, compiled once beforehand, with the report's parameters; the pages are neither written nor kept.
void BM_TransformObjectFiles(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const fs::path folder = scratchFolder("objects");
    std::size_t pages = 0;
    try {
        orvo::CreateSchemaReport report;
        writeReport(report, tables, folder);
        const bcb_xmldom::XSLParameters parameters = {{L"images", report.getImagesParameter()}};

        orvo::registerReportFunctions();
        std::map<std::wstring, orvo::ReportStylesheet> stylesheets;
        std::map<std::wstring, orvo::ReportStylesheet*> byPrefix;
        for (const orvo::SchemaReportKind& kind : orvo::schemaReportKinds()) {
            if (kind.stylesheet == nullptr)
                continue;
            auto [slot, added] = stylesheets.try_emplace(kind.stylesheet);
            if (added) {
                orvo::loadStylesheet(slot->second.document, (kStylesheets / kind.stylesheet).wstring());
                std::wstring error;
                if (!slot->second.document.compileStylesheet(slot->second.compiled, error))
                    throw std::runtime_error("a stylesheet does not compile");
            }
            byPrefix[kind.prefix] = &slot->second;
        }

        // "<prefix>.<owner>.<name>.xml"; the summaries are "<prefix>-summary.<schema>.xml".
        std::vector<ObjectFile> objects;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::wstring name = entry.path().filename().wstring();
            const auto found = byPrefix.find(name.substr(0, name.find(L'.')));
            if (entry.path().extension() == ".xml" && found != byPrefix.end())
                objects.push_back({entry.path().wstring(), found->second});
        }
        if (objects.size() < static_cast<std::size_t>(tables))
            throw std::runtime_error("the report wrote fewer object files than tables");

        for (auto _ : state) {
            for (const ObjectFile& object : objects) {
                bcb_xmldom::XMLDOMDocument document;
                orvo::loadXmlDocument(document, object.file);
                std::wstring page;
                std::wstring error;
                if (!document.transformNode(object.stylesheet->compiled, parameters, page, error))
                    throw std::runtime_error("an object file does not transform");
                benchmark::DoNotOptimize(page.data());
            }
        }
        pages = objects.size();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    fs::remove_all(folder);
    perPage(state, pages, tables);
}

// 500, 1,000 and 2,000 tables, fitted as linear; a run of 2,000 tables takes seconds, so the minimum time is
// left to --benchmark_min_time.
void reportSweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Complexity(benchmark::oN);
}

BENCHMARK(BM_SchemaReport)->Apply(reportSweep);
BENCHMARK(BM_TransformObjectFiles)->Apply(reportSweep);

} // namespace

BENCHMARK_MAIN();
