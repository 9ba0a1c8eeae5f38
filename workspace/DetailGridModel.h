// Base of the detail grids' models: fixed columns with their headers, one empty row when there are no items.
#pragma once

#include "app/CellLayout.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace orvo {

/// What one cell shows; the delegate paints it.
struct GridCell {
    QString text;
    CellAlign align = CellAlign::Left;
    bool bold = false;
    int margin = kCellMargin;
    /// -1 no flag, 0 the "false" mark, 1 the "true" mark.
    int flag = -1;
    bool marker = false;
    /// An image of the kind icons; -1 none.
    int kindIcon = -1;
};

struct GridColumn {
    const char* header;
    CellAlign align;
};

/// The roles beyond the display and alignment roles that a cell carries.
namespace gridrole {
inline constexpr int kBold = Qt::UserRole + 1;
inline constexpr int kMargin = Qt::UserRole + 2;
/// -1 none, else the image of the flag (0 false, 1 true).
inline constexpr int kFlag = Qt::UserRole + 3;
inline constexpr int kMarker = Qt::UserRole + 4;
inline constexpr int kKindIcon = Qt::UserRole + 5;
inline constexpr int kCellAlign = Qt::UserRole + 6;
} // namespace gridrole

class DetailGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The items changed: every row is read again.
    void refresh();
    /// The row whose column 0 shows the current-row marker; -1 none.
    void setMarkerRow(int row);
    int markerRow() const { return markerRow_; }
    /// The cell as painted; an empty cell beyond the items.
    GridCell cell(int row, int column) const;

protected:
    DetailGridModel(std::vector<GridColumn> columns, bool markerColumn, QObject* parent);

    virtual int itemCount() const = 0;
    /// A cell of an item row (row < itemCount()).
    virtual GridCell itemCell(int row, int column) const = 0;

    static GridCell flagCell(bool value);

private:
    std::vector<GridColumn> columns_;
    bool markerColumn_;
    int markerRow_ = -1;
};

} // namespace orvo
