// The shown differences view that the navigator benchmarks share, its plain baseline model and the timings of
// opening "Tables" both ways.
#pragma once

#include "BenchServices.h"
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
#include "testsupport/FakeMainFormParts.h"

#include "TableSweep.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orvo::bench {

// Equivalent objects are included, so the unchanged tables of a comparison get nodes too and the
// tree grows with the size of the model.
constexpr int kAllFlags = orvo::pfShowEquivalentObjects | orvo::pfShowExtraObjects | orvo::pfShowAbsentObjects |
                          orvo::pfShowChangedObjects | orvo::pfShowEquivalentProperties;

/// A plain model: one folder of names, in the order given.
class PlainModel : public QAbstractItemModel {
public:
    // The names are moved in and shown in the order given, so the caller sorts them beforehand.
    explicit PlainModel(std::vector<QString> names) : names_(std::move(names)) {}
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (column != 0 || row < 0)
            return {};
        // The internal id tells the two levels apart: 0 is the folder, 1 is a name. The row then
        // finds the name in the vector, and no node objects are needed.
        if (!parent.isValid())
            return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
        return row < static_cast<int>(names_.size()) ? createIndex(row, 0, quintptr(1)) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        // Each name has the same parent, the folder at row 0; the folder itself is top level and
        // has an invalid parent.
        return child.isValid() && child.internalId() == 1 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return 1;
        // Names report no children, so the view never descends below them.
        return parent.internalId() == 0 ? static_cast<int>(names_.size()) : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return index.internalId() == 0 ? folder_ : names_[static_cast<std::size_t>(index.row())];
    }

private:
    QString folder_ = QStringLiteral("Tables");
    std::vector<QString> names_;
};

/// One shown differences view with the tables' compare options.
class DeltaViewHarness {
public:
    DeltaViewHarness()
    {
        context.settings = std::make_unique<orvo::TApplicationSettings>(folder.path().toStdString(), L"/opt/orvo/",
                                                                        L"1.0", context.logStream);
        context.messages = std::make_unique<SilentMessages>();
        context.commonResources = std::make_unique<orvo::CommonResources>();
        // The settings, messages and resources are set before this because the form is built from
        // the context.
        context.mainForm = std::make_unique<orvo::TMainForm>(
            context, orvo::compareUiMainFormParts(context, otherParts.parts(), nullptr));
        view = dynamic_cast<orvo::TDeltaViewFrame*>(context.mainForm->GetDeltaView());
        options.setCompareOptions(
            *orvo::delta::parseCompareOptions(kTableCompareOptions, std::strlen(kTableCompareOptions)));
        context.mainForm->ShowDifferences();
        context.mainForm->resize(1000, 700);
        context.mainForm->show();
        // Handles the pending show and layout events here, so that they do not fall into the first
        // timed iteration.
        QApplication::processEvents();
    }

    /// The view's own steps for a new delta: the root, its kind folders at once, expanded and selected.
    void showRoot(const orvo::delta::DatabaseDelta& delta)
    {
        orvo::NavTreeModel& nav = *view->navigatorModel();
        nav.rebuild(&delta, kAllFlags);
        // Taken after the rebuild, since an index from before it would belong to the old tree.
        const QModelIndex root = nav.rootIndex();
        nav.fetchMore(root);
        view->tvNavigator->expand(root);
        view->tvNavigator->setCurrentIndex(root);
    }

    // Finds the folder by its caption among the children of the root, so showRoot must have loaded
    // them first. Returns an invalid index when there is no such folder.
    QModelIndex tablesFolder() const
    {
        orvo::NavTreeModel& nav = *view->navigatorModel();
        const QModelIndex root = nav.rootIndex();
        for (int row = 0; row < nav.rowCount(root); ++row)
            if (nav.index(row, 0, root).data().toString() == QStringLiteral("Tables"))
                return nav.index(row, 0, root);
        return {};
    }

    // Declared before the context and so destroyed after it: the settings' directory exists for as
    // long as the context does.
    QTemporaryDir folder;
    /// The schema browsers of the window, which the differences view does not need.
    orvo::test::FakeMainFormParts otherParts;
    orvo::AppContext context;
    // Not owned here; it comes from the main form and must not be used once that form is reset.
    orvo::TDeltaViewFrame* view = nullptr;
    orvo::delta::DeltaOptions options;
};

/// The root built, "Tables" and its schema node opened, and the view laid out and painted.
inline void timeOpeningTables(benchmark::State& state, DeltaViewHarness& b, const orvo::delta::DatabaseDelta& delta,
                              int tables)
{
    orvo::NavTreeModel& nav = *b.view->navigatorModel();
    std::size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying and repainting the tree is untimed, so each iteration starts from the same
        // blank view.
        nav.clear();
        b.view->tvNavigator->repaint();
        state.ResumeTiming();
        b.showRoot(delta);
        const QModelIndex folder = b.tablesFolder();
        // Loads the schema nodes, without which there would be no row 0 to take an index of below.
        nav.fetchMore(folder);
        b.view->tvNavigator->expand(folder);
        const QModelIndex schema = nav.index(0, 0, folder);
        b.view->tvNavigator->expand(schema);
        // repaint() paints before it returns, which keeps the painting inside the timed part;
        // update() would leave it to the event loop.
        b.view->tvNavigator->repaint();
        shown = static_cast<std::size_t>(nav.rowCount(schema));
    }
    state.counters["nodes"] = static_cast<double>(shown);
    // Drops the nodes made from this delta, so the view shared by the benchmarks does not go on
    // showing it.
    nav.clear();
    perTable(state, tables);
}

/// Baseline: the same names converted to QString, sorted by the navigator's rule, in a plain model shown
/// opened in the same view.
inline void timePlainModelOpenFolder(benchmark::State& state, DeltaViewHarness& b,
                                     const std::vector<std::wstring>& tableNames, int tables)
{
    QTreeView& tree = *b.view->tvNavigator;
    // Kept for putting back, as setModel() neither deletes the old model nor takes ownership of
    // the new one.
    QAbstractItemModel* own = tree.model();
    for (auto _ : state) {
        std::vector<QString> names;
        names.reserve(tableNames.size());
        for (const std::wstring& name : tableNames)
            names.push_back(QString::fromStdWString(name));
        // The comparison rule is the navigator's own, so both sides pay for the same ordering.
        // Captions that compare equal keep their input order.
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& lhs, const QString& rhs) { return orvo::compareCaptions(lhs, rhs) < 0; });
        PlainModel model(std::move(names));
        tree.setModel(&model);
        tree.expand(model.index(0, 0, {}));
        tree.repaint();
        state.PauseTiming();
        // The view must let go of the plain model before that local object is destroyed at the end
        // of the iteration. The switch is not timed, but freeing the model and its names comes
        // after the resume and is.
        tree.setModel(own);
        state.ResumeTiming();
    }
    perTable(state, tables);
}

} // namespace orvo::bench
