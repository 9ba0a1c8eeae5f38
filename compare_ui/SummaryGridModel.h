// The summary page's rows as a table model: the seven columns of a summary, a row per object type or schema.
#pragma once

#include "compare_ui/ObjectSummary.h"

#include <QAbstractTableModel>

namespace orvo {

class SummaryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryGridModel(QObject* parent);

    void setPage(ObjectSummaryPage page);
    /// One empty column and no rows.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Column 0 "Object Type" or "Schema"; the count columns show images only.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ObjectSummaryPage page_;
    bool shown_ = false;
};

} // namespace orvo
