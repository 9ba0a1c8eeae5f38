// The "Options" page of the compare wizard: the options tree, the notebook of option pages generated from the
// page table, and the enforcement box and option file buttons below them.
#pragma once

#include "compare_ui/OptionBoxModel.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvo::delta {
class CompareOptions;
}

namespace orvo {

class CommonResources;
class MessageService;
class OptionCheckBox;

class CompareOptionsPageWidget : public QWidget {
    Q_OBJECT
public:
    CompareOptionsPageWidget(MessageService& messages, const CommonResources& resources, QWidget* parent = nullptr);
    ~CompareOptionsPageWidget() override;

    /// The one source of the boxes' states; the widgets follow it.
    OptionBoxModel& model() noexcept { return model_; }
    const OptionBoxModel& model() const noexcept { return model_; }

    void ReadOptionsPage(delta::CompareOptions& options) const;
    void WriteOptionsPage(const delta::CompareOptions& options);
    /// The checked state of `cbEnforceSyncOptions`.
    bool GetEnforceSyncOptions() const;
    /// Expands every node of the tree, selects the first one and gives the tree the focus.
    void ShowFirstNode();

    /// The widget of a box of the model; null when there is none.
    QWidget* control(std::wstring_view name) const;
    /// The notebook page.
    QWidget* page(OptionsPageId id) const;

    QLabel* lblHeading;
    QTreeWidget* tvMain;
    QStackedWidget* nbCompareOpts;
    QTabWidget* pcTabOptions;
    QTabWidget* pcConstraints;
    OptionCheckBox* cbEnforceSyncOptions;
    QPushButton* btnReloadOptions;
    QPushButton* btnSaveOptions;

public slots:
    void tvMainChange();

private:
    void buildTree();
    QWidget* buildPage(OptionsPageId id);
    QWidget* buildControl(const OptionBoxModel::Box& box);
    /// Lays out the controls and panels held by the container (null: the page's own).
    void fillContainer(QWidget* widget, OptionsPageId id, const wchar_t* container, QWidget* heading);
    void syncBox(const OptionBoxModel::Box& box);
    void syncPanel(const OptionBoxModel::Panel& panel);
    void syncNode(int node);

    MessageService& messages_;
    const CommonResources& resources_;
    OptionBoxModel model_;
    std::vector<QWidget*> boxWidgets_;
    std::vector<QWidget*> panelWidgets_;
    std::vector<QWidget*> pages_;
    std::vector<QTreeWidgetItem*> nodes_;
};

} // namespace orvo
