// The help, as a seam that tests replace.
#pragma once

#include "foundation/HelpContext.h"

#include <string>

namespace orvo {

class HelpService {
public:
    virtual ~HelpService() = default;
    /// The help page of a context.
    virtual void showContext(HelpContext helpContext) = 0;
    /// A named topic such as "connecting.htm".
    virtual void showTopic(const std::wstring& topic) = 0;
};

} // namespace orvo
