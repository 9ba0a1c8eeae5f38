// The frame's detail grids: columns, LOB storage, grants, indexes and constraints, and what choosing a row shows.
#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/UiText.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnObject.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/Library.h"
#include "schema/NotNullConstraint.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProc.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/UniqueConstraint.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "workspace/ConstraintsGridModel.h"
#include "workspace/DetailGridDelegate.h"
#include "workspace/DetailGridView.h"
#include "workspace/GrantsGridModel.h"
#include "workspace/IndexColumnsGridModel.h"
#include "workspace/LobStorageGridModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/PropertyBuilders.h"
#include "workspace/PropertyListWidget.h"
#include "workspace/PropertyText.h"
#include "workspace/ReferencedByGridModel.h"
#include "workspace/TabColumnsGridModel.h"
#include "workspace/TabIndexesGridModel.h"
#include "workspace/ViewColumnsGridModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

// These four heights are the starting sizes of the lower panes. verticalSplitter() uses each once,
// when the page is built, so changing one moves the initial split and not a split that the user
// has since dragged.
constexpr int kIndexDetailsHeight = 183;
constexpr int kConstraintDetailsHeight = 364;
constexpr int kCommentHeight = 90;
constexpr int kLobPropertiesHeight = 200;

// The page must not have a layout yet, because Qt refuses a second one on the same widget. Zero
// margins let the grid or splitter reach the page's edges.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The parent owns the memo. The vertical scroll bar is kept on at all times, so the wrapping width
// does not change when a longer text replaces a shorter one.
QPlainTextEdit* readOnlyMemo(const char* name, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// Returns the box without a parent and hands the memo inside it back through the reference. The
// caller must place the box in a splitter, or give it a parent, to settle who owns it; the memo is
// then deleted along with the box.
QGroupBox* memoBox(const char* name, const char* caption, QPlainTextEdit*& memo, const char* memoName)
{
    auto* box = new QGroupBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    memo = readOnlyMemo(memoName, box);
    layout->addWidget(memo);
    return box;
}

// Takes over both widgets by reparenting them, and is itself parentless until a page layout adopts
// it. The order of the two addWidget() calls matters: the lower part must be widget 1, because
// showLowerPart() looks it up by that index.
QSplitter* verticalSplitter(const char* name, QWidget* top, QWidget* bottom, int bottomHeight)
{
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QString::fromLatin1(name));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    // Height gained or lost when the frame is resized goes to the top pane; the lower one keeps
    // its size as far as it can.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The 1000 is no measured height. QSplitter scales the sizes to the room it really has, so a
    // large first number against, say, 90 simply leaves most of the height to the grid.
    splitter->setSizes({1000, bottomHeight});
    return splitter;
}

/// Shows or hides the lower part of the splitter together with its handle.
void showLowerPart(QSplitter* splitter, bool visible)
{
    // In QSplitter handle(1) is the bar between widgets 0 and 1, while handle(0) is never visible.
    // Hiding the pane and its bar together gives the whole height to the grid.
    splitter->widget(1)->setVisible(visible);
    splitter->handle(1)->setVisible(visible);
}

/// Makes the cell current without running the grid's select handler: the fillers call it themselves.
void setCurrentQuietly(DetailGridView* grid, int row, int column)
{
    {
        // The block covers every listener of the selection model, including the view itself. The
        // view therefore does not hear that the current cell moved, which is why its viewport is
        // updated by hand once the blocker is gone.
        const QSignalBlocker blocker(grid->selectionModel());
        grid->setCurrentCell(row, column);
    }
    grid->viewport()->update();
}

} // namespace

// Builds each page in the same order: model, grid, lower pane, splitter, then the row handler. The
// pages, pcIndexDetails and vleIndexStorage must exist before this runs. No data is loaded here;
// the Fill methods do that for the selected object.
void TDbViewFrame::createGridPages()
{
    // One delegate serves all the grids made here. Qt views do not take ownership of their
    // delegate, so it is created with the frame and not with any single grid.
    auto* delegate = new DetailGridDelegate(context_.commonResources.get(), this);
    const auto makeGrid = [delegate](const char* name, DetailGridModel* model) {
        auto* grid = new DetailGridView(QString::fromLatin1(name));
        grid->setModel(model);
        grid->setItemDelegate(delegate);
        return grid;
    };
    // Must be called after makeGrid(), since setModel() is what creates the selection model being
    // connected. Giving a grid another model later would replace that selection model and leave
    // the handler unconnected. The signal fires when the row changes, not when the user moves
    // between cells of one row.
    const auto onRow = [this](DetailGridView* grid, void (TDbViewFrame::*handler)(int)) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, handler](const QModelIndex& current) {
                    // The current index can become invalid when a grid loses its current cell. The
                    // handlers take a plain row number, so they are not called for that.
                    if (current.isValid())
                        (this->*handler)(current.row());
                });
    };
    // The enumerator's value is used directly as the index, so the pages must be stored in the
    // order of ObjectDetailPage.
    const auto page = [this](ObjectDetailPage which) { return pages[static_cast<std::size_t>(which)]; };

    tabColumnsModel_ = new TabColumnsGridModel(this);
    dgTabColumns = makeGrid("dgTabColumns", tabColumnsModel_);
    gbTabColComment = memoBox("gbTabColComment", "Comment", memoTabColComment, "memoTabColComment");
    splTabColumns = verticalSplitter("splTabColumns", dgTabColumns, gbTabColComment, kCommentHeight);
    pageLayout(page(ObjectDetailPage::TabColumns))->addWidget(splTabColumns);
    onRow(dgTabColumns, &TDbViewFrame::dgTabColumnsSelectCell);

    viewColumnsModel_ = new ViewColumnsGridModel(this);
    dgViewColumns = makeGrid("dgViewColumns", viewColumnsModel_);
    gbViewColComment = memoBox("gbViewColComment", "Comment", memoViewColComment, "memoViewColComment");
    splViewColumns = verticalSplitter("splViewColumns", dgViewColumns, gbViewColComment, kCommentHeight);
    pageLayout(page(ObjectDetailPage::ViewColumns))->addWidget(splViewColumns);
    onRow(dgViewColumns, &TDbViewFrame::dgViewColumnsSelectCell);

    // The model is given the row list once, here. From then on a filler changes the list and calls
    // refresh(), without handing it over again. The grants, index, constraint and referenced-by
    // models work the same way, whereas the two column models are given a table or a view at each
    // fill.
    lobStorageModel_ = new LobStorageGridModel(lobStorageRows_, this);
    dgLOBStorage = makeGrid("dgLOBStorage", lobStorageModel_);
    vleLOBStorage = new PropertyListWidget(QStringLiteral("vleLOBStorage"), 180, 442);
    splLOBStorage = verticalSplitter("splLOBStorage", dgLOBStorage, vleLOBStorage, kLobPropertiesHeight);
    pageLayout(page(ObjectDetailPage::LOBStorage))->addWidget(splLOBStorage);
    onRow(dgLOBStorage, &TDbViewFrame::dgLOBStorageSelectCell);

    grantsModel_ = new GrantsGridModel(grantRows_, this);
    dgGrants = makeGrid("dgGrants", grantsModel_);
    // Grants have no lower pane and no row handler, so the grid goes straight into the page.
    pageLayout(page(ObjectDetailPage::Grants))->addWidget(dgGrants);

    tabIndexesModel_ = new TabIndexesGridModel(indexRows_, this);
    dgTabIndexes = makeGrid("dgTabIndexes", tabIndexesModel_);
    // Shares the row list with the index grid above it, but also needs to be told which index is
    // shown, through setIndex() and setIndexRow(). Both must be kept in step with the chosen row.
    indexColumnsModel_ = new IndexColumnsGridModel(indexRows_, this);
    dgIndexColumns = makeGrid("dgIndexColumns", indexColumnsModel_);
    // Columns goes in front of the tabs already present, yet the storage tab is the one opened
    // first. setCurrentWidget() works only if vleIndexStorage is already a page of this tab
    // widget.
    pcIndexDetails->insertTab(0, dgIndexColumns, QStringLiteral("Columns"));
    pcIndexDetails->setCurrentWidget(vleIndexStorage);
    splIndexes1 = verticalSplitter("splIndexes1", dgTabIndexes, pcIndexDetails, kIndexDetailsHeight);
    pageLayout(page(ObjectDetailPage::Indexes))->addWidget(splIndexes1);
    onRow(dgTabIndexes, &TDbViewFrame::dgTabIndexesSelectCell);

    constraintsModel_ = new ConstraintsGridModel(constraintRows_, this);
    dgConstraints = makeGrid("dgConstraints", constraintsModel_);
    // Has no parent until verticalSplitter() takes it below. It holds three boxes, of which
    // ShowConstraintDetails() makes one visible according to the constraint type.
    pnlConstraintDetails = new QWidget;
    pnlConstraintDetails->setObjectName(QStringLiteral("pnlConstraintDetails"));
    constraintDetailsLayout_ = new QVBoxLayout(pnlConstraintDetails);
    constraintDetailsLayout_->setContentsMargins(0, 0, 0, 0);

    gbRefTable = new QGroupBox(QStringLiteral("References"), pnlConstraintDetails);
    gbRefTable->setObjectName(QStringLiteral("gbRefTable"));
    auto* references = new QFormLayout(gbRefTable);
    const auto refEdit = [this, references](const char* name, const char* label) {
        auto* edit = new QLineEdit(gbRefTable);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        // The field takes the button colour as its background, which sets it apart from one that
        // can be edited.
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        edit->setPalette(colours);
        references->addRow(QString::fromLatin1(label), edit);
        return edit;
    };
    edRefTableName = refEdit("edRefTableName", "Table");
    edRefConstraintName = refEdit("edRefConstraintName", "Constraint");
    edRefColumns = refEdit("edRefColumns", "Columns");
    edUpdateAction = refEdit("edUpdateAction", "Update Action");
    edDeleteAction = refEdit("edDeleteAction", "Delete Action");
    // Hidden explicitly, so that showing the panel does not bring the box up with it. Only
    // setVisible() in ShowConstraintDetails() does.
    gbRefTable->hide();
    gbSearchCondition = memoBox("gbSearchCondition", "Search Condition", memoSearchCondition, "memoSearchCondition");
    // memoBox() returns a parentless box, so it is attached here; the other two boxes receive the
    // panel in their constructors.
    gbSearchCondition->setParent(pnlConstraintDetails);
    gbSearchCondition->hide();
    gbReferencedBy = new QGroupBox(QStringLiteral("Referenced By"), pnlConstraintDetails);
    gbReferencedBy->setObjectName(QStringLiteral("gbReferencedBy"));
    referencedByModel_ = new ReferencedByGridModel(referencingRows_, this);
    dgReferencedBy = makeGrid("dgReferencedBy", referencedByModel_);
    (new QVBoxLayout(gbReferencedBy))->addWidget(dgReferencedBy);
    // Adds all three boxes to the panel's layout, so it has to come after the last of them is
    // created.
    AlignConstraintDetailBoxes();
    splConstraints1 =
        verticalSplitter("splConstraints1", dgConstraints, pnlConstraintDetails, kConstraintDetailsHeight);
    pageLayout(page(ObjectDetailPage::Constraints))->addWidget(splConstraints1);
    onRow(dgConstraints, &TDbViewFrame::dgConstraintsSelectCell);
}

void TDbViewFrame::AlignConstraintDetailBoxes()
{
    // Hidden boxes take no room: whichever one is shown fills the panel.
    for (QGroupBox* box : {gbRefTable, gbSearchCondition, gbReferencedBy})
        constraintDetailsLayout_->addWidget(box, 1);
}

void TDbViewFrame::clearDetailGrids()
{
    // The schema objects are taken away from these models before any refresh() below, so that the
    // refreshed grids have no table or view to read from.
    tabColumnsModel_->setTable(nullptr);
    viewColumnsModel_->setView(nullptr);
    indexColumnsModel_->setIndex(nullptr);
    indexColumnsModel_->setIndexRow(-1);
    for (DetailGridModel* model :
         std::initializer_list<DetailGridModel*>{tabColumnsModel_, viewColumnsModel_, lobStorageModel_, grantsModel_,
                                                 tabIndexesModel_, constraintsModel_, referencedByModel_}) {
        // Marker rows count from 0, so -1 stands for no marked row.
        model->setMarkerRow(-1);
        model->refresh();
    }
    memoTabColComment->clear();
    memoViewColComment->clear();
    memoSearchCondition->clear();
    vleLOBStorage->rows().clear();
    vleLOBStorage->refresh();
}

// ---- columns

void TDbViewFrame::FillTableColumnsGrid()
{
    dgTabColumns->layOutOnce({16, 25, 221, 150, 55, 100});
    // The cast gives null when the selected object is not a table, and the model then has no table
    // to show.
    tabColumnsModel_->setTable(dynamic_cast<schema::Table*>(selectedObject_));
    setCurrentQuietly(dgTabColumns, 0, 1);
    // setCurrentQuietly() kept the signal from running this handler, so it is called directly.
    // With no columns, row 0 is already out of range and the handler clears the comment left by
    // the previous table.
    dgTabColumnsSelectCell(0);
}

void TDbViewFrame::dgTabColumnsSelectCell(int row)
{
    if (row < 0)
        return;
    tabColumnsModel_->setMarkerRow(row);
    const auto* table = dynamic_cast<schema::Table*>(selectedObject_);
    // Grid rows count from 0 and getColumn() from 1. In a table with three columns, row 2 reads
    // getColumn(3), while row 3 fails the test and clears the memo.
    if (table != nullptr && row < static_cast<int>(table->getColumnCount()))
        SetStringsText(memoTabColComment, table->getColumn(static_cast<unsigned>(row + 1))->getComment());
    else
        memoTabColComment->clear();
}

void TDbViewFrame::FillViewColumnsGrid()
{
    dgViewColumns->layOutOnce({16, 25, 200, 150, 55});
    // Follows the same steps as the table columns: set the object, place the cursor silently, then
    // run the handler for row 0 so the comment matches.
    viewColumnsModel_->setView(dynamic_cast<schema::View*>(selectedObject_));
    setCurrentQuietly(dgViewColumns, 0, 1);
    dgViewColumnsSelectCell(0);
}

void TDbViewFrame::dgViewColumnsSelectCell(int row)
{
    if (row < 0)
        return;
    viewColumnsModel_->setMarkerRow(row);
    const auto* view = dynamic_cast<schema::View*>(selectedObject_);
    // The same shift from row to column number applies here: row 0 shows the comment of
    // getColumn(1). The view is looked up again from selectedObject_, so that must still be the
    // object the grid was filled from.
    if (view != nullptr && row < static_cast<int>(view->getColumnCount()))
        SetStringsText(memoViewColComment, view->getColumn(static_cast<unsigned>(row + 1))->getComment());
    else
        memoViewColComment->clear();
}

// ---- LOB storage

void TDbViewFrame::FillLobStorageGrid()
{
    // Laid out at every fill: dragged widths do not survive the next table.
    dgLOBStorage->layOut({16, 300});
    lobStorageRows_.clear();
    if (const auto* table = dynamic_cast<schema::Table*>(selectedObject_))
        lobStorageRows_.assign(table->getLOBStorages().begin(), table->getLOBStorages().end());
    // The model has to take in the new rows before the marker and the current cell are put on row
    // 0.
    lobStorageModel_->refresh();
    lobStorageModel_->setMarkerRow(0);
    setCurrentQuietly(dgLOBStorage, 0, 1);
    // A table without LOB storage hides the property pane and skips the call below, since front()
    // must not be used on an empty list.
    showLowerPart(splLOBStorage, !lobStorageRows_.empty());
    if (!lobStorageRows_.empty())
        ShowLobStorageProperties(lobStorageRows_.front());
}

void TDbViewFrame::dgLOBStorageSelectCell(int row)
{
    if (row < 0)
        return;
    // The marker moves to any row that is not negative, even one with no storage behind it; only
    // the properties need a real entry.
    lobStorageModel_->setMarkerRow(row);
    if (row < static_cast<int>(lobStorageRows_.size()))
        ShowLobStorageProperties(lobStorageRows_[static_cast<std::size_t>(row)]);
}

// Rebuilds the property list from nothing, so a null storage leaves it empty. Changes to the rows
// are shown by the refresh() at the end.
void TDbViewFrame::ShowLobStorageProperties(schema::LOBStorage* storage)
{
    namespace pt = propertytext;
    PropertyRows& rows = vleLOBStorage->rows();
    rows.clear();
    if (storage != nullptr) {
        rows.set(QStringLiteral("Segment Name"), pt::ident(storage->getSegmentName()));
        rows.set(QStringLiteral("Generated Segment Name?"), pt::flag(storage->isGeneratedName()));
        rows.set(QStringLiteral("Cache"), QString::fromWCharArray(storage->getCacheText()));
        rows.set(QStringLiteral("Chunk"), QString::number(static_cast<std::uint32_t>(storage->getChunk())));
        rows.set(QStringLiteral("Percent Version"), QString::number(storage->getPctVersion().getValue()));
        rows.set(QStringLiteral("Retention"), pt::integer(storage->getRetention()));
        rows.set(QStringLiteral("Free Pools"), pt::integer(storage->getFreePools()));
        rows.set(QStringLiteral("Logging?"), pt::flag(storage->isLogging()));
        rows.set(QStringLiteral("In Row?"), pt::flag(storage->isInRow()));
        // The index is optional. When there is one, its segment attributes are added to the same
        // list as the storage's own properties.
        if (const schema::Index* index = storage->getIndex())
            properties::ShowSegmentAttributes(rows, index->getSegmentAttributes());
    }
    vleLOBStorage->refresh();
}

// ---- grants

void TDbViewFrame::ShowTableGrants()
{
    // A selected object of another type, or none, leaves both the rows and the grid untouched. The
    // view, directory, library and sequence versions behave alike.
    const auto* table = dynamic_cast<schema::Table*>(selectedObject_);
    if (table == nullptr)
        return;
    grantRows_ = schema::DdlPrivColl::build(*table);
    FillGrantsGrid();
}

void TDbViewFrame::ShowViewGrants()
{
    const auto* view = dynamic_cast<schema::View*>(selectedObject_);
    if (view == nullptr)
        return;
    // Tables and views are passed to build() whole, whereas the other objects pass only their own
    // list of grants.
    grantRows_ = schema::DdlPrivColl::build(*view);
    FillGrantsGrid();
}

void TDbViewFrame::ShowDirectoryGrants()
{
    const auto* directory = dynamic_cast<schema::Directory*>(selectedObject_);
    if (directory == nullptr)
        return;
    grantRows_ = schema::DdlPrivColl::build(directory->getGrants());
    FillGrantsGrid();
}

void TDbViewFrame::ShowLibraryGrants()
{
    const auto* library = dynamic_cast<schema::Library*>(selectedObject_);
    if (library == nullptr)
        return;
    grantRows_ = schema::DdlPrivColl::build(library->getGrants());
    FillGrantsGrid();
}

void TDbViewFrame::ShowSequenceGrants()
{
    const auto* sequence = dynamic_cast<schema::Sequence*>(selectedObject_);
    if (sequence == nullptr)
        return;
    grantRows_ = schema::DdlPrivColl::build(sequence->getGrants());
    FillGrantsGrid();
}

// Finds the program whose grants count: a procedure or function is used itself, a package or type
// through its declaration. Other object types return before the rows are touched.
void TDbViewFrame::ShowProgramUnitGrants()
{
    // The type is read straight from the object below, so null must be caught first. The sibling
    // methods need no such test, because dynamic_cast turns null into null.
    if (selectedObject_ == nullptr)
        return;
    const schema::StoredProgram* program = nullptr;
    switch (selectedObject_->getObjectType()) {
    case schema::objtype::kProcedure:
    case schema::objtype::kFunction:
        program = dynamic_cast<schema::StoredProc*>(selectedObject_);
        break;
    case schema::objtype::kPackage:
        if (const auto* package = dynamic_cast<schema::StoredPackage*>(selectedObject_))
            program = package->getDecl();
        break;
    case schema::objtype::kType:
        if (const auto* type = dynamic_cast<schema::UDT*>(selectedObject_))
            program = type->getDecl();
        break;
    default:
        return;
    }
    // Without a specification there is nothing to grant on: the grid never keeps the last object's grants.
    grantRows_ = program != nullptr ? schema::DdlPrivColl::build(program->getGrants()) : schema::DdlPrivColl();
    FillGrantsGrid();
}

// Expects grantRows_ to be set already by one of the Show...Grants methods; it only lays out and
// redraws.
void TDbViewFrame::FillGrantsGrid()
{
    // The fourth width, 180, belongs to column 3 and is repeated in the call below. Change the two
    // together.
    dgGrants->layOutOnce({125, 125, 80, 180, 75});
    // "Column" comes back to its width at every fill; the others keep what the user dragged.
    dgGrants->layOutColumn(3, 180);
    grantsModel_->refresh();
    setCurrentQuietly(dgGrants, 0, 0);
}

// ---- indexes

void TDbViewFrame::FillIndexesGrid()
{
    dgTabIndexes->layOutOnce({16, 150, 210, 100, 50, 40});
    indexRows_.clear();
    if (const auto* table = dynamic_cast<schema::Table*>(selectedObject_)) {
        const schema::TableIndexCntr& indexes = table->getIndexes(true);
        indexRows_.assign(indexes.begin(), indexes.end());
    }
    tabIndexesModel_->refresh();
    tabIndexesModel_->setMarkerRow(0);
    // The index row is set along with the marker, so both grids agree that the first index is
    // chosen.
    indexColumnsModel_->setIndexRow(0);
    setCurrentQuietly(dgTabIndexes, 0, 1);
    // Without indexes the details pane disappears and the method stops before front(), which needs
    // at least one entry.
    showLowerPart(splIndexes1, !indexRows_.empty());
    if (indexRows_.empty())
        return;
    ShowIndexColumns(indexRows_.front());
    ShowIndexDetails(indexRows_.front());
}

void TDbViewFrame::dgTabIndexesSelectCell(int row)
{
    if (row < 0)
        return;
    tabIndexesModel_->setMarkerRow(row);
    indexColumnsModel_->setIndexRow(row);
    // Marker and index row have already moved by now; the columns and details change only if an
    // index stands behind the row.
    if (row >= static_cast<int>(indexRows_.size()))
        return;
    ShowIndexColumns(indexRows_[static_cast<std::size_t>(row)]);
    ShowIndexDetails(indexRows_[static_cast<std::size_t>(row)]);
}

// Called by both the filler and the row handler, each of which sets the index row first. The
// column grid has no row handler of its own, so nothing needs to be called after the cursor is
// placed.
void TDbViewFrame::ShowIndexColumns(schema::Index* index)
{
    dgIndexColumns->layOutOnce({25, 300, 40});
    indexColumnsModel_->setIndex(index);
    setCurrentQuietly(dgIndexColumns, 0, 0);
}

// ---- constraints

void TDbViewFrame::FillConstraintsGrid()
{
    dgConstraints->layOutOnce({16, 201, 85, 300, 55, 62, 58, 60, 38, 35});
    constraintRows_.clear();
    if (const auto* table = dynamic_cast<schema::Table*>(selectedObject_)) {
        // Primary key, unique keys, foreign keys, NOT NULL constraints, checks; each list sorted by name.
        if (schema::PrimaryKey* key = table->getPrimaryKey())
            constraintRows_.push_back(key);
        // A constraint's position in this list is its grid row, so the order of these blocks is
        // the order on screen. With a primary key, one unique key and two foreign keys, they take
        // rows 0, 1, 2 and 3, and NOT NULL constraints start at row 4.
        constraintRows_.insert(constraintRows_.end(), table->getUniqueKeys().begin(), table->getUniqueKeys().end());
        constraintRows_.insert(constraintRows_.end(), table->getForeignKeys().begin(), table->getForeignKeys().end());
        constraintRows_.insert(constraintRows_.end(), table->getNotNullConstraints().begin(),
                               table->getNotNullConstraints().end());
        constraintRows_.insert(constraintRows_.end(), table->getCheckConstraints().begin(),
                               table->getCheckConstraints().end());
    }
    constraintsModel_->refresh();
    // Counts from 1, with 0 meaning that nothing is selected. The marker gets this value minus 1:
    // row 0 for a filled list, and -1, no marker, for an empty one.
    selectedConstraintRow_ = constraintRows_.empty() ? 0 : 1;
    constraintsModel_->setMarkerRow(selectedConstraintRow_ - 1);
    setCurrentQuietly(dgConstraints, 0, 1);
    ShowConstraintDetails(constraintRows_.empty() ? nullptr : constraintRows_.front());
}

void TDbViewFrame::dgConstraintsSelectCell(int row)
{
    // The marker follows the chosen constraint, not the grid's current row.
    if (row < 0 || row >= static_cast<int>(constraintRows_.size()))
        return;
    // Stored counting from 1, as in FillConstraintsGrid(): choosing grid row 2 stores 3.
    selectedConstraintRow_ = row + 1;
    constraintsModel_->setMarkerRow(row);
    ShowConstraintDetails(constraintRows_[static_cast<std::size_t>(row)]);
}

// Null means there is nothing to show and hides the lower pane. Otherwise the constraint type
// decides which box is filled and then made the only visible one; a type not listed leaves the
// boxes as they were.
void TDbViewFrame::ShowConstraintDetails(schema::TableConstraint* constraint)
{
    showLowerPart(splConstraints1, constraint != nullptr);
    if (constraint == nullptr)
        return;
    const auto showOnly = [this](QGroupBox* shown) {
        for (QGroupBox* box : {gbRefTable, gbSearchCondition, gbReferencedBy})
            box->setVisible(box == shown);
    };
    switch (constraint->getConstraintType()) {
    case schema::constrainttype::kNotNull: {
        // Quoted whether or not the column has attributes.
        const QString column =
            constraint->getColumnCount() > 0 ? util::toQString(constraint->getColumn(1)->getQuotedText()) : QString();
        // The condition is composed here from the first column's quoted text. A constraint without
        // columns shows only the fixed part.
        SetStringsText(memoSearchCondition, column + QStringLiteral(" IS NOT NULL"));
        showOnly(gbSearchCondition);
        break;
    }
    case schema::constrainttype::kCheck:
        if (const auto* check = dynamic_cast<schema::CheckConstraint*>(constraint))
            SetStringsText(memoSearchCondition, check->getSearchCondition());
        showOnly(gbSearchCondition);
        break;
    case schema::constrainttype::kPrimaryKey:
    case schema::constrainttype::kUniqueKey:
        // If the cast fails, the key is null and the grid is filled with no rows.
        FillReferencedByGrid(dynamic_cast<schema::UniqueConstraint*>(constraint));
        showOnly(gbReferencedBy);
        break;
    case schema::constrainttype::kForeignKey: {
        const auto* foreignKey = dynamic_cast<schema::ForeignKey*>(constraint);
        // Null when the cast fails or when the foreign key has no referenced key to offer; both
        // cases are handled the same way below.
        const schema::UniqueConstraint* referenced = foreignKey != nullptr ? foreignKey->getReferencedKey() : nullptr;
        QFont font = edRefConstraintName->font();
        // Bold marks a referenced key whose name is generated. The field is reused for every
        // foreign key, so the flag is set both ways; otherwise one generated name would leave
        // later ones bold.
        font.setBold(referenced != nullptr && referenced->isGenerated());
        edRefConstraintName->setFont(font);
        if (referenced != nullptr) {
            edRefTableName->setText(util::displayName(referenced->getSchemaName(), referenced->getTableName()));
            edRefConstraintName->setText(util::toQString(referenced->getName()));
            edRefColumns->setText(util::columnNamesText(referenced->getColumns()));
        } else {
            // Clearing keeps the previous foreign key's target from staying on screen. The two
            // actions below come from the foreign key itself, so they are shown even without a
            // referenced key.
            edRefTableName->clear();
            edRefConstraintName->clear();
            edRefColumns->clear();
        }
        edUpdateAction->setText(foreignKey != nullptr ? QString::fromWCharArray(foreignKey->getUpdateActionText())
                                                      : QString());
        edDeleteAction->setText(foreignKey != nullptr ? QString::fromWCharArray(foreignKey->getDeleteActionText())
                                                      : QString());
        showOnly(gbRefTable);
        break;
    }
    default:
        break;
    }
}

// Lists what refers to the given primary or unique key. The old rows are dropped first, so a null
// key ends in an empty grid and not in the references of the key shown before.
void TDbViewFrame::FillReferencedByGrid(schema::UniqueConstraint* key)
{
    referencingRows_.clear();
    dgReferencedBy->layOutOnce({100, 180, 201, 300});
    if (key != nullptr)
        referencingRows_.assign(key->getRefByColl().begin(), key->getRefByColl().end());
    referencedByModel_->refresh();
    setCurrentQuietly(dgReferencedBy, 0, 0);
}

} // namespace orvo
