// Opens one database connection in a thread of its own, so that the connect dialog stays responsive.
#pragma once

#include <QThread>

#include <string>

namespace dbi {
class Connection;
}

namespace orvo {

class TConnectForm;

/// Started by the dialog with start(); reports on the main thread when it ends, then deletes itself.
class ConnectThread : public QThread {
    Q_OBJECT
public:
    /// A null form: the thread reports to nobody.
    ConnectThread(TConnectForm* form, std::wstring database, std::wstring user, std::wstring password);
    /// Closes a connection that nobody took.
    ~ConnectThread() override;

    dbi::Connection* GetConnection() const { return connection_; }
    /// The caller owns the connection from then on.
    dbi::Connection* ReleaseConnection();
    const std::wstring& GetErrorText() const { return errorText_; }
    bool Succeeded() const { return state_ == kConnected; }

    /// The dialog abandons the attempt; its result is dropped.
    void Terminate() { terminated_ = true; }
    bool IsTerminated() const { return terminated_; }
    /// Forgets the dialog, which no longer hears this thread.
    void Unbind() { form_ = nullptr; }

protected:
    void run() override;

private:
    static constexpr int kConnected = 1;
    static constexpr int kFailed = 3;

    void ThreadTerminate();

    TConnectForm* form_;
    int state_ = kFailed;
    std::wstring errorText_;
    dbi::Connection* connection_ = nullptr;
    std::wstring database_;
    std::wstring user_;
    std::wstring password_;
    bool terminated_ = false;
};

} // namespace orvo
