// What tests can read and steer inside the library: call counts, LONG piece offsets, injected errors.
#pragma once

#include "oraemu/OraError.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace oraemu {

enum class OciCall : std::uint8_t {
    Orlon,
    Obreak,
    Ocom,
    Orol,
    Ocon,
    Ocof,
    Oerhms,
    Ologof,
    Oopen,
    Oclose,
    Ocan,
    Oparse,
    Odescr,
    Odefin,
    Oflng,
    Obndra,
    Oexec,
    Oexfet,
    Ofen,
};
inline constexpr std::size_t kOciCallCount = 19;

/// Where an injected error strikes.
enum class InjectionPhase : std::uint8_t { Parse = 0, Execute = 1, Fetch = 2 };

/// One statement a cursor ran, as the statement recorder keeps it.
struct RecordedStatement {
    std::string oracle;
    std::string sqlite; ///< empty for statements that run no SQLite text (ALTER SESSION, COMMIT ...)
    /// "NAME=value" per bind in parameter order, NULL as "NAME=<null>".
    std::vector<std::string> binds;
};

class TestHooks {
public:
    static TestHooks& instance();

    void count(OciCall call) noexcept { counts_[static_cast<std::size_t>(call)].fetch_add(1); }
    /// The count of a call by its name ("oexfet"), or -1 for a name that is none of the nineteen.
    long long callCount(std::string_view name) const;
    void resetCounts();

    void recordLongOffset(std::int32_t offset);
    std::vector<std::int32_t> longOffsets() const;

    /// Makes statements whose text matches the pattern (a case-insensitive regular expression) fail
    /// with the code: at parse (argument: the parse error offset, 0 for none), at execution, or at
    /// a fetch once argument rows have been delivered. Raises std::regex_error for a bad pattern.
    void inject(const std::string& pattern, int code, InjectionPhase phase, int argument);
    void clearInjections();

    /// Starts (clearing what was kept) or stops recording the statements cursors run.
    void setRecording(bool on);
    bool recording() const noexcept { return recording_.load(); }
    void record(RecordedStatement statement);
    std::vector<RecordedStatement> recorded() const;
    /// The error injected for this text and phase; for fetches, rows is the count already delivered.
    std::optional<OraError> injected(std::string_view sql, InjectionPhase phase, std::uint32_t rows) const;

    void setLogonDelay(int milliseconds) noexcept { logonDelay_.store(milliseconds > 0 ? milliseconds : 0); }
    int logonDelay() const noexcept { return logonDelay_.load(); }

private:
    struct Injection {
        std::regex pattern;
        int code;
        InjectionPhase phase;
        int argument;
    };

    std::atomic<long long> counts_[kOciCallCount] = {};
    mutable std::mutex mutex_;
    std::vector<std::int32_t> longOffsets_;
    std::vector<Injection> injections_;
    std::atomic<bool> recording_{false};
    std::atomic<int> logonDelay_{0};
    std::vector<RecordedStatement> recorded_;
};

} // namespace oraemu
