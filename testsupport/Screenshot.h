// Screenshots of widgets for a reviewer; no test compares them.
#pragma once

#include <QString>

class QWidget;

namespace orvo::test {

/// Shows and lays out the widget and writes its picture to screenshots/<folder>/<name>.png in the
/// build folder: one folder per window or dialog, named after it ("sync-wizard"). Returns the file
/// written, empty on failure.
QString saveScreenshot(QWidget& widget, const QString& folder, const QString& name);

} // namespace orvo::test
