// The keys every dialog shares: Return presses the dialog's default button only, and F1 its Help button.
#pragma once

class QAbstractButton;
class QDialog;
class QWidget;

namespace orvo {

/// No push button of the dialog becomes the default because it has the focus or was clicked, so that Return
/// keeps pressing the button the dialog made its default (Next, Finish or OK). Buttons made after the dialog
/// was first shown are covered at its next show.
void keepDefaultButton(QDialog& dialog);

/// F1 in the window, wherever its focus is, clicks the help button while it is shown and enabled.
void helpOnF1(QWidget& window, QAbstractButton& help);

} // namespace orvo
