/*
 * Runs a job on a worker thread and lets it report progress and ask questions through a dialog on
 * the main thread. Each request is stored in fields, then a blocking queued call lets the dialog's
 * thread read them while the worker waits. Cancelling is cooperative: a flag is set, a report that
 * finds it returns false, and the job has to stop by itself. Making such a blocking call from the
 * dialog's own thread would deadlock.
 */
#include "app/ProgressThread.h"

#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "foundation/HelpContexts.h"

#include <QMetaObject>
#include <QString>

#include <algorithm>
#include <exception>

namespace orvo {

namespace {

constexpr unsigned kMaxPercent = 100;

} // namespace

ProgressThread::ProgressThread() = default;

ProgressThread::~ProgressThread() = default;

void ProgressThread::run()
{
    Execute();
}

void ProgressThread::Execute()
{
    // Nothing may escape from here, since an exception leaving a thread's run ends the whole
    // program. A thrown int, whatever its value, means cancelled and shows no box; the other
    // handlers show one and wait for its answer before the result becomes prFailed.
    try {
        result_ = Run();
    } catch (int) {
        result_ = prCancelled;
    } catch (const UiException& error) {
        MessageBox(error.message(), MessageType::Error, mbOK | mbHelp, kHelpUiException);
        result_ = prFailed;
    } catch (const std::exception& error) {
        MessageBox(QString::fromLocal8Bit(error.what()), MessageType::Error, mbOK | mbHelp, kHelpStdException);
        result_ = prFailed;
    } catch (...) {
        MessageBox(std::wstring(L"Unknown exception raised!"), MessageType::Error, mbOK | mbHelp, kHelpUnknown);
        result_ = prFailed;
    }
}

void ProgressThread::ThreadTerminate()
{
    if (form_ != nullptr)
        form_->ThreadTerminated(this, result_);
}

bool ProgressThread::SetProgress(unsigned percent)
{
    percent = std::min(percent, kMaxPercent);
    // Saves a blocking round trip when nothing changed. As percent_ starts at 0, a first report of
    // 0 posts nothing; 250 is clamped to 100 before the comparison.
    if (percent == percent_)
        return true;
    return UpdateProgress(percent);
}

bool ProgressThread::SetProgress(unsigned percent, const std::wstring& text)
{
    // The text is kept, so later reports that give only a percentage show it again.
    text_ = text;
    return UpdateProgress(percent);
}

bool ProgressThread::SetProgress(unsigned percent, const wchar_t* text)
{
    text_ = text != nullptr ? std::wstring(text) : std::wstring();
    return UpdateProgress(percent);
}

bool ProgressThread::SetProgress(unsigned percent, const char* text)
{
    text_ = text != nullptr ? QString::fromLocal8Bit(text).toStdWString() : std::wstring();
    return UpdateProgress(percent);
}

bool ProgressThread::UpdateProgress(unsigned percent)
{
    if (Terminated())
        return false;
    // Clamped here too, because the overloads with a text come straight to this method.
    percent_ = std::min(percent, kMaxPercent);
    // The worker waits until the main thread has read the fields, so they need no lock.
    if (form_ != nullptr)
        QMetaObject::invokeMethod(
            form_, [this] { DoUpdateProgress(); }, Qt::BlockingQueuedConnection);
    return true;
}

MessageButton ProgressThread::MessageBox(const std::wstring& text, MessageType type, unsigned buttons,
                                         HelpContext helpContext)
{
    messageText_ = text;
    messageType_ = type;
    messageButtons_ = buttons;
    helpContext_ = helpContext;
    // Without a form nothing sets the answer, so this reset keeps the previous box's button from
    // being returned.
    answer_ = mbNone;
    if (form_ != nullptr)
        QMetaObject::invokeMethod(
            form_, [this] { DoMessageBox(); }, Qt::BlockingQueuedConnection);
    return answer_;
}

MessageButton ProgressThread::MessageBox(const QString& text, MessageType type, unsigned buttons,
                                         HelpContext helpContext)
{
    return MessageBox(text.toStdWString(), type, buttons, helpContext);
}

void ProgressThread::DoUpdateProgress()
{
    form_->SetWhat(QString::fromStdWString(text_));
    form_->SetPercent(percent_);
}

void ProgressThread::DoMessageBox()
{
    // Stored before the blocked worker wakes, so MessageBox can return it without a lock.
    answer_ = form_->messages().show(messageType_, messageText_, messageButtons_, helpContext_);
}

} // namespace orvo
