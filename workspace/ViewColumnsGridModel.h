// The Columns grid of a view: marker, number, name, data type, NOT NULL flag.
#pragma once

#include "workspace/DetailGridModel.h"

namespace orvo::schema {
class View;
}

namespace orvo {

class ViewColumnsGridModel : public DetailGridModel {
    Q_OBJECT
public:
    explicit ViewColumnsGridModel(QObject* parent = nullptr);

    /// Null lists nothing.
    void setView(const schema::View* view);
    const schema::View* view() const { return view_; }

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const schema::View* view_ = nullptr;
};

} // namespace orvo
