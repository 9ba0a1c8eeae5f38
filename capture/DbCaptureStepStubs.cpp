// Steps whose kinds are not captured yet: each logs that and answers whether the run goes on.
#include "capture/DbCapture.h"

#include <ostream>

namespace orvo::schema {

void DbCapture::logNotCaptured(const wchar_t* step)
{
    if (log_ != nullptr)
        *log_ << L"not yet captured: " << step << L"\n";
    reportProgress(step);
}

#define ORVO_NOT_CAPTURED_STEP(function, title)                                                                        \
    bool DbCapture::function()                                                                                         \
    {                                                                                                                  \
        logNotCaptured(title);                                                                                         \
        return !cancelled_;                                                                                            \
    }


#undef ORVO_NOT_CAPTURED_STEP

} // namespace orvo::schema
