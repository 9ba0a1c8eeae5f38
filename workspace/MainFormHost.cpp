/*
 * Passes a schema browser frame's notices and queries on to the main window and lends the frame
 * two menus built from the window's actions. The window is held by reference and must outlive its
 * use here, while the menus belong to this object.
 */
#include "workspace/MainFormHost.h"

#include "app/TMainForm.h"

#include <QMenu>

namespace orvo {

MainFormHost::MainFormHost(TMainForm& window) : window_(window) {}

MainFormHost::~MainFormHost()
{
    // The menus have no parent widget, so nothing else deletes them. One never asked for is still
    // null, which delete accepts, and the actions stay with their own owner.
    delete titleMenu_;
    delete navigatorMenu_;
}

void MainFormHost::DatabaseChanging(SchemaBrowser* frame)
{
    window_.DatabaseChanging(frame);
}

void MainFormHost::DatabaseChanged(SchemaBrowser* frame)
{
    window_.DatabaseChanged(frame);
}

void MainFormHost::SetStatusText(const std::wstring& text)
{
    window_.SetStatusText(text);
}

QMenu* MainFormHost::titleMenu()
{
    // Later calls return the same menu. The window's actions must exist by the first call, as
    // their pointers are added then.
    if (titleMenu_ == nullptr) {
        titleMenu_ = new QMenu;
        titleMenu_->setObjectName(QStringLiteral("menuSnapshotView"));
        titleMenu_->addAction(window_.ActionCapture);
        titleMenu_->addAction(window_.ActionOpenSnapshotFile);
        titleMenu_->addSeparator();
        titleMenu_->addAction(window_.ActionSaveSnapshot);
        titleMenu_->addSeparator();
        titleMenu_->addAction(window_.ActionCreateSchemaReport);
        titleMenu_->addAction(window_.ActionGenerateDDL);
        titleMenu_->addSeparator();
        titleMenu_->addAction(window_.ActionClearSnapshot);
    }
    return titleMenu_;
}

QMenu* MainFormHost::navigatorMenu()
{
    if (navigatorMenu_ == nullptr) {
        navigatorMenu_ = new QMenu;
        navigatorMenu_->setObjectName(QStringLiteral("menuNav"));
        navigatorMenu_->addAction(window_.ActionExpandNode);
        navigatorMenu_->addAction(window_.ActionCollapseNode);
    }
    return navigatorMenu_;
}

DeltaView* MainFormHost::GetDeltaView()
{
    return window_.GetDeltaView();
}

SchemaBrowser* MainFormHost::GetWorkingView()
{
    return window_.GetWorkingView();
}

SchemaBrowser* MainFormHost::GetReferenceView()
{
    return window_.GetReferenceView();
}

} // namespace orvo
