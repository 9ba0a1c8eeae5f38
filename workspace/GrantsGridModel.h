// The Grants grid: grantor, grantee, privilege, column and the grant option, in the order the scripts grant.
#pragma once

#include "workspace/DetailGridModel.h"

namespace orvo::schema {
class DdlPrivColl;
}

namespace orvo {

class GrantsGridModel : public DetailGridModel {
    Q_OBJECT
public:
    /// Lists the frame's collection, which must outlive the model.
    explicit GrantsGridModel(const schema::DdlPrivColl& grants, QObject* parent = nullptr);

protected:
    int itemCount() const override;
    GridCell itemCell(int row, int column) const override;

private:
    const schema::DdlPrivColl& grants_;
};

} // namespace orvo
