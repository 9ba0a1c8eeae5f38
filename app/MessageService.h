// Modal message boxes, as a seam that tests replace.
#pragma once

#include "foundation/HelpContext.h"

#include <string>

namespace orvo {

enum class MessageType { Error, Warning, Information, Confirmation, Plain };

/// Buttons of a box; also the answer.
enum MessageButton : unsigned {
    mbNone = 0,
    mbOK = 1,
    mbCancel = 2,
    mbYes = 4,
    mbNo = 8,
    mbYesToAll = 16,
    mbHelp = 32,
};

class MessageService {
public:
    virtual ~MessageService() = default;
    /// Shows the box and returns the button pressed; Help opens the help context and leaves the box open.
    virtual MessageButton show(MessageType type, const std::wstring& text, unsigned buttons,
                               HelpContext helpContext) = 0;
};

} // namespace orvo
