/*
 * Logs each question, with null text kept as an empty string, before it takes the next scripted
 * answer or, once none is left, the default.
 */
#include "testsupport/RecordingQuestions.h"

namespace orvo::testsupport {

int RecordingQuestions::callback(void* context, const wchar_t* text, bool warning, int choices, HelpContext helpContext)
{
    auto* self = static_cast<RecordingQuestions*>(context);
    self->asked.push_back({text != nullptr ? text : L"", warning, choices, helpContext.number()});
    if (self->answers.empty())
        return self->defaultAnswer;
    const int answer = self->answers.front();
    self->answers.pop_front();
    return answer;
}

} // namespace orvo::testsupport
