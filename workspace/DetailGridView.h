// A detail grid: a table view with the grid's row heights, laid out once unless asked again.
#pragma once

#include <QTableView>

#include <vector>

namespace orvo {

class DetailGridView : public QTableView {
    Q_OBJECT
public:
    DetailGridView(const QString& name, QWidget* parent = nullptr);

    /// Sets the column widths on the first call only, so that widths the user dragged stay.
    void layOutOnce(const std::vector<int>& widths);
    /// Sets the column widths at every call.
    void layOut(const std::vector<int>& widths);
    bool isLaidOut() const { return laidOut_; }
    /// Makes the cell current, at the top-left when it is out of range.
    void setCurrentCell(int row, int column);
    /// The current row; -1 none.
    int currentRow() const;

private:
    bool laidOut_ = false;
};

} // namespace orvo
