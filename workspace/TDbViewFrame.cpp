#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/CommonResources.h"
#include "app/DeltaView.h"
#include "app/FileDialogService.h"
#include "app/FileUtils.h"
#include "app/LoadWorker.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TProgressForm.h"
#include "app/UiText.h"
#include "dbi/Timestamp.h"
#include "dbi/oracle/OraSession.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProc.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"
#include "workspace/CaptureWizard.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbViewHost.h"
#include "workspace/DbViewRules.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/DdlScriptRules.h"
#include "workspace/NavigatorModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/PropertyBuilders.h"
#include "workspace/PropertyListWidget.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/SchemaReportWizard.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace orvo {

namespace {

constexpr int kHelpUnknown = 500;
constexpr int kHelpStdException = 501;
constexpr int kHelpStream = 521;
constexpr int kHelpCreateFolder = 306;
constexpr int kHelpValidation = 28440;

// The hourglass for the life of the object.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Repaints the view once, when the object goes.
class HeldUpdates {
public:
    explicit HeldUpdates(QWidget* widget) : widget_(widget), enabled_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~HeldUpdates() { widget_->setUpdatesEnabled(enabled_); }
    HeldUpdates(const HeldUpdates&) = delete;
    HeldUpdates& operator=(const HeldUpdates&) = delete;

private:
    QWidget* widget_;
    bool enabled_;
};

// The navigator starts 249 pixels wide; the details take the rest of the frame.
class NavigatorTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;
    QSize sizeHint() const override { return QSize(249, QTreeView::sizeHint().height()); }
};

struct PageSpec {
    const char* name;
    const char* caption;
};

// In DetailPage order.
constexpr PageSpec kPages[kDetailPageCount] = {
    {"tsObjectProperties", "Properties"},
    {"tsSegAttributes", "Storage"},
    {"tsIOTOverflow", "Overflow"},
    {"tsScript", "Script"},
    {"tsGrants", "Grants"},
    {"tsUsedBy", "Used By"},
    {"tsViewColumns", "Columns"},
    {"tsTabColumns", "Columns"},
    {"tsConstraints", "Constraints"},
    {"tsReferential", "Referential"},
    {"tsIndexes", "Indexes"},
    {"tsTriggers", "Triggers"},
    {"tsLOBStorage", "LOB Storage"},
};

struct BoxSpec {
    const char* name;
    const char* caption;
    bool checked;
    int row;
    int column;
};

// In ScriptOptionBox order, placed in the strip's columns.
constexpr BoxSpec kBoxes[kScriptOptionBoxCount] = {
    {"cbDrop", "Drop", false, 0, 0},
    {"cbCreate", "Create", true, 1, 0},
    {"cbReplace", "Replace", true, 2, 0},
    {"cbForce", "Force", true, 3, 0},
    {"cbAlwaysQualify", "Qualify", false, 0, 1},
    {"cbGrants", "Grants", true, 1, 1},
    {"cbComments", "Comments", true, 2, 1},
    {"cbTriggers", "Triggers", false, 3, 1},
    {"cbIndexes", "Indexes", true, 0, 2},
    {"cbLOBStorage", "LOB Storage", true, 1, 2},
    {"cbBlockAttributes", "Block Attributes", false, 0, 3},
    {"cbStorage", "Storage", false, 1, 3},
    {"cbPlacement", "Placement", false, 2, 3},
    {"cbPartitioning", "Partitioning", true, 3, 3},
    {"cbNotNulls", "Not Nulls", true, 0, 4},
    {"cbChecks", "Checks", true, 1, 4},
    {"cbUKs", "UKs", true, 2, 4},
    {"cbFKs", "FKs", true, 3, 4},
    {"cbEnabledNN", "Enabled", true, 0, 5},
    {"cbEnabledCK", "Enabled", true, 1, 5},
    {"cbEnabledUK", "Enabled", true, 2, 5},
    {"cbEnabledFK", "Enabled", true, 3, 5},
    {"cbInlineNN", "Inline NNs", true, 0, 6},
};

QLineEdit* addDetailEdit(QFormLayout* form, const char* name, const char* label)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    form->addRow(QString::fromLatin1(label), edit);
    return edit;
}

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

TDbViewFrame::TDbViewFrame(AppContext& context, std::unique_ptr<DbViewHost> host, DbViewServices services,
                           QWidget* parent)
    : QWidget(parent), context_(context), host_(std::move(host)), services_(std::move(services)),
      navigatorModel_(new NavigatorModel(context.commonResources.get(), this))
{
    applicationMessageBox = [this](const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    createControls();
    SetTitle(BuildTitle(nullptr, snapshotDisplayName_));
    pnlBody->hide();
}

TDbViewFrame::~TDbViewFrame()
{
    Clear();
}

void TDbViewFrame::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlHeading = new QWidget(this);
    pnlHeading->setObjectName(QStringLiteral("pnlHeading"));
    auto* headingLayout = new QHBoxLayout(pnlHeading);
    headingLayout->setContentsMargins(0, 2, 0, 2);
    txtTitle = new QLabel(pnlHeading);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    // Titles and names come from snapshot files: never read them as markup.
    txtTitle->setTextFormat(Qt::PlainText);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    txtTitle->setFont(titleFont);
    txtTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtTitle, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = host_->titleMenu())
            menu->popup(txtTitle->mapToGlobal(at));
    });
    headingLayout->addWidget(txtTitle, 1);
    layout->addWidget(pnlHeading);
    pnlTitleFiller = new QWidget(this);
    pnlTitleFiller->setObjectName(QStringLiteral("pnlTitleFiller"));
    pnlTitleFiller->setFixedHeight(3);
    layout->addWidget(pnlTitleFiller);

    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyLayout = new QHBoxLayout(pnlBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    splitterNav = new QSplitter(Qt::Horizontal, pnlBody);
    splitterNav->setObjectName(QStringLiteral("splitterNav"));
    splitterNav->setHandleWidth(5);
    bodyLayout->addWidget(splitterNav);

    tvNavigator = new NavigatorTreeView(splitterNav);
    tvNavigator->setObjectName(QStringLiteral("tvNavigator"));
    tvNavigator->setHeaderHidden(true);
    tvNavigator->setIndentation(19);
    tvNavigator->setUniformRowHeights(true);
    tvNavigator->setMinimumWidth(kNavigatorMinWidth);
    tvNavigator->setModel(navigatorModel_);
    tvNavigator->setContextMenuPolicy(Qt::CustomContextMenu);
    tvNavigator->viewport()->installEventFilter(this);
    connect(tvNavigator, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = host_->navigatorMenu())
            menu->popup(tvNavigator->viewport()->mapToGlobal(at));
    });
    connect(tvNavigator->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    tvNavigatorChange(current);
            });

    pnlDetails = new QWidget(splitterNav);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto* detailsLayout = new QVBoxLayout(pnlDetails);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    pnlDBDetails = createDatabaseDetails();
    pnlObjectDetails = createObjectDetails();
    detailsLayout->addWidget(pnlDBDetails);
    detailsLayout->addWidget(pnlObjectDetails);
    pnlDBDetails->hide();
    pnlObjectDetails->hide();

    splitterNav->addWidget(tvNavigator);
    splitterNav->addWidget(pnlDetails);
    splitterNav->setCollapsible(0, false);
    splitterNav->setCollapsible(1, false);
    splitterNav->setStretchFactor(0, 0);
    splitterNav->setStretchFactor(1, 1);
    layout->addWidget(pnlBody, 1);
    // Keeps the heading at the top while the body is hidden.
    layout->addStretch(0);
}

namespace {

void fillPage(QWidget* page, QWidget* content)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

QWidget* TDbViewFrame::createDatabaseDetails()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlDBDetails"));
    auto* outer = new QVBoxLayout(panel);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    outer->addStretch(1);
    edDatabaseName = addDetailEdit(form, "edDatabaseName", "Database Name");
    edServerType = addDetailEdit(form, "edServerType", "Server Type");
    edServerVersion = addDetailEdit(form, "edServerVersion", "Version");
    edExtractedBy = addDetailEdit(form, "edExtractedBy", "Extracted By");
    edExtractTimestamp = addDetailEdit(form, "edExtractTimestamp", "Extract Date");
    edArchiveName = addDetailEdit(form, "edArchiveName", "Archive Name");
    edLocation = addDetailEdit(form, "edLocation", "Location");
    edFileName = addDetailEdit(form, "edFileName", "File Name");
    edDatabaseCharSetName = addDetailEdit(form, "edDatabaseCharSetName", "Database CharSet");
    edNationalCharSetName = addDetailEdit(form, "edNationalCharSetName", "National CharSet");
    return panel;
}

QWidget* TDbViewFrame::createObjectDetails()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlObjectDetails"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    pnlObjectDetailsHead = new QWidget(panel);
    pnlObjectDetailsHead->setObjectName(QStringLiteral("pnlObjectDetailsHead"));
    auto* head = new QHBoxLayout(pnlObjectDetailsHead);
    head->setContentsMargins(4, 4, 4, 4);
    imageObjectType = new QLabel(pnlObjectDetailsHead);
    imageObjectType->setObjectName(QStringLiteral("imageObjectType"));
    imageObjectType->setFixedSize(16, 16);
    stObjectName = new QLabel(pnlObjectDetailsHead);
    stObjectName->setObjectName(QStringLiteral("stObjectName"));
    stObjectName->setTextFormat(Qt::PlainText);
    QFont bold = stObjectName->font();
    bold.setBold(true);
    stObjectName->setFont(bold);
    head->addWidget(imageObjectType);
    head->addWidget(stObjectName, 1);
    layout->addWidget(pnlObjectDetailsHead);

    pcObjectDetails = new QTabWidget(panel);
    pcObjectDetails->setObjectName(QStringLiteral("pcObjectDetails"));
    pcObjectDetails->setUsesScrollButtons(true);
    for (int page = 0; page < kDetailPageCount; ++page) {
        QWidget* widget = page == static_cast<int>(DetailPage::Script) ? createScriptPage() : new QWidget;
        widget->setObjectName(QString::fromLatin1(kPages[page].name));
        pages[static_cast<std::size_t>(page)] = widget;
        pcObjectDetails->addTab(widget, QString::fromLatin1(kPages[page].caption));
    }
    // The Properties list above the comment box.
    auto* properties = pages[static_cast<std::size_t>(DetailPage::ObjectProperties)];
    auto* propertiesLayout = new QVBoxLayout(properties);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    splitterTableComment = new QSplitter(Qt::Vertical, properties);
    splitterTableComment->setObjectName(QStringLiteral("splitterTableComment"));
    vleObjectProperties = new PropertyListWidget(QStringLiteral("vleObjectProperties"), 150, 489, splitterTableComment);
    gbTableComment = new QGroupBox(QStringLiteral("Comment"), splitterTableComment);
    gbTableComment->setObjectName(QStringLiteral("gbTableComment"));
    auto* commentLayout = new QVBoxLayout(gbTableComment);
    memoTableComment = new QPlainTextEdit(gbTableComment);
    memoTableComment->setObjectName(QStringLiteral("memoTableComment"));
    memoTableComment->setReadOnly(true);
    commentLayout->addWidget(memoTableComment);
    splitterTableComment->addWidget(vleObjectProperties);
    splitterTableComment->addWidget(gbTableComment);
    splitterTableComment->setStretchFactor(0, 1);
    splitterTableComment->setStretchFactor(1, 0);
    splitterTableComment->setSizes({1000, 90});
    propertiesLayout->addWidget(splitterTableComment);
    vleSegAttributes = new PropertyListWidget(QStringLiteral("vleSegAttributes"), 150, 492);
    fillPage(pages[static_cast<std::size_t>(DetailPage::SegAttributes)], vleSegAttributes);
    vleOverflow = new PropertyListWidget(QStringLiteral("vleOverflow"), 150, 492);
    fillPage(pages[static_cast<std::size_t>(DetailPage::IOTOverflow)], vleOverflow);
    createIndexSubPages(pages[static_cast<std::size_t>(DetailPage::Indexes)]);
    createGridPages();

    for (DetailPage hidden : {DetailPage::UsedBy, DetailPage::Referential, DetailPage::Triggers})
        pcObjectDetails->setTabVisible(static_cast<int>(hidden), false);
    connect(pcObjectDetails, &QTabWidget::currentChanged, this, [this] { pcObjectDetailsChange(); });
    layout->addWidget(pcObjectDetails, 1);
    return panel;
}

void TDbViewFrame::createIndexSubPages(QWidget* page)
{
    pcIndexDetails = new QTabWidget(page);
    pcIndexDetails->setObjectName(QStringLiteral("pcIndexDetails"));
    vleIndexProperties = new PropertyListWidget(QStringLiteral("vleIndexProperties"), 110, 521);
    pcIndexDetails->addTab(vleIndexProperties, QStringLiteral("Properties"));
    vleIndexStorage = new PropertyListWidget(QStringLiteral("vleIndexStorage"), 110, 504);
    pcIndexDetails->addTab(vleIndexStorage, QStringLiteral("Storage"));
    // Design-time rows, until the first index is shown.
    for (const char* label :
         {"Initial Trans", "Max Trans", "Pct Free", "Pct Used", "Initial", "Next", "Min Extents", "Max Extents",
          "Pct Increase", "Free Lists", "Free List Groups", "Buffer Pool", "Tablespace"})
        vleIndexStorage->rows().set(QString::fromLatin1(label), QString());
    vleIndexStorage->refresh();
}

QWidget* TDbViewFrame::createScriptPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto flatButton = [this](QWidget* parent, const char* name, const char* hint, Qt::ArrowType arrow) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setArrowType(arrow);
        button->setToolTip(QString::fromLatin1(hint));
        button->setFixedSize(18, 18);
        connect(button, &QToolButton::clicked, this, [this] { btnShowDdlOptionsClick(); });
        return button;
    };

    pnlScriptMain = new QWidget(page);
    pnlScriptMain->setObjectName(QStringLiteral("pnlScriptMain"));
    pnlScriptMain->setFixedHeight(22);
    auto* strip = new QHBoxLayout(pnlScriptMain);
    strip->setContentsMargins(2, 2, 2, 2);
    btnShowDdlOptions = flatButton(pnlScriptMain, "btnShowDdlOptions", "Show DDL script options", Qt::DownArrow);
    strip->addWidget(btnShowDdlOptions);
    strip->addStretch(1);
    layout->addWidget(pnlScriptMain);

    pnlScriptOptions = new QWidget(page);
    pnlScriptOptions->setObjectName(QStringLiteral("pnlScriptOptions"));
    auto* options = new QHBoxLayout(pnlScriptOptions);
    options->setContentsMargins(2, 2, 0, 0);
    btnHideDdlOptions = flatButton(pnlScriptOptions, "btnHideDdlOptions", "Hide DDL script options", Qt::UpArrow);
    options->addWidget(btnHideDdlOptions, 0, Qt::AlignTop);
    // A narrow page scrolls the columns rather than cutting their captions short.
    auto* columns = new QScrollArea(pnlScriptOptions);
    columns->setFrameShape(QFrame::NoFrame);
    columns->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columns->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    columns->setWidgetResizable(true);
    auto* boxes = new QWidget(columns);
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(7, 1);
    columns->setWidget(boxes);
    options->addWidget(columns, 1);
    QWidget* previous = btnHideDdlOptions;
    // In ScriptOptionBox order, which runs down each column, column after column: the tab order.
    for (int box = 0; box < kScriptOptionBoxCount; ++box) {
        const BoxSpec& spec = kBoxes[box];
        auto* check = new QCheckBox(QString::fromLatin1(spec.caption), boxes);
        check->setObjectName(QString::fromLatin1(spec.name));
        check->setChecked(spec.checked);
        grid->addWidget(check, spec.row, spec.column);
        scriptOptions[static_cast<std::size_t>(box)] = check;
        QWidget::setTabOrder(previous, check);
        previous = check;
        // clicked, not toggled: the rules' own setChecked calls must not run the handlers again.
        switch (static_cast<ScriptOptionBox>(box)) {
        case ScriptOptionBox::Create:
            connect(check, &QCheckBox::clicked, this, [this] { cbCreateClick(); });
            break;
        case ScriptOptionBox::NotNulls:
            connect(check, &QCheckBox::clicked, this, [this] { cbNotNullsClick(); });
            break;
        case ScriptOptionBox::Checks:
        case ScriptOptionBox::UKs:
        case ScriptOptionBox::FKs:
            connect(check, &QCheckBox::clicked, this, [this, box] { cbEnabledBoxClick(box); });
            break;
        default:
            connect(check, &QCheckBox::clicked, this, [this] { cbDropClick(); });
            break;
        }
    }
    // Room for the four rows and the scroll bar, whether it shows or not.
    pnlScriptOptions->setFixedHeight(grid->sizeHint().height() + columns->horizontalScrollBar()->sizeHint().height() +
                                     4);
    pnlScriptOptions->hide();
    layout->addWidget(pnlScriptOptions);

    memoScript = new QPlainTextEdit(page);
    memoScript->setObjectName(QStringLiteral("memoScript"));
    memoScript->setReadOnly(true);
    memoScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Lucida Console"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(13);
    memoScript->setFont(fixed);
    memoScript->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(memoScript, 1);

    menuDdlScript = new QMenu(memoScript);
    menuDdlScript->setObjectName(QStringLiteral("menuDdlScript"));
    miCopy1 = menuDdlScript->addAction(QStringLiteral("Copy"), this, [this] { miCopy1Click(); });
    miCopy1->setObjectName(QStringLiteral("miCopy1"));
    miCopy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    miSelectAll1 = menuDdlScript->addAction(QStringLiteral("Select All"), this, [this] { miSelectAll1Click(); });
    miSelectAll1->setObjectName(QStringLiteral("miSelectAll1"));
    miSelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    miSaveAs1 = menuDdlScript->addAction(QStringLiteral("Save as..."), this, [this] { miSaveAs1Click(); });
    miSaveAs1->setObjectName(QStringLiteral("miSaveAs1"));
    miSaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(memoScript, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        menuDdlScriptPopup();
        menuDdlScript->popup(memoScript->mapToGlobal(at));
    });
    return page;
}

bool TDbViewFrame::eventFilter(QObject* watched, QEvent* event)
{
    // tvNavigatorMouseDown: a right click selects the node under the pointer before the menu opens.
    if (watched == tvNavigator->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex under = tvNavigator->indexAt(mouse->position().toPoint());
            if (under.isValid())
                tvNavigator->setCurrentIndex(under);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- title and accessors

void TDbViewFrame::SetTitle(const std::wstring& text)
{
    txtTitle->setText(QStringLiteral("  ") + fromWide(text));
}

std::wstring TDbViewFrame::GetTitle() const
{
    const std::wstring caption = txtTitle->text().toStdWString();
    const std::size_t start = caption.find_first_not_of(L' ');
    return start == std::wstring::npos ? std::wstring() : caption.substr(start);
}

void TDbViewFrame::SetSnapshotFile(const std::wstring& path)
{
    snapshotFile_ = path;
    const std::size_t slash = path.rfind(L'/');
    const std::size_t split = slash == std::wstring::npos ? 0 : slash + 1;
    edLocation->setText(fromWide(path.substr(0, split)));
    edFileName->setText(fromWide(path.substr(split)));
}

void TDbViewFrame::showStatus(const std::wstring& text)
{
    host_->SetStatusText(text);
}

std::uint32_t TDbViewFrame::ticks() const
{
    return context_.clock ? context_.clock->milliseconds() : 0;
}

int TDbViewFrame::runWorker(const std::wstring& caption, std::unique_ptr<ProgressThread> worker,
                            void (*done)(ProgressThread*, int, void*))
{
    TProgressForm* progress = context_.progressForm.get();
    if (progress == nullptr || worker == nullptr)
        return prFailed;
    progress->setWindowTitle(fromWide(caption));
    ThreadDoneCallback callback;
    if (done != nullptr)
        callback = done;
    return progress->RunThread(std::move(worker), std::move(callback), this);
}

// ---- questions

bool TDbViewFrame::CloseQuery()
{
    const UnsavedSnapshot state{database_ != nullptr, modified_, snapshotFile_, GetTitle()};
    const bool prompt = context_.settings == nullptr || context_.settings->getPromptSaveSnapshot();
    return orvo::CloseQuery(state, prompt, *context_.messages, [this] { return SaveSnapshot(); });
}

bool TDbViewFrame::QueryClear()
{
    const UnsavedSnapshot state{database_ != nullptr, modified_, snapshotFile_, GetTitle()};
    const bool promptSave = context_.settings == nullptr || context_.settings->getPromptSaveSnapshot();
    const bool promptClear = context_.settings != nullptr && context_.settings->getPromptOnClearSnapshot();
    return orvo::QueryClear(state, promptSave, promptClear, *context_.messages, [this] { return SaveSnapshot(); });
}

bool TDbViewFrame::CanReload() const
{
    return orvo::CanReload(database_ != nullptr, captureSession_, context_.databaseSessions.get());
}

// ---- capture and load

bool TDbViewFrame::Capture()
{
    if (!QueryClear())
        return false;
    CaptureWizard* wizard = services_.captureWizard.get();
    if (wizard == nullptr || !wizard->Execute())
        return false;
    captureOptions_ = wizard->GetCaptureOptions();
    captureSchemas_ = wizard->GetSelectedSchemas();
    return CaptureSchema();
}

bool TDbViewFrame::ReloadSnapshot()
{
    if (!CanReload())
        return false;
    return CaptureSchema();
}

bool TDbViewFrame::CaptureSchema()
{
    const std::uint32_t start = ticks();
    ClearDatabase();
    ora::OraSession* session = context_.databaseSessions ? context_.databaseSessions->GetCurrentSession() : nullptr;
    const std::wstring caption = captureCaption(session ? session->getUserName() : std::wstring(),
                                                session ? session->getDatabaseName() : std::wstring(), captureSchemas_);
    std::unique_ptr<CaptureWorker> worker =
        services_.workers ? services_.workers->createCaptureWorker(session, captureSchemas_, captureOptions_) : nullptr;
    const int code = runWorker(caption, std::move(worker), &TDbViewFrame::CaptureDone);

    bool captured = false;
    std::wstring status;
    if (code == prSucceeded && database_ != nullptr) {
        modified_ = true;
        captureSession_ = session ? static_cast<unsigned>(session->getSessionNumber()) : 0;
        SetTitle(BuildTitle(database_.get(), snapshotDisplayName_));
        status = completedStatus(L"Capture completed", Clock::elapsed(start, ticks()));
        captured = true;
    } else {
        captureOptions_ = 0;
        captureSchemas_.clear();
    }
    showStatus(status);
    return captured;
}

void TDbViewFrame::CaptureDone(ProgressThread* worker, int resultCode, void* argument)
{
    auto* frame = static_cast<TDbViewFrame*>(argument);
    auto* capture = dynamic_cast<CaptureWorker*>(worker);
    if (resultCode != prSucceeded || frame == nullptr || capture == nullptr)
        return;
    if (std::unique_ptr<schema::Database> database = capture->ReleaseDatabase())
        frame->SetDatabase(std::move(database));
}

void TDbViewFrame::LoadDone(ProgressThread* worker, int resultCode, void* argument)
{
    auto* frame = static_cast<TDbViewFrame*>(argument);
    auto* load = dynamic_cast<LoadWorker*>(worker);
    if (resultCode != prSucceeded || frame == nullptr || load == nullptr)
        return;
    std::unique_ptr<schema::Database> database = load->ReleaseDatabase();
    if (database == nullptr)
        return;
    frame->SetDatabase(std::move(database));
    frame->SetSnapshotFile(load->GetPath());
    frame->SetSnapshotDisplayName(load->GetDocumentName());
}

bool TDbViewFrame::OpenSnapshotFile()
{
    if (!QueryClear())
        return false;
    const std::wstring ext = context_.settings ? context_.settings->getSNPFileExt() : std::wstring(L"snp");
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Open database snapshot file";
    request.filter = L"Snapshot files (*." + ext + L" *.zip)|*." + ext + L";*.zip|All files|*.*";
    request.folder = QDir::currentPath().toStdWString();
    request.defaultSuffix = ext;
    request.mayChangeDirectory = true;
    std::wstring path;
    if (!context_.fileDialogs->chooseOpenFile(request, path))
        return false;

    const std::uint32_t start = ticks();
    ClearDatabase();
    std::unique_ptr<LoadWorker> worker = services_.workers ? services_.workers->createLoadWorker(path) : nullptr;
    const int code = runWorker(L"Reading database snapshot file", std::move(worker), &TDbViewFrame::LoadDone);
    if (code != prSucceeded || database_ == nullptr)
        return false;
    SetTitle(BuildTitle(database_.get(), snapshotDisplayName_));
    showStatus(completedStatus(L"Snapshot loaded", Clock::elapsed(start, ticks())));
    return true;
}

bool TDbViewFrame::SaveSnapshot()
{
    if (database_ == nullptr)
        return true;
    if (!services_.saveSnapshotWizard || !services_.saveSnapshotWizard->SaveSnapshot(*this))
        return false;
    if (database_ == nullptr)
        return true;
    edArchiveName->setText(fromWide(database_->getArchiveName()));
    const std::wstring title = BuildTitle(database_.get(), snapshotDisplayName_);
    if (title != GetTitle()) {
        SetTitle(title);
        DeltaView* deltaView = host_->GetDeltaView();
        SchemaBrowser* working = host_->GetWorkingView();
        SchemaBrowser* reference = host_->GetReferenceView();
        if (deltaView != nullptr && working != nullptr && working->GetDatabase() != nullptr)
            deltaView->SetHeadingCaption(working->GetTitle(), reference ? reference->GetTitle() : std::wstring());
    }
    return true;
}

// ---- clearing and setting the model

void TDbViewFrame::ClearDatabase()
{
    if (database_ == nullptr)
        return;
    host_->DatabaseChanging(this);
    Clear();
}

void TDbViewFrame::Clear()
{
    if (database_ == nullptr)
        return;
    pnlBody->hide();
    SetTitle(kNoSnapshotTitle);
    {
        HeldUpdates held(tvNavigator);
        navigatorModel_->clear();
    }
    memoScript->clear();
    selectedObject_ = nullptr;
    grantRows_ = schema::DdlPrivColl();
    constraintRows_.clear();
    indexRows_.clear();
    referencingRows_.clear();
    lobStorageRows_.clear();
    selectedConstraintRow_ = 0;
    selectedIndexRow_ = 0;
    selectedLobStorageRow_ = 0;
    clearDetailGrids();
    ddlGenerator_.reset();
    database_.reset();
    modified_ = false;
    captureSession_ = 0;
    SetSnapshotFile(std::wstring());
    snapshotDisplayName_.clear();
}

void TDbViewFrame::SetDatabase(std::unique_ptr<schema::Database> database)
{
    std::wstring generatorError;
    {
        BusyCursor busy;
        {
            HeldUpdates held(tvNavigator);
            Clear();
            database_ = std::move(database);
            if (database_ != nullptr) {
                // A hand-made snapshot may name a server type without a DDL target: the model stays
                // browsable and only the Script page goes.
                try {
                    ddlGenerator_.reset(schema::DdlGenerator::create(getDdlOptions(*context_.settings),
                                                                     database_->getServerType(),
                                                                     database_->getServerVersion(), nullptr));
                } catch (const std::exception& error) {
                    generatorError = QString::fromUtf8(error.what()).toStdWString();
                }
            }
            navigatorModel_->setDatabase(database_.get());
            tvNavigator->expand(navigatorModel_->rootIndex());
        }
        pcObjectDetails->setTabEnabled(static_cast<int>(DetailPage::Script), ddlGenerator_ != nullptr);
        if (database_ != nullptr) {
            host_->DatabaseChanged(this);
            ShowDatabaseDetails(database_.get());
            pnlBody->show();
        }
    }
    if (!generatorError.empty())
        context_.messages->show(MessageType::Error, generatorError, mbOK | mbHelp, kHelpStdException);
}

// ---- DDL, archive, report

bool TDbViewFrame::GenerateDdl()
{
    if (database_ == nullptr || !services_.ddlGeneration)
        return false;
    return services_.ddlGeneration->Generate(*database_, snapshotFile_);
}

void TDbViewFrame::CreateDdlArchive()
{
    if (database_ == nullptr)
        return;
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Create Schema Report";
    request.filter = L"All files|*.*";
    request.folder = (QDir::currentPath() + QStringLiteral("/reports")).toStdWString();
    request.fileName = L"New Folder";
    request.mayChangeDirectory = true;
    std::wstring folder;
    if (!context_.fileDialogs->chooseSaveFile(request, folder))
        return;
    const QFileInfo chosen(fromWide(folder));
    if (chosen.exists() && !chosen.isDir())
        return;

    const std::uint32_t start = ticks();
    std::error_code error;
    const std::filesystem::path path(fromWide(folder).toStdString());
    if (!std::filesystem::create_directory(path, error) || error) {
        context_.messages->show(MessageType::Error, L"Unable to create the folder \"" + folder + L"\".", mbOK | mbHelp,
                                kHelpCreateFolder);
        return;
    }
    // The worker writes below the folder it is given; the process's current directory stays as it is.
    const schema::DdlOptions options = getDdlOptions(*context_.settings);
    std::unique_ptr<ProgressThread> worker =
        services_.workers ? services_.workers->createDdlArchiveWorker(*database_, folder, options, kDdlArchiveMask)
                          : nullptr;
    if (runWorker(L"Creating DDL files", std::move(worker), nullptr) == prSucceeded)
        showStatus(completedStatus(L"Generation of DDL files completed", Clock::elapsed(start, ticks())));
}

bool TDbViewFrame::CreateSchemaReport()
{
    if (database_ == nullptr) {
        context_.messages->show(MessageType::Error,
                                L"You must have a schema loaded in order to create a schema report.", mbOK,
                                kHelpValidation);
        return false;
    }
    return services_.schemaReportWizard && services_.schemaReportWizard->Run(*database_);
}

// ---- navigator

void TDbViewFrame::ExpandNode()
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid())
        return;
    HeldUpdates held(tvNavigator);
    expandBelow(current);
}

void TDbViewFrame::CollapseNode()
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid())
        return;
    HeldUpdates held(tvNavigator);
    collapseBelow(current);
}

void TDbViewFrame::expandBelow(const QModelIndex& index)
{
    if (navigatorModel_->canFetchMore(index))
        navigatorModel_->fetchMore(index);
    if (navigatorModel_->rowCount(index) == 0)
        return;
    tvNavigator->expand(index);
    for (int row = 0; row < navigatorModel_->rowCount(index); ++row)
        expandBelow(navigatorModel_->index(row, 0, index));
}

void TDbViewFrame::collapseBelow(const QModelIndex& index)
{
    for (int row = 0; row < navigatorModel_->rowCount(index); ++row)
        collapseBelow(navigatorModel_->index(row, 0, index));
    tvNavigator->collapse(index);
}

void TDbViewFrame::tvNavigatorChange(const QModelIndex& index)
{
    if (!navigatorModel_->hasData(index)) {
        applicationMessageBox(QStringLiteral("TDbViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"),
                              QStringLiteral("ASSERTION"));
        return;
    }
    const int image = navigatorModel_->imageIndex(index);
    schema::DbObject* object = navigatorModel_->object(index);
    switch (image) {
    case kNavFolder:
    case kNavFolderOpen:
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(navigatorModel_->object(index.parent().parent())));
        return;
    case kNavDatabase:
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(object));
        return;
    case kNavSchema:
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(navigatorModel_->object(index.parent())));
        return;
    case 7:
        ShowDirectory(dynamic_cast<schema::Directory*>(object));
        return;
    case 8:
        ShowLibrary(dynamic_cast<schema::Library*>(object));
        return;
    case 9:
        ShowDatabaseLink(dynamic_cast<schema::DatabaseLink*>(object));
        return;
    case 10:
        ShowSynonym(dynamic_cast<schema::Synonym*>(object));
        return;
    case 11:
        ShowSequence(dynamic_cast<schema::Sequence*>(object));
        return;
    case 12:
        ShowCluster(dynamic_cast<schema::Cluster*>(object));
        return;
    case 13:
        ShowTable(dynamic_cast<schema::Table*>(object));
        return;
    case 14:
        ShowView(dynamic_cast<schema::View*>(object));
        return;
    case 15:
        ShowMatView(dynamic_cast<schema::MatView*>(object));
        return;
    case kNavFunction:
    case kNavProcedure:
        ShowStoredProc(dynamic_cast<schema::StoredProc*>(object));
        return;
    case 18:
        ShowPackage(dynamic_cast<schema::StoredPackage*>(object));
        return;
    case 19:
        ShowType(dynamic_cast<schema::UDT*>(object));
        return;
    case kNavTrigger:
        ShowTrigger(dynamic_cast<schema::Trigger*>(object));
        return;
    case kNavLastObject:
        ShowIndex(dynamic_cast<schema::Index*>(object));
        return;
    default:
        applicationMessageBox(navigatorModel_->caption(index), QStringLiteral("Unhandled"));
        return;
    }
}

// ---- details dispatch

void TDbViewFrame::ShowDatabaseDetails(schema::Database* database)
{
    selectedObject_ = nullptr;
    pnlObjectDetails->hide();
    pnlDBDetails->setVisible(database != nullptr);
    if (database == nullptr)
        return;
    edServerType->setText(fromWide(database->getServerType()));
    edServerVersion->setText(fromWide(database->getServerVersion()));
    edDatabaseName->setText(fromWide(database->getDatabaseName()));
    std::wstring extractedBy = database->getUserName();
    if (!database->getServiceName().empty())
        extractedBy += L"@" + database->getServiceName();
    edExtractedBy->setText(fromWide(extractedBy));
    edExtractTimestamp->setText(util::timestampToString(database->getArchiveTimestamp()));
    edArchiveName->setText(fromWide(database->getArchiveName()));
    edDatabaseCharSetName->setText(fromWide(database->getDatabaseCharset()));
    edNationalCharSetName->setText(fromWide(database->getNationalCharset()));
}

void TDbViewFrame::ShowObjectImage(int kindCode)
{
    const CommonResources* resources = context_.commonResources.get();
    if (resources == nullptr || kindCode < 0 || static_cast<std::size_t>(kindCode) >= resources->ilDbObjects.size()) {
        imageObjectType->clear();
        return;
    }
    imageObjectType->setPixmap(resources->ilDbObjects[static_cast<std::size_t>(kindCode)].pixmap(16, 16));
}

void TDbViewFrame::beginShowObject(schema::SchemaObject* object, int kindCode, int imageIndex)
{
    pnlDBDetails->hide();
    pnlObjectDetails->show();
    stObjectName->setText(util::displayName(object->getSchemaName(), object->getName()));
    ShowObjectImage(imageIndex);
    selectedObject_ = object;

    // Showing and choosing pages here is not the user's choice: nothing is remembered.
    const QSignalBlocker blocker(pcObjectDetails);
    const DetailKind kind = detailKind(kindCode);
    for (int page = 0; page < kDetailPageCount; ++page)
        pcObjectDetails->setTabVisible(page, (kind.pages & (1U << page)) != 0);
    gbTableComment->setVisible(kind.commentBox);
    const int slot = rememberedPageSlot(object->getObjectType());
    QWidget* remembered = slot >= 0 ? rememberedPages_[static_cast<std::size_t>(slot)] : nullptr;
    pcObjectDetails->setCurrentWidget(
        remembered != nullptr ? remembered : pages[static_cast<std::size_t>(DetailPage::ObjectProperties)]);
}

void TDbViewFrame::endShowObject(int kindCode)
{
    const std::uint32_t shown = scriptOptionBoxes(kindCode);
    const std::uint32_t following = kindDependentScriptOptionBoxes();
    for (int box = 0; box < kScriptOptionBoxCount; ++box)
        if ((following & (1U << box)) != 0)
            scriptOptions[static_cast<std::size_t>(box)]->setVisible((shown & (1U << box)) != 0);
    ShowDdlScript();
}

void TDbViewFrame::pcObjectDetailsChange()
{
    if (selectedObject_ == nullptr)
        return;
    const int slot = rememberedPageSlot(selectedObject_->getObjectType());
    if (slot >= 0)
        rememberedPages_[static_cast<std::size_t>(slot)] = pcObjectDetails->currentWidget();
}

void TDbViewFrame::ShowDirectory(schema::Directory* directory)
{
    if (directory == nullptr)
        return;
    beginShowObject(directory, 7, 7);
    ShowDirectoryProperties();
    ShowDirectoryGrants();
    endShowObject(7);
}

void TDbViewFrame::ShowLibrary(schema::Library* library)
{
    if (library == nullptr)
        return;
    beginShowObject(library, 8, 8);
    ShowLibraryProperties();
    ShowLibraryGrants();
    endShowObject(8);
}

void TDbViewFrame::ShowDatabaseLink(schema::DatabaseLink* link)
{
    if (link == nullptr)
        return;
    beginShowObject(link, 9, 9);
    ShowDatabaseLinkProperties();
    endShowObject(9);
}

void TDbViewFrame::ShowSynonym(schema::Synonym* synonym)
{
    if (synonym == nullptr)
        return;
    beginShowObject(synonym, 10, 10);
    ShowSynonymProperties();
    endShowObject(10);
}

void TDbViewFrame::ShowSequence(schema::Sequence* sequence)
{
    if (sequence == nullptr)
        return;
    beginShowObject(sequence, 11, 11);
    ShowSequenceProperties();
    ShowSequenceGrants();
    endShowObject(11);
}

void TDbViewFrame::ShowCluster(schema::Cluster* cluster)
{
    if (cluster == nullptr)
        return;
    beginShowObject(cluster, 12, 12);
    ShowClusterProperties();
    endShowObject(12);
}

void TDbViewFrame::ShowTable(schema::Table* table)
{
    if (table == nullptr)
        return;
    beginShowObject(table, 13, 13);
    ShowTableProperties();
    FillTableColumnsGrid();
    FillConstraintsGrid();
    ShowTableGrants();
    FillIndexesGrid();
    FillLobStorageGrid();
    endShowObject(13);
}

void TDbViewFrame::ShowView(schema::View* view)
{
    if (view == nullptr)
        return;
    beginShowObject(view, 14, 14);
    ShowViewProperties();
    FillViewColumnsGrid();
    ShowViewGrants();
    endShowObject(14);
}

void TDbViewFrame::ShowMatView(schema::MatView* matView)
{
    if (matView == nullptr)
        return;
    beginShowObject(matView, 15, 15);
    ShowMatViewProperties();
    endShowObject(15);
}

void TDbViewFrame::ShowStoredProc(schema::StoredProc* proc)
{
    if (proc == nullptr)
        return;
    const int kind = proc->getObjectType() == schema::objtype::kFunction ? kNavFunction : kNavProcedure;
    beginShowObject(proc, kind, kind);
    ShowStoredProcProperties();
    ShowProgramUnitGrants();
    endShowObject(kind);
}

void TDbViewFrame::ShowPackage(schema::StoredPackage* package)
{
    if (package == nullptr)
        return;
    beginShowObject(package, 18, 18);
    ShowPackageProperties();
    ShowProgramUnitGrants();
    endShowObject(18);
}

void TDbViewFrame::ShowType(schema::UDT* type)
{
    if (type == nullptr)
        return;
    beginShowObject(type, 19, 19);
    ShowTypeProperties();
    ShowProgramUnitGrants();
    endShowObject(19);
}

void TDbViewFrame::ShowTrigger(schema::Trigger* trigger)
{
    if (trigger == nullptr)
        return;
    beginShowObject(trigger, kNavTrigger, kNavTrigger);
    ShowTriggerProperties();
    endShowObject(kNavTrigger);
}

void TDbViewFrame::ShowIndex(schema::Index* index)
{
    if (index == nullptr)
        return;
    beginShowObject(index, kNavLastObject, kNavLastObject);
    ShowIndexProperties(index, true);
    endShowObject(kNavLastObject);
}

void TDbViewFrame::ShowIndexDetails(schema::Index* index)
{
    if (index != nullptr)
        ShowIndexProperties(index, false);
}

// The property lists: the builders write the rows of the selected object, the lists show them.
void TDbViewFrame::ShowDirectoryProperties()
{
    if (auto* directory = dynamic_cast<schema::Directory*>(selectedObject_))
        properties::ShowDirectoryProperties(vleObjectProperties->rows(), *directory);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowLibraryProperties()
{
    if (auto* library = dynamic_cast<schema::Library*>(selectedObject_))
        properties::ShowLibraryProperties(vleObjectProperties->rows(), *library);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowDatabaseLinkProperties()
{
    // Read at every fill, so that a change in the options shows with the next link.
    const bool cloak = context_.settings == nullptr || context_.settings->getCloakDbLinkPasswords();
    if (auto* link = dynamic_cast<schema::DatabaseLink*>(selectedObject_))
        properties::ShowDatabaseLinkProperties(vleObjectProperties->rows(), *link, cloak);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowSynonymProperties()
{
    if (auto* synonym = dynamic_cast<schema::Synonym*>(selectedObject_))
        properties::ShowSynonymProperties(vleObjectProperties->rows(), *synonym);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowSequenceProperties()
{
    if (auto* sequence = dynamic_cast<schema::Sequence*>(selectedObject_))
        properties::ShowSequenceProperties(vleObjectProperties->rows(), *sequence);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowClusterProperties()
{
    if (auto* cluster = dynamic_cast<schema::Cluster*>(selectedObject_))
        properties::ShowClusterProperties(vleObjectProperties->rows(), vleSegAttributes->rows(), *cluster);
    vleObjectProperties->refresh();
    vleSegAttributes->refresh();
}

void TDbViewFrame::ShowTableProperties()
{
    if (auto* table = dynamic_cast<schema::Table*>(selectedObject_)) {
        QString comment;
        properties::ShowTableProperties(vleObjectProperties->rows(), vleSegAttributes->rows(), vleOverflow->rows(),
                                        *table, comment);
        SetStringsText(memoTableComment, comment);
    }
    vleObjectProperties->refresh();
    vleSegAttributes->refresh();
    vleOverflow->refresh();
}

void TDbViewFrame::ShowViewProperties()
{
    if (auto* view = dynamic_cast<schema::View*>(selectedObject_)) {
        QString comment;
        properties::ShowViewProperties(vleObjectProperties->rows(), *view, comment);
        SetStringsText(memoTableComment, comment);
    }
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowMatViewProperties()
{
    if (auto* matView = dynamic_cast<schema::MatView*>(selectedObject_))
        properties::ShowMatViewProperties(vleObjectProperties->rows(), *matView);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowStoredProcProperties()
{
    if (auto* proc = dynamic_cast<schema::StoredProc*>(selectedObject_))
        properties::ShowStoredProcProperties(vleObjectProperties->rows(), *proc);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowPackageProperties()
{
    if (auto* package = dynamic_cast<schema::StoredPackage*>(selectedObject_))
        properties::ShowPackageProperties(vleObjectProperties->rows(), *package);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowTypeProperties()
{
    if (auto* type = dynamic_cast<schema::UDT*>(selectedObject_))
        properties::ShowTypeProperties(vleObjectProperties->rows(), *type);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowTriggerProperties()
{
    if (auto* trigger = dynamic_cast<schema::Trigger*>(selectedObject_))
        properties::ShowTriggerProperties(vleObjectProperties->rows(), *trigger);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowIndexProperties(schema::Index* index, bool showBaseObject)
{
    if (index == nullptr)
        return;
    // The navigator's index fills the object pages; a table's index row fills the Indexes sub-pages.
    PropertyListWidget* propertyList = showBaseObject ? vleObjectProperties : vleIndexProperties;
    PropertyListWidget* storageList = showBaseObject ? vleSegAttributes : vleIndexStorage;
    properties::ShowIndexProperties(propertyList->rows(), storageList->rows(), *index, showBaseObject);
    propertyList->refresh();
    storageList->refresh();
}

// ---- Script page

namespace {

ScriptBoxStates readBoxStates(const std::array<QCheckBox*, kScriptOptionBoxCount>& boxes)
{
    ScriptBoxStates states;
    for (int box = 0; box < kScriptOptionBoxCount; ++box) {
        const QCheckBox* check = boxes[static_cast<std::size_t>(box)];
        if (check->isChecked())
            states.checked |= 1U << box;
        if (check->isEnabled())
            states.enabled |= 1U << box;
    }
    return states;
}

void writeBoxStates(const std::array<QCheckBox*, kScriptOptionBoxCount>& boxes, const ScriptBoxStates& states)
{
    for (int box = 0; box < kScriptOptionBoxCount; ++box) {
        QCheckBox* check = boxes[static_cast<std::size_t>(box)];
        check->setChecked((states.checked & (1U << box)) != 0);
        check->setEnabled((states.enabled & (1U << box)) != 0);
    }
}

} // namespace

void TDbViewFrame::ShowDdlScript()
{
    if (selectedObject_ == nullptr || ddlGenerator_ == nullptr)
        return;
    const std::uint32_t checked = readBoxStates(scriptOptions).checked;
    std::wostringstream out;
    bool failed = true;
    std::wstring failure = L"Unknown exception raised!";
    int helpContext = kHelpUnknown;
    try {
        ddlGenerator_->setOptions(getDdlOptions(*context_.settings));
        ddlGenerator_->setSchemaPrefixMode((checked & bitOf(ScriptOptionBox::AlwaysQualify)) != 0 ? 2 : 1);
        const schema::DdlContentMask mask = scriptMask(selectedObject_->getObjectType(), checked);
        writeScriptDdl(out, *ddlGenerator_, *selectedObject_, mask, this);
        failed = false;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what()).toStdWString();
        helpContext = kHelpStdException;
    } catch (...) {
    }
    // As an event handler's exception: the box, and the text stays as it was.
    if (failed) {
        context_.messages->show(MessageType::Error, failure, mbOK | mbHelp, helpContext);
        return;
    }
    scriptFileName_ = selectedObject_->getName().c_str() + std::wstring(L".") + context_.settings->getDDLFileExt();
    memoScript->setPlainText(QString::fromStdWString(out.str()));
    memoScript->moveCursor(QTextCursor::Start);
    memoScript->verticalScrollBar()->setValue(0);
    memoScript->horizontalScrollBar()->setValue(0);
}

void TDbViewFrame::btnShowDdlOptionsClick()
{
    const bool optionsShown = !pnlScriptOptions->isHidden();
    pnlScriptMain->setVisible(optionsShown);
    pnlScriptOptions->setVisible(!optionsShown);
}

void TDbViewFrame::cbDropClick()
{
    ShowDdlScript();
}

void TDbViewFrame::cbNotNullsClick()
{
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbNotNullsRule(states);
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

void TDbViewFrame::cbEnabledBoxClick(int box)
{
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbEnabledBoxRule(states, static_cast<ScriptOptionBox>(box));
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

void TDbViewFrame::cbCreateClick()
{
    // The "Not Nulls" rule follows within cbCreateRule.
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbCreateRule(states);
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

void TDbViewFrame::menuDdlScriptPopup()
{
    const bool empty = memoScript->document()->isEmpty();
    miSelectAll1->setEnabled(!empty);
    miSaveAs1->setEnabled(!empty);
    miCopy1->setEnabled(memoScript->textCursor().hasSelection());
}

void TDbViewFrame::miCopy1Click()
{
    memoScript->copy();
}

void TDbViewFrame::miSelectAll1Click()
{
    memoScript->selectAll();
}

void TDbViewFrame::miSaveAs1Click()
{
    const std::wstring extension = context_.settings->getDDLFileExt();
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Save as";
    request.filter = scriptSaveFilter(extension);
    request.fileName = scriptFileName_;
    request.defaultSuffix = extension;
    request.mayChangeDirectory = context_.settings->getAlterWorkingDir();
    std::wstring path;
    if (!context_.fileDialogs->chooseSaveFile(request, path))
        return;
    // Plain text as the memo writes it: CR LF line ends, UTF-8 without byte order mark.
    QString text = memoScript->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!WriteTextFile(path, text.toUtf8().toStdString(), false))
        context_.messages->show(MessageType::Error, L"Cannot create file \"" + path + L"\".", mbOK | mbHelp,
                                kHelpStream);
}

} // namespace orvo
