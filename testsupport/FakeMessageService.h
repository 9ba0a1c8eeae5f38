// Message boxes answered from a queue; a box nobody expected fails the test.
#pragma once

#include "app/MessageService.h"

#include <deque>
#include <string>
#include <vector>

namespace orvo::test {

class FakeMessageService : public MessageService {
public:
    struct Shown {
        MessageType type;
        std::wstring text;
        unsigned buttons;
        int helpContext;
    };

    ~FakeMessageService() override;

    /// The answer of the next box.
    void expect(MessageButton answer) { answers_.push_back(answer); }
    MessageButton show(MessageType type, const std::wstring& text, unsigned buttons, HelpContext helpContext) override;

    const std::vector<Shown>& shown() const { return shown_; }

private:
    std::deque<MessageButton> answers_;
    std::vector<Shown> shown_;
};

} // namespace orvo::test
