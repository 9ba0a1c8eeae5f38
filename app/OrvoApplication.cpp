/*
 * Wraps Qt's event delivery so that an exception leaving a handler ends as an error box, or as a
 * line on standard error when no message service is set.
 */
#include "app/OrvoApplication.h"

#include "app/MessageService.h"
#include "foundation/HelpContexts.h"

#include <QString>

#include <exception>
#include <iostream>

namespace orvo {

OrvoApplication::OrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

OrvoApplication::~OrvoApplication() = default;

bool OrvoApplication::notify(QObject* receiver, QEvent* event)
{
    std::wstring text;
    HelpContext helpContext = kHelpUnknown;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        text = QString::fromLocal8Bit(error.what()).toStdWString();
        helpContext = kHelpStdException;
    } catch (...) {
        // The help context stays at kHelpUnknown, its starting value.
        text = L"Unknown exception raised!";
    }
    if (messages_ != nullptr)
        messages_->show(MessageType::Error, text, mbOK | mbHelp, helpContext);
    else
        std::wcerr << text << std::endl;
    // Qt is told that the event was not handled.
    return false;
}

} // namespace orvo
