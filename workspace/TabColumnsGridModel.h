// The Columns grid of a table: marker, number, name with the key icon, data type, NOT NULL flag, default.
#pragma once

#include "workspace/DetailGridModel.h"

namespace orvo::schema {
class Table;
}

namespace orvo {

class TabColumnsGridModel : public DetailGridModel {
    Q_OBJECT
public:
    explicit TabColumnsGridModel(QObject* parent = nullptr);

    /// Null lists nothing.
    void setTable(const schema::Table* table);
    const schema::Table* table() const { return table_; }

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const schema::Table* table_ = nullptr;
};

} // namespace orvo
