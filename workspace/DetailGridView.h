// A detail grid: a table view with the grid's row heights, laid out once unless asked again.
#pragma once

#include <QTableView>

#include <vector>

namespace orvo {

class DetailGridView : public QTableView {
    Q_OBJECT
public:
    DetailGridView(const QString& name, QWidget* parent = nullptr);

    /// Sets the least column widths on the first call only. A column is as wide as its least width or as its
    /// header and cells need in the grid's fonts, whichever is more, and follows its cells at every fill until
    /// the user drags it; a dragged width stays.
    void layOutOnce(const std::vector<int>& widths);
    /// Sets the least column widths at every call, forgetting the widths the user dragged.
    void layOut(const std::vector<int>& widths);
    /// Sets one column's least width and forgets the width the user dragged.
    void layOutColumn(int column, int width);
    bool isLaidOut() const { return laidOut_; }
    /// The width in which the column's header and every cell show in full, grid line included.
    int neededWidth(int column) const;
    /// Makes the cell current, at the top-left when it is out of range.
    void setCurrentCell(int row, int column);
    /// The current row; -1 none.
    int currentRow() const;

protected:
    void reset() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    /// Widens or narrows the columns the user has not dragged to what they need.
    void fitColumns(int first, int last);

    bool laidOut_ = false;
    std::vector<int> leastWidths_;
    std::vector<bool> dragged_;
    bool fitting_ = false;
};

} // namespace orvo
