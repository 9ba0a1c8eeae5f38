// The differences view's navigator on the comparison of two generated models (the reference one changed in 1%
// of its tables, equivalent objects shown): building the root and opening the 5,000 to 20,000 nodes of "Tables",
// and expanding everything, beside a plain item model of the same names in the same view; and the first paint of
// the objects list of the schema node under "Tables", beside a plain table model of the same names in the same grid.
#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "compare_ui/DeltaViewModel.h"
#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/TableDelta.h"
#include "schema/Database.h"
#include "schema/Table.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelChanges.h"

#include "DeltaViewHarness.h"
#include "TableSweep.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvo::bench::DeltaViewHarness;

/// Two models and their comparison, with the names of the "Tables" folder.
struct Comparison {
    std::unique_ptr<orvo::schema::Database> working;
    std::unique_ptr<orvo::schema::Database> reference;
    std::unique_ptr<orvo::delta::DatabaseDelta> delta;
    std::vector<std::wstring> names;
};

/// A plain table model: a state column and a column of names.
class PlainListModel : public QAbstractTableModel {
public:
    explicit PlainListModel(std::vector<QString> names) : names_(std::move(names)) {}
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.column() != 1)
            return {};
        return names_[static_cast<std::size_t>(index.row())];
    }

private:
    std::vector<QString> names_;
};

/// One shown differences view, and the comparisons of each size, built once.
class Bench : public DeltaViewHarness {
public:
    const Comparison& comparison(int tables)
    {
        Comparison& made = comparisons[tables];
        if (!made.delta) {
            made.working = orvo::testsupport::buildGeneratedModel(tables);
            made.reference = orvo::testsupport::buildGeneratedModel(tables);
            orvo::testsupport::change(*made.reference, tables);
            made.delta = orvo::delta::DatabaseDelta::compare(nullptr, nullptr, made.working.get(), made.reference.get(),
                                                             options);
            for (const auto& [old, reference] : made.delta->getEquivalentTables())
                made.names.push_back(old->getName().toString());
            for (const auto* table : made.delta->getExtraTables())
                made.names.push_back(table->getName().toString());
            for (const auto* table : made.delta->getAbsentTables())
                made.names.push_back(table->getName().toString());
            for (const auto& changed : made.delta->getTableDeltas())
                made.names.push_back(
                    static_cast<const orvo::delta::TableDelta*>(changed.get())->getOld()->getName().toString());
        }
        return made;
    }

    std::map<int, Comparison> comparisons;
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

/// The root built, "Tables" and its schema node opened, and the view laid out and painted.
void BM_NavigatorOpenTables(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    orvo::bench::timeOpeningTables(state, b, *b.comparison(tables).delta, tables);
}

/// ExpandSelected on the root: every level built and expanded, then painted.
void BM_NavigatorExpandSelectedRoot(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Comparison& comparison = b.comparison(tables);
    orvo::NavTreeModel& nav = *b.view->navigatorModel();
    for (auto _ : state) {
        state.PauseTiming();
        b.showRoot(*comparison.delta);
        b.view->tvNavigator->repaint();
        state.ResumeTiming();
        b.view->ExpandSelected();
        b.view->tvNavigator->repaint();
    }
    nav.clear();
    orvo::bench::perTable(state, tables);
}

/// Baseline: the same names converted to QString, sorted by the navigator's rule, in a plain model shown
/// opened in the same view.
void BM_PlainModelOpenFolder(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    orvo::bench::timePlainModelOpenFolder(state, b, b.comparison(tables).names, tables);
}

/// The objects list of the schema node under "Tables" (one row per table), from no page to its first paint.
void BM_ObjectsListFirstPaint(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Comparison& comparison = b.comparison(tables);
    orvo::NavTreeModel& nav = *b.view->navigatorModel();
    b.showRoot(*comparison.delta);
    const QModelIndex folder = b.tablesFolder();
    nav.fetchMore(folder);
    const QModelIndex schema = nav.index(0, 0, folder);
    b.view->tvNavigator->setCurrentIndex(schema);
    const orvo::NavNode* node = nav.node(schema);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.view->ShowDetailPage(orvo::DetailPage::dpNone);
        QApplication::processEvents();
        state.ResumeTiming();
        b.view->ShowDetailPage(b.view->ShowObjectsList(node));
        b.view->dgObjectsList->repaint();
        rows = b.view->dgObjectsList->model()->rowCount();
    }
    state.counters["rows"] = rows;
    b.view->ShowDetailPage(orvo::DetailPage::dpNone);
    nav.clear();
    orvo::bench::perTable(state, tables);
}

/// Baseline: the same names converted to QString in a plain table model, set on the same grid and painted.
void BM_PlainModelObjectsList(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Comparison& comparison = b.comparison(tables);
    QTableView& grid = *b.view->dgObjectsList;
    QAbstractItemModel* own = grid.model();
    b.view->ShowDetailPage(orvo::DetailPage::dpObjectsList);
    for (auto _ : state) {
        std::vector<QString> names;
        names.reserve(comparison.names.size());
        for (const std::wstring& name : comparison.names)
            names.push_back(QString::fromStdWString(name));
        PlainListModel model(std::move(names));
        grid.setModel(&model);
        grid.repaint();
        state.PauseTiming();
        grid.setModel(own);
        state.ResumeTiming();
    }
    b.view->ShowDetailPage(orvo::DetailPage::dpNone);
    orvo::bench::perTable(state, tables);
}

BENCHMARK(BM_NavigatorOpenTables)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_PlainModelOpenFolder)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_NavigatorExpandSelectedRoot)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_ObjectsListFirstPaint)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_PlainModelObjectsList)->Apply(orvo::bench::tableSweep);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench().context.mainForm.reset();
    bench().comparisons.clear();
    benchmark::Shutdown();
    return 0;
}
