// The frame every wizard shares: a stack of pages, each with its help context, and the
// Back / Next / Finish / Cancel / Help row under it.
#pragma once

#include "app/WizardButtons.h"
#include "foundation/HelpContext.h"

#include <QDialog>
#include <QString>

#include <vector>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace orvo {

class AppContext;

/// The row's captions and control names; an empty name leaves the button unnamed.
struct WizardButtonRow {
    struct Button {
        QString name;
        QString caption;
    };
    Button back{QStringLiteral("btnBack"), QStringLiteral("< Back")};
    Button next{QStringLiteral("btnNext"), QStringLiteral("Next >")};
    Button finish{QStringLiteral("btnFinish"), QStringLiteral("Finish")};
    Button cancel{QStringLiteral("btkCancel"), QStringLiteral("Cancel")};
    Button help{QStringLiteral("btnHelp"), QStringLiteral("Help")};
    /// The buttons sit at the right end of the row, else at its left.
    bool alignRight = true;

    /// The same row with no control names.
    WizardButtonRow withoutNames() const;
    /// The same row with accelerators on Back and Next, and on Finish unless told otherwise.
    WizardButtonRow withAccelerators(bool onFinish = true) const;
};

class WizardShell : public QDialog {
public:
    QStackedWidget* pages;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btkCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    /// The help context of the current page; the wizard's own when no page is current.
    HelpContext currentHelpContext() const;

protected:
    /// The wizard's help context stands for the wizard as a whole. Return presses only the default button that
    /// setButtons picks, whichever button was clicked before.
    WizardShell(AppContext& context, QWidget* parent, HelpContext wizardHelpContext);

    /// Adds the page to the stack; Help on it shows the context.
    void addPage(QWidget* page, HelpContext helpContext);
    /// Builds the button row under what the layout holds so far, so that it comes last in the tab order.
    /// Cancel rejects the dialog and Help, or F1, shows the current page's context; the rest is the wizard's.
    void addButtonRow(const WizardButtonRow& row);
    /// Enables the buttons; Return presses Next where it leads on, else Finish, as the platform's wizards do.
    void setButtons(const WizardButtons& buttons);

    QVBoxLayout* shellLayout() const { return layout_; }
    QHBoxLayout* buttonRow() const { return buttonRow_; }

private:
    AppContext& context_;
    QVBoxLayout* layout_;
    QHBoxLayout* buttonRow_ = nullptr;
    std::vector<HelpContext> helpContexts_;
    HelpContext wizardHelpContext_;
};

} // namespace orvo
