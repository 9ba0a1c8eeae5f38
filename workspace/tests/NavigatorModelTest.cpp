// The lazy navigator tree over the sample models.
#include "workspace/NavigatorModel.h"
#include "app/CommonResources.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/SampleModel.h"
#include "testsupport/SnapshotModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using orvo::NavigatorModel;
using orvo::sql::Identifier;

// Drives NavigatorModel over sample databases and checks its captions, images, order and lazy
// loading, partly through a real QTreeView. Children appear only once their parent is fetched:
// find() and fetchAll() fetch as they go down, while captions() reads just the rows already there,
// so a test fetches a node before listing it. The model's nodes hand out plain pointers into the
// database, so each test creates the database before the model and it outlives the model's use of
// it.
QStringList captions(const NavigatorModel& model, const QModelIndex& parent)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(parent); ++row)
        list << model.caption(model.index(row, 0, parent));
    return list;
}

// Fetches the parent's children if that is still due, then returns the first row whose caption
// matches exactly. The node found is not itself fetched. A miss records a failure without stopping
// the test and returns an invalid index, which a model takes as the top level.
QModelIndex find(NavigatorModel& model, const QModelIndex& parent, const QString& caption)
{
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        if (model.caption(model.index(row, 0, parent)) == caption)
            return model.index(row, 0, parent);
    ADD_FAILURE() << "no node " << caption.toStdString();
    return QModelIndex();
}

// Depth first; the row count is read after the fetch, so new rows are visited too. An invalid
// index starts above the root and so covers the whole tree.
void fetchAll(NavigatorModel& model, const QModelIndex& parent)
{
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        fetchAll(model, model.index(row, 0, parent));
}

/// A core schema named so, its tables created in the order given.
void addCoreSchema(orvo::schema::Database& database, const wchar_t* name, std::initializer_list<const wchar_t*> tables)
{
    auto schema = orvo::schema::Schema::create(&database);
    schema->setName(Identifier(name));
    schema->setType(orvo::schema::Schema::kCore);
    // The unique_ptr gives up the schema here and is null afterwards, which is why the tables
    // below are created through the database, by schema name.
    database.addSchema(schema.release());
    for (const wchar_t* table : tables)
        database.createTable(Identifier(name), Identifier(table));
}

class Navigator : public testing::Test {
protected:
    // Models keep its address, so it lives in the fixture and outlasts those a test creates. Each
    // test gets a fresh fixture, so images replaced in one do not reach the next.
    orvo::CommonResources resources;
};

// At namespace scope because a Qt message handler is a plain function pointer and cannot capture a
// local list.
std::vector<QString> warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings.push_back(text);
}

TEST_F(Navigator, modelTesterReportsNothingOverAFullExpansion)
{
    for (const auto& build :
         {std::function(orvo::testsupport::buildSampleModel), std::function(orvo::testsupport::buildSnapshotModel)}) {
        std::unique_ptr<orvo::schema::Database> database = build();
        NavigatorModel model(&resources);
        // Emptied for each database, so that a failure names the one that caused it.
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        model.setDatabase(database.get());
        {
            // Attached after the first reset: the tester fetches while it checks a reset, which it then reports.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
            fetchAll(model, QModelIndex());
            // Done while the tester is attached, so the reset to an empty tree is checked as well.
            // The tester then goes before the old handler returns, which keeps all its reports in
            // the list.
            model.clear();
        }
        qInstallMessageHandler(previous);
        // The streamed part is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    }
}

TEST_F(Navigator, listsOnlyCoreSchemasInIdentifierOrderUnderTheDatabase)
{
    auto database = orvo::testsupport::buildSampleModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    const QModelIndex root = model.rootIndex();
    EXPECT_EQ(model.imageIndex(root), orvo::kNavDatabase);
    EXPECT_EQ(model.object(root), database.get());
    // Nothing was fetched before this, so the schemas must already be in place when setDatabase()
    // returns.
    EXPECT_EQ(captions(model, root), (QStringList{"HR", "PUBLIC", "SCOTT", "SYS"}));
    EXPECT_EQ(model.imageIndex(model.index(0, 0, root)), orvo::kNavSchema);
}

// The database gets a service name only, so the root's caption has to fall back to it.
TEST_F(Navigator, rootShowsTheServiceNameWhenTheDatabaseHasNoName)
{
    auto database = orvo::schema::Database::create();
    database->setServiceName(L"orcl.local");
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    EXPECT_EQ(model.caption(model.rootIndex()), QStringLiteral("orcl.local"));
}

TEST_F(Navigator, foldersFollowTheFixedOrderAndOnlyForKindsHeld)
{
    auto database = orvo::testsupport::buildSnapshotModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    const QModelIndex app = find(model, model.rootIndex(), QStringLiteral("APP"));
    // find() fetched the root's rows to reach APP, not the folders below APP.
    model.fetchMore(app);
    EXPECT_EQ(captions(model, app),
              (QStringList{"Libraries", "Database Links", "Synonyms", "Views", "Materialized Views", "Sequences",
                           "Types", "Clusters", "Tables", "Functions", "Procedures", "Packages", "Indexes", "Triggers",
                           "Schema Triggers"}));
    const QModelIndex sys = find(model, model.rootIndex(), QStringLiteral("SYS"));
    model.fetchMore(sys);
    EXPECT_EQ(captions(model, sys), (QStringList{"Directories", "Database Triggers"}))
        << "an event trigger is not listed again among the triggers on tables and views";

    // The three trigger folders differ in caption but share one kind. Each shows the folder image
    // itself, while the objects inside show the trigger image.
    for (const QModelIndex& folder :
         {find(model, sys, QStringLiteral("Database Triggers")), find(model, app, QStringLiteral("Triggers")),
          find(model, app, QStringLiteral("Schema Triggers"))}) {
        EXPECT_EQ(model.imageIndex(folder), orvo::kNavFolder);
        EXPECT_EQ(model.folderKind(folder), orvo::kNavTrigger);
        model.fetchMore(folder);
        // Must stop the test when the folder is empty, since the next line reads its first row.
        ASSERT_GT(model.rowCount(folder), 0);
        EXPECT_EQ(model.imageIndex(model.index(0, 0, folder)), orvo::kNavTrigger);
    }
    EXPECT_EQ(captions(model, find(model, sys, QStringLiteral("Database Triggers"))), QStringList{"DB_STARTUP"});
    EXPECT_EQ(captions(model, find(model, app, QStringLiteral("Schema Triggers"))), QStringList{"APP_LOGON"});
}

TEST_F(Navigator, functionsAndProceduresKeepTheirOwnImages)
{
    auto database = orvo::testsupport::buildSnapshotModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    const QModelIndex app = find(model, model.rootIndex(), QStringLiteral("APP"));
    // The inner find() loads the schema's folders and returns one; the outer one loads that
    // folder's objects.
    EXPECT_EQ(model.imageIndex(find(model, find(model, app, QStringLiteral("Functions")), QStringLiteral("GET_SAL"))),
              orvo::kNavFunction);
    EXPECT_EQ(
        model.imageIndex(find(model, find(model, app, QStringLiteral("Procedures")), QStringLiteral("RAISE_SAL"))),
        orvo::kNavProcedure);
}

/// An image of one colour, so that a picture of the tree tells the images apart.
QIcon solid(QRgb colour)
{
    QPixmap pixmap(16, 16);
    // QColor ignores the alpha of a QRgb and makes the colour opaque, so 0xD02020 is painted as
    // 0xFFD02020, the value rowShows() compares with.
    pixmap.fill(QColor(colour));
    return QIcon(pixmap);
}

/// Whether the row of the node shows a pixel of that colour.
bool rowShows(QTreeView& view, const QModelIndex& index, QRgb colour)
{
    const QImage picture = view.viewport()->grab().toImage();
    // Given in viewport coordinates, the same as the picture's. A node that is not visible has an
    // empty rectangle, so the loop does not run and the answer is false.
    const QRect row = view.visualRect(index);
    // Scans the full width of the row and wants an exact match; a tinted or blended pixel does not
    // count.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == (colour | 0xFF000000U))
                return true;
    return false;
}

TEST_F(Navigator, aSelectedFolderShowsTheOpenFolderImage)
{
    constexpr QRgb kClosed = 0xD02020;
    constexpr QRgb kOpen = 0x20B020;
    resources.ilDbObjects[orvo::kNavFolder] = solid(kClosed);
    resources.ilDbObjects[orvo::kNavFolderOpen] = solid(kOpen);
    auto database = orvo::testsupport::buildSnapshotModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    QTreeView view;
    view.setModel(&model);
    view.resize(300, 400);
    const QModelIndex app = find(model, model.rootIndex(), QStringLiteral("APP"));
    // Both levels must be open, or the folders would have no row on screen to look at.
    view.expand(model.rootIndex());
    view.expand(app);
    const QModelIndex tables = find(model, app, QStringLiteral("Tables"));
    const QModelIndex views = find(model, app, QStringLiteral("Views"));
    // Asked before anything is selected: the model only says which image a node would take, and a
    // schema keeps its own.
    EXPECT_EQ(model.selectedImageIndex(tables), orvo::kNavFolderOpen);
    EXPECT_EQ(model.selectedImageIndex(app), orvo::kNavSchema);
    EXPECT_EQ(model.data(tables, NavigatorModel::SelectedImageRole).toInt(), orvo::kNavFolderOpen);

    view.setCurrentIndex(tables);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(rowShows(view, tables, kOpen));
    EXPECT_FALSE(rowShows(view, tables, kClosed));
    EXPECT_TRUE(rowShows(view, views, kClosed));
    EXPECT_FALSE(rowShows(view, views, kOpen));

    // Moving the selection shows that the first folder goes back to the closed image, not just
    // that the second one opens.
    view.setCurrentIndex(views);
    QApplication::processEvents();
    EXPECT_TRUE(rowShows(view, tables, kClosed));
    EXPECT_TRUE(rowShows(view, views, kOpen));
}

TEST_F(Navigator, emptySchemaShowsNoExpandArrow)
{
    auto database = orvo::schema::Database::create();
    addCoreSchema(*database, L"EMPTY", {});
    addCoreSchema(*database, L"FULL", {L"T1"});
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    const QModelIndex empty = find(model, model.rootIndex(), QStringLiteral("EMPTY"));
    // EMPTY has not been fetched, so the model must know beforehand that there is nothing to load.
    // FULL, equally unfetched, must still answer yes.
    EXPECT_FALSE(model.hasChildren(empty));
    EXPECT_FALSE(model.canFetchMore(empty));
    EXPECT_TRUE(model.hasChildren(find(model, model.rootIndex(), QStringLiteral("FULL"))));
}

TEST_F(Navigator, objectsSortByLocaleCaptionNotByIdentifierOrder)
{
    auto database = orvo::schema::Database::create();
    addCoreSchema(*database, L"APP", {L"ZETA", L"alpha", L"Mid"});
    // Makes sure the two orders really differ for these names; otherwise the check below could
    // pass with identifier order.
    ASSERT_TRUE(Identifier(L"ZETA") < Identifier(L"alpha"));
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    const QModelIndex tables =
        find(model, find(model, model.rootIndex(), QStringLiteral("APP")), QStringLiteral("Tables"));
    model.fetchMore(tables);
    EXPECT_EQ(captions(model, tables), (QStringList{"alpha", "Mid", "ZETA"}));
}

TEST_F(Navigator, collapsingAndExpandingAgainAddsNothing)
{
    auto database = orvo::testsupport::buildSnapshotModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    QTreeView view;
    view.setModel(&model);
    view.show();
    const QModelIndex app = find(model, model.rootIndex(), QStringLiteral("APP"));
    view.expand(model.rootIndex());
    view.expand(app);
    const QModelIndex tables = find(model, app, QStringLiteral("Tables"));
    view.expand(tables);
    QCoreApplication::processEvents();
    const int folders = model.rowCount(app);
    const int tableCount = model.rowCount(tables);
    // With no tables the comparison at the end would prove nothing.
    ASSERT_GT(tableCount, 0);
    view.collapse(tables);
    view.collapse(app);
    // The second expansion must find the rows already loaded; fetching again would raise the
    // counts taken above.
    view.expand(app);
    view.expand(tables);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(app), folders);
    EXPECT_EQ(model.rowCount(tables), tableCount);
}

TEST_F(Navigator, clearingDropsEveryNodeBeforeTheModelGoes)
{
    auto database = orvo::testsupport::buildSampleModel();
    NavigatorModel model(&resources);
    model.setDatabase(database.get());
    fetchAll(model, QModelIndex());
    model.clear();
    // The model outlives the database here, so a node kept past clear() would point at a destroyed
    // object when the calls below run.
    database.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.rootIndex().isValid());
}

} // namespace
