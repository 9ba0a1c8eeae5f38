// The Referenced By grid of a key: the foreign keys that reference it.
#pragma once

#include "workspace/DetailGridModel.h"

#include <vector>

namespace orvo::schema {
class TableConstraint;
}

namespace orvo {

class ReferencedByGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Lists the frame's referencing keys, which must outlive the model.
    explicit ReferencedByGridModel(const std::vector<schema::TableConstraint*>& rows, QObject* parent = nullptr);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const std::vector<schema::TableConstraint*>& rows_;
};

} // namespace orvo
