// The compare wizard's decisions without widgets: the button rules of its pages, their help topics and
// the progress callback of a comparison.
#pragma once

#include <functional>

namespace orvo {

/// The wizard's pages, in order.
enum class ComparePage : int { Options = 0, MapSchema = 1, ObjectRenames = 2 };

struct CompareWizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
};

/// Finishable: every schema and role of the reference model is mapped.
CompareWizardButtons compareWizardButtons(int pageIndex, bool finishable);
/// 71 to 73 for the three pages, 70 otherwise.
int compareWizardHelpContext(int pageIndex);

/// What the comparison's progress callback reports to, and the last whole percent it reported.
struct CompareProgressContext {
    std::function<void(int)> setPosition;
    unsigned last = 0;
};

/// The comparison's progress callback: moves the bar only when the percent changes; always true.
bool CompareProgress(void* context, unsigned percent);

} // namespace orvo
