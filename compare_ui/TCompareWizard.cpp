#include "compare_ui/TCompareWizard.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/DeltaView.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/SchemaBrowser.h"
#include "app/TMainForm.h"
#include "app/UiException.h"
#include "app/UiText.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/CompareWizardRules.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/ObjectRenamesPage.h"
#include "compare_ui/SchemaMappingPage.h"
#include "delta/CompareOptions.h"
#include "delta/DatabaseDelta.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <exception>
#include <utility>

namespace orvo {

namespace {

constexpr int kHelpBothSnapshots = 308;
constexpr int kHelpUnknownException = 500;
constexpr int kHelpStdException = 501;
constexpr int kHelpUiException = 502;

} // namespace

TCompareWizard::TCompareWizard(AppContext& context, TMainForm& window)
    : QDialog(&window), context_(context), window_(window), compare_(&delta::DatabaseDelta::compare)
{
    setObjectName(QStringLiteral("CompareWizard"));
    setWindowTitle(QStringLiteral("Compare Databases"));
    setModal(true);
    setFixedSize(480, 573);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setFixedHeight(525);
    optionsPage = new CompareOptionsPageWidget(*context.messages, *context.commonResources, pages);
    optionsPage->model().bindEnforcementSnapshot(FOptionsBeforeEnforcement);
    mappingPage = new SchemaMappingPage(context, pages);
    renamesPage = new ObjectRenamesPage(pages);
    pages->addWidget(optionsPage);
    pages->addWidget(mappingPage);
    pages->addWidget(renamesPage);
    layout->addWidget(pages);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setAutoDefault(false);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    buttons->addStretch(1);
    btnBack = button("btnBack", QStringLiteral("< Back"));
    btnNext = button("btnNext", QStringLiteral("Next >"));
    btnFinish = button("btnFinish", QStringLiteral("Finish"));
    btkCancel = button("btkCancel", QStringLiteral("Cancel"));
    btnHelp = button("btnHelp", QStringLiteral("Help"));
    layout->addLayout(buttons);

    connect(btnBack, &QPushButton::clicked, this, &TCompareWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TCompareWizard::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(btkCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TCompareWizard::btnHelpClick);
    connect(pages, &QStackedWidget::currentChanged, this, &TCompareWizard::pagesPageChanged);
    connect(mappingPage, &SchemaMappingPage::mappingChanged, this, &TCompareWizard::pagesPageChanged);
    pagesPageChanged();
}

TCompareWizard::~TCompareWizard() = default;

bool TCompareWizard::GetEnforceSyncOptions() const
{
    return optionsPage->GetEnforceSyncOptions();
}

void TCompareWizard::WriteOptionsPage(const delta::CompareOptions& options)
{
    optionsPage->WriteOptionsPage(options);
    // Forces again what the file's other options may have changed; the snapshot stays.
    optionsPage->model().ApplySyncEnforcement();
}

void TCompareWizard::GetOptionsToSave(delta::CompareOptions& options) const
{
    optionsPage->model().GetOptionsToSave(options);
}

void TCompareWizard::ResetSchemaMappings()
{
    mappingPage->ResetSchemaMappings();
}

bool TCompareWizard::Run()
{
    SchemaBrowser* working = window_.GetWorkingView();
    SchemaBrowser* reference = window_.GetReferenceView();
    if (working == nullptr || reference == nullptr || working->GetDatabase() == nullptr ||
        reference->GetDatabase() == nullptr) {
        context_.messages->show(
            MessageType::Error,
            L"You must instantiate both the working and reference snapshots before viewing differences", mbOK | mbHelp,
            kHelpBothSnapshots);
        return false;
    }
    FWorkingDatabase = working->GetDatabase();
    FReferenceDatabase = reference->GetDatabase();

    if (exec() != QDialog::Accepted)
        return false;
    StoreCompareOptions();

    const std::uint32_t start = context_.clock->milliseconds();
    bool done = false;
    std::wstring failure;
    int failureHelp = 0;
    {
        HourglassCursor hourglass;
        window_.SetProgressPosition(0);
        window_.ShowProgressBar();
        try {
            DeltaView* view = window_.GetDeltaView();
            view->ClearDelta();
            window_.ShowDifferences();
            CompareProgressContext progress{[this](int position) { window_.SetProgressPosition(position); }, 0};
            view->SetDelta(compare_(&CompareProgress, &progress, FWorkingDatabase, FReferenceDatabase, FDeltaOptions));
            view->SetHeadingCaption(working->GetTitle(), reference->GetTitle());
            done = true;
        } catch (const UiException& error) {
            failure = error.message();
            failureHelp = kHelpUiException;
        } catch (const std::exception& error) {
            failure = util::toStdWString(QString::fromUtf8(error.what()));
            failureHelp = kHelpStdException;
        } catch (...) {
            failure = L"Unknown exception raised.";
            failureHelp = kHelpUnknownException;
        }
        window_.HideProgressBar();
    }
    if (!done) {
        context_.messages->show(MessageType::Error, failure, mbOK | mbHelp, failureHelp);
        return false;
    }
    const std::uint32_t elapsed = Clock::elapsed(start, context_.clock->milliseconds());
    window_.SetStatusText(L"Comparison completed [ " + util::toStdWString(util::secondsText(elapsed)) + L" seconds ]");
    return true;
}

void TCompareWizard::StoreCompareOptions()
{
    delta::CompareOptions options;
    optionsPage->ReadOptionsPage(options);
    options.normalise();
    FDeltaOptions.setCompareOptions(options);
}

void TCompareWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TCompareWizard::FormShow()
{
    if (mappingPage->ListsEmpty())
        mappingPage->BuildLists(FWorkingDatabase, FReferenceDatabase);
    if (pages->currentIndex() == 0)
        pagesPageChanged();
    else
        pages->setCurrentIndex(0);
    optionsPage->ShowFirstNode();
}

void TCompareWizard::done(int result)
{
    QDialog::done(result);
    FormHide();
}

void TCompareWizard::FormHide()
{
    if (result() == QDialog::Accepted)
        mappingPage->BuildSchemaMapping(FDeltaOptions, context_.logStream);
}

void TCompareWizard::btnNextClick()
{
    if (pages->currentIndex() < 2)
        pages->setCurrentIndex(pages->currentIndex() + 1);
}

void TCompareWizard::btnBackClick()
{
    if (pages->currentIndex() > 0)
        pages->setCurrentIndex(pages->currentIndex() - 1);
}

void TCompareWizard::btnHelpClick()
{
    context_.help->showContext(compareWizardHelpContext(pages->currentIndex()));
}

void TCompareWizard::pagesPageChanged()
{
    const CompareWizardButtons buttons = compareWizardButtons(pages->currentIndex(), mappingPage->IsFinishable());
    btnBack->setEnabled(buttons.back);
    btnNext->setEnabled(buttons.next);
    btnFinish->setEnabled(buttons.finish);
}

} // namespace orvo
