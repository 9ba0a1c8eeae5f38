// The modal "Delta Presentation Options" dialog: which object states and properties the differences
// view shows.
#pragma once

#include "app/DeltaPresentation.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orvo {

class AppContext;

class TDeltaPresentation : public QDialog, public DeltaPresentation {
    Q_OBJECT
public:
    TDeltaPresentation(AppContext& context, QWidget* owner);
    ~TDeltaPresentation() override;

    /// Shows the dialog modally; true when it closed with OK, which saved the choices.
    bool Execute() override;

    QGroupBox* gbShow;
    QCheckBox* cbShowEquivalentObjects;
    QCheckBox* cbShowExtraObjects;
    QCheckBox* cbShowAbsentObjects;
    QCheckBox* cbShowChangedObjects;
    QCheckBox* cbShowEquivalentProperties;
    QGroupBox* rgGroupBy;
    QButtonGroup* groupByButtons;
    QPushButton* btnOk;
    QPushButton* btnCancel;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    /// F1, wherever the focus is, opens the dialog's help page: the dialog has no Help button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FormHide();

    AppContext& context_;
    /// DeltaGroupBy as loaded; kept when no item shows it.
    int loadedGroupBy_ = 1;
};

} // namespace orvo
