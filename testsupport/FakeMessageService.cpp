/*
 * Records each message box and answers it with the next queued button. Boxes and answers must
 * match in number: a surplus box fails the test at once, a leftover answer at destruction.
 */
#include "testsupport/FakeMessageService.h"

#include <QString>

#include <gtest/gtest.h>

namespace orvo::test {

FakeMessageService::~FakeMessageService()
{
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected message box(es) not shown";
}

MessageButton FakeMessageService::show(MessageType type, const std::wstring& text, unsigned buttons,
                                       HelpContext helpContext)
{
    shown_.push_back(Shown{type, text, buttons, helpContext.number()});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << QString::fromStdWString(text).toStdString();
        // The test goes on after the failure, so some button must be returned: Cancel where the
        // box offers it, otherwise OK.
        return (buttons & mbCancel) != 0 ? mbCancel : mbOK;
    }
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace orvo::test
