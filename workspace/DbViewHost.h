// What a schema browser frame asks of the window that shows it.
#pragma once

#include <string>

class QMenu;

namespace orvo {

class DeltaView;
class SchemaBrowser;

class DbViewHost {
public:
    virtual ~DbViewHost() = default;
    /// Before the frame's model is discarded or replaced.
    virtual void DatabaseChanging(SchemaBrowser* frame) = 0;
    /// After the frame shows a new model.
    virtual void DatabaseChanged(SchemaBrowser* frame) = 0;
    virtual void SetStatusText(const std::wstring& text) = 0;
    /// The pop-up of the title: the window's snapshot actions; may be null.
    virtual QMenu* titleMenu() = 0;
    /// The pop-up of the navigator: expand and collapse; may be null.
    virtual QMenu* navigatorMenu() = 0;
    /// Null when the window has no differences view.
    virtual DeltaView* GetDeltaView() = 0;
    virtual SchemaBrowser* GetWorkingView() = 0;
    virtual SchemaBrowser* GetReferenceView() = 0;
};

} // namespace orvo
