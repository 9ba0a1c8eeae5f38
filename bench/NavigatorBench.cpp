// The differences view's navigator on two generated models in which every table differs (changed columns, an
// index and a check each): opening "Tables" and its schema node, and expanding everything below the root, at
// 20,000 to 100,000 tables, beside a plain item model of the same names in the same view.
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

#include "DeltaViewHarness.h"
#include "TableSweep.h"

#include <QApplication>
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

/// Two models in which every table differs and their comparison, with the names of the "Tables" folder.
struct Comparison {
    orvo::testsupport::GeneratedModelPair pair;
    std::unique_ptr<orvo::delta::DatabaseDelta> delta;
    std::vector<std::wstring> names;
};

/// One shown differences view, and the comparison of the size last asked for.
class Bench : public DeltaViewHarness {
public:
    /// Only one size is kept: the models of 100,000 tables are large.
    const Comparison& comparison(int tables)
    {
        if (tables_ != tables) {
            view->navigatorModel()->clear();
            made_ = Comparison();
            made_.pair = orvo::testsupport::buildGeneratedModelPair(tables);
            made_.delta = orvo::delta::DatabaseDelta::compare(nullptr, nullptr, made_.pair.working.get(),
                                                              made_.pair.reference.get(), options);
            for (const auto& changed : made_.delta->getTableDeltas())
                made_.names.push_back(
                    static_cast<const orvo::delta::TableDelta*>(changed.get())->getOld()->getName().toString());
            tables_ = tables;
        }
        return made_;
    }

private:
    int tables_ = 0;
    Comparison made_;
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

/// The root built, "Tables" and its schema node opened, and the view laid out and painted.
void BM_NavigatorOpenDifferingTables(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    orvo::bench::timeOpeningTables(state, b, *b.comparison(tables).delta, tables);
}

/// Baseline: the same names converted to QString, sorted by the navigator's rule, in a plain model shown
/// opened in the same view.
void BM_PlainModelOpenFolder(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    orvo::bench::timePlainModelOpenFolder(state, b, b.comparison(tables).names, tables);
}

std::size_t countNodes(const QAbstractItemModel& model, const QModelIndex& index)
{
    std::size_t count = 1;
    for (int row = 0; row < model.rowCount(index); ++row)
        count += countNodes(model, model.index(row, 0, index));
    return count;
}

/// "Expand all" on the root (ExpandSelected): every level built and expanded, then painted.
void BM_NavigatorExpandAll(benchmark::State& state)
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
    state.counters["nodes"] = static_cast<double>(countNodes(nav, nav.rootIndex()));
    nav.clear();
    orvo::bench::perTable(state, tables);
}

/// A plain tree model: captions and children, nothing else.
class PlainTree : public QAbstractItemModel {
public:
    struct Node {
        QString text;
        int parent = -1;
        int row = 0;
        std::vector<int> children;
    };
    /// The shape and captions of the model below `index`.
    void copy(const QAbstractItemModel& model, const QModelIndex& index, int parent)
    {
        const int at = static_cast<int>(nodes_.size());
        nodes_.push_back({index.data().toString(), parent, 0, {}});
        if (parent >= 0) {
            nodes_[static_cast<std::size_t>(at)].row =
                static_cast<int>(nodes_[static_cast<std::size_t>(parent)].children.size());
            nodes_[static_cast<std::size_t>(parent)].children.push_back(at);
        }
        for (int row = 0; row < model.rowCount(index); ++row)
            copy(model, model.index(row, 0, index), at);
    }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (column != 0 || row < 0)
            return {};
        if (!parent.isValid())
            return row == 0 && !nodes_.empty() ? createIndex(0, 0, quintptr(0)) : QModelIndex();
        const Node& up = nodes_[parent.internalId()];
        return static_cast<std::size_t>(row) < up.children.size()
                   ? createIndex(row, 0, quintptr(up.children[static_cast<std::size_t>(row)]))
                   : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        const int up = nodes_[child.internalId()].parent;
        return up < 0 ? QModelIndex() : createIndex(nodes_[static_cast<std::size_t>(up)].row, 0, quintptr(up));
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return nodes_.empty() ? 0 : 1;
        return static_cast<int>(nodes_[parent.internalId()].children.size());
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return nodes_[index.internalId()].text;
    }

private:
    std::vector<Node> nodes_;
};

/// Baseline: the whole tree's captions and shape in a plain model, set on the same view, expanded and painted.
void BM_PlainTreeExpandAll(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Bench& b = bench();
    const Comparison& comparison = b.comparison(tables);
    orvo::NavTreeModel& nav = *b.view->navigatorModel();
    b.showRoot(*comparison.delta);
    b.view->ExpandSelected();
    PlainTree plain;
    plain.copy(nav, nav.rootIndex(), -1);
    nav.clear();
    QTreeView& tree = *b.view->tvNavigator;
    QAbstractItemModel* own = tree.model();
    for (auto _ : state) {
        tree.setModel(&plain);
        tree.expandAll();
        tree.repaint();
        state.PauseTiming();
        tree.setModel(own);
        state.ResumeTiming();
    }
    orvo::bench::perTable(state, tables);
}

/// 20,000, 50,000 and 100,000 tables, each size's benchmarks together, since one comparison is kept.
void differingSweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")
        ->Arg(20000)
        ->Arg(50000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
}

BENCHMARK(BM_NavigatorOpenDifferingTables)->Apply(differingSweep);
BENCHMARK(BM_PlainModelOpenFolder)->Apply(differingSweep);
BENCHMARK(BM_NavigatorExpandAll)->Apply(differingSweep);
BENCHMARK(BM_PlainTreeExpandAll)->Apply(differingSweep);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench().view->navigatorModel()->clear();
    bench().context.mainForm.reset();
    benchmark::Shutdown();
    return 0;
}
