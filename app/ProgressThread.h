// The base of the workers that run under the progress dialog.
#pragma once

#include "app/MessageService.h"
#include "app/ProgressResult.h"

#include <QThread>

#include <atomic>
#include <string>

class QString;

namespace orvo {

class TProgressForm;

class ProgressThread : public QThread {
    Q_OBJECT
public:
    ProgressThread();
    ~ProgressThread() override;

    /// Binds the dialog that shows this worker; main thread, before the worker starts.
    void SetForm(TProgressForm* form) { form_ = form; }
    TProgressForm* GetForm() const { return form_; }

    /// Asks the worker to stop at its next progress report.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    /// Set by Terminate; a job that polls a cancel flag reads this one.
    const std::atomic<bool>& TerminatedFlag() const { return terminated_; }

    /// The result of Run, once it has returned.
    ProgressResult GetResult() const { return result_; }

    /// Main thread, when the thread has finished: tells the bound dialog.
    void ThreadTerminate();

    // Called by the worker thread only.

    /// Clamped to 100; true at once when it equals the last percentage posted.
    bool SetProgress(unsigned percent);
    /// Always crosses to the dialog; a null text counts as empty.
    bool SetProgress(unsigned percent, const std::wstring& text);
    bool SetProgress(unsigned percent, const wchar_t* text);
    bool SetProgress(unsigned percent, const char* text);
    /// False at once after a cancel request; else posts the percentage (and the text) to the dialog.
    bool UpdateProgress(unsigned percent);
    /// Shows the box on the main thread and returns the button pressed (0 when no dialog is bound).
    MessageButton MessageBox(const std::wstring& text, MessageType type, unsigned buttons, HelpContext helpContext);
    MessageButton MessageBox(const QString& text, MessageType type, unsigned buttons, HelpContext helpContext);

protected:
    /// The job's result; prFailed after the worker showed its own message.
    virtual ProgressResult Run() = 0;

    /// Main thread, while the worker waits: the stored text and percentage into the dialog.
    virtual void DoUpdateProgress();
    /// Main thread, while the worker waits: the stored box, its answer kept for MessageBox.
    virtual void DoMessageBox();

private:
    void run() override;
    void Execute();

    TProgressForm* form_ = nullptr;
    ProgressResult result_ = prFailed;
    MessageButton answer_ = mbNone;
    std::wstring text_;
    // Kept apart from the progress text, so that a box's text never shows as the step.
    std::wstring messageText_;
    MessageType messageType_ = MessageType::Information;
    unsigned messageButtons_ = mbNone;
    HelpContext helpContext_;
    unsigned percent_ = 0;
    std::atomic<bool> terminated_{false};
};

} // namespace orvo
