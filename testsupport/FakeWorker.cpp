/*
 * Plays a scripted list of steps and then returns or throws as the chosen ending says. Replies to
 * reports and questions go into a record owned by the test, which must outlive the worker. The
 * record is also a gate: a wait step blocks the worker until the test calls release(). The reply
 * lists have no lock, so read them while the worker waits there or after it has ended.
 */
#include "testsupport/FakeWorker.h"

#include "app/UiException.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace orvo::test {

namespace {

// Not derived from std::exception, so only a catch-all handler or one naming this type can take
// it.
struct Unrelated {};

} // namespace

void FakeWorkerRecord::release()
{
    {
        // Changing the flag under the mutex keeps the wake-up from being lost between the worker's
        // check of the flag and its going to sleep.
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
    }
    released_.notify_all();
}

void FakeWorkerRecord::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Set before the flag is checked, so waiting() may be true for a moment even if the gate is
    // already open. The gate never closes again: a release() that comes first lets this and later
    // waits pass at once.
    waiting_.store(true);
    released_.wait(lock, [this] { return open_; });
    waiting_.store(false);
}

FakeWorker::FakeWorker(std::vector<FakeWorkerStep> steps, FakeWorkerEnding ending, FakeWorkerRecord& record)
    : steps_(std::move(steps)), ending_(std::move(ending)), record_(record)
{
}

FakeWorkerStep FakeWorker::percent(unsigned value)
{
    return FakeWorkerStep{FakeWorkerStep::Kind::Percent, value, {}, mbNone, 0};
}

FakeWorkerStep FakeWorker::percentText(unsigned value, std::wstring text)
{
    return FakeWorkerStep{FakeWorkerStep::Kind::PercentText, value, std::move(text), mbNone, 0};
}

FakeWorkerStep FakeWorker::ask(std::wstring text, unsigned buttons)
{
    return FakeWorkerStep{FakeWorkerStep::Kind::Ask, 0, std::move(text), buttons, 0};
}

FakeWorkerStep FakeWorker::waitForRelease()
{
    return FakeWorkerStep{FakeWorkerStep::Kind::WaitForRelease, 0, {}, mbNone, 0};
}

FakeWorkerStep FakeWorker::climb(unsigned count)
{
    return FakeWorkerStep{FakeWorkerStep::Kind::Climb, 0, {}, mbNone, count};
}

ProgressResult FakeWorker::Run()
{
    for (const FakeWorkerStep& step : steps_) {
        switch (step.kind) {
        case FakeWorkerStep::Kind::Percent:
            record_.reports.push_back(SetProgress(step.percent));
            break;
        case FakeWorkerStep::Kind::PercentText:
            record_.reports.push_back(SetProgress(step.percent, step.text));
            break;
        case FakeWorkerStep::Kind::Ask:
            record_.answers.push_back(MessageBox(step.text, MessageType::Confirmation, step.buttons, HelpContext()));
            break;
        case FakeWorkerStep::Kind::WaitForRelease:
            record_.wait();
            break;
        case FakeWorkerStep::Kind::Climb:
            // Spreads the values evenly from 0: a count of 202 reports each of 0 to 100 twice,
            // while a count of 4 gives 0, 25, 50, 75. It takes at least 101 reports to reach 100.
            // The product is widened so that large counts do not overflow, and a count of 0 skips
            // the loop and its division. The replies are not recorded.
            for (unsigned index = 0; index < step.count; ++index)
                SetProgress(static_cast<unsigned>(static_cast<unsigned long long>(index) * 101 / step.count));
            break;
        }
    }
    switch (ending_.kind) {
    case FakeWorkerEnding::Kind::Return:
        return ending_.result;
    case FakeWorkerEnding::Kind::ThrowInt:
        throw 0;
    case FakeWorkerEnding::Kind::ThrowUiException:
        throw UiException(ending_.text);
    case FakeWorkerEnding::Kind::ThrowStdException:
        throw std::runtime_error(QString::fromStdWString(ending_.text).toStdString());
    case FakeWorkerEnding::Kind::ThrowOther:
        throw Unrelated{};
    }
    // Each enumerator above returns or throws, so this is reached only by a value outside the
    // enumeration.
    return ending_.result;
}

void FakeWorker::DoUpdateProgress()
{
    // Counts the call, then lets the base class do its own update.
    ++record_.crossings;
    ProgressThread::DoUpdateProgress();
}

} // namespace orvo::test
