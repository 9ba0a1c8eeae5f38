// The schema browser: one schema model as a navigator tree and a details pane, with its commands.
#pragma once

#include "app/SchemaBrowser.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlPrivColl.h"
#include "foundation/sql/Identifier.h"
#include "workspace/DbViewServices.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace orvo::schema {
class Cluster;
class Database;
class DatabaseLink;
class DdlGenerator;
class Directory;
class Index;
class LOBStorage;
class Library;
class MatView;
class SchemaObject;
class Sequence;
class StoredPackage;
class StoredProc;
class Synonym;
class Table;
class TableConstraint;
class Trigger;
class UDT;
class UniqueConstraint;
class View;
} // namespace orvo::schema

namespace orvo {

class AppContext;
class ConstraintsGridModel;
class DbViewHost;
class DetailGridView;
class GrantsGridModel;
class IndexColumnsGridModel;
class LobStorageGridModel;
class ReferencedByGridModel;
class TabColumnsGridModel;
class TabIndexesGridModel;
class ViewColumnsGridModel;
class NavigatorModel;
class ProgressThread;
enum class ProgressResult : int;
class PropertyListWidget;

/// The DDL content of an archive: every kind and constraint, grants, comments, partitioning and LOB
/// storage; no block attributes, storage or placement clauses and no link passwords.
inline constexpr schema::DdlContentMask kDdlArchiveMask =
    ((schema::DdlContentForceViews << 1) - 1) &
    ~(schema::DdlContentStartWithLastNumber | schema::DdlContentBlockAttributes | schema::DdlContentSegmentStorage |
      schema::DdlContentPlacement | schema::DdlContentDrop);
static_assert(kDdlArchiveMask == 0x0000FB1BFFFFFFFFULL);

/// The navigator keeps at least this width.
inline constexpr int kNavigatorMinWidth = 100;

class TDbViewFrame : public QWidget, public SchemaBrowser {
    Q_OBJECT
public:
    /// The frame starts Empty. The host is the window that shows the frame.
    TDbViewFrame(AppContext& context, std::unique_ptr<DbViewHost> host, DbViewServices services,
                 QWidget* parent = nullptr);
    /// Clears first, so that the navigator lets go of the model before it is deleted.
    ~TDbViewFrame() override;

    // SchemaBrowser
    QWidget* widget() override { return this; }
    schema::Database* GetDatabase() const override { return database_.get(); }
    bool Capture() override;
    bool ReloadSnapshot() override;
    bool OpenSnapshotFile() override;
    bool SaveSnapshot() override;
    void ClearDatabase() override;
    bool GenerateDdl() override;
    bool CreateSchemaReport() override;
    void CreateDdlArchive() override;
    void ExpandNode() override;
    void CollapseNode() override;
    bool CloseQuery() override;
    std::wstring GetTitle() const override;
    int GetSessionNumber() const override { return static_cast<int>(captureSession_); }

    bool CaptureSchema();
    bool QueryClear();
    bool CanReload() const;
    /// Discards the model without telling the window and without a question.
    void Clear();
    /// Takes the model and shows it.
    void SetDatabase(std::unique_ptr<schema::Database> database);

    void SetTitle(const std::wstring& text);
    const std::wstring& GetSnapshotFile() const { return snapshotFile_; }
    /// Also shows the folder part and the file part of the path.
    void SetSnapshotFile(const std::wstring& path);
    const std::wstring& GetSnapshotDisplayName() const { return snapshotDisplayName_; }
    void SetSnapshotDisplayName(const std::wstring& name) { snapshotDisplayName_ = name; }
    bool GetModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    /// The main window's status text.
    void showStatus(const std::wstring& text);
    unsigned GetCaptureSession() const { return captureSession_; }
    unsigned GetCaptureOptions() const { return captureOptions_; }
    const std::set<sql::Identifier>& GetCaptureSchemas() const { return captureSchemas_; }
    schema::DdlGenerator* GetDdlGenerator() const { return ddlGenerator_.get(); }
    schema::SchemaObject* GetSelectedObject() const { return selectedObject_; }
    NavigatorModel* navigatorModel() const { return navigatorModel_; }

    /// Completion callbacks of the capture and load workers; the argument is the frame.
    static void CaptureDone(ProgressThread* worker, ProgressResult result, void* argument);
    static void LoadDone(ProgressThread* worker, ProgressResult result, void* argument);

    // Navigator handlers.
    void tvNavigatorChange(const QModelIndex& index);
    static bool splitterNavCanResize(int newSize) { return newSize >= kNavigatorMinWidth; }

    // Details dispatch.
    void ShowDatabaseDetails(schema::Database* database);
    void ShowDirectory(schema::Directory* directory);
    void ShowLibrary(schema::Library* library);
    void ShowDatabaseLink(schema::DatabaseLink* link);
    void ShowSynonym(schema::Synonym* synonym);
    void ShowSequence(schema::Sequence* sequence);
    void ShowCluster(schema::Cluster* cluster);
    void ShowTable(schema::Table* table);
    void ShowView(schema::View* view);
    void ShowMatView(schema::MatView* matView);
    void ShowType(schema::UDT* type);
    void ShowPackage(schema::StoredPackage* package);
    /// Functions and procedures.
    void ShowStoredProc(schema::StoredProc* proc);
    void ShowIndex(schema::Index* index);
    void ShowTrigger(schema::Trigger* trigger);
    void ShowObjectImage(int kindCode);
    /// The sub-pages of the Indexes page for the index row selected; null clears them.
    void ShowIndexDetails(schema::Index* index);
    void pcObjectDetailsChange();

    // Builders and fillers of the pages.
    void ShowDirectoryProperties();
    void ShowLibraryProperties();
    void ShowDatabaseLinkProperties();
    void ShowSynonymProperties();
    void ShowSequenceProperties();
    void ShowClusterProperties();
    void ShowTableProperties();
    void ShowViewProperties();
    void ShowMatViewProperties();
    void ShowStoredProcProperties();
    void ShowPackageProperties();
    void ShowTypeProperties();
    void ShowTriggerProperties();
    void ShowIndexProperties(schema::Index* index, bool showBaseObject);
    void FillTableColumnsGrid();
    void FillViewColumnsGrid();
    void FillConstraintsGrid();
    void FillIndexesGrid();
    void FillLobStorageGrid();
    void ShowDirectoryGrants();
    void ShowLibraryGrants();
    void ShowSequenceGrants();
    void ShowTableGrants();
    void ShowViewGrants();
    void ShowProgramUnitGrants();
    void ShowDdlScript();

    // The detail grids and what choosing one of their rows shows; rows are the models' (from 0).
    void FillGrantsGrid();
    /// Null empties the list.
    void ShowLobStorageProperties(schema::LOBStorage* storage);
    void ShowIndexColumns(schema::Index* index);
    /// Null hides the details panel.
    void ShowConstraintDetails(schema::TableConstraint* constraint);
    void FillReferencedByGrid(schema::UniqueConstraint* key);
    /// The visible one of the three group boxes fills the details panel.
    void AlignConstraintDetailBoxes();
    void dgTabColumnsSelectCell(int row);
    void dgViewColumnsSelectCell(int row);
    void dgLOBStorageSelectCell(int row);
    void dgTabIndexesSelectCell(int row);
    void dgConstraintsSelectCell(int row);
    /// The chosen constraint's row from 1; 0 when the list is empty.
    int GetConstraintRow() const { return selectedConstraintRow_; }

    // Script page handlers.
    /// Both buttons: the strip and the option panel swap visibility.
    void btnShowDdlOptionsClick();
    void cbDropClick();
    void cbNotNullsClick();
    /// "Checks", "UKs" and "FKs".
    void cbEnabledBoxClick(int box);
    void cbCreateClick();
    void menuDdlScriptPopup();
    void miCopy1Click();
    void miSelectAll1Click();
    void miSaveAs1Click();
    /// The save dialog's proposed name for the script shown.
    const std::wstring& GetScriptFileName() const { return scriptFileName_; }

    /// The application's plain box (OK only) with a caption; tests replace it.
    std::function<void(const QString& text, const QString& caption)> applicationMessageBox;

    // Controls, named as the handlers use them.
    QWidget* pnlHeading;
    QLabel* txtTitle;
    QWidget* pnlTitleFiller;
    QWidget* pnlBody;
    QSplitter* splitterNav;
    QTreeView* tvNavigator;
    QWidget* pnlDetails;
    QWidget* pnlDBDetails;
    QLineEdit* edDatabaseName;
    QLineEdit* edServerType;
    QLineEdit* edServerVersion;
    QLineEdit* edExtractedBy;
    QLineEdit* edExtractTimestamp;
    QLineEdit* edArchiveName;
    QLineEdit* edLocation;
    QLineEdit* edFileName;
    QLineEdit* edDatabaseCharSetName;
    QLineEdit* edNationalCharSetName;
    QWidget* pnlObjectDetails;
    QWidget* pnlObjectDetailsHead;
    QLabel* imageObjectType;
    QLabel* stObjectName;
    QTabWidget* pcObjectDetails;
    /// The pages in ObjectDetailPage order.
    std::array<QWidget*, 13> pages{};
    QSplitter* splitterTableComment;
    QGroupBox* gbTableComment;
    QPlainTextEdit* memoTableComment;
    // The label/value lists of the Properties, Storage and Overflow pages and of the index sub-pages.
    PropertyListWidget* vleObjectProperties;
    PropertyListWidget* vleSegAttributes;
    PropertyListWidget* vleOverflow;
    QTabWidget* pcIndexDetails;
    PropertyListWidget* vleIndexProperties;
    PropertyListWidget* vleIndexStorage;
    QWidget* pnlScriptMain;
    QToolButton* btnShowDdlOptions;
    QWidget* pnlScriptOptions;
    QToolButton* btnHideDdlOptions;
    /// The Script page's option boxes in ScriptOptionBox order.
    std::array<QCheckBox*, 23> scriptOptions{};
    QPlainTextEdit* memoScript;
    DetailGridView* dgTabColumns;
    QSplitter* splTabColumns;
    QGroupBox* gbTabColComment;
    QPlainTextEdit* memoTabColComment;
    DetailGridView* dgViewColumns;
    QSplitter* splViewColumns;
    QGroupBox* gbViewColComment;
    QPlainTextEdit* memoViewColComment;
    DetailGridView* dgLOBStorage;
    QSplitter* splLOBStorage;
    PropertyListWidget* vleLOBStorage;
    DetailGridView* dgGrants;
    DetailGridView* dgTabIndexes;
    QSplitter* splIndexes1;
    DetailGridView* dgIndexColumns;
    DetailGridView* dgConstraints;
    QSplitter* splConstraints1;
    QWidget* pnlConstraintDetails;
    QGroupBox* gbRefTable;
    QLineEdit* edRefTableName;
    QLineEdit* edRefConstraintName;
    QLineEdit* edRefColumns;
    QLineEdit* edUpdateAction;
    QLineEdit* edDeleteAction;
    QGroupBox* gbSearchCondition;
    QPlainTextEdit* memoSearchCondition;
    QGroupBox* gbReferencedBy;
    DetailGridView* dgReferencedBy;
    QMenu* menuDdlScript;
    QAction* miCopy1;
    QAction* miSelectAll1;
    QAction* miSaveAs1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createDatabaseDetails();
    QWidget* createObjectDetails();
    QWidget* createScriptPage();
    void createIndexSubPages(QWidget* page);
    void createGridPages();
    /// Lets go of every row the grids show.
    void clearDetailGrids();
    /// Steps 1 to 6 of every show operation.
    void beginShowObject(schema::SchemaObject* object, int kindCode, int imageIndex);
    /// Steps 8 and 9.
    void endShowObject(int kindCode);
    void expandBelow(const QModelIndex& index);
    void collapseBelow(const QModelIndex& index);
    std::uint32_t ticks() const;
    /// Runs the worker under the progress dialog with that caption; 3 when there is none.
    ProgressResult runWorker(const std::wstring& caption, std::unique_ptr<ProgressThread> worker,
                             void (*done)(ProgressThread*, ProgressResult, void*));

    AppContext& context_;
    std::unique_ptr<DbViewHost> host_;
    DbViewServices services_;
    NavigatorModel* navigatorModel_;

    std::wstring snapshotDisplayName_;
    std::wstring snapshotFile_;
    bool modified_ = false;
    std::unique_ptr<schema::Database> database_;
    unsigned captureSession_ = 0;
    std::unique_ptr<schema::DdlGenerator> ddlGenerator_;
    unsigned captureOptions_ = 0;
    std::set<sql::Identifier> captureSchemas_;
    schema::SchemaObject* selectedObject_ = nullptr;
    // The rows of the detail grids.
    schema::DdlPrivColl grantRows_;
    std::vector<schema::TableConstraint*> constraintRows_;
    std::vector<schema::Index*> indexRows_;
    std::vector<schema::TableConstraint*> referencingRows_;
    std::vector<schema::LOBStorage*> lobStorageRows_;
    int selectedConstraintRow_ = 0;
    int selectedIndexRow_ = 0;
    int selectedLobStorageRow_ = 0;
    std::wstring scriptFileName_;
    TabColumnsGridModel* tabColumnsModel_ = nullptr;
    ViewColumnsGridModel* viewColumnsModel_ = nullptr;
    LobStorageGridModel* lobStorageModel_ = nullptr;
    GrantsGridModel* grantsModel_ = nullptr;
    TabIndexesGridModel* tabIndexesModel_ = nullptr;
    IndexColumnsGridModel* indexColumnsModel_ = nullptr;
    ConstraintsGridModel* constraintsModel_ = nullptr;
    ReferencedByGridModel* referencedByModel_ = nullptr;
    QVBoxLayout* constraintDetailsLayout_ = nullptr;
    /// The page last chosen per kind; null until one was chosen.
    std::array<QWidget*, 14> rememberedPages_{};
};

} // namespace orvo
