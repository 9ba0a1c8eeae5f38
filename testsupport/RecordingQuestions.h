// A question callback that records what it is asked and answers from a script.
#pragma once

#include "foundation/HelpContext.h"

#include <deque>
#include <string>
#include <vector>

namespace orvo::testsupport {

class RecordingQuestions {
public:
    struct Question {
        std::wstring text;
        bool warning;
        int choices;
        int helpContext;
    };

    /// The callback; context is a RecordingQuestions.
    static int callback(void* context, const wchar_t* text, bool warning, int choices, HelpContext helpContext);

    /// Answers given in order; once they are used up, defaultAnswer.
    std::deque<int> answers;
    int defaultAnswer = 1;
    std::vector<Question> asked;
};

} // namespace orvo::testsupport
