// The Columns sub-page of the Indexes page: number, column or expression, descending flag.
#pragma once

#include "workspace/DetailGridModel.h"

#include <vector>

namespace orvo::schema {
class Index;
}

namespace orvo {

/// The row count follows the index last given; the cells follow the index of the indexes grid's current
/// row, as the two may differ.
class IndexColumnsGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Reads the frame's indexes, which must outlive the model.
    explicit IndexColumnsGridModel(const std::vector<schema::Index*>& indexes, QObject* parent = nullptr);

    /// The rows for that index's columns; null gives the empty row.
    void setIndex(const schema::Index* index);
    /// The current row of the indexes grid (0-based; -1 none).
    void setIndexRow(int row);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const std::vector<schema::Index*>& indexes_;
    int columnRows_ = 0;
    int indexRow_ = -1;
};

} // namespace orvo
