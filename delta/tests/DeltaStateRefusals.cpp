// Compiled by the build's refusal checks, never linked: each ORVO_REFUSE_ case must not compile.
#include "delta/Delta.h"

using orvo::delta::DeltaState;

int stateUse(DeltaState state)
{
#if defined(ORVO_REFUSE_stateComparedToNumber)
    return state == 2 ? 1 : 0;
#elif defined(ORVO_REFUSE_stateAsNumber)
    int image = state;
    return image;
#else
    return state == DeltaState::Absent ? 1 : 0;
#endif
}
