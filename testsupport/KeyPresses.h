// Keys as a user presses them in a window, for the UI tests.
#pragma once

class QWidget;

namespace orvo::test {

/// Return to the focused widget of the window, else to the window.
void pressReturn(QWidget& window);

} // namespace orvo::test
