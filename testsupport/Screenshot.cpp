/*
 * Shows a widget, lets its style, layout and pending events settle, then grabs it into a PNG file
 * under the screenshot folder.
 */
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace orvo::test {

QString saveScreenshot(QWidget& widget, const QString& folder, const QString& name)
{
    if (!widget.isVisible())
        widget.show();
    widget.ensurePolished();
    if (widget.layout() != nullptr)
        widget.layout()->activate();
    QApplication::processEvents();
    const QString path = QStringLiteral(ORVO_SCREENSHOT_DIR "/") + folder;
    // mkpath() also succeeds when the folder exists, so a repeated run replaces the picture.
    if (!QDir().mkpath(path))
        return QString();
    const QString file = path + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(file, "PNG") ? file : QString();
}

} // namespace orvo::test
