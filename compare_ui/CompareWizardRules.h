// The compare wizard's decisions without widgets: the button rules of its pages, their help topics and
// the progress callback of a comparison.
#pragma once

#include "app/WizardButtons.h"
#include "foundation/HelpContext.h"

#include <functional>

namespace orvo::delta {
class CompareOptions;
}

namespace orvo {

/// The wizard's pages, in order.
enum class ComparePage { Options, MapSchema, ObjectRenames };

/// Finishable: every schema and role of the reference model is mapped.
WizardButtons compareWizardButtons(ComparePage page, bool finishable);
/// 71 to 73 for the three pages.
HelpContext compareWizardHelpContext(ComparePage page);

/// Whether the normalised options select a kind of the options tree; without one a comparison finds no difference.
/// Clusters do not count: their box is a tab of the Tables page, hidden while tables are not compared.
bool selectsAnyKind(const delta::CompareOptions& options);

/// What the comparison's progress callback reports to, and the last whole percent it reported.
struct CompareProgressContext {
    std::function<void(int)> setPosition;
    unsigned last = 0;
};

/// The comparison's progress callback: moves the bar only when the percent changes; always true.
bool CompareProgress(void* context, unsigned percent);

} // namespace orvo
