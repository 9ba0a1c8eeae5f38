/*
 * Simulates key clicks in a window: the focused widget gets the key only if it belongs to that
 * window.
 */
#include "testsupport/KeyPresses.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace orvo::test {

void pressKey(QWidget& window, Qt::Key key)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && focused->window() == &window ? focused : &window, key);
}

void pressReturn(QWidget& window)
{
    pressKey(window, Qt::Key_Return);
}

} // namespace orvo::test
