#include "testsupport/KeyPresses.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace orvo::test {

void pressReturn(QWidget& window)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && focused->window() == &window ? focused : &window, Qt::Key_Return);
}

} // namespace orvo::test
