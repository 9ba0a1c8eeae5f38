// What the main window asks of the differences view on its Differences page.
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

/// The view calls back TMainForm::DeltaChanged after it received a comparison and
/// TMainForm::DeltaClosed when it drops one.
class DeltaView {
public:
    virtual ~DeltaView() = default;
    /// The widget placed on the page; owned by the view.
    virtual QWidget* widget() = 0;
    /// The comparison held, null when none.
    virtual delta::DatabaseDelta* GetDelta() const = 0;
    /// Takes over a new comparison; null stands for one without differences. Calls DeltaChanged.
    virtual void SetDelta(std::unique_ptr<delta::DatabaseDelta> delta) = 0;
    /// Drops the comparison; calls DeltaClosed when it held one.
    virtual void ClearDelta() = 0;
    virtual void CreateDiffsReport() = 0;
    virtual void ExpandNode() = 0;
    virtual void CollapseNode() = 0;
    /// Rebuilds the tree when the presentation options changed.
    virtual void ApplyPresentation() = 0;
    virtual void SetHeadingCaption(const std::wstring& leftTitle, const std::wstring& rightTitle) = 0;
    virtual void SetLargeComparison(bool large) = 0;
};

} // namespace orvo
