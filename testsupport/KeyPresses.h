// Keys as a user presses them in a window, for the UI tests.
#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace orvo::test {

/// The key to the focused widget of the window, else to the window.
void pressKey(QWidget& window, Qt::Key key);
/// Return to the focused widget of the window, else to the window.
void pressReturn(QWidget& window);

} // namespace orvo::test
