// The modal "Options" dialog: a tree of fifteen pages that edit the settings.
#pragma once

#include <QDialog>

#include <string>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvo {

class AppContext;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(AppContext& context, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    QTreeWidget* tvOptions;
    QStackedWidget* nbOptions;
    QPushButton* btnOk;
    QPushButton* btkCancel;
    QPushButton* btnHelp;

    /// The caption of the visible page.
    QString VisiblePage() const;
    /// Loads every control from the settings and brings the enable rules in line.
    void LoadControls();
    /// Writes every control through its setter.
    void StoreControls();
    /// Validates the visible page; false refuses the change (or the close).
    bool tvOptionsChanging();

public slots:
    void btnOkClick();
    void btnHelpClick();
    void ApplyEnableRules();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void tvOptionsChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    AppContext& context_;
    bool reverting_ = false;
};

} // namespace orvo
