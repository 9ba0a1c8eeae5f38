/*
 * Holds the out-of-line parts of the delta base: the destructor, the assertion exit and the
 * comparison of two optional texts.
 */
#include "delta/Delta.h"

#include <cstdio>
#include <cstdlib>

namespace orvo::delta {

Delta::~Delta() = default;

void deltaAssertionFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

DeltaState compareTextState(const std::wstring& oldText, const std::wstring& newText)
{
    if (oldText.empty())
        return newText.empty() ? DeltaState::Equal : DeltaState::Extra;
    if (newText.empty())
        return DeltaState::Absent;
    return oldText == newText ? DeltaState::Equal : DeltaState::NotEqual;
}

} // namespace orvo::delta
