/*
 * Owns the open Oracle sessions in the order they were added, marks one as current and reports
 * logins and logouts to the login history, which is loaded at construction and saved at
 * destruction. current_ is an index into sessions_, or -1 when none is open. Adding, selecting or
 * closing sessions updates it and then calls the notify callback, if one is set.
 */
#include "app/TDatabaseSessions.h"

#include "app/MessageService.h"
#include "app/TLoginHistory.h"
#include "dbi/Connection.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"

#include <QString>

#include <algorithm>
#include <exception>

namespace orvo {

TDatabaseSessions::TDatabaseSessions(TApplicationSettings& settings, std::wostream& log, MessageService* messages)
    : log_(log), history_(std::make_unique<TLoginHistory>(settings, log))
{
    try {
        // A history that fails to load does not stop construction: the error is logged and, given
        // a message service, also shown.
        history_->Load();
    } catch (const std::exception& error) {
        const std::wstring text = QString::fromLocal8Bit(error.what()).toStdWString();
        log_ << L"Login history not loaded: " << text << std::endl;
        if (messages != nullptr)
            messages->show(MessageType::Error, text, mbOK | mbHelp, kHelpStdException);
    }
}

TDatabaseSessions::~TDatabaseSessions()
{
    for (Entry& entry : sessions_)
        entry.session.reset();
    sessions_.clear();
    // Saved after the sessions are gone; the exception is caught because none may leave a
    // destructor.
    try {
        history_->Save();
    } catch (const std::exception& error) {
        log_ << L"Login history not saved: " << QString::fromLocal8Bit(error.what()).toStdWString() << std::endl;
    }
}

int TDatabaseSessions::GetSessionCount() const
{
    return static_cast<int>(sessions_.size());
}

ora::OraSession* TDatabaseSessions::GetSession(int index) const
{
    // Also catches the -1 that current_ holds when no session is open, so GetCurrentSession then
    // gives null.
    if (index < 0 || index >= GetSessionCount())
        return nullptr;
    return sessions_[static_cast<std::size_t>(index)].session.get();
}

ora::OraSession* TDatabaseSessions::GetCurrentSession() const
{
    return GetSession(current_);
}

std::wstring TDatabaseSessions::GetCurrentSessionLabel() const
{
    if (current_ < 0 || current_ >= GetSessionCount())
        return std::wstring();
    return sessions_[static_cast<std::size_t>(current_)].label;
}

ora::OraSession* TDatabaseSessions::FindSession(int sessionNumber) const
{
    for (const Entry& entry : sessions_)
        if (entry.session->getSessionNumber() == sessionNumber)
            return entry.session.get();
    return nullptr;
}

void TDatabaseSessions::AddSession(dbi::Connection* connection)
{
    if (connection == nullptr)
        return;
    auto session = std::make_unique<ora::OraSession>();
    session->setConnection(connection);
    // Stays valid after the move below, which passes on ownership but leaves the session where it
    // is.
    ora::OraSession& added = *session;
    std::wstring label = added.getSessionLabel();
    sessions_.push_back(Entry{std::move(label), std::move(session)});
    current_ = GetSessionCount() - 1;
    history_->RecordLogin(added.getDatabaseName(), added.getUserName(), added.getPassword());
    notifyMainWindow();
}

void TDatabaseSessions::SelectSession(ora::OraSession* session)
{
    for (int idx = GetSessionCount() - 1; idx >= 0; --idx)
        if (sessions_[static_cast<std::size_t>(idx)].session.get() == session) {
            current_ = idx;
            notifyMainWindow();
            return;
        }
}

void TDatabaseSessions::CloseSession(ora::OraSession* session)
{
    const auto position = std::find_if(sessions_.begin(), sessions_.end(),
                                       [session](const Entry& entry) { return entry.session.get() == session; });
    // A null or unknown pointer ends here, before the session is used.
    if (position == sessions_.end())
        return;
    // Needs the names from the session, so it must run before the reset destroys it.
    history_->RecordLogout(session->getDatabaseName(), session->getUserName());
    position->session.reset();
    sessions_.erase(position);
    // The session added last becomes current, whichever was before; with none left this gives -1.
    current_ = GetSessionCount() - 1;
    notifyMainWindow();
}

void TDatabaseSessions::CloseAllSessions()
{
    while (!sessions_.empty()) {
        sessions_.back().session.reset();
        sessions_.pop_back();
    }
    // One reset covers all the sessions, in place of a RecordLogout for each.
    history_->ResetConnectionCounts();
    notifyMainWindow();
}

void TDatabaseSessions::notifyMainWindow() const
{
    if (notify_)
        notify_();
}

} // namespace orvo
