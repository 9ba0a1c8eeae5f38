/*
 * Builds a page of two read-only grids on tabs above a row of four buttons, and fills the grids
 * from tables of text. ShowGrids replaces the content of both grids at each call, and ShowTab
 * brings one of them to the front. The constructor connects no signals; the buttons are public
 * members with object names, for the owner of the page to wire.
 */
#include "compare_ui/ObjectRenamesPage.h"

#include "compare_ui/CompareWizardFiles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kRowHeight = 20;

// The column width becomes the header's default section size, which fill reads back later as the
// least width of a column. The parent owns the grid.
QTableWidget* makeGrid(QWidget* parent, const char* name, int columnWidth)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

/// Row 0 becomes the header; the grid keeps no other state.
template <std::size_t Width> void fill(QTableWidget& grid, const std::vector<std::array<std::wstring, Width>>& rows)
{
    // clear drops cells and header texts but keeps the grid's size, so both counts are set anew.
    // Four rows of input make one header and three grid rows; no input leaves no rows.
    grid.clear();
    grid.setColumnCount(static_cast<int>(Width));
    grid.setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size() - 1));
    if (rows.empty())
        return;
    QStringList headers;
    for (const std::wstring& header : rows.front())
        headers << QString::fromStdWString(header);
    grid.setHorizontalHeaderLabels(headers);
    // Input row 1 lands in grid row 0. An empty text gets no item, so whoever reads a cell must
    // expect a null item.
    for (std::size_t row = 1; row < rows.size(); ++row)
        for (std::size_t column = 0; column < Width; ++column)
            if (!rows[row][column].empty())
                grid.setItem(static_cast<int>(row - 1), static_cast<int>(column),
                             new QTableWidgetItem(QString::fromStdWString(rows[row][column])));
    // A column is as wide as its longest name, so that no name is cut; never narrower than it started.
    const int least = grid.horizontalHeader()->defaultSectionSize();
    for (int column = 0; column < static_cast<int>(Width); ++column) {
        // Measures the header and the cells, so it must come after both are set. With a least
        // width of 88, a column measured at 60 goes back to 88 and one at 140 stays.
        grid.resizeColumnToContents(column);
        if (grid.columnWidth(column) < least)
            grid.setColumnWidth(column, least);
    }
}

} // namespace

ObjectRenamesPage::ObjectRenamesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ObjectRenames"));
    auto* layout = new QVBoxLayout(this);
    pcRenames = new QTabWidget(this);
    pcRenames->setObjectName(QStringLiteral("pcRenames"));
    sgRenamedObjects = makeGrid(pcRenames, "sgRenamedObjects", 88);
    sgRenamedColumns = makeGrid(pcRenames, "sgRenamedColumns", 110);
    pcRenames->addTab(sgRenamedObjects, QStringLiteral("Renamed Objects"));
    pcRenames->addTab(sgRenamedColumns, QStringLiteral("Renamed Columns"));
    layout->addWidget(pcRenames, 1);

    auto* buttons = new QHBoxLayout;
    // Each call appends to the layout, so the order of the calls is the order on screen.
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        // In a dialog, an auto-default button could be pressed by Enter; these are kept out of
        // that.
        pushButton->setAutoDefault(false);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    btnAddRename = button("btnAddRename", QStringLiteral("Add"));
    btnRemoveRename = button("btnRemoveRename", QStringLiteral("Remove"));
    buttons->addStretch(1);
    btnLoadRenames = button("btnLoadRenames", QStringLiteral("Load Renames"));
    btnSaveRenames = button("btnSaveRenames", QStringLiteral("Save Renames"));
    layout->addLayout(buttons);
}

ObjectRenamesPage::~ObjectRenamesPage() = default;

void ObjectRenamesPage::ShowGrids(const RenameGrids& grids)
{
    fill(*sgRenamedObjects, grids.objects);
    fill(*sgRenamedColumns, grids.columns);
}

void ObjectRenamesPage::ShowTab(RenamesTab tab)
{
    // Any value other than RenamedColumns shows the objects grid.
    pcRenames->setCurrentWidget(tab == RenamesTab::RenamedColumns ? sgRenamedColumns : sgRenamedObjects);
}

} // namespace orvo
