// The Constraints grid of a table: marker, name with the kind icon, type, columns and the state flags.
#pragma once

#include "workspace/DetailGridModel.h"

#include <vector>

namespace orvo::schema {
class TableConstraint;
}

namespace orvo {

class ConstraintsGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Lists the frame's constraints, which must outlive the model.
    explicit ConstraintsGridModel(const std::vector<schema::TableConstraint*>& rows, QObject* parent = nullptr);

    /// The kind icon of a constraint type; -1 for an unknown type.
    static int kindIcon(int constraintType);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const std::vector<schema::TableConstraint*>& rows_;
};

} // namespace orvo
