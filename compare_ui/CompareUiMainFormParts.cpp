/*
 * Puts factories for the comparison windows into the set of parts it is given and returns that
 * set, with its other members as they came. Nothing is created until a factory is called. The
 * factories hold the context by reference, so it must outlive them.
 */
#include "compare_ui/CompareUiMainFormParts.h"

#include "app/TMainForm.h"

#include "compare_ui/DiffsReportLauncher.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TDeltaPresentation.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "compare_ui/TSyncWizard.h"

#include <utility>

namespace orvo {

MainFormParts compareUiMainFormParts(AppContext& context, MainFormParts parts,
                                     std::shared_ptr<DiffsReportLauncher> reports)
{
    // The factory owns a share of the launcher, which keeps it alive between calls, and hands the
    // same one to each view it makes.
    parts.deltaView = [&context, reports = std::move(reports)](TMainForm& window,
                                                               QWidget* page) -> std::unique_ptr<DeltaView> {
        return std::make_unique<TDeltaViewFrame>(context, window, page, reports);
    };
    parts.compareWizard = [&context](TMainForm& window) -> std::unique_ptr<CompareWizard> {
        return std::make_unique<TCompareWizard>(context, window);
    };
    parts.deltaPresentation = [&context](TMainForm& window) -> std::unique_ptr<DeltaPresentation> {
        return std::make_unique<TDeltaPresentation>(context, &window);
    };
    parts.syncWizard = [&context](TMainForm& window) -> std::unique_ptr<SyncWizard> {
        return std::make_unique<TSyncWizard>(context, window);
    };
    return parts;
}

} // namespace orvo
