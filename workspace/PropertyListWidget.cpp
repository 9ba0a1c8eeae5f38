/*
 * Turns a PropertyRows list into a two-column table and fills plain-text memos. Callers change the
 * rows through rows() and then call refresh(), since a change to the rows alone does not reach the
 * cells.
 */
#include "workspace/PropertyListWidget.h"

#include "app/CellLayout.h"
#include "app/UiText.h"

#include <QHeaderView>
#include <QPlainTextEdit>

namespace orvo {

namespace {

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Leaving out Qt::ItemIsEditable keeps the cell selectable but not editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

PropertyListWidget::PropertyListWidget(const QString& name, int labelWidth, int valueWidth, QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setObjectName(name);
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    setColumnWidth(0, labelWidth);
    setColumnWidth(1, valueWidth);
}

void PropertyListWidget::refresh()
{
    const auto& shown = rows_.rows();
    // The row count comes first because setItem ignores a row outside the table; a smaller count
    // also deletes the surplus items.
    setRowCount(static_cast<int>(shown.size()));
    for (std::size_t row = 0; row < shown.size(); ++row) {
        setItem(static_cast<int>(row), 0, readOnlyItem(shown[row].first));
        setItem(static_cast<int>(row), 1, readOnlyItem(shown[row].second));
    }
}

void SetStringsText(QPlainTextEdit* memo, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // With updates off, the clearing and the new text are painted as one change.
    memo->setUpdatesEnabled(false);
    memo->clear();
    memo->setPlainText(lines);
    memo->setUpdatesEnabled(true);
}

void SetStringsText(QPlainTextEdit* memo, const std::wstring& text)
{
    SetStringsText(memo, util::toQString(text));
}

} // namespace orvo
