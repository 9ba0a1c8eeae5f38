// The Qt application: shows an exception that escapes an event handler and goes on.
#pragma once

#include <QApplication>

namespace orvo {

class MessageService;

class OrvoApplication : public QApplication {
    Q_OBJECT
public:
    OrvoApplication(int& argc, char** argv);
    ~OrvoApplication() override;

    /// Where escaped exceptions are shown; null: they are written to standard error.
    void setMessageService(MessageService* messages) { messages_ = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageService* messages_ = nullptr;
};

} // namespace orvo
