// The help, as a seam that tests replace.
#pragma once

#include <string>

namespace orvo {

class HelpService {
public:
    virtual ~HelpService() = default;
    /// The help page of a context number.
    virtual void showContext(int helpContext) = 0;
    /// A named topic such as "connecting.htm".
    virtual void showTopic(const std::wstring& topic) = 0;
};

} // namespace orvo
