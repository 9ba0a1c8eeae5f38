/*
 * Pairs Qt's override cursor push in the constructor with its pop in the destructor.
 */
#include "compare_ui/HourglassCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace orvo {

HourglassCursor::HourglassCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

HourglassCursor::~HourglassCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace orvo
