/*
 * Supplies the default launcher for differences reports, which creates no report and only puts a
 * notice in the main window's status text, if there is a main window.
 */
#include "compare_ui/DiffsReportLauncher.h"

#include "app/AppContext.h"
#include "app/TMainForm.h"

namespace orvo {

namespace {

class DefaultDiffsReportLauncher : public DiffsReportLauncher {
public:
    explicit DefaultDiffsReportLauncher(AppContext& context) : context_(context) {}
    void CreateDiffsReport(TDeltaViewFrame&) override
    {
        if (context_.mainForm)
            context_.mainForm->SetStatusText(L"Differences reports are not built yet.");
    }

private:
    // Held by reference, so the context must outlive every launcher made from it.
    AppContext& context_;
};

} // namespace

std::shared_ptr<DiffsReportLauncher> defaultDiffsReportLauncher(AppContext& context)
{
    return std::make_shared<DefaultDiffsReportLauncher>(context);
}

} // namespace orvo
