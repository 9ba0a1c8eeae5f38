/*
 * Records each progress call and answers it from a queue of prepared answers, or with the default
 * once the queue is empty.
 */
#include "testsupport/RecordingProgress.h"

namespace orvo::testsupport {

bool RecordingProgress::callback(void* context, int percent, const wchar_t* text)
{
    auto* self = static_cast<RecordingProgress*>(context);
    // The flag keeps a null text distinguishable from an empty one, as both are stored as an empty
    // string.
    self->calls.push_back({percent, text != nullptr, text != nullptr ? text : L""});
    if (self->answers.empty())
        return self->defaultAnswer;
    const bool answer = self->answers.front();
    self->answers.pop_front();
    return answer;
}

} // namespace orvo::testsupport
