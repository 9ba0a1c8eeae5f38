#include "compare_ui/SyncStep.h"

#include "app/AppContext.h"
#include "app/ProgressThread.h"
#include "app/TProgressForm.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>

namespace orvo {

namespace {

/// Large enough that the message window takes a few big blocks, small enough that Cancel, looked at with each
/// block, is noticed within a fraction of a second.
constexpr std::size_t kBlockChars = 131072;
/// A worker's block grows up to this size while its last one was handed over less than the interval ago: each
/// block costs the shown window a paint, and a flush at every line would cost one a line. The window takes a
/// million characters in 58 to 86 ms, so a quarter of that keeps each insertion well under 50 ms.
constexpr std::size_t kMaxBlockChars = 262144;
constexpr std::chrono::milliseconds kHandOverInterval{100};

} // namespace

/// The worker of one step: the job, with the step's log handing its blocks to the main thread.
class SyncStepThread : public ProgressThread {
public:
    SyncStepThread(std::wstring title, SyncStepLog& log, const std::function<void()>& job, std::exception_ptr& error)
        : title_(std::move(title)), log_(log), job_(job), error_(error)
    {
    }

protected:
    ProgressResult Run() override
    {
        SetProgress(0, title_);
        log_.buffer_.setWorker(this);
        log_.clear();
        // A cancel raised in the log's buffer must reach the job's end, not stop at the stream.
        log_.exceptions(std::ios::badbit);
        ProgressResult code = prSucceeded;
        try {
            job_();
        } catch (int) {
            code = prCancelled;
        } catch (...) {
            error_ = std::current_exception();
            code = prFailed;
        }
        log_.exceptions(std::ios::goodbit);
        log_.clear();
        log_.buffer_.handOver();
        log_.buffer_.setWorker(nullptr);
        return code;
    }

private:
    std::wstring title_;
    SyncStepLog& log_;
    const std::function<void()>& job_;
    std::exception_ptr& error_;
};

SyncStepLog::Buffer::Buffer(std::wostream& target) : target_(target), block_(kBlockChars)
{
    setp(block_.data(), block_.data() + block_.size());
}

void SyncStepLog::Buffer::setWorker(ProgressThread* worker) noexcept
{
    worker_ = worker;
    cancelRaised_ = false;
    lastHandOver_ = std::chrono::steady_clock::now();
}

void SyncStepLog::Buffer::handOver()
{
    write(pbase(), pptr());
    if (block_.size() > kBlockChars) {
        block_.resize(kBlockChars);
        block_.shrink_to_fit();
    }
    setp(block_.data(), block_.data() + block_.size());
    lastHandOver_ = std::chrono::steady_clock::now();
}

bool SyncStepLog::Buffer::handOverDue() const
{
    return worker_ == nullptr || std::chrono::steady_clock::now() - lastHandOver_ >= kHandOverInterval;
}

SyncStepLog::Buffer::int_type SyncStepLog::Buffer::overflow(int_type ch)
{
    if (!handOverDue() && block_.size() < kMaxBlockChars) {
        const std::size_t used = block_.size();
        block_.resize(used * 2);
        setp(block_.data(), block_.data() + block_.size());
        pbump(static_cast<int>(used));
    } else {
        handOver();
    }
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    checkCancel();
    return traits_type::not_eof(ch);
}

int SyncStepLog::Buffer::sync()
{
    if (handOverDue())
        handOver();
    if (worker_ == nullptr)
        target_.flush();
    checkCancel();
    return 0;
}

void SyncStepLog::Buffer::write(const wchar_t* first, const wchar_t* last)
{
    if (first == last)
        return;
    const auto count = static_cast<std::streamsize>(last - first);
    if (spool != nullptr) {
        const QByteArray bytes = QString::fromWCharArray(first, count).toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), spool);
    }
    if (worker_ == nullptr || worker_->GetForm() == nullptr) {
        target_.write(first, count);
        return;
    }
    // The worker waits while the main thread takes the block, so the block needs no copy and no lock.
    QMetaObject::invokeMethod(
        worker_->GetForm(), [this, first, count] { target_.write(first, count); }, Qt::BlockingQueuedConnection);
}

void SyncStepLog::Buffer::checkCancel()
{
    // Raised once: what the unwinding writes afterwards must not raise again.
    if (worker_ != nullptr && !cancelRaised_ && worker_->Terminated()) {
        cancelRaised_ = true;
        throw 0;
    }
}

SyncStepLog::SyncStepLog(std::wostream& target) : std::wostream(nullptr), buffer_(target)
{
    rdbuf(&buffer_);
}

SyncStepLog::~SyncStepLog()
{
    buffer_.handOver();
}

void runSyncStep(AppContext& context, const std::wstring& title, SyncStepLog& log, const std::function<void()>& job)
{
    TProgressForm* form = context.progressForm.get();
    if (form == nullptr) {
        job();
        log.flush();
        return;
    }
    // RunThread waits for the worker's end, also after Cancel, so the error is set before it returns.
    std::exception_ptr error;
    form->setWindowTitle(QString::fromStdWString(title));
    const ProgressResult code = form->RunThread(std::make_unique<SyncStepThread>(title, log, job, error));
    if (error)
        std::rethrow_exception(error);
    if (code == prCancelled) {
        // The log may stop in the middle of a line; the reader is told where it ends and why.
        log << L"\n[ " << title << L" cancelled ]\n\n";
        log.flush();
    }
    if (code == prCancelled || code == prFailed)
        throw 0;
    log.flush();
}

} // namespace orvo
