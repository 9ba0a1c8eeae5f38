// Runs a long step of the synchronisation wizard on a worker under the progress dialog, its log handed to the
// message window in large blocks.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace orvo {

class AppContext;
class ProgressThread;

/// The log of a step: the stream that the step's objects write into. Between steps, and in a step that runs on
/// the calling thread, it writes to its target in blocks and at each flush; in a step on a worker, its blocks are
/// handed to the target on the main thread while the worker waits, at most every 100 ms unless a block grew to
/// its largest, and a cancel request raises a thrown int once.
class SyncStepLog : public std::wostream {
public:
    /// The target is written on the main thread only and must outlive the log.
    explicit SyncStepLog(std::wostream& target);
    /// Writes what is pending.
    ~SyncStepLog() override;
    SyncStepLog(const SyncStepLog&) = delete;
    SyncStepLog& operator=(const SyncStepLog&) = delete;

    /// Everything handed to the target also goes to this file as UTF-8 (null: none); not owned.
    void setSpool(std::FILE* spool) noexcept { buffer_.spool = spool; }
    std::FILE* spool() const noexcept { return buffer_.spool; }

private:
    friend class SyncStepThread;

    class Buffer : public std::wstreambuf {
    public:
        explicit Buffer(std::wostream& target);
        /// Null: write to the target here. Else hand blocks to the main thread and watch its cancel flag.
        void setWorker(ProgressThread* worker) noexcept;
        /// Hands over what is pending, never raising.
        void handOver();

        std::FILE* spool = nullptr;

    protected:
        int_type overflow(int_type ch) override;
        int sync() override;

    private:
        void write(const wchar_t* first, const wchar_t* last);
        void checkCancel();
        /// On the calling thread always; on a worker once the interval since the last hand-over has passed.
        bool handOverDue() const;

        std::wostream& target_;
        ProgressThread* worker_ = nullptr;
        bool cancelRaised_ = false;
        std::chrono::steady_clock::time_point lastHandOver_;
        std::vector<wchar_t> block_;
    };

    Buffer buffer_;
};

/// Runs the job under the context's progress dialog, titled `title`, on a worker thread, with `log` bound to it;
/// without a dialog, runs it here. What the job throws is thrown here on the main thread; a step cancelled
/// before its end ends its log with a line that says so and throws an int. Everything the job logged has
/// reached the target when this returns.
void runSyncStep(AppContext& context, const std::wstring& title, SyncStepLog& log, const std::function<void()>& job);

} // namespace orvo
