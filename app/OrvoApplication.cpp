#include "app/OrvoApplication.h"

#include "app/MessageService.h"

#include <QString>

#include <exception>
#include <iostream>

namespace orvo {

namespace {

constexpr int kHelpOtherException = 500;
constexpr int kHelpStdException = 501;

} // namespace

OrvoApplication::OrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

OrvoApplication::~OrvoApplication() = default;

bool OrvoApplication::notify(QObject* receiver, QEvent* event)
{
    std::wstring text;
    int helpContext = kHelpOtherException;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        text = QString::fromLocal8Bit(error.what()).toStdWString();
        helpContext = kHelpStdException;
    } catch (...) {
        text = L"Unknown exception raised!";
    }
    if (messages_ != nullptr)
        messages_->show(MessageType::Error, text, mbOK | mbHelp, helpContext);
    else
        std::wcerr << text << std::endl;
    return false;
}

} // namespace orvo
