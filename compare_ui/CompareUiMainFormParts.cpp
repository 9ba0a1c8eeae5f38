#include "compare_ui/CompareUiMainFormParts.h"

#include "compare_ui/DiffsReportLauncher.h"

#include <utility>

namespace orvo {

MainFormParts compareUiMainFormParts(AppContext& context, MainFormParts parts,
                                     std::shared_ptr<DiffsReportLauncher> reports)
{
    (void)context;
    (void)reports;
    return parts;
}

} // namespace orvo
