// Message boxes through QMessageBox.
#pragma once

#include "app/MessageService.h"

class QMessageBox;

namespace orvo {

class HelpService;

/// Sizes the box's text label to its text, which the box's own sizing may cut; call after setText.
void FitMessageBoxToText(QMessageBox& box);

class QtMessageService : public MessageService {
public:
    explicit QtMessageService(HelpService& help) : help_(help) {}
    MessageButton show(MessageType type, const std::wstring& text, unsigned buttons, HelpContext helpContext) override;

private:
    HelpService& help_;
};

} // namespace orvo
