/*
 * Runs the main window of a database schema tool: two schema pages, a page of differences, and the
 * menus, toolbar and status bar that drive them. One set of QAction objects serves menus, popups
 * and toolbar, and commands go to the browser on the current page, to a wizard, or to a form or
 * service in the shared context. When the page, a model or the comparison changes, pcViewsChange
 * gathers the window's state and applies the resulting rules to the actions. Session changes
 * arrive through a callback instead. Swapping exchanges the roles of the two browsers, not their
 * contents.
 */
#include "app/TMainForm.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/CompareWizard.h"
#include "app/DeltaPresentation.h"
#include "app/DeltaView.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/SchemaBrowser.h"
#include "app/ShellService.h"
#include "app/SyncWizard.h"
#include "app/TAboutForm.h"
#include "app/TApplicationSettings.h"
#include "app/TConnectForm.h"
#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "app/TOptionsForm.h"
#include "app/TSessionsForm.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/PathText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace orvo {

namespace {

constexpr int kDbObjectDatabase = 2;

// Images of the common button list.
constexpr int kImageConnect = 0;
constexpr int kImageDisconnect = 1;
constexpr int kImageOpen = 2;
constexpr int kImageSave = 3;
constexpr int kImageCapture = 4;
constexpr int kImageHelp = 5;
constexpr int kImageAbout = 6;
constexpr int kImageOptions = 7;
constexpr int kImageDdl = 8;
constexpr int kImageCompare = 9;
constexpr int kImageClose = 10;
constexpr int kImageSynchronize = 11;
constexpr int kImageSwap = 12;
constexpr int kImageExpand = 13;
constexpr int kImageCollapse = 14;
constexpr int kImagePresentation = 15;

/// A menu item with its own caption that runs the action and follows its state.
QAction* captionedItem(QMenu* menu, QAction* action, const QString& caption)
{
    // A QAction has a single caption, so a menu that needs other wording gets a second item tied
    // to the first. For example, "Close" in the Database menu triggers ActionDisconnect, whose own
    // caption is "&Disconnect". The handler stays on the original action, so nothing has to be
    // bound to the item.
    QAction* item = menu->addAction(caption);
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    // The changed signal reports later changes only, so the state at creation is copied once by
    // hand. The item is the receiver of that connection, which therefore ends when the item is
    // deleted.
    follow();
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

} // namespace

// The build order matters: menus and toolbar add actions that createActions has made, and the
// browsers and the difference view are placed in pages that createPages has made. The context is
// held by reference and must outlive the window, whose destructor still uses it.
TMainForm::TMainForm(AppContext& context, MainFormParts parts) : context_(context), parts_(std::move(parts))
{
    // The factories are checked before any widget exists, because the two wizards and the
    // presentation dialog are made only on first use. A missing one would otherwise show up only
    // when the user chose the command.
    if (!parts_.schemaBrowser || !parts_.deltaView || !parts_.compareWizard || !parts_.syncWizard ||
        !parts_.deltaPresentation)
        throw std::invalid_argument("TMainForm: a part of the main window is missing");

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ORVO"));
    // The program's icon, for every window: dialogs made without a parent and message boxes too.
    if (context_.commonResources)
        QApplication::setWindowIcon(context_.commonResources->ilDbObjects.at(kDbObjectDatabase));
    createActions();
    createMenus();
    createToolBar();
    createPages();
    createStatusBar();

    // Page 0 gets the working browser and page 1 the reference browser. This pairing holds only
    // until the first swap, which exchanges the pointers and leaves the widgets in their pages.
    for (int i = 0; i < 2; ++i) {
        QWidget* page = i == 0 ? tsDatabase0 : tsDatabase1;
        std::unique_ptr<SchemaBrowser> browser = parts_.schemaBrowser(*this, page, i);
        browser->widget()->setObjectName(QStringLiteral("DbView%1").arg(i));
        page->layout()->addWidget(browser->widget());
        (i == 0 ? workingView_ : referenceView_) = std::move(browser);
    }
    deltaView_ = parts_.deltaView(*this, tsDifferences);
    tsDifferences->layout()->addWidget(deltaView_->widget());
    pcViews->setCurrentWidget(tsDatabase0);
    // Connected only after the pages are filled and the first one is selected, so adding tabs
    // during construction does not run the rules on a window that is still incomplete.
    connect(pcViews, &QTabWidget::currentChanged, this, &TMainForm::pcViewsChange);

    resize(758, 506);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The callback captures this window, so it has to be removed before the window goes;
    // closeEvent and the destructor both do that. FormCreate makes the first update itself, so the
    // callback serves later changes only.
    if (context_.databaseSessions)
        context_.databaseSessions->setSessionStateCallback([this] { UpdateSessionState(); });
    FormCreate();
}

// Releases things in dependency order: first the signals and the event filter that call back into
// the window, then the forms that use the sessions, then the sessions, the parts and finally the
// settings. Qt deletes the remaining child widgets afterwards, in the base class destructor.
TMainForm::~TMainForm()
{
    // Pages removed while the widgets go must not re-run the rules on a half-destroyed window.
    disconnect(pcViews, nullptr, this, nullptr);
    // Without this, a resize of the status bar during teardown could still reach eventFilter,
    // which writes to sbPanel1.
    sbMain->removeEventFilter(this);
    context_.sessionsForm.reset();
    // Waits for connection attempts still running, before the sessions and the driver go.
    context_.connectForm.reset();
    // After an accepted close the sessions are already gone, because closeEvent released them.
    // This branch covers a window that is destroyed without having been closed.
    if (context_.databaseSessions) {
        context_.databaseSessions->setSessionStateCallback({});
        context_.databaseSessions.reset();
    }
    destroyParts();
    if (context_.settings) {
        // Saved after the sessions are released, since their login history goes into the settings
        // at that point. Saving earlier would lose it.
        context_.settings->save();
        context_.settings.reset();
    }
}

void TMainForm::destroyParts()
{
    // The browsers and the difference view go while their pages still exist. The dialog and the
    // wizards follow; they were created with a reference to this window and may never have been
    // made, in which case reset does nothing.
    workingView_.reset();
    referenceView_.reset();
    deltaView_.reset();
    deltaPresentation_.reset();
    syncWizard_.reset();
    compareWizard_.reset();
}

void TMainForm::createActions()
{
    const std::vector<QIcon>* images = context_.commonResources ? &context_.commonResources->ilButtons : nullptr;
    // Makes an action owned by the window. An image of -1, a number past the end of the list or
    // missing common resources simply leaves the action without an icon.
    auto make = [this, images](const char* name, const QString& caption, int image = -1) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (images != nullptr && image >= 0 && image < static_cast<int>(images->size()))
            action->setIcon(images->at(static_cast<std::size_t>(image)));
        // Adding the action to the window itself keeps its shortcut working wherever the focus is
        // in the window, even if no menu or toolbar holds the action.
        addAction(action);
        return action;
    };
    ActionConnect = make("ActionConnect", QStringLiteral("&Connect"), kImageConnect);
    ActionDisconnect = make("ActionDisconnect", QStringLiteral("&Disconnect"), kImageDisconnect);
    ActionDisconnectAll = make("ActionDisconnectAll", QStringLiteral("Close All"));
    ActionSelectSession = make("ActionSelectSession", QStringLiteral("&Select"));
    ActionCapture = make("ActionCapture", QStringLiteral("&Capture"), kImageCapture);
    ActionReloadSnapshot = make("ActionReloadSnapshot", QStringLiteral("&Reload"));
    ActionReloadSnapshot->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    ActionOpenSnapshotFile = make("ActionOpenSnapshotFile", QStringLiteral("&Open"), kImageOpen);
    ActionSaveSnapshot = make("ActionSaveSnapshot", QStringLiteral("&Save"), kImageSave);
    ActionSaveSnapshotAs = make("ActionSaveSnapshotAs", QStringLiteral("Save &As"));
    ActionGenerateDDL = make("ActionGenerateDDL", QStringLiteral("Generate &DDL"), kImageDdl);
    ActionCreateSchemaReport = make("ActionCreateSchemaReport", QStringLiteral("Create Schema &Report"));
    ActionCreateDDLArchive = make("ActionCreateDDLArchive", QStringLiteral("Create DDL Archive"));
    ActionClearSnapshot = make("ActionClearSnapshot", QStringLiteral("Clear"));
    ActionExpandNode = make("ActionExpandNode", QStringLiteral("Expand"), kImageExpand);
    ActionCollapseNode = make("ActionCollapseNode", QStringLiteral("Collapse"), kImageCollapse);
    ActionCompare = make("ActionCompare", QStringLiteral("&Compare"), kImageCompare);
    ActionSynchronize = make("ActionSynchronize", QStringLiteral("&Synchronize"), kImageSynchronize);
    ActionCreateDiffsReport = make("ActionCreateDiffsReport", QStringLiteral("Create Diffs &Report"));
    ActionDeltaPresentation = make("ActionDeltaPresentation", QStringLiteral("&Presentation"), kImagePresentation);
    ActionCloseDelta = make("ActionCloseDelta", QStringLiteral("Close"), kImageClose);
    ActionSwapDBs = make("ActionSwapDBs", QStringLiteral("&Swap"), kImageSwap);
    ActionShowMessages = make("ActionShowMessages", QStringLiteral("Show &Messages"));
    ActionPreferences = make("ActionPreferences", QStringLiteral("&Options"), kImageOptions);
    ActionHelp = make("ActionHelp", QStringLiteral("&Help on ORVO"), kImageHelp);
    ActionHelp->setShortcut(QKeySequence(Qt::Key_F1));
    ActionAbout = make("ActionAbout", QStringLiteral("&About"), kImageAbout);
    ActionExit = make("ActionExit", QStringLiteral("E&xit"));

    // Starting states for a window without models, sessions or a comparison. The session actions
    // are set again by UpdateSessionState and the others by the rules in pcViewsChange, so a new
    // action that depends on a model needs both an entry here and a rule.
    for (QAction* action :
         {ActionDisconnect, ActionDisconnectAll, ActionSelectSession, ActionSaveSnapshot, ActionSaveSnapshotAs,
          ActionGenerateDDL, ActionCreateSchemaReport, ActionCreateDDLArchive, ActionExpandNode, ActionCollapseNode,
          ActionCompare, ActionSynchronize, ActionCreateDiffsReport, ActionSwapDBs})
        action->setEnabled(false);
    for (QAction* action : {ActionCreateDDLArchive, ActionCreateDiffsReport, ActionDeltaPresentation})
        action->setVisible(false);

    bind(ActionConnect, [this] { ConnectSession(); });
    bind(ActionDisconnect, [this] { CloseCurrentSession(); });
    bind(ActionDisconnectAll, [this] { CloseAllSessions(); });
    bind(ActionSelectSession, [this] { selectSession(); });
    // Wraps a SchemaBrowser method so that the browser is looked up when the action fires, not
    // when it is bound. The command thus follows page changes and swaps. On the differences page
    // there is no current browser and nothing happens; with needsModel set, a browser without a
    // database is skipped too.
    auto onCurrent = [this](auto operation, bool needsModel) {
        return [this, operation, needsModel] {
            SchemaBrowser* view = GetCurrentView();
            if (view != nullptr && (!needsModel || view->GetDatabase() != nullptr))
                (view->*operation)();
        };
    };
    bind(ActionCapture, onCurrent(&SchemaBrowser::Capture, false));
    bind(ActionReloadSnapshot, onCurrent(&SchemaBrowser::ReloadSnapshot, false));
    bind(ActionOpenSnapshotFile, onCurrent(&SchemaBrowser::OpenSnapshotFile, false));
    bind(ActionSaveSnapshot, onCurrent(&SchemaBrowser::SaveSnapshot, false));
    bind(ActionSaveSnapshotAs, onCurrent(&SchemaBrowser::SaveSnapshot, false));
    bind(ActionGenerateDDL, onCurrent(&SchemaBrowser::GenerateDdl, true));
    bind(ActionCreateSchemaReport, onCurrent(&SchemaBrowser::CreateSchemaReport, true));
    bind(ActionCreateDDLArchive, onCurrent(&SchemaBrowser::CreateDdlArchive, true));
    bind(ActionClearSnapshot, onCurrent(&SchemaBrowser::ClearDatabase, false));
    // Expand and Collapse are shared by all three pages, so the current page decides whether the
    // difference tree or a schema tree receives the command.
    bind(ActionExpandNode, [this] {
        if (pcViews->currentWidget() == tsDifferences)
            deltaView_->ExpandNode();
        else if (SchemaBrowser* view = GetCurrentView())
            view->ExpandNode();
    });
    bind(ActionCollapseNode, [this] {
        if (pcViews->currentWidget() == tsDifferences)
            deltaView_->CollapseNode();
        else if (SchemaBrowser* view = GetCurrentView())
            view->CollapseNode();
    });
    // The wizard is made on first use and then kept, because later code asks it about the last
    // comparison: pcViewsChange reads both its existence and its GetComparedSyncCompatible result.
    bind(ActionCompare, [this] {
        if (!compareWizard_)
            compareWizard_ = parts_.compareWizard(*this);
        compareWizard_->RunComparison();
    });
    bind(ActionSynchronize, [this] {
        if (!syncWizard_)
            syncWizard_ = parts_.syncWizard(*this);
        syncWizard_->Run();
    });
    bind(ActionCreateDiffsReport, [this] { deltaView_->CreateDiffsReport(); });
    bind(ActionDeltaPresentation, [this] {
        if (!deltaView_)
            return;
        if (!deltaPresentation_)
            deltaPresentation_ = parts_.deltaPresentation(*this);
        // The difference view is refreshed only when Execute returns true; otherwise it stays as
        // it was.
        if (deltaPresentation_->Execute())
            deltaView_->ApplyPresentation();
    });
    bind(ActionCloseDelta, [this] { CloseDelta(); });
    bind(ActionSwapDBs, [this] { swapDatabases(); });
    bind(ActionShowMessages, [this] {
        TLogWindow& window = ensureLogWindow(context_);
        window.show();
        // Calling show on a window that is already visible does not bring it forward, so a log
        // window hidden behind others is raised explicitly.
        window.raise();
    });
    bind(ActionPreferences, [this] {
        if (!context_.optionsForm)
            context_.optionsForm = std::make_unique<TOptionsForm>(context_, this);
        context_.optionsForm->exec();
    });
    bind(ActionHelp, [this] { context_.help->showContext(kHelpContents); });
    bind(ActionAbout, [this] {
        TAboutForm about(context_, this);
        about.exec();
    });
    bind(ActionExit, [this] { close(); });

    // Edit commands are connected directly instead of through bind, so using the clipboard does
    // not wipe the status text. The lambda keeps only the pointer to the method name, which must
    // therefore be a string literal or something that lives as long.
    auto edit = [this, &make](const char* name, const QString& caption, QKeySequence::StandardKey key,
                              const char* method) {
        QAction* action = make(name, caption);
        action->setShortcut(QKeySequence(key));
        connect(action, &QAction::triggered, this, [this, method] { editCommand(method); });
        return action;
    };
    EditCut1 = edit("EditCut1", QStringLiteral("Cu&t"), QKeySequence::Cut, "cut");
    EditCopy1 = edit("EditCopy1", QStringLiteral("&Copy"), QKeySequence::Copy, "copy");
    EditPaste1 = edit("EditPaste1", QStringLiteral("&Paste"), QKeySequence::Paste, "paste");
    EditDelete1 = edit("EditDelete1", QStringLiteral("&Delete"), QKeySequence::Delete, "delete");
    EditSelectAll1 = edit("EditSelectAll1", QStringLiteral("Select &All"), QKeySequence::SelectAll, "selectAll");
}

void TMainForm::bind(QAction* action, std::function<void()> handler)
{
    // The status text is cleared before the handler runs, so a message left by the previous
    // command disappears while one set by the new command stays. The handler is moved into the
    // connection and lives as long as that does.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        ClearStatusText();
        handler();
    });
}

// Sends an edit command to whichever widget has the focus, in any window of the application. Cut,
// copy, paste and selectAll are called by slot name, so a widget without that slot is left
// unchanged and no list of widget types is needed.
void TMainForm::editCommand(const char* method)
{
    QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr)
        return;
    // The Qt text widgets have no slot called "delete", so this command is handled per type and
    // respects read-only fields. QLineEdit::del removes the selection or, without one, the
    // character to the right of the cursor; in the two multi-line editors only a selection is
    // removed.
    if (qstrcmp(method, "delete") != 0) {
        QMetaObject::invokeMethod(widget, method);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (!line->isReadOnly())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        if (!text->isReadOnly())
            text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        if (!plain->isReadOnly())
            plain->textCursor().removeSelectedText();
    }
}

void TMainForm::createMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(ActionCapture);
    file->addAction(ActionOpenSnapshotFile);
    file->addSeparator();
    file->addAction(ActionSaveSnapshot);
    file->addSeparator();
    file->addAction(ActionCreateDDLArchive);
    file->addAction(ActionCreateSchemaReport);
    file->addAction(ActionCreateDiffsReport);
    // The popup and the toolbar rules still work on ActionGenerateDDL; this item only shows a
    // different caption for it.
    captionedItem(file, ActionGenerateDDL, QStringLiteral("Create DDL Script"));
    file->addSeparator();
    file->addAction(ActionExit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(EditCut1);
    edit->addAction(EditCopy1);
    edit->addAction(EditPaste1);
    edit->addAction(EditDelete1);
    edit->addSeparator();
    edit->addAction(EditSelectAll1);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(ActionExpandNode);
    view->addAction(ActionCollapseNode);
    view->addSeparator();
    view->addAction(ActionShowMessages);
    view->addAction(ActionDeltaPresentation);
    view->addSeparator();
    view->addAction(ActionReloadSnapshot);
    view->addAction(ActionSwapDBs);
    view->addSeparator();
    view->addAction(ActionPreferences);

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->addAction(ActionCompare);
    tools->addAction(ActionSynchronize);

    QMenu* database = bar->addMenu(QStringLiteral("&Database"));
    database->addAction(ActionConnect);
    database->addAction(ActionSelectSession);
    database->addSeparator();
    captionedItem(database, ActionDisconnect, QStringLiteral("Close"));
    database->addAction(ActionDisconnectAll);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    // Text after the tab character is shown in the shortcut column but registers no key. The real
    // F1 shortcut belongs to ActionHelp; setting it on this item as well would make the key
    // ambiguous, and Qt would then trigger neither directly.
    captionedItem(help, ActionHelp, QStringLiteral("&Contents and Index\tF1"))
        ->setObjectName(QStringLiteral("miHelpORVO"));
    help->addSeparator();
    // Each link with its getter, so that the menu shows only the links that have an address.
    auto links = std::make_shared<std::vector<std::pair<QAction*, std::wstring (TApplicationSettings::*)() const>>>();
    // The list of links is shared because the lambda connected to aboutToShow below uses it long
    // after createMenus has returned. The getter is stored instead of its result, so both the
    // visibility check and the click see the current settings.
    auto link = [this, links](QMenu* menu, const char* name, const QString& caption,
                              std::wstring (TApplicationSettings::*getter)() const, bool mail) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        links->emplace_back(item, getter);
        connect(item, &QAction::triggered, this, [this, getter, mail] {
            ClearStatusText();
            if (!context_.settings || !context_.shell)
                return;
            // The address is read at the moment of the click. Mail links go to SendMailTo without
            // a result check here, while a failed ShellOpen is reported together with the reason
            // it filled in.
            const std::wstring target = (context_.settings.get()->*getter)();
            std::wstring reason;
            if (mail)
                context_.shell->SendMailTo(target);
            else if (!context_.shell->ShellOpen(target, reason))
                context_.messages->show(MessageType::Error, L"Error opening \"" + target + L"\": " + reason, mbOK,
                                        HelpContext());
        });
    };
    QMenu* web = help->addMenu(QStringLiteral("ORVO on the &WWW"));
    web->setObjectName(QStringLiteral("miORVOontheWWW1"));
    link(web, "miGotoFAQs1", QStringLiteral("&Frequently Asked Questions"), &TApplicationSettings::getFAQLink, false);
    link(web, "miBugSearch1", QStringLiteral("&Bug Search"), &TApplicationSettings::getBugSearchLink, false);
    link(web, "miGotoDownloads1", QStringLiteral("&Downloads Page"), &TApplicationSettings::getDownloadsLink, false);
    QMenu* mail = help->addMenu(QStringLiteral("&Email Brenix"));
    mail->setObjectName(QStringLiteral("miEmailUs1"));
    link(mail, "miEmailSupport1", QStringLiteral("&Technical Support"), &TApplicationSettings::getSupportEmail, true);
    link(mail, "miEmailFAQs1", QStringLiteral("&FAQs"), &TApplicationSettings::getFAQEmail, true);
    link(mail, "miEmailAdmin1", QStringLiteral("&Administration"), &TApplicationSettings::getAdminEmail, true);
    // Shows each link only if the settings exist and its address is not empty, then hides a
    // submenu whose items are all hidden, so that no empty submenu can be opened. It runs once now
    // and again each time the Help menu is about to open, which picks up changed settings.
    const auto showLinksWithAddresses = [this, links, web, mail] {
        for (const auto& [item, getter] : *links)
            item->setVisible(context_.settings && !(context_.settings.get()->*getter)().empty());
        for (QMenu* submenu : {web, mail}) {
            const QList<QAction*> items = submenu->actions();
            submenu->menuAction()->setVisible(
                std::any_of(items.begin(), items.end(), [](const QAction* item) { return item->isVisible(); }));
        }
    };
    showLinksWithAddresses();
    connect(help, &QMenu::aboutToShow, this, showLinksWithAddresses);
    help->addSeparator();
    captionedItem(help, ActionAbout, QStringLiteral("&About ORVO"));

    // Both popups hold the same action objects as the menu bar, so the enabled and visible states
    // set by the rules apply to them without extra code.
    SchemaBrowserPopup = new QMenu(this);
    SchemaBrowserPopup->setObjectName(QStringLiteral("SchemaBrowserPopup"));
    for (QAction* action : {ActionExpandNode, ActionCollapseNode, ActionCapture, ActionOpenSnapshotFile,
                            ActionSaveSnapshot, ActionCreateSchemaReport, ActionGenerateDDL, ActionClearSnapshot})
        SchemaBrowserPopup->addAction(action);
    DeltaViewPopup = new QMenu(this);
    DeltaViewPopup->setObjectName(QStringLiteral("DeltaViewPopup"));
    for (QAction* action :
         {ActionDeltaPresentation, ActionCreateDiffsReport, ActionCloseDelta, ActionExpandNode, ActionCollapseNode})
        DeltaViewPopup->addAction(action);
}

void TMainForm::createToolBar()
{
    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setIconSize(QSize(16, 16));
    auto button = [this](QAction* action, const char* name) {
        tbMain->addAction(action);
        // The toolbar creates the button itself when an action is added, so the button has to be
        // asked for before it can be named and sized.
        if (QWidget* widget = tbMain->widgetForAction(action)) {
            widget->setObjectName(QString::fromLatin1(name));
            widget->setMinimumSize(68, 36);
        }
    };
    button(ActionCapture, "btnCapture");
    button(ActionOpenSnapshotFile, "btnOpen");
    button(ActionSaveSnapshot, "btnSave");
    // On the differences page the file buttons are hidden; their separator goes with them.
    QAction* fileSeparator = tbMain->addSeparator();
    // The separator watches all three actions and stays as long as at least one of them is
    // visible. Its own visibility change does not feed back, since only the three file actions are
    // connected. As the receiver, it also ends these connections when it is deleted.
    for (QAction* action : {ActionCapture, ActionOpenSnapshotFile, ActionSaveSnapshot})
        connect(action, &QAction::changed, fileSeparator, [this, fileSeparator] {
            fileSeparator->setVisible(ActionCapture->isVisible() || ActionOpenSnapshotFile->isVisible() ||
                                      ActionSaveSnapshot->isVisible());
        });
    button(ActionConnect, "btnConnect");
    tbMain->addSeparator();
    button(ActionSwapDBs, "btnSwap");
    button(ActionCompare, "btnDifferences");
    button(ActionDeltaPresentation, "btnDeltaPresentation");
    button(ActionSynchronize, "btnSyncronize");
    tbMain->addSeparator();
    button(ActionExpandNode, "btnExpandAll");
    button(ActionCollapseNode, "btnCollapseAll");
}

void TMainForm::createPages()
{
    pcViews = new QTabWidget(this);
    pcViews->setObjectName(QStringLiteral("pcViews"));
    // The schema pages show the working- and reference-database images of ilButtons.
    auto page = [this](const char* name, const QString& caption, int buttonImage) {
        auto* widget = new QWidget(pcViews);
        widget->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        QIcon icon;
        // A negative number means a tab without an icon. Unlike createActions, this uses at()
        // without a range check, so when common resources are present the button list must hold at
        // least 25 images for the numbers 23 and 24 used below.
        if (context_.commonResources && buttonImage >= 0)
            icon = context_.commonResources->ilButtons.at(static_cast<std::size_t>(buttonImage));
        pcViews->addTab(widget, icon, caption);
        return widget;
    };
    // The caption "Working" is more than a label: GetCurrentView compares tab captions with it to
    // tell the two browsers apart. Changing or translating it here requires the same change there.
    tsDatabase0 = page("tsDatabase0", QStringLiteral("Working"), 23);
    tsDatabase1 = page("tsDatabase1", QStringLiteral("Reference"), 24);
    tsDifferences = page("tsDifferences", QStringLiteral("Differences"), -1);
    // The differences page exists from the start and is only hidden, so code can refer to it at
    // any time. ShowDifferences reveals it and CloseDelta hides it again.
    pcViews->setTabVisible(pcViews->indexOf(tsDifferences), false);
    setCentralWidget(pcViews);
}

void TMainForm::createStatusBar()
{
    sbMain = statusBar();
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    sbPanel0 = new QLabel(sbMain);
    sbPanel0->setObjectName(QStringLiteral("sbPanel0"));
    sbPanel0->setFixedWidth(300);
    sbPanel1 = new QLabel(sbMain);
    sbPanel1->setObjectName(QStringLiteral("sbPanel1"));
    sbPanel1->setMinimumWidth(100);
    sbMain->addWidget(sbPanel0);
    // The stretch factor of 1 gives this panel all the width that the fixed 300-pixel connection
    // panel and the progress bar leave over.
    sbMain->addWidget(sbPanel1, 1);
    pbProgress = new QProgressBar(sbMain);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setFixedWidth(120);
    pbProgress->setTextVisible(false);
    sbMain->addPermanentWidget(pbProgress);
    pbProgress->hide();
    sbMain->installEventFilter(this);
}

void TMainForm::FormCreate()
{
    const TApplicationSettings* settings = context_.settings.get();
    // Style 0, also used when there are no settings, means plain tabs whose position can be
    // chosen. Other values mean button-like tabs that always sit on top: 2 gives the borderless
    // look, any other non-zero value the bordered one.
    const int style = settings ? settings->getMainNavigatorStyle() : 0;
    if (style != 0) {
        // Button tabs: on top, framed as a document.
        pcViews->setTabPosition(QTabWidget::North);
        pcViews->setDocumentMode(true);
        pcViews->setStyleSheet(style == 2 ? QStringLiteral("QTabBar::tab { border: none; padding: 3px 10px; } "
                                                           "QTabBar::tab:selected { background: palette(mid); }")
                                          : QStringLiteral("QTabBar::tab { border: 1px solid palette(mid); "
                                                           "padding: 3px 10px; margin: 1px; } "
                                                           "QTabBar::tab:selected { background: palette(midlight); }"));
    } else {
        const int position = settings ? settings->getMainNavigatorTabPosition() : 0;
        static constexpr QTabWidget::TabPosition kPositions[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                                 QTabWidget::East};
        // The stored number indexes the table, so 2 gives West. A value outside 0 to 3, such as 7,
        // falls back to North instead of reading past the table.
        pcViews->setTabPosition(position >= 0 && position < 4 ? kPositions[position] : QTabWidget::North);
    }
    // Hot tracking has no counterpart here; the setting is read all the same.
    if (settings)
        (void)settings->getMainNavigatorHotTrack();
    UpdateSessionState();
}

void TMainForm::FormShow()
{
    if (const TApplicationSettings* settings = context_.settings.get()) {
        const std::wstring folder = settings->getLastWorkingDir();
        if (settings->getStartupWorkingDir() == 0 && !folder.empty()) {
            // The error_code overload does not throw, and the result is ignored on purpose of
            // startup: if the last folder no longer exists, the program starts in its current
            // directory.
            std::error_code error;
            std::filesystem::current_path(util::toPath(folder), error);
        }
        // The maximized flag is added to the present state, so other window state flags are kept.
        if (settings->getStartupWindowState() == 1)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    setWindowTitle(
        QString::fromStdWString(context_.versionInfo.getInternalName() + L" " + context_.versionInfo.getFileVersion()));
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the window is shown again, for example after being hidden.
    // The flag limits FormShow to the first time; otherwise the working directory and the
    // maximized state would be reset later on.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The browsers are asked in turn, working first, and the first refusal cancels the close.
    // Nothing has been released by then, so the window stays fully usable.
    if ((workingView_ && !workingView_->CloseQuery()) || (referenceView_ && !referenceView_->CloseQuery())) {
        event->ignore();
        return;
    }
    event->accept();
    // The sessions module saves the login history into the settings, which are written later.
    if (context_.databaseSessions) {
        // The callback is removed first so that no state change reported during the release
        // reaches the window. From here on the sessions pointer is null, a case that the session
        // methods of this class check for.
        context_.databaseSessions->setSessionStateCallback({});
        context_.databaseSessions.reset();
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the status bar toggles the second panel between empty and a single blank, so
    // a message shown there disappears: " Done" becomes empty, and the next resize makes it a
    // blank. The event is still passed on to the base class.
    if (watched == sbMain && event->type() == QEvent::Resize)
        sbPanel1->setText(sbPanel1->text().isEmpty() ? QStringLiteral(" ") : QString());
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetStatusText(const std::wstring& text)
{
    sbPanel1->setText(QString::fromStdWString(L" " + text));
}

void TMainForm::ClearStatusText()
{
    sbPanel1->clear();
}

void TMainForm::SetConnectionStatus(const std::wstring& text)
{
    sbPanel0->setText(QString::fromStdWString(L" " + text));
}

// Selecting needs a choice, so it takes at least two sessions: with exactly one, Disconnect and
// Close All are enabled and Select is not. Missing sessions count as 0, which also guards the
// pointer below. Open sessions without a current one are shown as not connected.
void TMainForm::UpdateSessionState()
{
    const TDatabaseSessions* sessions = context_.databaseSessions.get();
    const int count = sessions ? sessions->GetSessionCount() : 0;
    ActionDisconnect->setEnabled(count > 0);
    ActionDisconnectAll->setEnabled(count > 0);
    ActionSelectSession->setEnabled(count > 1);
    if (count > 0 && sessions->GetCurrentSession() != nullptr)
        SetConnectionStatus(sessions->GetCurrentSessionLabel());
    else
        SetConnectionStatus(L"Not connected.");
}

// Returns null on the differences page, which callers must handle. The browser is found by tab
// caption and not by page, because swapDatabases exchanges captions and browser pointers but
// leaves the widgets in place: after one swap, tsDatabase1 is captioned "Working" and holds the
// browser in workingView_.
SchemaBrowser* TMainForm::GetCurrentView() const
{
    QWidget* page = pcViews->currentWidget();
    if (page == nullptr || page == tsDifferences)
        return nullptr;
    return pcViews->tabText(pcViews->currentIndex()) == QStringLiteral("Working") ? workingView_.get()
                                                                                  : referenceView_.get();
}

schema::Database* TMainForm::GetWorkingDatabase() const
{
    // Null means either no browser or a browser without a model; callers treat both alike.
    return workingView_ ? workingView_->GetDatabase() : nullptr;
}

schema::Database* TMainForm::GetReferenceDatabase() const
{
    return referenceView_ ? referenceView_->GetDatabase() : nullptr;
}

delta::DatabaseDelta* TMainForm::GetDelta() const
{
    return deltaView_ ? deltaView_->GetDelta() : nullptr;
}

// Links the rule table, which knows only enum values, to the actions of this window. A new
// RuleAction needs a case here, because applyRules uses the returned pointer without a check.
// Count is only the end marker and has no action.
QAction* TMainForm::rulesAction(RuleAction action) const
{
    switch (action) {
    case RuleAction::OpenSnapshotFile:
        return ActionOpenSnapshotFile;
    case RuleAction::Capture:
        return ActionCapture;
    case RuleAction::SaveSnapshot:
        return ActionSaveSnapshot;
    case RuleAction::SaveSnapshotAs:
        return ActionSaveSnapshotAs;
    case RuleAction::GenerateDDL:
        return ActionGenerateDDL;
    case RuleAction::CreateSchemaReport:
        return ActionCreateSchemaReport;
    case RuleAction::ClearSnapshot:
        return ActionClearSnapshot;
    case RuleAction::CreateDDLArchive:
        return ActionCreateDDLArchive;
    case RuleAction::CreateDiffsReport:
        return ActionCreateDiffsReport;
    case RuleAction::ExpandNode:
        return ActionExpandNode;
    case RuleAction::CollapseNode:
        return ActionCollapseNode;
    case RuleAction::DeltaPresentation:
        return ActionDeltaPresentation;
    case RuleAction::SwapDBs:
        return ActionSwapDBs;
    case RuleAction::Compare:
        return ActionCompare;
    case RuleAction::Synchronize:
        return ActionSynchronize;
    case RuleAction::Count:
        break;
    }
    return nullptr;
}

void TMainForm::applyRules(const ActionStates& states)
{
    // The position in the table is the RuleAction value, so the table must not be longer than
    // RuleAction::Count. A state that is not set leaves that property of the action as it was.
    for (std::size_t i = 0; i < states.size(); ++i) {
        QAction* action = rulesAction(static_cast<RuleAction>(i));
        if (states[i].enabled)
            action->setEnabled(*states[i].enabled);
        if (states[i].visible)
            action->setVisible(*states[i].visible);
    }
}

// Recomputes the action states from scratch, so it may be called at any time and in any order. On
// the differences page there is no current browser, so model is false there even if both databases
// are loaded; the two separate flags carry that information.
void TMainForm::pcViewsChange()
{
    ClearStatusText();
    ActionRuleInput input;
    input.page = pcViews->currentWidget() == tsDifferences ? PageKind::Differences : PageKind::Schema;
    const SchemaBrowser* current = GetCurrentView();
    input.model = current != nullptr && current->GetDatabase() != nullptr;
    input.delta = GetDelta() != nullptr;
    input.workingModel = GetWorkingDatabase() != nullptr;
    input.referenceModel = GetReferenceDatabase() != nullptr;
    input.compareWizardExists = compareWizard_ != nullptr;
    input.syncCompatibleComparison = compareWizard_ && compareWizard_->GetComparedSyncCompatible();
    applyRules(actionRules(input));
}

// Called while the old model still exists. The schema mappings and the comparison are dropped
// first, since a comparison must not outlive the models it was made from.
void TMainForm::DatabaseChanging(SchemaBrowser* frame)
{
    if (deltaView_)
        deltaView_->SetLargeComparison(false);
    if (compareWizard_)
        compareWizard_->ClearSchemaMappings();
    // The closed comparison is freed off the main thread, before the model that the browser frees next.
    CloseDelta();
    // CloseDelta has just run the rules, and these still saw the old model. The actions that
    // depend on it are therefore switched off by hand, but only if this browser is on the current
    // page, because the actions describe that page.
    if (frame != nullptr && GetCurrentView() == frame && frame->GetDatabase() != nullptr) {
        for (QAction* action : {ActionSaveSnapshot, ActionSaveSnapshotAs, ActionGenerateDDL, ActionCreateSchemaReport,
                                ActionClearSnapshot, ActionExpandNode, ActionCollapseNode})
            action->setEnabled(false);
        ActionCreateDiffsReport->setVisible(false);
        ActionCreateDDLArchive->setVisible(false);
    }
    // The changing side is treated as already empty, so swapping stays possible only if the
    // opposite browser has a model. For example, when the reference side changes, the working side
    // decides. Compare stays off until the rules run again.
    const SchemaBrowser* other = frame == workingView_.get() ? referenceView_.get() : workingView_.get();
    ActionSwapDBs->setEnabled(other != nullptr && other->GetDatabase() != nullptr);
    ActionCompare->setEnabled(false);
}

void TMainForm::DatabaseChanged(SchemaBrowser* /*frame*/)
{
    // The frame is not needed, because the rules read the state of both browsers anew.
    pcViewsChange();
}

void TMainForm::DeltaChanged()
{
    pcViewsChange();
}

// Switches off only what depends on the comparison and does not run the rules. Expand and Collapse
// also serve the schema pages, so they are touched only while the differences page is current.
void TMainForm::DeltaClosed()
{
    if (pcViews->currentWidget() == tsDifferences) {
        ActionExpandNode->setEnabled(false);
        ActionCollapseNode->setEnabled(false);
    }
    ActionCreateDiffsReport->setEnabled(false);
    ActionSynchronize->setEnabled(false);
}

void TMainForm::ShowDifferences()
{
    const int index = pcViews->indexOf(tsDifferences);
    // The tab is revealed before it is selected, since it may be hidden. If the selection changes
    // the page, currentChanged runs the rules, so no explicit call is needed here.
    pcViews->setTabVisible(index, true);
    pcViews->setCurrentIndex(index);
}

void TMainForm::CloseDelta()
{
    if (deltaView_)
        deltaView_->ClearDelta();
    pcViews->setTabVisible(pcViews->indexOf(tsDifferences), false);
    // Hiding the tab changes the current page only if the differences were showing. The explicit
    // call updates the actions in the other case too, as when a comparison is closed from a schema
    // page.
    pcViewsChange();
}

void TMainForm::ShowProgressBar()
{
    pbProgress->show();
}

void TMainForm::HideProgressBar()
{
    pbProgress->hide();
}

void TMainForm::SetProgressPosition(int position)
{
    // The bar is created with Qt's default range of 0 to 100, and it ignores values outside its
    // range.
    pbProgress->setValue(position);
}

bool TMainForm::ConnectSession()
{
    // The form is made once and kept in the context between calls. The destructor releases it
    // ahead of the sessions.
    if (!context_.connectForm)
        context_.connectForm = std::make_unique<TConnectForm>(context_, this);
    return context_.connectForm->exec() == QDialog::Accepted;
}

// Returns true only if a session was actually closed; having no current session and declining the
// question both give false.
bool TMainForm::CloseCurrentSession()
{
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    ora::OraSession* session = sessions ? sessions->GetCurrentSession() : nullptr;
    if (session == nullptr)
        return false;
    if (context_.messages->show(MessageType::Confirmation,
                                L"Close session " + sessions->GetCurrentSessionLabel() + L"?", mbOK | mbCancel | mbHelp,
                                kHelpCloseSession) != mbOK)
        return false;
    sessions->CloseSession(session);
    return true;
}

bool TMainForm::CloseAllSessions()
{
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    if (sessions == nullptr || sessions->GetSessionCount() == 0)
        return false;
    if (context_.messages->show(MessageType::Confirmation, L"Close ALL sessions?", mbOK | mbCancel | mbHelp,
                                kHelpCloseAllSessions) != mbOK)
        return false;
    sessions->CloseAllSessions();
    return true;
}

void TMainForm::selectSession()
{
    if (!context_.sessionsForm)
        context_.sessionsForm = std::make_unique<TSessionsForm>(context_, *this);
    context_.sessionsForm->exec();
}

void TMainForm::swapDatabases()
{
    // One loaded side is enough for a swap; the other side then simply becomes the empty one.
    if (GetWorkingDatabase() == nullptr && GetReferenceDatabase() == nullptr)
        return;
    if (context_.messages->show(MessageType::Confirmation, L"Swap working <==> reference snapshots?",
                                mbOK | mbCancel | mbHelp, kHelpSwapSnapshots) != mbOK)
        return;
    if (compareWizard_)
        compareWizard_->ClearSchemaMappings();
    // The comparison is closed before the roles change, while it still matches the working and
    // reference sides it was made from.
    CloseDelta();
    const int first = pcViews->indexOf(tsDatabase0);
    const int second = pcViews->indexOf(tsDatabase1);
    const QString caption = pcViews->tabText(first);
    const QIcon icon = pcViews->tabIcon(first);
    pcViews->setTabText(first, pcViews->tabText(second));
    pcViews->setTabIcon(first, pcViews->tabIcon(second));
    pcViews->setTabText(second, caption);
    pcViews->setTabIcon(second, icon);
    // The page now captioned "Working" sits second; it moves to the front.
    pcViews->tabBar()->moveTab(std::max(first, second), std::min(first, second));
    // The pointers change along with the captions, which keeps GetCurrentView correct. The models
    // stay in their browsers: if the working side held A and the reference side B, workingView_
    // now points to the browser that holds B.
    std::swap(workingView_, referenceView_);
}

} // namespace orvo
