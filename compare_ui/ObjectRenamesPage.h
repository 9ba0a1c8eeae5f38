// The compare wizard's "ObjectRenames" page: the renamed sequences, tables and columns of the renames file loaded.
#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;
class QTabWidget;

namespace orvo {

struct RenameGrids;
enum class RenamesTab;

class ObjectRenamesPage : public QWidget {
    Q_OBJECT
public:
    explicit ObjectRenamesPage(QWidget* parent = nullptr);
    ~ObjectRenamesPage() override;

    /// Puts the rows into the grids, row 0 the headers.
    void ShowGrids(const RenameGrids& grids);
    void ShowTab(RenamesTab tab);

    QTabWidget* pcRenames;
    QTableWidget* sgRenamedObjects;
    QTableWidget* sgRenamedColumns;
    QPushButton* btnAddRename;
    QPushButton* btnRemoveRename;
    QPushButton* btnLoadRenames;
    QPushButton* btnSaveRenames;
};

} // namespace orvo
