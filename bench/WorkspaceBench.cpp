// The schema browser frame on generated models: setting a model, and opening a large folder beside a plain tree.
#include "BenchServices.h"
#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"
#include "workspace/DbViewHost.h"
#include "workspace/NavigatorModel.h"
#include "workspace/TDbViewFrame.h"

#include <QApplication>
#include <QCollator>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

using orvo::bench::SilentMessages;

// Stands in for the window around the frame: its notifications do nothing and it has no menus or
// views to offer, so the host adds no work of its own to the timings.
class SilentHost : public orvo::DbViewHost {
public:
    void DatabaseChanging(orvo::SchemaBrowser*) override {}
    void DatabaseChanged(orvo::SchemaBrowser*) override {}
    void SetStatusText(const std::wstring&) override {}
    QMenu* titleMenu() override { return nullptr; }
    QMenu* navigatorMenu() override { return nullptr; }
    orvo::DeltaView* GetDeltaView() override { return nullptr; }
    orvo::SchemaBrowser* GetWorkingView() override { return nullptr; }
    orvo::SchemaBrowser* GetReferenceView() override { return nullptr; }
};

/// One shown frame over a generated model of each size, built once.
class Bench {
public:
    // The context's settings, messages and resources are filled in before the frame is built on
    // it. The frame is then shown and its pending events are handled, which keeps its first
    // appearance out of the timed loops.
    Bench()
    {
        context.settings = std::make_unique<orvo::TApplicationSettings>(folder.path().toStdString(), L"/opt/orvo/",
                                                                        L"1.0", context.logStream);
        context.messages = std::make_unique<SilentMessages>();
        context.commonResources = std::make_unique<orvo::CommonResources>();
        frame = std::make_unique<orvo::TDbViewFrame>(context, std::make_unique<SilentHost>(), orvo::DbViewServices{});
        frame->resize(1000, 700);
        frame->show();
        QApplication::processEvents();
    }

    // The map entry starts as a null pointer and is filled on the first request for that size. The
    // benchmarks hand clones to the frame, so the kept model can serve again.
    const orvo::schema::Database& model(int tables)
    {
        std::unique_ptr<orvo::schema::Database>& made = models[tables];
        if (!made)
            made = orvo::testsupport::buildGeneratedModel(tables);
        return *made;
    }

    // Members are destroyed in reverse order, so the frame goes before the context it was built
    // with, and the folder with the settings path goes last.
    QTemporaryDir folder;
    orvo::AppContext context;
    std::unique_ptr<orvo::TDbViewFrame> frame;
    std::map<int, std::unique_ptr<orvo::schema::Database>> models;
};

// Built on the first call, which comes after main has created the QApplication. A global object
// would construct its widget too early, as Qt needs the application first.
Bench& bench()
{
    static Bench instance;
    return instance;
}

// Times handing a model to the frame and painting it at once. SetDatabase takes ownership, so each
// pass needs its own clone; making it and clearing the frame stay in the paused part.
void BM_SetDatabaseAndShow(benchmark::State& state)
{
    const orvo::schema::Database& model = bench().model(static_cast<int>(state.range(0)));
    orvo::TDbViewFrame& frame = *bench().frame;
    for (auto _ : state) {
        state.PauseTiming();
        frame.Clear();
        std::unique_ptr<orvo::schema::Database> copy = model.clone();
        state.ResumeTiming();
        frame.SetDatabase(std::move(copy));
        frame.repaint();
    }
    // The frame is shared with the other benchmark, so it is left without this model.
    frame.Clear();
}
BENCHMARK(BM_SetDatabaseAndShow)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Times only the opening of the schema's first folder: fetching its rows, expanding it and
// painting the tree.
void BM_ExpandTablesFolder(benchmark::State& state)
{
    const orvo::schema::Database& model = bench().model(static_cast<int>(state.range(0)));
    orvo::TDbViewFrame& frame = *bench().frame;
    frame.SetDatabase(model.clone());
    orvo::NavigatorModel& navigator = *frame.navigatorModel();
    for (auto _ : state) {
        state.PauseTiming();
        // Setting the same database again returns the navigator to its starting state, so each
        // pass has rows to fetch. The indexes are taken afresh afterwards, and the schema is
        // fetched before its first child is asked for.
        navigator.setDatabase(frame.GetDatabase());
        const QModelIndex root = navigator.rootIndex();
        const QModelIndex schema = navigator.index(0, 0, root);
        navigator.fetchMore(schema);
        frame.tvNavigator->expand(root);
        frame.tvNavigator->expand(schema);
        const QModelIndex tables = navigator.index(0, 0, schema);
        // Paints the opened schema while timing is paused, so the timed repaint is about the
        // tables folder.
        frame.repaint();
        state.ResumeTiming();
        navigator.fetchMore(tables);
        frame.tvNavigator->expand(tables);
        frame.tvNavigator->repaint();
    }
    frame.Clear();
}
BENCHMARK(BM_ExpandTablesFolder)->Arg(20000)->Unit(benchmark::kMillisecond);

/// The same names, already sorted, added to a folder of a plain item model and shown.
void BM_PlainTreeViewFolder(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QStringList names;
    for (int index = 0; index < count; ++index)
        names << QStringLiteral("TABLE_%1").arg(index);
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    std::sort(names.begin(), names.end(),
              [&collator](const QString& left, const QString& right) { return collator.compare(left, right) < 0; });
    QTreeView view;
    view.setHeaderHidden(true);
    // Lets the view take one row's height for all rows instead of measuring each of them.
    view.setUniformRowHeights(true);
    view.resize(249, 700);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        QStandardItemModel model;
        auto* folder = new QStandardItem(QStringLiteral("Tables"));
        model.appendRow(folder);
        view.setModel(&model);
        view.repaint();
        state.ResumeTiming();
        QList<QStandardItem*> rows;
        rows.reserve(count);
        for (const QString& name : names)
            rows << new QStandardItem(name);
        // One call inserts the whole list, so the model announces a single insertion rather than
        // one per row. The folder takes ownership of the items.
        folder->appendRows(rows);
        view.expand(folder->index());
        view.repaint();
        state.PauseTiming();
        view.setModel(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainTreeViewFolder)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The static Bench outlives main's local application, and a widget must not be destroyed after
    // it, so the frame is released here.
    bench().frame.reset();
    benchmark::Shutdown();
    return 0;
}
