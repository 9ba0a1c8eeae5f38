// The Indexes grid of a table: marker, owner, name, type and the unique and valid flags.
#pragma once

#include "workspace/DetailGridModel.h"

#include <vector>

namespace orvo::schema {
class Index;
}

namespace orvo {

class TabIndexesGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Lists the frame's indexes, which must outlive the model.
    explicit TabIndexesGridModel(const std::vector<schema::Index*>& rows, QObject* parent = nullptr);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const std::vector<schema::Index*>& rows_;
};

} // namespace orvo
