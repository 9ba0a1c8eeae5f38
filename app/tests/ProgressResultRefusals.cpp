// Compiled by the build's refusal checks, never linked: each ORVO_REFUSE_ case must not compile.
#include "app/MessageService.h"
#include "app/ProgressResult.h"

using orvo::ProgressResult;

bool resultUse(ProgressResult code)
{
#if defined(ORVO_REFUSE_resultComparedToNumber)
    return code == 1;
#elif defined(ORVO_REFUSE_numberFromResult)
    const int number = code;
    return number != 0;
#elif defined(ORVO_REFUSE_resultFromNumber)
    const ProgressResult numbered = 3;
    return numbered == code;
#elif defined(ORVO_REFUSE_resultFromAnswer)
    const ProgressResult answered = orvo::mbYes;
    return answered == code;
#else
    return code == orvo::prSucceeded || code == ProgressResult::prCancelled;
#endif
}
