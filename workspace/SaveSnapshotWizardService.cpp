/*
 * Puts a TSaveSnapshotWizard behind the SaveSnapshotWizard interface, so that callers sharing the
 * returned pointer also share one wizard.
 */
#include "workspace/SaveSnapshotWizardService.h"

#include "app/AppContext.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/TSaveSnapshotWizard.h"

namespace orvo {

namespace {

class SharedSaveSnapshotWizard : public SaveSnapshotWizard {
public:
    explicit SharedSaveSnapshotWizard(AppContext& context) : context_(context) {}

    bool SaveSnapshot(TDbViewFrame& frame) override
    {
        // Waiting for the first save means that asking for the service builds no wizard.
        if (wizard_ == nullptr)
            wizard_ = std::make_unique<TSaveSnapshotWizard>(context_);
        return wizard_->SaveSnapshot(&frame);
    }

private:
    // Held by reference, so the context must outlive the service.
    AppContext& context_;
    std::unique_ptr<TSaveSnapshotWizard> wizard_;
};

} // namespace

std::shared_ptr<SaveSnapshotWizard> saveSnapshotWizardService(AppContext& context)
{
    return std::make_shared<SharedSaveSnapshotWizard>(context);
}

} // namespace orvo
