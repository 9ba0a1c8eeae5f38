// A progress callback that records every call and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace orvo::testsupport {

class RecordingProgress {
public:
    struct Call {
        int percent;
        bool hasText; ///< false: only the percent changed
        std::wstring text;
    };

    /// The callback; context is a RecordingProgress.
    static bool callback(void* context, int percent, const wchar_t* text);

    /// Answers given in order; once they are used up, defaultAnswer.
    std::deque<bool> answers;
    bool defaultAnswer = true;
    std::vector<Call> calls;
};

} // namespace orvo::testsupport
