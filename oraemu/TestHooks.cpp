/*
 * Keeps one process-wide set of counters, recordings and injected errors for tests. Call counts
 * and the two settings are atomics, while the lists are guarded by a single mutex and handed out
 * as copies. Injected errors are looked up by phase and statement text, in the order they were
 * added.
 */
#include "oraemu/TestHooks.h"

namespace oraemu {

namespace {

// The order must follow OciCall, whose values index counts_: the name at a position labels the
// counter at the same position.
constexpr std::string_view kCallNames[kOciCallCount] = {
    "orlon", "obreak", "ocom",   "orol",   "ocon",  "ocof",   "oerhms", "ologof", "oopen", "oclose",
    "ocan",  "oparse", "odescr", "odefin", "oflng", "obndra", "oexec",  "oexfet", "ofen"};

constexpr std::size_t kMaxLongOffsets = 4096;

} // namespace

TestHooks& TestHooks::instance()
{
    static TestHooks hooks;
    return hooks;
}

long long TestHooks::callCount(std::string_view name) const
{
    for (std::size_t i = 0; i < kOciCallCount; ++i) {
        if (kCallNames[i] == name)
            return counts_[i].load();
    }
    return -1;
}

void TestHooks::resetCounts()
{
    for (auto& count : counts_)
        count.store(0);
    std::lock_guard<std::mutex> lock(mutex_);
    longOffsets_.clear();
}

void TestHooks::recordLongOffset(std::int32_t offset)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Offsets past the limit are dropped, so the first 4096 since the last reset are kept.
    if (longOffsets_.size() < kMaxLongOffsets)
        longOffsets_.push_back(offset);
}

std::vector<std::int32_t> TestHooks::longOffsets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return longOffsets_;
}

void TestHooks::inject(const std::string& pattern, int code, InjectionPhase phase, int argument)
{
    // The pattern is compiled before the lock is taken; if it is bad, the exception leaves the
    // list unchanged.
    Injection injection{std::regex(pattern, std::regex::ECMAScript | std::regex::icase), code, phase, argument};
    std::lock_guard<std::mutex> lock(mutex_);
    injections_.push_back(std::move(injection));
}

void TestHooks::clearInjections()
{
    std::lock_guard<std::mutex> lock(mutex_);
    injections_.clear();
}

std::optional<OraError> TestHooks::injected(std::string_view sql, InjectionPhase phase, std::uint32_t rows) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Injection& injection : injections_) {
        if (injection.phase != phase)
            continue;
        // With an argument of 3, fetches pass while 0, 1 or 2 rows have been delivered and fail
        // from 3 on; a negative argument counts as 0.
        if (phase == InjectionPhase::Fetch &&
            rows < static_cast<std::uint32_t>(injection.argument < 0 ? 0 : injection.argument))
            continue;
        if (!std::regex_search(sql.begin(), sql.end(), injection.pattern))
            continue;
        // Elsewhere than at parse the argument is no position, so the error carries -1.
        const int offset = phase == InjectionPhase::Parse && injection.argument > 0 ? injection.argument : -1;
        return OraError(injection.code, {}, offset);
    }
    return std::nullopt;
}

void TestHooks::setRecording(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (on)
        recorded_.clear();
    recording_.store(on);
}

void TestHooks::record(RecordedStatement statement)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested under the mutex that setRecording() holds, so nothing is added once a call that stops
    // recording has returned.
    if (recording_.load())
        recorded_.push_back(std::move(statement));
}

std::vector<RecordedStatement> TestHooks::recorded() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_;
}

} // namespace oraemu
