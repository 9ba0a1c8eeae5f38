// What the frame's source files share: the help contexts of its messages, the busy cursor, held repaints.
#pragma once

#include "foundation/HelpContexts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <string>

namespace orvo::dbview_frame {

// The hourglass for the life of the object.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Repaints the view once, when the object goes.
class HeldUpdates {
public:
    explicit HeldUpdates(QWidget* widget) : widget_(widget), enabled_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~HeldUpdates() { widget_->setUpdatesEnabled(enabled_); }
    HeldUpdates(const HeldUpdates&) = delete;
    HeldUpdates& operator=(const HeldUpdates&) = delete;

private:
    QWidget* widget_;
    bool enabled_;
};

inline QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace orvo::dbview_frame
