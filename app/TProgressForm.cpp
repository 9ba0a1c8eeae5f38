/*
 * Runs one worker thread under a modal dialog and hands its result back to the caller. RunThread()
 * takes ownership of the worker and blocks in exec(); showing the dialog queues startWorker(), and
 * the worker's finished signal comes back through the dialog's loop. thread_ marks the worker
 * whose callback is still wanted, while running_ owns it until the run is over, so a cancel can
 * drop the first and keep the second. Cursors pushed on the application's stack are counted, so
 * that hiding the dialog takes off exactly those.
 */
#include "app/TProgressForm.h"

#include "app/ProgressThread.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

constexpr unsigned kBarMaxPercent = 100;

/// The dialog ends with a result's value; closed any other way, it counts as cancelled.
ProgressResult resultOfModal(int code)
{
    switch (code) {
    case static_cast<int>(prSucceeded):
        return prSucceeded;
    case static_cast<int>(prFailed):
        return prFailed;
    default:
        return prCancelled;
    }
}

} // namespace

TProgressForm::TProgressForm(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), messages_(messages)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setModal(true);

    lblWhat = new QLabel(QStringLiteral("Initializing..."), this);
    lblWhat->setObjectName(QStringLiteral("lblWhat"));
    lblWhat->setTextFormat(Qt::PlainText);
    // An explicit minimum replaces the one derived from the text, so a long message cannot claim
    // more width than the fixed dialog has.
    lblWhat->setMinimumWidth(1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, static_cast<int>(kBarMaxPercent));
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    lblPctComplete = new QLabel(QStringLiteral("0%"), this);
    lblPctComplete->setObjectName(QStringLiteral("lblPctComplete"));
    lblPctComplete->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves room for the widest text, so the bar keeps its length while the label grows from
    // "0%" to "100%".
    lblPctComplete->setMinimumWidth(lblPctComplete->fontMetrics().horizontalAdvance(QStringLiteral("100%")));

    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setToolTip(QStringLiteral("Cancel operation"));
    // Keeps Enter from pressing Cancel by accident.
    Cancel->setAutoDefault(false);
    connect(Cancel, &QPushButton::clicked, this, &TProgressForm::CancelClick);

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(ProgressBar, 1);
    barRow->addWidget(lblPctComplete);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Cancel);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWhat);
    layout->addLayout(barRow);
    layout->addLayout(buttonRow);

    setFixedSize(346, 96);
}

TProgressForm::~TProgressForm()
{
    // Covers destruction while still visible: the base destructor's hide no longer reaches this
    // class's hideEvent().
    while (cursorsPushed_ > 0) {
        QGuiApplication::restoreOverrideCursor();
        --cursorsPushed_;
    }
}

ProgressResult TProgressForm::RunThread(std::unique_ptr<ProgressThread> worker, ThreadDoneCallback callback,
                                        void* argument)
{
    // A refused worker is destroyed with the parameter, and its callback is not called.
    if (!worker || running_)
        return prFailed;
    running_ = std::move(worker);
    ProgressThread* const current = running_.get();
    thread_ = current;
    callback_ = std::move(callback);
    argument_ = argument;
    started_ = false;
    ended_ = false;
    current->SetForm(this);
    // Queued: the end is handled by the dialog's loop, after the worker has left every blocking call.
    const QMetaObject::Connection finished = connect(
        current, &QThread::finished, this,
        [this, current] {
            // Tells the code after exec() that the worker's end has been handled, so it need not
            // wait again.
            ended_ = true;
            current->ThreadTerminate();
        },
        Qt::QueuedConnection);

    ProgressResult code = resultOfModal(exec());

    if (started_ && !ended_) {
        // The dialog was closed by other means: the worker may still need the main thread.
        QEventLoop loop;
        // Connected before isFinished() is tested, so a worker finishing in between still ends the
        // loop.
        const QMetaObject::Connection quit =
            connect(current, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        if (!current->isFinished())
            loop.exec();
        disconnect(quit);
        // The worker's own result replaces the prCancelled that resultOfModal() gives for a
        // foreign close code.
        code = current->GetResult();
    }
    disconnect(finished);
    // A QThread must not be destroyed while it runs, so this wait has to precede running_.reset().
    current->wait();
    thread_ = nullptr;
    callback_ = nullptr;
    argument_ = nullptr;
    running_.reset();
    return code;
}

void TProgressForm::SetWhat(const QString& text)
{
    lblWhat->setText(text);
}

void TProgressForm::SetPercent(unsigned percent)
{
    // Clamped before the cast: 250 becomes 100, and a following 130 also gives 100 and changes
    // nothing.
    const int value = static_cast<int>(std::min(percent, kBarMaxPercent));
    if (value == ProgressBar->value())
        return;
    ProgressBar->setValue(value);
    lblPctComplete->setText(QString::number(value) + QLatin1Char('%'));
}

void TProgressForm::ThreadTerminated(ProgressThread* worker, ProgressResult result)
{
    // After Cancel thread_ is null, so the callback is skipped but the dialog still closes. The
    // callback runs before done(), while RunThread() still holds the worker.
    if (callback_ && thread_ != nullptr && thread_ == worker)
        callback_(worker, result, argument_);
    thread_ = nullptr;
    done(static_cast<int>(result));
}

void TProgressForm::CancelClick()
{
    if (thread_ == nullptr) {
        done(static_cast<int>(prCancelled));
        return;
    }
    thread_->Terminate();
    // Only unbinds the callback; the dialog stays open until the worker ends. The button is
    // disabled as well, because a second click would find no bound worker and close the dialog at
    // once.
    thread_ = nullptr;
    Cancel->setEnabled(false);
    lblWhat->setText(QStringLiteral("Terminating..."));
    // Goes on top of the busy cursor, making the count 2; FormHide() pops both.
    pushCursor(Qt::WaitCursor);
}

void TProgressForm::reject()
{
    if (Cancel->isEnabled())
        CancelClick();
}

void TProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimized window,
    // and must not reset the progress or push another cursor.
    if (!event->spontaneous())
        FormShow();
}

void TProgressForm::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        FormHide();
    QDialog::hideEvent(event);
}

void TProgressForm::closeEvent(QCloseEvent* event)
{
    // Ignored so that the window stays until done() is called; once Cancel is disabled, further
    // close attempts have no effect.
    event->ignore();
    reject();
}

void TProgressForm::FormShow()
{
    pushCursor(Qt::BusyCursor);
    lblWhat->setText(QStringLiteral("Initializing..."));
    ProgressBar->setValue(0);
    lblPctComplete->setText(QStringLiteral("0%"));
    // A cancelled earlier run leaves the button disabled.
    Cancel->setEnabled(true);
    // Started from the dialog's own loop, so that even a worker that ends at once is handled by exec().
    if (running_ && !started_)
        QTimer::singleShot(0, this, &TProgressForm::startWorker);
}

void TProgressForm::FormHide()
{
    while (cursorsPushed_ > 0) {
        QGuiApplication::restoreOverrideCursor();
        --cursorsPushed_;
    }
}

void TProgressForm::startWorker()
{
    // The timer may fire after the run is over or after a repeated show, so both conditions are
    // tested again.
    if (!running_ || started_)
        return;
    started_ = true;
    running_->start();
}

void TProgressForm::pushCursor(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++cursorsPushed_;
}

} // namespace orvo
