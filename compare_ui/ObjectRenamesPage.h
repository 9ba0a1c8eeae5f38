// The compare wizard's "ObjectRenames" page: renamed sequences, tables and columns.
#pragma once

#include <QWidget>

namespace orvo {

/// A plain page: no renames.
class ObjectRenamesPage : public QWidget {
    Q_OBJECT
public:
    explicit ObjectRenamesPage(QWidget* parent = nullptr);
    ~ObjectRenamesPage() override;
};

} // namespace orvo
