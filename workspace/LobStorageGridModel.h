// The LOB Storage grid: marker and the LOB's column.
#pragma once

#include "workspace/DetailGridModel.h"

#include <vector>

namespace orvo::schema {
class LOBStorage;
}

namespace orvo {

class LobStorageGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Lists the clauses of the frame's list, which must outlive the model.
    explicit LobStorageGridModel(const std::vector<schema::LOBStorage*>& rows, QObject* parent = nullptr);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const std::vector<schema::LOBStorage*>& rows_;
};

} // namespace orvo
