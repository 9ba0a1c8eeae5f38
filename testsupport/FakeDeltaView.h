// A differences view that holds a stand-in comparison and reports to the main window as the real one does.
#pragma once

#include "app/DeltaView.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace orvo {
class TMainForm;
}

namespace orvo::test {

class FakeDeltaView : public DeltaView {
public:
    FakeDeltaView(TMainForm& window, QWidget* page);
    ~FakeDeltaView() override;
    FakeDeltaView(const FakeDeltaView&) = delete;
    FakeDeltaView& operator=(const FakeDeltaView&) = delete;

    /// Takes a comparison (a stand-in pointer) and calls DeltaChanged.
    void setDelta();
    /// Keeps the comparison (null: one without differences) and calls DeltaChanged.
    void SetDelta(std::unique_ptr<delta::DatabaseDelta> delta) override;

    QWidget* widget() override;
    delta::DatabaseDelta* GetDelta() const override { return delta_; }
    void ClearDelta() override;
    void CreateDiffsReport() override { calls.push_back("CreateDiffsReport"); }
    void ExpandNode() override { calls.push_back("ExpandNode"); }
    void CollapseNode() override { calls.push_back("CollapseNode"); }
    void ApplyPresentation() override { calls.push_back("ApplyPresentation"); }
    void SetHeadingCaption(const std::wstring&, const std::wstring&) override {}
    void SetLargeComparison(bool large) override { largeComparison = large; }

    std::vector<std::string> calls;
    bool largeComparison = true;

private:
    TMainForm& window_;
    QLabel* label_;
    delta::DatabaseDelta* delta_ = nullptr;
    std::unique_ptr<delta::DatabaseDelta> owned_;
};

} // namespace orvo::test
