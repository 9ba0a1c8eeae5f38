/*
 * Builds the snapshot browser as one widget and turns a selection in its tree into a detail view.
 * The constructor makes the whole control tree through createControls and its create helpers, then
 * leaves the body hidden under a heading that has no database yet. When the current node changes,
 * tvNavigatorChange reads the node's image index and passes the object to the matching Show
 * method. The detail tabs and script boxes come from two constant tables whose row positions must
 * match the enums that index them. Menus and the status line go through the host, and long work
 * goes through the shared progress form by way of runWorker.
 */
#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/DeltaView.h"
#include "app/FileDialogService.h"
#include "app/LoadWorker.h"
#include "app/ProgressThread.h"
#include "app/QtMessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "app/UiText.h"
#include "ddl/DdlGenerator.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProc.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"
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
#include "workspace/TDbViewFrameParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvo {

using namespace dbview_frame;

namespace {

// The navigator starts 249 pixels wide; the details take the rest of the frame.
class NavigatorTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Replaces just the preferred width. The splitter can still be dragged, down to the minimum
    // width that createControls sets.
    QSize sizeHint() const override { return QSize(249, QTreeView::sizeHint().height()); }
};

// One detail tab. A row is found by its position and not by its name, so a new page needs the same
// place in this table and in ObjectDetailPage. Two tabs share the caption "Columns"; only the
// object name tells them apart.
struct PageSpec {
    const char* name;
    const char* caption;
};

// In ObjectDetailPage order.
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

// One script option: its object name, caption, first state and cell in the grid. The cell is
// separate from the row's position in the table, which is the ScriptOptionBox value. Four boxes
// share the caption "Enabled" and get their meaning from the neighbour on the left: cbEnabledUK at
// row 2, column 5 stands beside cbUKs at row 2, column 4.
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

// The edit is created without a parent. Adding it to a form that already belongs to a panel's
// layout gives it that panel as parent, so the panel deletes it.
QLineEdit* addDetailEdit(QFormLayout* form, const char* name, const char* label)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    form->addRow(QString::fromLatin1(label), edit);
    return edit;
}

} // namespace

// The context is kept by reference and must outlive the frame, while the host and the services are
// moved in. The model is a QObject child of the frame and needs no delete.
TDbViewFrame::TDbViewFrame(AppContext& context, std::unique_ptr<DbViewHost> host, DbViewServices services,
                           QWidget* parent)
    : QWidget(parent), context_(context), host_(std::move(host)), services_(std::move(services)),
      navigatorModel_(new NavigatorModel(context.commonResources.get(), this))
{
    // Assigned before createControls, so the handlers connected there find it set. The box shows
    // names and captions from the snapshot, hence the plain text format.
    applicationMessageBox = [this](const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        FitMessageBoxToText(box);
        box.exec();
    };
    createControls();
    // Has to follow createControls, which makes the txtTitle label that SetTitle writes to. The
    // null pointer stands for "no database yet".
    SetTitle(BuildTitle(nullptr, snapshotDisplayName_));
    pnlBody->hide();
}

// Clear runs while the tree, the model and the other child widgets still exist. QWidget deletes
// its children only after this body has run and the frame's own members are gone.
TDbViewFrame::~TDbViewFrame()
{
    Clear();
}

// Runs once, from the constructor. It stacks the heading, a thin filler and the body, and the
// later steps rely on the earlier ones: the model is set before its selection is watched, and both
// detail panels exist before they are hidden.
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
    // The menu is asked from the host at each request, so the host can change it between clicks. A
    // null menu means that nothing opens.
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
    // An item view gets its mouse events on the viewport, not on the tree itself, so the filter
    // must sit there. eventFilter compares against the same widget.
    tvNavigator->viewport()->installEventFilter(this);
    connect(tvNavigator, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = host_->navigatorMenu())
            menu->popup(tvNavigator->viewport()->mapToGlobal(at));
    });
    // setModel gives the tree a new selection model, so this connection has to come after it and
    // would be lost with another setModel call. An invalid index, as when the tree loses its
    // current node, is skipped so that it does not raise the assertion box of tvNavigatorChange.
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
    // Both panels share the same place, and both start hidden because no node is selected yet.
    pnlDBDetails->hide();
    pnlObjectDetails->hide();

    // Both widgets already have the splitter as parent. Adding them again in this order makes the
    // navigator index 0 and the details index 1, the numbers used by the calls below.
    splitterNav->addWidget(tvNavigator);
    splitterNav->addWidget(pnlDetails);
    splitterNav->setCollapsible(0, false);
    splitterNav->setCollapsible(1, false);
    // Extra width goes to the details when the frame grows; the navigator keeps the width it has.
    splitterNav->setStretchFactor(0, 0);
    splitterNav->setStretchFactor(1, 1);
    layout->addWidget(pnlBody, 1);
    // Keeps the heading at the top while the body is hidden.
    layout->addStretch(0);
}

namespace {

// The layout makes content a child of page. The page must have no layout yet, since a widget holds
// only one.
void fillPage(QWidget* page, QWidget* content)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

// Returns a panel without a parent; createControls gives it one by adding it to the details
// layout. The form joins the outer layout before any row is added, so each edit gets the panel as
// parent at once, and the stretch below keeps the rows at the top.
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

// Like createDatabaseDetails, returns a panel that the caller adopts. The loop must fill the pages
// array first, because the property lists, the index tabs and the grid pages are then placed into
// its entries.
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
    // The fixed size keeps the name beside it in place, with or without a picture.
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
    // Here the tab index, the index into pages and the ObjectDetailPage value are one and the same
    // number. The script page is built in the loop; the other pages start as empty widgets and get
    // their content later.
    for (int page = 0; page < kDetailPageCount; ++page) {
        QWidget* widget = page == static_cast<int>(ObjectDetailPage::Script) ? createScriptPage() : new QWidget;
        widget->setObjectName(QString::fromLatin1(kPages[page].name));
        pages[static_cast<std::size_t>(page)] = widget;
        pcObjectDetails->addTab(widget, QString::fromLatin1(kPages[page].caption));
    }
    // The Properties list above the comment box.
    auto* properties = pages[static_cast<std::size_t>(ObjectDetailPage::ObjectProperties)];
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
    // These are weights rather than pixels: the splitter shares its real height at about 1000 to
    // 90, as far as minimum sizes allow. Through the stretch factors above, later growth goes to
    // the property list.
    splitterTableComment->setSizes({1000, 90});
    propertiesLayout->addWidget(splitterTableComment);
    vleSegAttributes = new PropertyListWidget(QStringLiteral("vleSegAttributes"), 150, 492);
    fillPage(pages[static_cast<std::size_t>(ObjectDetailPage::SegAttributes)], vleSegAttributes);
    vleOverflow = new PropertyListWidget(QStringLiteral("vleOverflow"), 150, 492);
    fillPage(pages[static_cast<std::size_t>(ObjectDetailPage::IOTOverflow)], vleOverflow);
    createIndexSubPages(pages[static_cast<std::size_t>(ObjectDetailPage::Indexes)]);
    createGridPages();

    // Hiding a tab keeps its index, whereas removing it would shift the later tabs and break the
    // match with ObjectDetailPage.
    for (ObjectDetailPage hidden :
         {ObjectDetailPage::UsedBy, ObjectDetailPage::Referential, ObjectDetailPage::Triggers})
        pcObjectDetails->setTabVisible(static_cast<int>(hidden), false);
    // Connected only now, because QTabWidget makes the first added tab current and emits
    // currentChanged for it. An earlier connection would run the handler before the pages are
    // built.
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
    // One refresh after the loop covers the whole set of rows.
    vleIndexStorage->refresh();
}

// Builds three layers from top to bottom: a strip with the show button, the options panel with the
// hide button and the boxes, and the script text. The panel starts hidden, so at first the strip
// and the text are seen.
QWidget* TDbViewFrame::createScriptPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Makes both arrow buttons. They share the handler btnShowDdlOptionsClick, and the call does
    // not tell it which of the two was clicked.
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
    // Lets the box grid fill the area when there is room, which the stretch column set below needs
    // in order to have an effect.
    columns->setWidgetResizable(true);
    auto* boxes = new QWidget(columns);
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    // The boxes use columns 0 to 6. The empty column 7 takes the spare width, so the others stay
    // packed to the left.
    grid->setColumnStretch(7, 1);
    columns->setWidget(boxes);
    options->addWidget(columns, 1);
    // Each pass links the box before it to the new one, so the order runs from the hide button to
    // cbDrop, cbCreate and so on. These widgets already sit under the same page, as setTabOrder
    // needs widgets of one window.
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
        // Three constraint kinds share one handler and tell it their box number. The number is
        // captured by value, since the loop variable is gone when a click arrives.
        case ScriptOptionBox::Checks:
        case ScriptOptionBox::UKs:
        case ScriptOptionBox::FKs:
            connect(check, &QCheckBox::clicked, this, [this, box] { cbEnabledBoxClick(box); });
            break;
        // The boxes without a case of their own, the "Enabled" ones among them, share cbDropClick.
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
    // If the named font is not installed, this hint steers Qt to a typewriter-style one, so the
    // script's columns still line up.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(13);
    memoScript->setFont(fixed);
    // Turns off the text box's built-in menu and makes it emit the request signal that opens
    // menuDdlScript below.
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
        // Runs before the menu is shown, so that changes it makes to the entries are there when
        // the menu opens.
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
        // The press is only watched and still reaches the tree, as the base call below returns
        // false. A right click on empty space finds no valid index and leaves the selection as it
        // is. On a node, setCurrentIndex also runs tvNavigatorChange through the selection signal,
        // so the details follow the click.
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
    // The two leading spaces are an indent for display only; GetTitle takes them off again.
    txtTitle->setText(QStringLiteral("  ") + fromWide(text));
}

// Removes every leading space, not just the two from SetTitle, so a title set as " A" comes back
// as "A". An empty title is shown as two spaces, finds no other character and comes back empty.
std::wstring TDbViewFrame::GetTitle() const
{
    const std::wstring caption = txtTitle->text().toStdWString();
    const std::size_t start = caption.find_first_not_of(L' ');
    return start == std::wstring::npos ? std::wstring() : caption.substr(start);
}

// Splits at the last slash, which stays with the folder. For "data/a/x.snap" the slash is at 6 and
// the split at 7, giving "data/a/" and "x.snap". Without a slash the split is 0: the location is
// empty and the whole text is the file name.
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

// Without a clock this is 0, so measured intervals are 0 too. The value has 32 bits and can wrap,
// since 2^32 milliseconds are about 49.7 days; take the unsigned difference of two readings rather
// than comparing them.
std::uint32_t TDbViewFrame::ticks() const
{
    return context_.clock ? context_.clock->milliseconds() : 0;
}

// Takes ownership of the worker. Without a progress form or a worker it returns prFailed, and done
// is not called on that path, so callers must check the result. A null done passes an empty
// callback on.
ProgressResult TDbViewFrame::runWorker(const std::wstring& caption, std::unique_ptr<ProgressThread> worker,
                                       void (*done)(ProgressThread*, ProgressResult, void*))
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

// ---- navigator

void TDbViewFrame::ExpandNode()
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid())
        return;
    // One object covers the whole recursion, as it lives until the method returns.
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

// Works from the top down and loads nodes on the way, so expanding a high node can load everything
// below it. The fetch comes before the row count because a node not yet loaded may report no rows
// and would be skipped as a leaf.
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

// Works from the bottom up, so that opening the node again later shows its children closed. It
// does not fetch: nodes that are not loaded have nothing to collapse.
void TDbViewFrame::collapseBelow(const QModelIndex& index)
{
    for (int row = 0; row < navigatorModel_->rowCount(index); ++row)
        collapseBelow(navigatorModel_->index(row, 0, index));
    tvNavigator->collapse(index);
}

// Expects a valid index, which the selection handler checks. Each case casts the object to the
// class its image stands for; if the two do not match, dynamic_cast yields null and the Show
// method receives a null pointer.
void TDbViewFrame::tvNavigatorChange(const QModelIndex& index)
{
    if (!navigatorModel_->hasData(index)) {
        applicationMessageBox(QStringLiteral("TDbViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"),
                              QStringLiteral("ASSERTION"));
        return;
    }
    // The icon number doubles as the node's type tag. Renumbering the images therefore changes
    // which view opens, and the cases below must change with them.
    const int image = navigatorModel_->imageIndex(index);
    schema::DbObject* object = navigatorModel_->object(index);
    switch (image) {
    case kNavFolder:
    case kNavFolderOpen:
        // A folder lies two levels below its database, with the schema between them, hence two
        // parent steps. A schema, handled below, needs one. Selecting a database, one of its
        // schemas or a folder in that schema thus shows the same database details.
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(navigatorModel_->object(index.parent().parent())));
        return;
    case kNavDatabase:
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(object));
        return;
    case kNavSchema:
        ShowDatabaseDetails(dynamic_cast<schema::Database*>(navigatorModel_->object(index.parent())));
        return;
    // The bare numbers here and below are image indexes of the same series as the kNav constants,
    // one for each object kind.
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
    // Functions and procedures have separate icons but share one class and one view.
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
    // Despite its general name, this value is the case for indexes.
    case kNavLastObject:
        ShowIndex(dynamic_cast<schema::Index*>(object));
        return;
    // An image without a case shows the node's caption in a message box, and no Show method is
    // called.
    default:
        applicationMessageBox(navigatorModel_->caption(index), QStringLiteral("Unhandled"));
        return;
    }
}

} // namespace orvo
