// Screenshots of widgets for a reviewer; no test compares them.
#pragma once

#include <QString>

class QWidget;

namespace orvo::test {

/// Shows and lays out the widget and writes its picture to screenshots/<tag>/<name>.png in the
/// build folder. Returns the file written, empty on failure.
QString saveScreenshot(QWidget& widget, const QString& tag, const QString& name);

} // namespace orvo::test
