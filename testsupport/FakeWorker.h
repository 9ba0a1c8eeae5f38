// A worker that does what a test's script says: reports, questions, a wait, then an ending.
#pragma once

#include "app/MessageService.h"
#include "app/ProgressThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {

/// What the worker did, kept by the test: the worker is gone when the dialog returns.
class FakeWorkerRecord {
public:
    /// The answers of the progress reports, in order.
    std::vector<bool> reports;
    /// The answers of the questions, in order.
    std::vector<int> answers;
    /// Calls that crossed to the main thread to update the dialog.
    std::atomic<unsigned> crossings{0};

    /// True while the worker waits for release().
    bool waiting() const { return waiting_.load(); }
    void release();

private:
    friend class FakeWorker;
    void wait();

    std::atomic<bool> waiting_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

struct FakeWorkerStep {
    enum class Kind { Percent, PercentText, Ask, WaitForRelease, Climb };
    Kind kind;
    unsigned percent = 0;
    std::wstring text;
    unsigned buttons = mbNone;
    /// Climb: the number of reports from 0 to 100.
    unsigned count = 0;
};

/// How Run ends.
struct FakeWorkerEnding {
    enum class Kind { Return, ThrowInt, ThrowUiException, ThrowStdException, ThrowOther };
    Kind kind = Kind::Return;
    /// What Return returns.
    ProgressResult result = prSucceeded;
    /// The exception's text.
    std::wstring text;

    static FakeWorkerEnding returning(ProgressResult result) { return {Kind::Return, result, {}}; }
    static FakeWorkerEnding throwing(Kind kind, std::wstring text = {}) { return {kind, prSucceeded, std::move(text)}; }
};

class FakeWorker : public ProgressThread {
public:
    FakeWorker(std::vector<FakeWorkerStep> steps, FakeWorkerEnding ending, FakeWorkerRecord& record);

    static FakeWorkerStep percent(unsigned value);
    static FakeWorkerStep percentText(unsigned value, std::wstring text);
    static FakeWorkerStep ask(std::wstring text, unsigned buttons);
    static FakeWorkerStep waitForRelease();
    /// count reports without text climbing from 0 to 100.
    static FakeWorkerStep climb(unsigned count);

protected:
    ProgressResult Run() override;
    void DoUpdateProgress() override;

private:
    std::vector<FakeWorkerStep> steps_;
    FakeWorkerEnding ending_;
    FakeWorkerRecord& record_;
};

} // namespace orvo::test
