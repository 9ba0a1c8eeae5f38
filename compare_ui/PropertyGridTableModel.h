// The property grid's rows as a table model: a column per text of the layout, a row per data row.
#pragma once

#include <QAbstractTableModel>

namespace orvo {

class PropertyGridModel;

class PropertyGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PropertyGridTableModel(const PropertyGridModel& grid, QObject* parent);

    /// The grid's rows and columns are read again.
    void refresh();
    /// One empty column and no rows, until the next refresh.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Column 0 the row code, the others the row's texts.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const PropertyGridModel& grid_;
    bool shown_ = false;
};

} // namespace orvo
