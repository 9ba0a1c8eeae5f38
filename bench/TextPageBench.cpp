// The differences view's text page of a long package body with 1% of its lines changed, from the texts to the
// first paint of the shown page (and to its whole layout), beside a plain page of the same lines in the same
// browser.
#include "compare_ui/HtmlDiffPages.h"
#include "compare_ui/SourceTextDisplay.h"
#include "delta/diff/TextCompare.h"
#include "foundation/xml/XmlWriter.h"

#include <QApplication>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

/// The two versions of a body of `lines` lines; every hundredth line differs.
struct Body {
    std::wstring working;
    std::wstring reference;
    /// The page a plain viewer shows: the lines with their numbers, in one PRE element.
    std::string plainPage;
};

const Body& body(int lines)
{
    static std::map<int, Body> made;
    Body& b = made[lines];
    if (!b.working.empty())
        return b;
    std::wostringstream plain;
    plain << L"<HTML><BODY><PRE>";
    for (int line = 0; line < lines; ++line) {
        const std::wstring text = L"    v_total := v_total + p_amount(" + std::to_wstring(line) + L") * 2; -- <step>";
        b.working += text + L"\n";
        b.reference += (line % 100 == 50 ? L"    v_total := v_total - " + std::to_wstring(line) + L";" : text) + L"\n";
        const std::wstring numbered = std::to_wstring(line + 1) + L" " + std::to_wstring(line + 1) + L" " + text;
        orvo::xml::writeEscapedText(plain, numbered.data(), numbered.data() + numbered.size());
        plain << L'\n';
    }
    plain << L"</PRE></BODY></HTML>";
    const QString page = QString::fromStdWString(plain.str());
    b.plainPage = page.toStdString();
    return b;
}

QTextBrowser& browser()
{
    static QTextBrowser* shown = [] {
        auto* made = new QTextBrowser;
        made->resize(900, 700);
        made->show();
        QApplication::processEvents();
        return made;
    }();
    return *shown;
}

void perLine(benchmark::State& state, int lines)
{
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The texts of a body compared and their difference page handed to the browser by `show`, then painted (and
/// laid out whole when the second argument asks).
template <class Show> void timeDifferencePage(benchmark::State& state, Show show)
{
    const int lines = static_cast<int>(state.range(0));
    const Body& b = body(lines);
    const diff::TextCompare compare(0);
    orvo::SourceTexts texts;
    texts.oldText = &b.working;
    texts.newText = &b.reference;
    QTextBrowser& view = browser();
    for (auto _ : state) {
        const orvo::TextDiffsPlan plan =
            orvo::ShowTextDiffs(texts, orvo::NavState::Different, orvo::cdmRightPane, compare, compare, nullptr);
        show(view, plan, texts);
        view.repaint();
        if (state.range(1) != 0)
            benchmark::DoNotOptimize(view.document()->idealWidth());
        state.PauseTiming();
        view.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    perLine(state, lines);
}

/// The page as the view shows it: the texts compared, the difference page written and taken by the browser,
/// then painted.
void BM_TextPageShown(benchmark::State& state)
{
    timeDifferencePage(state, [](QTextBrowser& view, const orvo::TextDiffsPlan& plan, const orvo::SourceTexts& texts) {
        orvo::ShowRenderedTextDiffs(&view, plan, texts);
    });
}

/// For reference, the earlier way: the difference page as HTML, parsed and styled by the browser.
void BM_TextPageAsHtml(benchmark::State& state)
{
    timeDifferencePage(state, [](QTextBrowser& view, const orvo::TextDiffsPlan& plan, const orvo::SourceTexts& texts) {
        orvo::LoadStreamIntoBrowser(&view, orvo::RenderedTextDiffsPage(plan, texts));
    });
}

/// Baseline: the plain page of the same lines taken by the same browser and painted.
void BM_PlainPageShown(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const Body& b = body(lines);
    QTextBrowser& view = browser();
    for (auto _ : state) {
        orvo::LoadStreamIntoBrowser(&view, b.plainPage);
        view.repaint();
        if (state.range(1) != 0)
            benchmark::DoNotOptimize(view.document()->idealWidth());
        state.PauseTiming();
        view.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    perLine(state, lines);
}

/// 10,000 to 100,000 lines; to the first paint (laid 0), and until the browser has laid out the whole page
/// (laid 1), which it otherwise finishes in the background.
void lineSweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"lines", "laid"})
        ->ArgsProduct({{10000, 20000, 100000}, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
}

BENCHMARK(BM_TextPageShown)->Apply(lineSweep);
BENCHMARK(BM_PlainPageShown)->Apply(lineSweep);
BENCHMARK(BM_TextPageAsHtml)->Apply(lineSweep);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
