// The modal progress dialog under which a worker runs, with Cancel.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvo {

class MessageService;
class ProgressThread;
enum class ProgressResult : int;

/// Called on the main thread when the worker has ended, unless the user pressed Cancel; the worker
/// is still alive, so results can be taken out of it.
using ThreadDoneCallback = std::function<void(ProgressThread* worker, ProgressResult result, void* argument)>;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    /// The boxes of the workers go through the message service.
    explicit TProgressForm(MessageService& messages, QWidget* parent = nullptr);
    ~TProgressForm() override;

    /// Runs the worker under the modal dialog and returns its result (after Cancel whatever the worker ended
    /// with). Destroys the worker when it has ended.
    ProgressResult RunThread(std::unique_ptr<ProgressThread> worker, ThreadDoneCallback callback = {},
                             void* argument = nullptr);

    void SetWhat(const QString& text);
    /// Clamped to 100; the bar and the percentage move only when the value differs from the bar's.
    void SetPercent(unsigned percent);
    /// Main thread, the worker has ended: the callback when still bound, then the dialog closes.
    void ThreadTerminated(ProgressThread* worker, ProgressResult result);

    MessageService& messages() { return messages_; }

    QLabel* lblWhat;
    QProgressBar* ProgressBar;
    QLabel* lblPctComplete;
    QPushButton* Cancel;

public slots:
    void CancelClick();
    /// Escape: the Cancel button, when it is enabled.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    /// A close through the window manager acts as Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void startWorker();
    void pushCursor(Qt::CursorShape shape);

    MessageService& messages_;
    /// The worker the dialog shows; null when none or after Cancel.
    ProgressThread* thread_ = nullptr;
    ThreadDoneCallback callback_;
    void* argument_ = nullptr;
    /// The worker of the current run, bound or not.
    std::unique_ptr<ProgressThread> running_;
    bool started_ = false;
    bool ended_ = false;
    int cursorsPushed_ = 0;
};

} // namespace orvo
