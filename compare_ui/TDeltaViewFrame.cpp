/*
 * Shows the differences of one comparison: a navigator tree on the left and, on the right, a stack
 * of four detail panels of which at most one is visible. A change of the current tree node goes to
 * the dispatcher, whose page builder fills a panel and names the page to reveal. The delta is
 * handed to model_, the tree nodes point into it, and the objects list points at the nodes, so
 * teardown runs list, nodes, delta. Panel visibility is itself state: several methods read it to
 * learn which page is showing.
 */
#include "compare_ui/TDeltaViewFrame.h"

#include "app/AppContext.h"
#include "app/CellLayout.h"
#include "app/CommonResources.h"
#include "app/MessageService.h"
#include "app/QtMessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "app/UiText.h"
#include "compare_ui/DeltaGridHeader.h"
#include "compare_ui/DeltaListDelegates.h"
#include "compare_ui/DiffsReportLauncher.h"
#include "compare_ui/ExternalDiffViewer.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/HtmlDiffPages.h"
#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeDelegate.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/ObjectSummary.h"
#include "compare_ui/ObjectsListModel.h"
#include "compare_ui/PropertyGridDelegate.h"
#include "compare_ui/PropertyGridTableModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "compare_ui/SourceTextDisplay.h"
#include "compare_ui/SummaryGridModel.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/diff/TextCompare.h"
#include "foundation/HelpContexts.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvo {

namespace {

// Starting width of the navigator pane, in pixels. It is passed to the splitter along with 1000
// for the details, and the splitter scales the pair to the real width.
constexpr int kNavigatorWidth = 249;

/// A grid over its model whose header row is the header view; columns can be resized.
QTableView* makeGrid(const char* name, QWidget* parent, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without an explicit minimum the header derives one from the style or font, which could be
    // taller than kGridRowHeight and win over it.
    grid->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);
    return grid;
}

// The name may be null: createPanel makes its labels unnamed, and the caller names those it wants
// to be found by name.
QLabel* plainLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Names shown in the heads come from snapshot files: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

/// The pages this frame builds itself, then the property pages; an operation with neither gives no page.
class FramePages : public DetailPageBuilder {
public:
    explicit FramePages(TDeltaViewFrame& frame) : frame_(frame) {}
    DetailPage buildPage(DetailPageOp op, const NavNode& node) override
    {
        // These four operations belong to the frame itself; every other one falls through to the
        // property page builder below.
        switch (op) {
        case DetailPageOp::ObjectSummary:
            return frame_.ShowObjectSummary(&node);
        case DetailPageOp::ObjectsList:
            return frame_.ShowObjectsList(&node);
        case DetailPageOp::SourceText:
            return frame_.ShowSourceText(node);
        case DetailPageOp::CommentNode:
            return frame_.ShowCommentNode(node);
        default:
            break;
        }
        // A builder is made for each request, so it works with the options and presentation flags
        // of this moment, not those of an earlier page.
        PropertyPageBuilder pages(frame_.propertyGrid(), frame_.propertyPageContext());
        // Filled means the grid holds new content that must be copied to the widgets. Unchanged
        // answers with the page already showing, so nothing moves. Hidden answers dpNone, which
        // hides the panels. NotBuilt leaves the switch and lets the base class answer.
        switch (pages.BuildPage(op, node)) {
        case PageFill::Filled:
            frame_.ShowPropertyPage();
            return DetailPage::dpProperties;
        case PageFill::Unchanged:
            return frame_.currentDetailPage();
        case PageFill::Hidden:
            return DetailPage::dpNone;
        case PageFill::NotBuilt:
            break;
        }
        return DetailPageBuilder::buildPage(op, node);
    }

private:
    TDeltaViewFrame& frame_;
};

// One name column and six count columns, 120 + 6 * 75 = 570 pixels at first layout.
// ShowObjectSummary also compares the model's column count with this number to decide whether the
// widths still have to be set.
constexpr int kFrameSummaryColumns = 7;
constexpr int kSummaryFirstWidth = 120;
constexpr int kSummaryCountWidth = 75;
constexpr int kListStateWidth = 20;
constexpr int kListNameWidth = 221;

} // namespace

// The dispatcher is built from *pageBuilder_, so pageBuilder_ must be declared before it in the
// class: members are initialized in declaration order, whatever the order of this list.
TDeltaViewFrame::TDeltaViewFrame(AppContext& context, TMainForm& window, QWidget* page,
                                 std::shared_ptr<DiffsReportLauncher> reports)
    : QWidget(page), context_(context), window_(window), reports_(std::move(reports)),
      navigatorModel_(new NavTreeModel(context.commonResources.get(), this)), summaryModel_(new SummaryGridModel(this)),
      propertiesModel_(nullptr), objectsListModel_(new ObjectsListModel(this)), model_(*this, context.settings.get()),
      propertyGrid_([this](const std::wstring& text) {
          // sgProperties does not exist yet when this function is stored; createControls makes it.
          // The property grid must therefore not measure any text before the constructor body has
          // run.
          return sgProperties->fontMetrics().horizontalAdvance(QString::fromStdWString(text));
      }),
      pageBuilder_(std::make_unique<FramePages>(*this)),
      dispatcher_(*pageBuilder_,
                  [this](const QString& text, const QString& caption) { applicationMessageBox(text, caption); })
{
    setObjectName(QStringLiteral("DeltaViewFrame"));
    // Closing a large comparison must not hold the window. The models it points into are freed through the
    // same queue, after it.
    model_.SetFreeingQueue(context_.freeingQueue.get());
    // The dispatcher's callback reads this member at each call, so assigning another function to
    // it later redirects the dispatcher's messages as well.
    applicationMessageBox = [this](const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
        // Messages can contain object names, so the text is shown literally and never read as
        // markup.
        box.setTextFormat(Qt::PlainText);
        FitMessageBoxToText(box);
        box.exec();
    };
    // Made here and not in the initializer list, yet before createControls, which gives the model
    // to the properties grid.
    propertiesModel_ = new PropertyGridTableModel(propertyGrid_, this);
    createControls();
    // The browser loads synchronously; an empty document stands for about:blank.
    wbDiffs->clear();
}

TDeltaViewFrame::~TDeltaViewFrame()
{
    // The nodes point into the delta: they go first, after the list that points at them.
    objectsListModel_->clear();
    // Members are destroyed only after this body ends, so model_ still exists while the nodes are
    // released.
    navigatorModel_->clear();
}

// Runs once, from the constructor, when all the models exist. Each widget gets a parent, so Qt
// frees the whole set with the frame. Delegates and headers come after the grids because they are
// attached to them.
void TDeltaViewFrame::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlHeading = new QWidget(this);
    pnlHeading->setObjectName(QStringLiteral("pnlHeading"));
    pnlHeading->setFixedHeight(30);
    auto* headingLayout = new QVBoxLayout(pnlHeading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(0);
    pnlTitleFiller = new QWidget(pnlHeading);
    pnlTitleFiller->setObjectName(QStringLiteral("pnlTitleFiller"));
    pnlTitleFiller->setFixedHeight(4);
    pnlTitleFiller->setAutoFillBackground(true);
    pnlTitleFiller->setBackgroundRole(QPalette::Dark);
    headingLayout->addWidget(pnlTitleFiller);
    txtTitle = plainLabel(QStringLiteral(" Differences"), pnlHeading, "txtTitle");
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    txtTitle->setFont(titleFont);
    txtTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    headingLayout->addWidget(txtTitle, 1);
    layout->addWidget(pnlHeading);

    menuDeltaView = new QMenu(this);
    menuDeltaView->setObjectName(QStringLiteral("menuDeltaView"));
    // The menus share the main window's own actions, so enabling, disabling or triggering one
    // there applies here too. The window must have created these actions before it creates the
    // frame.
    menuDeltaView->addAction(window_.ActionDeltaPresentation);
    menuDeltaView->addAction(window_.ActionCreateDiffsReport);
    menuDeltaView->addSeparator();
    menuDeltaView->addAction(window_.ActionCloseDelta);
    connect(txtTitle, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menuDeltaView->popup(txtTitle->mapToGlobal(at)); });

    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyLayout = new QHBoxLayout(pnlBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    splView = new QSplitter(Qt::Horizontal, pnlBody);
    splView->setObjectName(QStringLiteral("splView"));
    splView->setHandleWidth(5);
    splView->setOpaqueResize(true);
    bodyLayout->addWidget(splView);

    tvNavigator = new QTreeView(splView);
    tvNavigator->setObjectName(QStringLiteral("tvNavigator"));
    tvNavigator->setHeaderHidden(true);
    tvNavigator->setIndentation(19);
    // Lets the view measure a single row and use its height for the rest, which matters in large
    // trees. The delegate must keep all rows equally high.
    tvNavigator->setUniformRowHeights(true);
    tvNavigator->setIconSize(QSize(32, 16));
    tvNavigator->setMinimumWidth(kNavigatorMinWidth);
    tvNavigator->setItemDelegate(new NavTreeDelegate(tvNavigator));
    // Setting a model gives the view a new selection model. The currentChanged connection below is
    // made to that object, so it has to follow this line and would need renewing if the model were
    // ever set again.
    tvNavigator->setModel(navigatorModel_);
    // Mouse presses on an item view are delivered to its viewport, not to the view, so the filter
    // has to sit there.
    tvNavigator->viewport()->installEventFilter(this);
    // Clearing the navigator moves the current index to nothing: that is no selection to show.
    connect(tvNavigator->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    tvNavigatorChange(navigatorModel_->node(current));
            });
    tvNavigator->setContextMenuPolicy(Qt::CustomContextMenu);
    menuNav = new QMenu(this);
    menuNav->setObjectName(QStringLiteral("menuNav"));
    menuNav->addAction(window_.ActionExpandNode);
    menuNav->addAction(window_.ActionCollapseNode);
    // For a scroll area the requested position is in viewport coordinates, hence the mapping
    // through the viewport. By then eventFilter has already made the node under the pointer
    // current.
    connect(tvNavigator, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menuNav->popup(tvNavigator->viewport()->mapToGlobal(at)); });

    pnlDetails = new QStackedWidget(splView);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));

    pnlObjectSummary = new QWidget(pnlDetails);
    pnlObjectSummary->setObjectName(QStringLiteral("pnlObjectSummary"));
    auto* summaryLayout = new QVBoxLayout(pnlObjectSummary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    pnlObjectSummaryHead = plainLabel(QStringLiteral("Database Summary"), pnlObjectSummary, "pnlObjectSummaryHead");
    pnlObjectSummaryHead->setContentsMargins(4, 2, 4, 2);
    summaryLayout->addWidget(pnlObjectSummaryHead);
    sgObjectSummary = makeGrid("sgObjectSummary", pnlObjectSummary, summaryModel_);
    summaryLayout->addWidget(sgObjectSummary, 1);
    // Stays hidden until ShowObjectSummary has something to say in it, so an empty line takes no
    // room below the grid.
    pnlObjectSummaryLeftOut = plainLabel(QString(), pnlObjectSummary, "pnlObjectSummaryLeftOut");
    pnlObjectSummaryLeftOut->setContentsMargins(4, 2, 4, 2);
    pnlObjectSummaryLeftOut->setTextFormat(Qt::PlainText);
    pnlObjectSummaryLeftOut->setWordWrap(true);
    pnlObjectSummaryLeftOut->hide();
    summaryLayout->addWidget(pnlObjectSummaryLeftOut);

    pnlProperties = createPanel("pnlProperties", "pnlPropertiesHead", QStringLiteral("Properties"),
                                &stPropertiesSchemaName, &stPropertiesObjectName, &imageObjectTypeProperties,
                                "imageObjectTypeProperties", &pnlPropertiesHead);
    stPropertiesSchemaName->setObjectName(QStringLiteral("stPropertiesSchemaName"));
    stPropertiesObjectName->setObjectName(QStringLiteral("stPropertiesObjectName"));
    // createPanel does not hand out the caption label. It creates that label last, and child order
    // is creation order, so the last direct QLabel child of the head is the caption.
    stPropertiesCaption = pnlPropertiesHead->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).last();
    stPropertiesCaption->setObjectName(QStringLiteral("stPropertiesCaption"));
    sgProperties = makeGrid("sgProperties", pnlProperties, propertiesModel_);
    pnlProperties->layout()->addWidget(sgProperties);

    pnlTextDiffs =
        createPanel("pnlTextDiffs", "pnlTextDiffsHead", QStringLiteral("Text Diffs"), &stTextDiffsSchemaName,
                    &stTextDiffsObjectName, &imageObjectTypeTextDiffs, "imageObjectTypeTextDiffs", &pnlTextDiffsHead);
    stTextDiffsCaption = pnlTextDiffsHead->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).last();
    stTextDiffsCaption->setObjectName(QStringLiteral("stTextDiffsCaption"));
    wbDiffs = new QTextBrowser(pnlTextDiffs);
    wbDiffs->setObjectName(QStringLiteral("wbDiffs"));
    // A click on a link must not replace the shown comparison with another document.
    wbDiffs->setOpenLinks(false);
    pnlTextDiffs->layout()->addWidget(wbDiffs);

    pnlObjectsList =
        createPanel("pnlObjectsList", "pnlObjectsListHead", QStringLiteral("Object Type"), &stObjectsListSchemaName,
                    &stObjectsListObjectName, &imageObjectTypeFolder, "imageObjectTypeFolder", &pnlObjectsListHead);
    dgObjectsList = makeGrid("dgObjectsList", pnlObjectsList, objectsListModel_);
    pnlObjectsList->layout()->addWidget(dgObjectsList);
    // Direct labels of the head in creation order: 0 "Schema:", 1 schema name, 2 "Name:", 3 object
    // name, 4 image, 5 caption. Index 2 is thus the "Name:" label, which ShowObjectsList hides
    // together with the name.
    stObjectsListObjectLabel = pnlObjectsListHead->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(2);
    stObjectsListCaption = pnlObjectsListHead->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).last();
    const CommonResources* resources = context_.commonResources.get();
    // A view does not own its delegate, so the grid is made its parent. The header's paint
    // function captures the same pointer, and both live as long as the grid.
    auto* propertiesDelegate = new PropertyGridDelegate(resources, propertyGrid_, sgProperties);
    sgProperties->setItemDelegate(propertiesDelegate);
    sgProperties->setHorizontalHeader(new DeltaGridHeader(
        [propertiesDelegate](QPainter* painter, const QRect& cell, int column, const QString&) {
            propertiesDelegate->paintHeader(painter, cell, column);
        },
        sgProperties));
    auto* summaryDelegate = new SummaryGridDelegate(resources, sgObjectSummary);
    sgObjectSummary->setItemDelegate(summaryDelegate);
    sgObjectSummary->setHorizontalHeader(new DeltaGridHeader(
        [summaryDelegate](QPainter* painter, const QRect& cell, int column, const QString& text) {
            summaryDelegate->paintHeader(painter, cell, column, text);
        },
        sgObjectSummary));
    // The selected node is looked up at each call instead of being stored, so the delegate never
    // holds a pointer to a node that has been cleared.
    dgObjectsList->setItemDelegate(new ObjectsListDelegate(
        resources, [this]() -> const NavNode* { return navigatorModel_->node(tvNavigator->currentIndex()); },
        dgObjectsList));
    dgObjectsList->setHorizontalHeader(
        new DeltaGridHeader([](QPainter* painter, const QRect& cell, int column,
                               const QString&) { ObjectsListDelegate::paintHeader(painter, cell, column); },
                            dgObjectsList));
    // Double-clicks name their grid row as the pages count it, the header being row 0.
    connect(sgObjectSummary, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { sgObjectSummaryDblClick(index.row() + 1); });
    connect(dgObjectsList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { dgObjectsListDblClick(index.row() + 1); });

    // A stacked widget makes the first page added its current one, so "current" alone does not
    // mean "showing". Hiding every panel here starts the frame with no page, the state that
    // currentDetailPage reports as dpNone.
    for (QWidget* panel : {pnlObjectSummary, pnlProperties, pnlTextDiffs, pnlObjectsList}) {
        pnlDetails->addWidget(panel);
        panel->hide();
    }

    // Fixes the order in the splitter: navigator at 0, details at 1. The collapsible and stretch
    // calls below address the panes by these positions; extra width goes to the details.
    splView->addWidget(tvNavigator);
    splView->addWidget(pnlDetails);
    splView->setCollapsible(0, false);
    splView->setCollapsible(1, false);
    splView->setStretchFactor(0, 0);
    splView->setStretchFactor(1, 1);
    splView->setSizes({kNavigatorWidth, 1000});
    layout->addWidget(pnlBody, 1);
}

// Builds a panel with its head row and returns it; the caller adds the content below through the
// panel's layout. All the output pointers are written without a check, so none may be null. The
// order in which the labels are created is a contract: callers find the caption and the "Name:"
// label by position.
QWidget* TDeltaViewFrame::createPanel(const char* name, const char* headName, const QString& caption,
                                      QLabel** schemaName, QLabel** objectName, QLabel** image, const char* imageName,
                                      QWidget** head)
{
    auto* panel = new QWidget(pnlDetails);
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    *head = new QWidget(panel);
    (*head)->setObjectName(QString::fromLatin1(headName));
    auto* headLayout = new QHBoxLayout(*head);
    headLayout->setContentsMargins(4, 2, 4, 2);
    headLayout->addWidget(plainLabel(QStringLiteral("Schema:"), *head));
    *schemaName = plainLabel(QString(), *head);
    headLayout->addWidget(*schemaName);
    headLayout->addSpacing(12);
    headLayout->addWidget(plainLabel(QStringLiteral("Name:"), *head));
    *objectName = plainLabel(QString(), *head);
    headLayout->addWidget(*objectName);
    // The blank stays here when the name is hidden.
    headLayout->addStretch(1);
    *image = new QLabel(*head);
    (*image)->setObjectName(QString::fromLatin1(imageName));
    (*image)->setFixedSize(16, 16);
    headLayout->addWidget(*image);
    headLayout->addWidget(plainLabel(caption, *head));
    layout->addWidget(*head);
    return panel;
}

// Ownership passes to model_. The frame's methods ask for the delta again at each use, since a
// pointer kept here could outlive it.
void TDeltaViewFrame::SetDelta(std::unique_ptr<delta::DatabaseDelta> delta)
{
    model_.SetDelta(std::move(delta));
}

// The title is cleared because it names the two compared sides. Asking for dpNone hides the
// visible panel and, where it has a model, empties that too.
void TDeltaViewFrame::CloseDelta()
{
    model_.CloseDelta();
    txtTitle->clear();
    ShowDetailPage(DetailPage::dpNone);
}

void TDeltaViewFrame::ApplyPresentation()
{
    model_.ApplyPresentation();
}

void TDeltaViewFrame::SetHeadingCaption(const std::wstring& leftTitle, const std::wstring& rightTitle)
{
    // Titles "A" and "B" give "  A  <==>  B". The label is plain text, so the angle brackets
    // appear as written.
    txtTitle->setText(QString::fromStdWString(L"  " + leftTitle + L"  <==>  " + rightTitle));
}

void TDeltaViewFrame::CreateDiffsReport()
{
    if (GetDelta() == nullptr) {
        context_.messages->show(MessageType::Error, L"You must have differences in order to report them.",
                                mbOK | mbHelp, kHelpNoDifferencesToReport);
        return;
    }
    // The launcher is optional: without one the command ends here silently.
    if (reports_)
        reports_->CreateDiffsReport(*this);
}

// Expands the current node and everything below it. Children are created on demand and the view's
// expand calls do not fetch missing ones, so buildBelow must first create the whole subtree.
void TDeltaViewFrame::ExpandSelected()
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid())
        return;
    // Painting stays off until the end, so the tree is redrawn once and not after each insertion
    // and expansion.
    tvNavigator->setUpdatesEnabled(false);
    buildBelow(current);
    // Below the root, the one top node, that is the whole tree: the view expands all of it in one layout pass,
    // where the recursive expansion takes each node on its own.
    if (!current.parent().isValid() && tvNavigator->model()->rowCount() == 1)
        tvNavigator->expandAll();
    else
        tvNavigator->expandRecursively(current);
    tvNavigator->setUpdatesEnabled(true);
}

// Depth first: fetches a node's children until the model has no more to give, then does the same
// for each child. The loop ends only if canFetchMore turns false once the rows are there.
void TDeltaViewFrame::buildBelow(const QModelIndex& index)
{
    QAbstractItemModel* model = tvNavigator->model();
    while (model->canFetchMore(index))
        model->fetchMore(index);
    for (int row = 0; row < model->rowCount(index); ++row)
        buildBelow(model->index(row, 0, index));
}

void TDeltaViewFrame::CollapseSelected()
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid())
        return;
    tvNavigator->setUpdatesEnabled(false);
    // Collapsing the top node first takes its descendants out of view, so the collapses that
    // follow act on rows that are no longer laid out.
    tvNavigator->collapse(current);
    QAbstractItemModel* model = tvNavigator->model();
    // Qt has no recursive collapse: every expanded descendant is collapsed on its own.
    std::vector<QModelIndex> pending{current};
    // For A with child B and grandchild C the stack goes A, then B, then C. Nothing is fetched, so
    // only nodes already built are visited. Reopening A later shows B closed.
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        tvNavigator->collapse(index);
        for (int row = 0; row < model->rowCount(index); ++row)
            pending.push_back(model->index(row, 0, index));
    }
    tvNavigator->setUpdatesEnabled(true);
}

// Reveals one panel and hides the other three, so that isHidden stays a reliable sign of which
// page is showing. It fills nothing: the caller must have put the content in place. A value
// outside the listed pages changes nothing.
void TDeltaViewFrame::ShowDetailPage(DetailPage page)
{
    QWidget* panel = nullptr;
    switch (page) {
    case DetailPage::dpNone:
        ResetDetailPanels();
        return;
    case DetailPage::dpSummary:
        panel = pnlObjectSummary;
        break;
    case DetailPage::dpProperties:
        panel = pnlProperties;
        break;
    case DetailPage::dpObjectsList:
        panel = pnlObjectsList;
        break;
    case DetailPage::dpTextDiffs:
        panel = pnlTextDiffs;
        break;
    }
    if (panel == nullptr)
        return;
    for (QWidget* other : {pnlObjectSummary, pnlProperties, pnlTextDiffs, pnlObjectsList})
        if (other != panel)
            other->hide();
    pnlDetails->setCurrentWidget(panel);
    // Needed even when the panel is already the current one: ResetDetailPanels hides a panel
    // without changing the stack's current page, and setCurrentWidget then has no effect.
    panel->show();
}

void TDeltaViewFrame::tvNavigatorChange(const NavNode* node)
{
    // Must come before the dispatch, which may fill the property grid under these flags.
    propertyGrid_.setPresentationFlags(GetPresentationFlags());
    // An empty result leaves the present page alone, unlike dpNone, which hides it.
    if (const auto page = dispatcher_.tvNavigatorChange(node))
        ShowDetailPage(*page);
}

DetailPage TDeltaViewFrame::ShowObjectSummary(const NavNode* node)
{
    // The orvo:: prefix is required: inside the class the bare name would find this member
    // function and not the free one that collects the page.
    const auto page = orvo::ShowObjectSummary(GetDelta(), node);
    if (!page)
        return DetailPage::dpNone;
    pnlObjectSummaryHead->setText(page->caption);
    const QString leftOut = leftOutSummary(GetDelta());
    pnlObjectSummaryLeftOut->setText(leftOut);
    pnlObjectSummaryLeftOut->setVisible(!leftOut.isEmpty());
    // Read before setPage, which brings the columns. Too few columns means the view has no widths
    // of ours yet, so they are set once. While the seven columns remain, widths the user has
    // dragged survive a move to another node.
    const bool layOut = summaryModel_->columnCount() < kFrameSummaryColumns;
    summaryModel_->setPage(std::move(*page));
    if (layOut) {
        sgObjectSummary->setColumnWidth(0, kSummaryFirstWidth);
        for (int column = 1; column < kFrameSummaryColumns; ++column)
            sgObjectSummary->setColumnWidth(column, kSummaryCountWidth);
    }
    sgObjectSummary->setCurrentIndex(summaryModel_->index(0, 0));
    sgObjectSummary->viewport()->update();
    return DetailPage::dpSummary;
}

// Copies what the page builder left in propertyGrid_ into the head labels and the grid view. It
// has to run after a successful fill, as FramePages does for PageFill::Filled.
void TDeltaViewFrame::ShowPropertyPage()
{
    stPropertiesSchemaName->setText(util::toQString(propertyGrid_.getSchemaName()));
    stPropertiesObjectName->setText(util::toQString(propertyGrid_.getObjectName()));
    setImage(imageObjectTypeProperties, propertyGrid_.getImageIndex());
    stPropertiesCaption->setText(util::toQString(propertyGrid_.getCaption()));
    // Comes before the widths are applied, because a column must exist in the view before it can
    // be sized.
    propertiesModel_->refresh();
    std::vector<int> widths = propertyGrid_.columnWidths();
    if (propertyGrid_.getLayout() == PropertyGridLayout::Property && widths.size() > 1) {
        // The widths suit a smaller font: the right-aligned header and labels would be drawn as "#" characters
        // where they do not fit, so their column also fits them in the grid's own font.
        const QFontMetrics metrics = sgProperties->fontMetrics();
        const auto fit = [&metrics](const std::wstring& text) {
            return metrics.horizontalAdvance(util::toQString(text)) + kWidenExtra;
        };
        // Cells are counted from the second grid column, so cells[0] is drawn in column 1 under
        // header text 1. The maximum only ever widens: a label measuring 100 needs 100 +
        // kWidenExtra, and a column already wider than that keeps its width.
        widths[1] = std::max(widths[1], fit(propertyGrid_.headerTexts()[1]));
        for (const PropertyGridRow& row : propertyGrid_.rows())
            if (!row.cells.empty())
                widths[1] = std::max(widths[1], fit(row.cells[0]));
    }
    for (std::size_t column = 0; column < widths.size(); ++column)
        sgProperties->setColumnWidth(static_cast<int>(column), widths[column]);
    sgProperties->viewport()->update();
    // Shows the panel at once. The dpProperties that FramePages then returns may lead to a second
    // call, which changes nothing.
    ShowDetailPage(DetailPage::dpProperties);
}

// Without a delta the options are null, and the page builder has to cope with that.
PropertyPageContext TDeltaViewFrame::propertyPageContext() const
{
    PropertyPageContext pageContext;
    pageContext.options = GetDelta() != nullptr ? GetDelta()->getOptions() : nullptr;
    pageContext.presentationFlags = GetPresentationFlags();
    const TApplicationSettings* settings = context_.settings.get();
    // Both functions read the setting when called, not now, so the settings object must outlive
    // the context. With no settings the defaults are cautious: passwords are cloaked and mappings
    // for grants are not shown.
    pageContext.cloakDbLinkPasswords = [settings] {
        return settings == nullptr || settings->getCloakDbLinkPasswords();
    };
    pageContext.showMappingsForGrants = [settings] {
        return settings != nullptr && settings->getShowMappingsForGrants();
    };
    return pageContext;
}

DetailPage TDeltaViewFrame::currentDetailPage() const
{
    QWidget* panel = pnlDetails->currentWidget();
    // isHidden reports an explicit hide of the panel itself. isVisible would also be false while
    // the frame or its window is not on screen, and a chosen page would then be taken for none.
    if (panel == nullptr || panel->isHidden())
        return DetailPage::dpNone;
    if (panel == pnlObjectSummary)
        return DetailPage::dpSummary;
    if (panel == pnlProperties)
        return DetailPage::dpProperties;
    if (panel == pnlObjectsList)
        return DetailPage::dpObjectsList;
    if (panel == pnlTextDiffs)
        return DetailPage::dpTextDiffs;
    return DetailPage::dpNone;
}

DetailPage TDeltaViewFrame::ShowObjectsList(const NavNode* node)
{
    const auto page = orvo::ShowObjectsList(node);
    if (!page)
        return DetailPage::dpNone;
    // Label and name are hidden as a pair; the stretch in the head takes up the freed space, so
    // the image and caption stay at the right.
    stObjectsListObjectLabel->setVisible(page->showObjectName);
    stObjectsListObjectName->setVisible(page->showObjectName);
    stObjectsListSchemaName->setText(page->schemaName);
    stObjectsListObjectName->setText(page->objectName);
    stObjectsListCaption->setText(page->caption);
    setImage(imageObjectTypeFolder, niFolderOpen);
    // Same scheme as in ShowObjectSummary: the two widths are set only when the model had no
    // columns before this page.
    const bool layOut = objectsListModel_->columnCount() < 2;
    objectsListModel_->setNode(page->node, page->rowCount());
    if (layOut) {
        dgObjectsList->setColumnWidth(0, kListStateWidth);
        dgObjectsList->setColumnWidth(1, kListNameWidth);
    }
    dgObjectsList->setCurrentIndex(objectsListModel_->index(0, 1));
    dgObjectsList->viewport()->update();
    return DetailPage::dpObjectsList;
}

// Takes a row counted from 1, so row 3 reads model row 2. Summary rows are matched to the node's
// children by text, not by position, and the children are fetched first in case the node was never
// opened. With no match the selection stays; a match selects the child, and that shows its page.
void TDeltaViewFrame::sgObjectSummaryDblClick(int row)
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid() || row < 1 || row > summaryModel_->rowCount())
        return;
    const QString name = summaryRowName(summaryModel_->index(row - 1, 0).data().toString());
    if (navigatorModel_->canFetchMore(current))
        navigatorModel_->fetchMore(current);
    for (int at = 0; at < navigatorModel_->rowCount(current); ++at) {
        const QModelIndex child = navigatorModel_->index(at, 0, current);
        if (navigatorModel_->node(child)->text() == name) {
            tvNavigator->setCurrentIndex(child);
            return;
        }
    }
}

// Here position is enough: list row 1 is the current node's child 0, so the list must keep the
// order of the navigator's children. Rows outside the children already built are ignored.
void TDeltaViewFrame::dgObjectsListDblClick(int row)
{
    const QModelIndex current = tvNavigator->currentIndex();
    if (!current.isValid() || row < 1 || row - 1 >= navigatorModel_->rowCount(current))
        return;
    tvNavigator->setCurrentIndex(navigatorModel_->index(row - 1, 0, current));
}

DetailPage TDeltaViewFrame::ShowSourceText(const NavNode& node)
{
    ShowTextDiffs(orvo::ShowSourceText(node), node.state());
    return DetailPage::dpTextDiffs;
}

void TDeltaViewFrame::ShowTextDiffs(const SourceTexts& texts, NavState state)
{
    // Made on first use and then kept. It takes the place of the options' comparison when there is
    // no delta, and it is always passed as the separate exact comparison.
    if (!exactTextCompare_)
        exactTextCompare_ = std::make_unique<diff::TextCompare>(0);
    const delta::DeltaOptions* options = GetDelta() != nullptr ? GetDelta()->getOptions() : nullptr;
    // Without settings the texts go to the right pane.
    const int method = context_.settings ? context_.settings->getCodeDiffsDisplayMethod() : cdmRightPane;
    const TextDiffsPlan plan =
        orvo::ShowTextDiffs(texts, state, method, options != nullptr ? options->getTextCompare() : *exactTextCompare_,
                            *exactTextCompare_, options != nullptr ? options->getSchemaMappings() : nullptr);
    setImage(imageObjectTypeTextDiffs, niTextPart);
    stTextDiffsSchemaName->setText(plan.schemaHeading);
    stTextDiffsObjectName->setText(plan.objectHeading);
    stTextDiffsCaption->setText(util::toQString(texts.caption));
    {
        // The block limits the cursor object's life to preparing the texts; it is gone before the
        // panel is shown.
        const HourglassCursor wait;
        if (plan.message)
            ShowMessagePage(wbDiffs, plan.message->stateClass, plan.message->text);
        switch (plan.show) {
        case TextDiffsShow::BrowserPage:
            // Both texts are dereferenced here and for the external viewer, so a plan that chooses
            // either must come with an old and a new text.
            ShowDiffsInBrowser(context_, plan.firstTitle, plan.secondTitle, texts.caption, *plan.textCompare,
                               *texts.oldText, *texts.newText);
            break;
        case TextDiffsShow::ExternalViewer:
            ShowDiffsInExternalViewer(context_, plan.ignoreCase, plan.ignoreBlankLines, plan.spacesMode,
                                      plan.oldExtension, *texts.oldText, plan.newExtension, *texts.newText);
            break;
        case TextDiffsShow::RenderedPage:
            ShowRenderedTextDiffs(wbDiffs, plan, texts);
            break;
        case TextDiffsShow::Nothing:
            break;
        }
    }
    ShowDetailPage(DetailPage::dpTextDiffs);
}

// Comments have no panel of their own: they borrow the text differences panel, so head, image and
// browser are all overwritten here.
void TDeltaViewFrame::ShowCommentText(const std::wstring& schemaName, const std::wstring& objectName,
                                      const std::wstring& referenceComment, const std::wstring& workingComment,
                                      int kindCode, NavState state, const std::wstring& kindWord,
                                      const std::wstring& columnName)
{
    const CommentTextPage page = orvo::ShowCommentText(schemaName, objectName, referenceComment, workingComment,
                                                       kindCode, state, kindWord, columnName);
    setImage(imageObjectTypeTextDiffs, niComment);
    stTextDiffsSchemaName->setText(page.schemaName);
    stTextDiffsObjectName->setText(page.objectName);
    stTextDiffsCaption->setText(page.caption);
    LoadTextIntoBrowser(wbDiffs, page.page);
    ShowDetailPage(DetailPage::dpTextDiffs);
}

DetailPage TDeltaViewFrame::ShowCommentNode(const NavNode& node)
{
    const auto source = orvo::ShowCommentNode(node);
    // A node without comment data keeps the current page, whereas the summary and the objects list
    // answer dpNone in that case.
    if (!source)
        return currentDetailPage();
    ShowCommentText(source->schemaName, source->objectName, source->referenceComment, source->workingComment,
                    source->kindCode, source->state, source->kindWord, source->columnName);
    return DetailPage::dpTextDiffs;
}

void TDeltaViewFrame::setImage(QLabel* label, int image) const
{
    // With no resources, or an index that is negative or past the end, the label gets an empty
    // pixmap, which also removes the image of the previous node. With 40 icons, 39 is the last
    // index that gives a picture.
    const std::vector<QIcon>* icons = context_.commonResources ? &context_.commonResources->ilDbObjects : nullptr;
    label->setPixmap(icons != nullptr && image >= 0 && static_cast<std::size_t>(image) < icons->size()
                         ? (*icons)[static_cast<std::size_t>(image)].pixmap(16, 16)
                         : QPixmap());
}

// Empties only the models of panels that are showing. A panel that ShowDetailPage hid in favour of
// another keeps its old content, which is why ClearNavigator clears the objects list on its own.
void TDeltaViewFrame::ResetDetailPanels()
{
    if (!pnlObjectSummary->isHidden()) {
        pnlObjectSummary->hide();
        summaryModel_->clear();
    }
    if (!pnlProperties->isHidden()) {
        pnlProperties->hide();
        propertiesModel_->clear();
    }
    if (!pnlTextDiffs->isHidden())
        pnlTextDiffs->hide();
    if (!pnlObjectsList->isHidden()) {
        pnlObjectsList->hide();
        objectsListModel_->clear();
    }
}

void TDeltaViewFrame::ClearNavigator()
{
    // The objects list points at nodes: it lets go of them first, shown or not.
    objectsListModel_->clear();
    tvNavigator->setUpdatesEnabled(false);
    navigatorModel_->clear();
    tvNavigator->setUpdatesEnabled(true);
    // The selection handler ignores an invalid index, so clearing the tree does not empty the
    // panels by itself.
    ResetDetailPanels();
}

// Rebuilds the tree for the present delta, or for none, where the root is the "No differences"
// node. The first level is fetched before expanding so that there is something to open. Selecting
// the root comes last, because it triggers tvNavigatorChange and so shows the root's page.
void TDeltaViewFrame::BuildRootNode()
{
    navigatorModel_->rebuild(model_.GetDelta(), model_.GetPresentationFlags());
    const QModelIndex root = navigatorModel_->rootIndex();
    // "No differences" stands alone, without the lines of a tree.
    tvNavigator->setRootIsDecorated(model_.GetDelta() != nullptr);
    if (navigatorModel_->canFetchMore(root))
        navigatorModel_->fetchMore(root);
    tvNavigator->expand(root);
    tvNavigator->setCurrentIndex(root);
}

// Makes the node under the pointer current on a right press, so Expand and Collapse in the context
// menu act on the node that was clicked. A press on empty space leaves the selection alone. The
// event is passed on, so the view still handles the press.
bool TDeltaViewFrame::eventFilter(QObject* watched, QEvent* event)
{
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

// Passes the notice to the main window; the frame changes nothing of its own here, nor in
// DeltaClosed.
void TDeltaViewFrame::DeltaChanged()
{
    window_.DeltaChanged();
}

void TDeltaViewFrame::DeltaClosed()
{
    window_.DeltaClosed();
}

} // namespace orvo
