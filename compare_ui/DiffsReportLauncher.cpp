#include "compare_ui/DiffsReportLauncher.h"

#include "app/AppContext.h"
#include "app/TMainForm.h"

namespace orvo {

namespace {

class PlaceholderDiffsReportLauncher : public DiffsReportLauncher {
public:
    explicit PlaceholderDiffsReportLauncher(AppContext& context) : context_(context) {}
    void CreateDiffsReport(TDeltaViewFrame&) override
    {
        if (context_.mainForm)
            context_.mainForm->SetStatusText(L"Differences reports are not built yet.");
    }

private:
    AppContext& context_;
};

} // namespace

std::shared_ptr<DiffsReportLauncher> placeholderDiffsReportLauncher(AppContext& context)
{
    return std::make_shared<PlaceholderDiffsReportLauncher>(context);
}

} // namespace orvo
