// The main window as the host of a schema browser frame.
#pragma once

#include "workspace/DbViewHost.h"

namespace orvo {

class TMainForm;

class MainFormHost : public DbViewHost {
public:
    explicit MainFormHost(TMainForm& window);
    ~MainFormHost() override;

    void DatabaseChanging(SchemaBrowser* frame) override;
    void DatabaseChanged(SchemaBrowser* frame) override;
    void SetStatusText(const std::wstring& text) override;
    QMenu* titleMenu() override;
    QMenu* navigatorMenu() override;
    DeltaView* GetDeltaView() override;
    SchemaBrowser* GetWorkingView() override;
    SchemaBrowser* GetReferenceView() override;

private:
    TMainForm& window_;
    // Made on first use from the window's actions.
    QMenu* titleMenu_ = nullptr;
    QMenu* navigatorMenu_ = nullptr;
};

} // namespace orvo
