#include "app/MainFormParts.h"

#include "app/AppContext.h"
#include "app/CompareWizard.h"
#include "app/DeltaPresentation.h"
#include "app/DeltaView.h"
#include "app/MessageService.h"
#include "app/SchemaBrowser.h"
#include "app/SyncWizard.h"
#include "app/TMainForm.h"
#include "delta/DatabaseDelta.h"

#include <QLabel>
#include <QMenu>

namespace orvo {

namespace {

// A schema page without a browser: it holds no model and its commands do nothing.
class DefaultSchemaBrowser : public SchemaBrowser {
public:
    DefaultSchemaBrowser(TMainForm& window, QWidget* page)
        : label_(new QLabel(QStringLiteral("There is no snapshot in this view."), page))
    {
        label_->setAlignment(Qt::AlignCenter);
        // Without this policy Qt does not emit customContextMenuRequested, and the popup below
        // would never open.
        label_->setContextMenuPolicy(Qt::CustomContextMenu);
        // The label is also the context object of the connection, so deleting it drops the lambda
        // and its captured this. The position arrives in label coordinates, while popup() wants
        // screen coordinates.
        QObject::connect(label_, &QWidget::customContextMenuRequested, label_, [&window, this](const QPoint& at) {
            window.SchemaBrowserPopup->popup(label_->mapToGlobal(at));
        });
    }
    // The page is the label's Qt parent and would delete it too. The browser must therefore go
    // before the page; the label then takes itself off the page's list of children.
    ~DefaultSchemaBrowser() override { delete label_; }

    QWidget* widget() override { return label_; }
    schema::Database* GetDatabase() const override { return nullptr; }
    bool Capture() override { return false; }
    bool ReloadSnapshot() override { return false; }
    bool OpenSnapshotFile() override { return false; }
    // Reports success, unlike the capture and load commands: with no model there is nothing to
    // lose, so a caller that saves first can go on.
    bool SaveSnapshot() override { return true; }
    void ClearDatabase() override {}
    bool GenerateDdl() override { return false; }
    bool CreateSchemaReport() override { return false; }
    void CreateDdlArchive() override {}
    void ExpandNode() override {}
    void CollapseNode() override {}
    bool CloseQuery() override { return true; }
    std::wstring GetTitle() const override { return std::wstring(); }
    int GetSessionNumber() const override { return 0; }

private:
    QLabel* label_;
};

// A differences page without a view: it holds no delta and its commands do nothing.
class DefaultDeltaView : public DeltaView {
public:
    DefaultDeltaView(TMainForm& window, QWidget* page) : widget_(new QWidget(page))
    {
        widget_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget_, &QWidget::customContextMenuRequested, widget_,
                         [&window, this](const QPoint& at) { window.DeltaViewPopup->popup(widget_->mapToGlobal(at)); });
    }
    // The same order holds as for the label above: this view must be destroyed before its page.
    ~DefaultDeltaView() override { delete widget_; }

    QWidget* widget() override { return widget_; }
    delta::DatabaseDelta* GetDelta() const override { return nullptr; }
    // The delta is taken over and destroyed with the unnamed parameter, so GetDelta() stays null
    // and a raw pointer kept by the caller would dangle. Destroying it needs the full
    // DatabaseDelta type, hence the include.
    void SetDelta(std::unique_ptr<delta::DatabaseDelta>) override {}
    void ClearDelta() override {}
    void CreateDiffsReport() override {}
    void ExpandNode() override {}
    void CollapseNode() override {}
    void ApplyPresentation() override {}
    void SetHeadingCaption(const std::wstring&, const std::wstring&) override {}
    void SetLargeComparison(bool) override {}

private:
    QWidget* widget_;
};

// Checks that both models are there, then says in the status bar that there is no comparison.
class DefaultCompareWizard : public CompareWizard {
public:
    DefaultCompareWizard(AppContext& context, TMainForm& window) : context_(context), window_(window) {}

    // No comparison is ever made here, so none can be reported as fit for synchronizing.
    bool GetComparedSyncCompatible() const override { return false; }
    void ClearSchemaMappings() override {}
    void RunComparison() override
    {
        // One absent model is enough for the warning: with a working snapshot but no reference,
        // the box appears and the status bar keeps its text.
        if (window_.GetWorkingDatabase() == nullptr || window_.GetReferenceDatabase() == nullptr) {
            context_.messages->show(
                MessageType::Warning,
                L"You must instantiate both the working and reference snapshots before viewing differences", mbOK, 0);
            return;
        }
        window_.SetStatusText(L"Comparing snapshots is not built yet.");
    }

private:
    AppContext& context_;
    TMainForm& window_;
};

// Leaves both models alone; its one effect is the status text.
class DefaultSyncWizard : public SyncWizard {
public:
    explicit DefaultSyncWizard(TMainForm& window) : window_(window) {}
    void Run() override { window_.SetStatusText(L"Synchronizing is not built yet."); }

private:
    TMainForm& window_;
};

class DefaultDeltaPresentation : public DeltaPresentation {
public:
    explicit DefaultDeltaPresentation(TMainForm& window) : window_(window) {}
    bool Execute() override
    {
        window_.SetStatusText(L"The presentation dialog is not built yet.");
        // No dialog was shown and no setting changed, so there is nothing for the caller to apply.
        return false;
    }

private:
    TMainForm& window_;
};

} // namespace

// The compare wizard's factory captures the context by reference, so the context must outlive the
// returned parts and every wizard made from them. The other factories capture nothing.
MainFormParts defaultMainFormParts(AppContext& context)
{
    MainFormParts parts;
    // The unnamed index is ignored, so the working and the reference page get the same kind of
    // browser.
    parts.schemaBrowser = [](TMainForm& window, QWidget* page, int) -> std::unique_ptr<SchemaBrowser> {
        return std::make_unique<DefaultSchemaBrowser>(window, page);
    };
    parts.deltaView = [](TMainForm& window, QWidget* page) -> std::unique_ptr<DeltaView> {
        return std::make_unique<DefaultDeltaView>(window, page);
    };
    parts.compareWizard = [&context](TMainForm& window) -> std::unique_ptr<CompareWizard> {
        return std::make_unique<DefaultCompareWizard>(context, window);
    };
    parts.syncWizard = [](TMainForm& window) -> std::unique_ptr<SyncWizard> {
        return std::make_unique<DefaultSyncWizard>(window);
    };
    parts.deltaPresentation = [](TMainForm& window) -> std::unique_ptr<DeltaPresentation> {
        return std::make_unique<DefaultDeltaPresentation>(window);
    };
    return parts;
}

} // namespace orvo
