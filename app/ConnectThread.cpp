/*
 * Connects on a worker thread and reports back through the queued finished signal. run leaves a
 * state with a connection or an error text, and ThreadTerminate then passes it to the dialog.
 */
#include "app/ConnectThread.h"

#include "app/TConnectForm.h"
#include "app/UiException.h"
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/SQLException.h"

#include <QString>

#include <exception>

namespace orvo {

ConnectThread::ConnectThread(TConnectForm* form, std::wstring database, std::wstring user, std::wstring password)
    : form_(form), database_(std::move(database)), user_(std::move(user)), password_(std::move(password))
{
    // The queued call runs in the thread that created this object, not in the worker.
    connect(this, &QThread::finished, this, &ConnectThread::ThreadTerminate, Qt::QueuedConnection);
}

ConnectThread::~ConnectThread()
{
    // Once run has ended, connection_ no longer changes and can be closed.
    wait();
    if (connection_ != nullptr)
        connection_->close();
}

dbi::Connection* ConnectThread::ReleaseConnection()
{
    dbi::Connection* connection = connection_;
    connection_ = nullptr;
    return connection;
}

void ConnectThread::run()
{
    state_ = kFailed;
    try {
        connection_ = dbi::connect(database_, user_, password_);
        state_ = kConnected;
    } catch (const dbi::SQLException& e) {
        if (!e.getMessage().empty())
            errorText_ = e.getMessage();
        else
            errorText_ = L"Oracle client returned error code " + std::to_wstring(e.getErrorCode()) + L".";
    } catch (const UiException& e) {
        errorText_ = e.message();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what()).toStdWString();
    } catch (...) {
        errorText_ = L"Unknown exception caught in ConnectThread::Execute()";
    }
    // Reached after success and failure alike.
    password_.assign(password_.size(), L'\0');
}

void ConnectThread::ThreadTerminate()
{
    TConnectForm* form = form_;
    // Terminate holds back the result but not ThreadEnded; Unbind stops both.
    if (!terminated_ && form != nullptr) {
        if (state_ == kConnected)
            form->ConnectSucceeded(this);
        else
            form->ConnectFailed(this, errorText_);
    }
    if (form != nullptr)
        form->ThreadEnded(this);
    // Deletion waits for the event loop, as this object's own method is still running.
    deleteLater();
}

} // namespace orvo
