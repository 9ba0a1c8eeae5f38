// The differences view: the delta of the last comparison as a navigator tree and one of four detail panels.
#pragma once

#include "app/DeltaView.h"
#include "compare_ui/DeltaViewModel.h"
#include "compare_ui/DetailDispatcher.h"
#include "compare_ui/NavState.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyPageBuilder.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QModelIndex;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTextBrowser;
class QTreeView;

namespace diff {
class TextCompare;
}

namespace orvo {

class AppContext;
class DiffsReportLauncher;
class NavNode;
class NavTreeModel;
class ObjectsListModel;
class PropertyGridTableModel;
class SummaryGridModel;
class TMainForm;
struct SourceTexts;

class TDeltaViewFrame : public QWidget, public DeltaView, private DeltaViewListener {
    Q_OBJECT
public:
    /// A child of the page; reaches the differences report through the launcher.
    TDeltaViewFrame(AppContext& context, TMainForm& window, QWidget* page,
                    std::shared_ptr<DiffsReportLauncher> reports);
    ~TDeltaViewFrame() override;

    // DeltaView, as the main window names it.
    QWidget* widget() override { return this; }
    delta::DatabaseDelta* GetDelta() const override { return model_.GetDelta(); }
    void SetDelta(std::unique_ptr<delta::DatabaseDelta> delta) override;
    void ClearDelta() override { CloseDelta(); }
    void CreateDiffsReport() override;
    void ExpandNode() override { ExpandSelected(); }
    void CollapseNode() override { CollapseSelected(); }
    void ApplyPresentation() override;
    void SetHeadingCaption(const std::wstring& leftTitle, const std::wstring& rightTitle) override;
    void SetLargeComparison(bool large) override { largeComparison_ = large; }

    /// Clears the navigator, discards the delta, empties the heading and hides the details.
    void CloseDelta();
    /// Builds every lazy level below the selected node, then expands it with all its descendants.
    void ExpandSelected();
    void CollapseSelected();
    /// Values other than the five pages do nothing.
    void ShowDetailPage(DetailPage page) override;
    void ResetDetailPanels();
    void ClearNavigator() override;
    /// The bit set of the five DeltaView settings.
    int ReadPresentationFlags() const { return model_.ReadPresentationFlags(); }

    int GetPresentationFlags() const { return model_.GetPresentationFlags(); }
    int GetGroupBy() const { return model_.GetGroupBy(); }
    bool GetLargeComparison() const { return largeComparison_; }
    TMainForm& GetMainForm() const { return window_; }
    /// Shows the detail page of the node selected in the navigator; a null node shows the assertion box.
    void tvNavigatorChange(const NavNode* node);
    /// The summary page of the root or of a kind folder; dpNone for any other node.
    DetailPage ShowObjectSummary(const NavNode* node);
    /// The objects list of a schema node or a component folder; dpNone for any other node.
    DetailPage ShowObjectsList(const NavNode* node);
    /// The rows the property pages fill between InitPropertyGrid and ShowPropertyPage.
    PropertyGridModel& propertyGrid() { return propertyGrid_; }
    /// Shows the heading and the rows of propertyGrid() on the properties page.
    void ShowPropertyPage();
    /// What the property pages read: the comparison's options, the presentation flags and the two settings.
    PropertyPageContext propertyPageContext() const;
    /// The detail page shown now; dpNone when none is.
    DetailPage currentDetailPage() const;
    /// The text page of a text node, compared as the display method says.
    DetailPage ShowSourceText(const NavNode& node);
    /// Fills the text page's heading and wbDiffs under the hourglass, then shows the page.
    void ShowTextDiffs(const SourceTexts& texts, NavState state);
    void ShowCommentText(const std::wstring& schemaName, const std::wstring& objectName,
                         const std::wstring& referenceComment, const std::wstring& workingComment, int kindCode,
                         NavState state, const std::wstring& kindWord, const std::wstring& columnName);
    /// The comment page of a comment node; another shape, or an owner without data, keeps the visible page.
    DetailPage ShowCommentNode(const NavNode& node);
    /// Select the navigator child that a row of the summary or of the objects list stands for.
    void sgObjectSummaryDblClick(int row);
    void dgObjectsListDblClick(int row);
    /// The application's plain message box with an OK button; tests replace it.
    std::function<void(const QString& text, const QString& caption)> applicationMessageBox;

    /// The navigator's nodes.
    NavTreeModel* navigatorModel() const { return navigatorModel_; }
    /// The splitter may leave the navigator no narrower than this.
    static bool splViewCanResize(int newSize) { return newSize >= kNavigatorMinWidth; }
    static constexpr int kNavigatorMinWidth = 100;

    QWidget* pnlHeading;
    QWidget* pnlTitleFiller;
    QLabel* txtTitle;
    QMenu* menuDeltaView;
    QWidget* pnlBody;
    QTreeView* tvNavigator;
    QMenu* menuNav;
    QSplitter* splView;
    QStackedWidget* pnlDetails;

    QWidget* pnlObjectSummary;
    QLabel* pnlObjectSummaryHead;
    /// The objects the captures left out; hidden when there are none.
    QLabel* pnlObjectSummaryLeftOut;
    QTableView* sgObjectSummary;

    QWidget* pnlProperties;
    QWidget* pnlPropertiesHead;
    QLabel* stPropertiesSchemaName;
    QLabel* stPropertiesObjectName;
    QLabel* imageObjectTypeProperties;
    QLabel* stPropertiesCaption;
    QTableView* sgProperties;

    QWidget* pnlTextDiffs;
    QWidget* pnlTextDiffsHead;
    QLabel* stTextDiffsSchemaName;
    QLabel* stTextDiffsObjectName;
    QLabel* imageObjectTypeTextDiffs;
    QLabel* stTextDiffsCaption;
    QTextBrowser* wbDiffs;

    QWidget* pnlObjectsList;
    QWidget* pnlObjectsListHead;
    QLabel* stObjectsListSchemaName;
    QLabel* stObjectsListObjectName;
    QLabel* imageObjectTypeFolder;
    QLabel* stObjectsListObjectLabel;
    QLabel* stObjectsListCaption;
    QTableView* dgObjectsList;

protected:
    /// tvNavigatorMouseDown: a right press selects the node under the pointer before the menu opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createPanel(const char* name, const char* headName, const QString& caption, QLabel** schemaName,
                         QLabel** objectName, QLabel** image, const char* imageName, QWidget** head);
    void BuildRootNode() override;
    void DeltaChanged() override;
    void DeltaClosed() override;
    void buildBelow(const QModelIndex& index);
    /// Shows the ilDbObjects image in a heading's image label.
    void setImage(QLabel* label, int image) const;

    AppContext& context_;
    TMainForm& window_;
    std::shared_ptr<DiffsReportLauncher> reports_;
    NavTreeModel* navigatorModel_;
    SummaryGridModel* summaryModel_;
    PropertyGridTableModel* propertiesModel_;
    ObjectsListModel* objectsListModel_;
    DeltaViewModel model_;
    bool largeComparison_ = false;
    PropertyGridModel propertyGrid_;
    std::unique_ptr<DetailPageBuilder> pageBuilder_;
    DetailDispatcher dispatcher_;
    /// Compares a wrapped working text exactly; made on first use.
    std::unique_ptr<diff::TextCompare> exactTextCompare_;
};

} // namespace orvo
