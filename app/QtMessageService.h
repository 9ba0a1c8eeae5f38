// Message boxes through QMessageBox.
#pragma once

#include "app/MessageService.h"

namespace orvo {

class HelpService;

class QtMessageService : public MessageService {
public:
    explicit QtMessageService(HelpService& help) : help_(help) {}
    MessageButton show(MessageType type, const std::wstring& text, unsigned buttons, HelpContext helpContext) override;

private:
    HelpService& help_;
};

} // namespace orvo
