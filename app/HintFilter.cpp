/*
 * Swallows tooltip and What's This events for the whole application while hints are off, by
 * returning true from the event filter.
 */
#include "app/HintFilter.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvo {

HintFilter::~HintFilter()
{
    // The application object may be gone before this filter is destroyed.
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

void HintFilter::install()
{
    if (installed_ || QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    installed_ = true;
}

bool HintFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!enabled_ && (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace orvo
