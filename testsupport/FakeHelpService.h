// Records the help pages asked for.
#pragma once

#include "app/HelpService.h"

#include <string>
#include <vector>

namespace orvo::test {

class FakeHelpService : public HelpService {
public:
    // Contexts are kept as plain numbers, apart from the topics, so the order between a context
    // call and a topic call is not recorded.
    void showContext(HelpContext helpContext) override { contexts.push_back(helpContext.number()); }
    void showTopic(const std::wstring& topic) override { topics.push_back(topic); }

    std::vector<int> contexts;
    std::vector<std::wstring> topics;
};

} // namespace orvo::test
