// The save-snapshot wizard offscreen, saving through the real worker from a frame.
#include "WorkspaceFixture.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/SampleModel.h"
#include "testsupport/Screenshot.h"
#include "workspace/SaveSnapshotWizardService.h"
#include "workspace/TSaveSnapshotWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvo::test {
namespace {

// Returns the same instant on each call, so a test can compare a stored archive timestamp for
// equality instead of allowing for a running clock.
dbi::Timestamp fixedTime()
{
    return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-01-02T03:04:05+00:00");
}

/// Hands the frame to a wizard the test owns, so that the test can reach its controls and its clock.
class OwnedWizard : public SaveSnapshotWizard {
public:
    explicit OwnedWizard(TSaveSnapshotWizard& wizard) : wizard_(wizard) {}
    bool SaveSnapshot(TDbViewFrame& frame) override { return wizard_.SaveSnapshot(&frame); }

private:
    TSaveSnapshotWizard& wizard_;
};

// Swaps the base fixture's frame, which saves through a fake wizard, for one that drives the real
// wizard held here. SaveSnapshot blocks while the wizard is modal, so a test must schedule its
// steps with the helpers below before it calls SaveSnapshot. Only the wizard and the workers are
// set in the services; the other entries keep their defaults.
class SaveSnapshotWizardRun : public FrameFixture {
protected:
    SaveSnapshotWizardRun()
    {
        wizard = std::make_unique<TSaveSnapshotWizard>(context);
        wizard->now = fixedTime;
        DbViewServices services;
        // The service holds just a reference to the wizard, so the wizard has to outlive the frame
        // that owns a share of this service.
        services.saveSnapshotWizard = std::make_shared<OwnedWizard>(*wizard);
        services.workers = workers;
        // The base constructor has already built a frame. It goes before its replacement is made,
        // and host dangles from here until it is pointed at the new fake below.
        frame.reset();
        auto fakeHost = std::make_unique<FakeHost>(events);
        host = fakeHost.get();
        frame = std::make_unique<TDbViewFrame>(context, std::move(fakeHost), services);
        frame->SetDatabase(testsupport::buildSampleModel());
        // Starts out modified, so that a successful save is seen to clear the flag and a cancelled
        // or failed one to leave it.
        frame->SetModified(true);
    }

    ~SaveSnapshotWizardRun() override
    {
        // Must happen here and not in the base destructor: this class's members, the wizard among
        // them, are destroyed before the base destructor runs, and the frame still reaches the
        // wizard through its service.
        frame.reset();
        wizard.reset();
    }

    std::wstring path(const QString& name) const { return folder.filePath(name).toStdWString(); }

    /// Runs the steps on the wizard once it shows modally.
    void whenShown(QDialog& dialog, std::function<void()> steps)
    {
        // The modal dialog's own event loop delivers the ticks, which is how the steps get to run
        // inside the blocked call. As a child of the frame, the timer also goes away when the
        // dialog is never shown.
        auto* timer = new QTimer(frame.get());
        QObject::connect(timer, &QTimer::timeout, [&dialog, timer, steps] {
            if (!dialog.isVisible())
                return;
            // Stopped before the steps run, because a step that enters an event loop would
            // otherwise let the timer fire again and repeat them. Deletion is deferred since the
            // timer is still emitting the signal that runs this lambda.
            timer->stop();
            timer->deleteLater();
            steps();
        });
        timer->start(5);
    }

    /// Runs the steps on the wizard when it shows modally the second time.
    void whenShownAgain(std::function<void()> steps)
    {
        auto* timer = new QTimer(frame.get());
        // Remembers between ticks that the first showing has ended. It is shared because the
        // lambda holds its captures by value and cannot change them. Ticks go like this: not yet
        // shown, result not Accepted, stays false; first showing, return; hidden after Finish,
        // result Accepted, becomes true; second showing, the steps run. This relies on the event
        // loop running between the two showings, so that a tick meets the hidden wizard.
        auto hidden = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, [this, timer, steps, hidden] {
            if (!wizard->isVisible()) {
                *hidden = *hidden || wizard->result() == QDialog::Accepted;
                return;
            }
            if (!*hidden)
                return;
            timer->stop();
            timer->deleteLater();
            steps();
        });
        timer->start(5);
    }

    /// Types the path and presses Finish.
    void finishWith(QDialog& dialog, QLineEdit* edit, QPushButton* finish, const std::wstring& target)
    {
        // The target is copied because the lambda runs after this method has returned, when a
        // temporary passed by the caller is gone.
        whenShown(dialog, [edit, finish, target] {
            edit->setText(QString::fromStdWString(target));
            finish->click();
        });
    }

    QTemporaryDir folder;
    std::unique_ptr<TSaveSnapshotWizard> wizard;
};

TEST_F(SaveSnapshotWizardRun, savingToAZipThroughTheSharedWizardNamesTheSnapshotInside)
{
    DbViewServices services;
    // This wizard comes from the program's own service and not from the fixture, so the frame has
    // to be rebuilt around it.
    services.saveSnapshotWizard = saveSnapshotWizardService(context);
    services.workers = workers;
    frame.reset();
    auto fakeHost = std::make_unique<FakeHost>(events);
    host = fakeHost.get();
    frame = std::make_unique<TDbViewFrame>(context, std::move(fakeHost), services);
    frame->SetDatabase(testsupport::buildSampleModel());
    frame->SetModified(true);

    auto* timer = new QTimer(frame.get());
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
        // The test holds no pointer to the shared wizard and finds it as the active modal widget.
        // Another modal window, or none, gives null and the timer keeps polling.
        auto* shown = qobject_cast<TSaveSnapshotWizard*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        EXPECT_EQ(shown->edArchiveName->text(), QStringLiteral("sample"));
        // With the archive name emptied, the title has to fall back to the database name and the
        // snapshot's name. Kept as "sample", the name alone would be the title, as the next test
        // shows.
        shown->edArchiveName->clear();
        shown->edPath->setText(QString::fromStdWString(path(QStringLiteral("x.zip"))));
        // Nothing here clicks the box: the .zip ending of the path is enough to have it checked.
        EXPECT_TRUE(shown->cbZipped->isChecked());
        shown->btnFinish->click();
    });
    timer->start(5);

    ASSERT_TRUE(frame->SaveSnapshot());
    // The two names part for an archive: the file is x.zip on disk, while the display name and the
    // title use the entry inside it, x.snp.
    EXPECT_EQ(frame->GetSnapshotFile(), path(QStringLiteral("x.zip")));
    EXPECT_EQ(frame->GetSnapshotDisplayName(), L"x.snp");
    EXPECT_EQ(frame->GetTitle(), L"ORCL [ x.snp ]");
    EXPECT_FALSE(frame->GetModified());
    EXPECT_EQ(host->status, L"Snapshot saved [ 0 seconds ]");
    EXPECT_EQ(frame->GetDatabase()->getArchiveName(), L"");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("x.zip"))));
}

TEST_F(SaveSnapshotWizardRun, archiveTimestampIsSetOnlyWhenNull)
{
    finishWith(*wizard, wizard->edPath, wizard->btnFinish, path(QStringLiteral("a.snp")));
    ASSERT_TRUE(frame->SaveSnapshot());
    EXPECT_EQ(frame->GetDatabase()->getArchiveTimestamp(), fixedTime());
    EXPECT_EQ(frame->GetSnapshotDisplayName(), L"a.snp");
    EXPECT_EQ(frame->GetTitle(), L"sample");

    // Differs from the fixed clock on purpose: if the second save stamped the model again, the
    // timestamp would read 2026 instead of 2020.
    const dbi::Timestamp earlier = dbi::GregorianCalendar::getInstance().parseTimestamp(L"2020-05-06T07:08:09+00:00");
    frame->GetDatabase()->setArchiveTimestamp(earlier);
    // The frame's own file is trusted; the path needs no question.
    whenShown(*wizard, [this] { wizard->btnFinish->click(); });
    ASSERT_TRUE(frame->SaveSnapshot());
    EXPECT_EQ(frame->GetDatabase()->getArchiveTimestamp(), earlier);
}

TEST_F(SaveSnapshotWizardRun, aFailedSaveLeavesTheFramesFileNameAndFlagAndShowsTheWizardAgain)
{
    // Values from an earlier file, so that the checks at the end can tell "left alone" from
    // "cleared".
    frame->SetSnapshotFile(L"/old/a.snp");
    frame->SetSnapshotDisplayName(L"a.snp");
    // A folder where the file should go: the worker cannot rename its result over it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x.snp")));
    // Queued before the save, because the failure message comes up inside SaveSnapshot, where the
    // test has no chance to answer it.
    messages->expect(mbOK);
    finishWith(*wizard, wizard->edPath, wizard->btnFinish, path(QStringLiteral("x.snp")));
    bool reopened = false;
    whenShownAgain([this, &reopened] {
        reopened = true;
        EXPECT_EQ(wizard->pages->currentIndex(), 0);
        EXPECT_EQ(wizard->edPath->text().toStdWString(), path(QStringLiteral("x.snp")));
        // Cancelling ends the retry, which lets SaveSnapshot return false. The first Finish had
        // been accepted, so the result reflects the last showing.
        wizard->btkCancel->click();
    });
    EXPECT_FALSE(frame->SaveSnapshot());
    EXPECT_TRUE(reopened);
    EXPECT_EQ(host->status, L"Operation cancelled");
    EXPECT_EQ(frame->GetSnapshotFile(), L"/old/a.snp");
    EXPECT_EQ(frame->GetSnapshotDisplayName(), L"a.snp");
    EXPECT_TRUE(frame->GetModified());
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].helpContext, 521) << messages->shown()[0].text;
}

TEST_F(SaveSnapshotWizardRun, theWizardShownAgainAfterAFailedSaveSavesToAnotherFileWithTheSameChoices)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x.snp")));
    messages->expect(mbOK);
    QString leftOut;
    whenShown(*wizard, [this, &leftOut] {
        wizard->edPath->setText(QString::fromStdWString(path(QStringLiteral("x.snp"))));
        wizard->btnNext->click();
        ASSERT_EQ(wizard->pages->currentIndex(), 1);
        ASSERT_GT(wizard->clbSchemas->count(), 1);
        // The name is kept for the check after the save, where the filter is searched by
        // identifier and not by row.
        leftOut = wizard->clbSchemas->item(0)->text();
        wizard->clbSchemas->item(0)->setCheckState(Qt::Unchecked);
        wizard->btnNext->click();
        wizard->checkBox(SnapshotBox::Grants)->click();
        wizard->btnFinish->click();
    });
    // Both sets of steps are scheduled up front, since the single SaveSnapshot call below spans
    // the failed save and the second showing.
    whenShownAgain([this] {
        EXPECT_EQ(wizard->pages->currentIndex(), 0);
        EXPECT_EQ(wizard->focusWidget(), wizard->edPath) << "the file is there to be changed";
        EXPECT_EQ(wizard->clbSchemas->item(0)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(wizard->checkBox(SnapshotBox::Grants)->isChecked());
        EXPECT_FALSE(
            saveScreenshot(*wizard, QStringLiteral("save-snapshot-wizard"), QStringLiteral("opened-again")).isEmpty());
        wizard->edPath->setText(QString::fromStdWString(path(QStringLiteral("y.snp"))));
        wizard->btnFinish->click();
    });
    ASSERT_TRUE(frame->SaveSnapshot());
    EXPECT_EQ(frame->GetSnapshotFile(), path(QStringLiteral("y.snp")));
    EXPECT_FALSE(frame->GetModified());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("y.snp"))).isFile());
    // The filter exists because one schema was unticked. It must lack that schema although the box
    // was cleared in the first showing only.
    const sql::IdentifierSet* filter = wizard->state().SchemaFilter();
    ASSERT_NE(filter, nullptr) << "the schema left out in the first run";
    EXPECT_EQ(filter->count(sql::Identifier(leftOut.toStdWString())), 0U);
    EXPECT_FALSE(wizard->state().GetContentMask() & snapshotBoxBit(SnapshotBox::Grants));
}

TEST_F(SaveSnapshotWizardRun, cancelAndEscapeChangeNothing)
{
    // The same wizard is dismissed twice, once by button and once by key. The checks after the
    // loop therefore cover both ways, and also that a dismissed wizard can be shown again.
    for (bool escape : {false, true}) {
        whenShown(*wizard, [this, escape] {
            if (escape)
                QTest::keyClick(wizard.get(), Qt::Key_Escape);
            else
                wizard->btkCancel->click();
        });
        EXPECT_FALSE(frame->SaveSnapshot());
    }
    EXPECT_TRUE(frame->GetModified());
    EXPECT_TRUE(frame->GetSnapshotFile().empty());
    // The timestamp started out null, so this shows that a cancelled wizard does not stamp the
    // model.
    EXPECT_TRUE(frame->GetDatabase()->getArchiveTimestamp().isNull());
}

TEST_F(SaveSnapshotWizardRun, returnPressesNextOnEachPageAndFinishOnTheLast)
{
    const std::wstring target = path(QStringLiteral("x.snp"));
    std::vector<int> pages;
    whenShown(*wizard, [this, target, &pages] {
        wizard->edPath->setFocus();
        wizard->edPath->clear();
        // Without a path neither button is the default, so Return has nothing to press. Entering
        // the path below makes Next the default.
        EXPECT_FALSE(wizard->btnNext->isDefault());
        EXPECT_FALSE(wizard->btnFinish->isDefault());
        wizard->edPath->setText(QString::fromStdWString(target));
        EXPECT_TRUE(wizard->btnNext->isDefault());
        QTest::keyClick(wizard->edPath, Qt::Key_Return);
        // Records the page reached after each Return: 1, then 2. The third Return presses Finish
        // and closes the wizard, so no page is recorded for it.
        pages.push_back(wizard->pages->currentIndex());
        QTest::keyClick(wizard.get(), Qt::Key_Return);
        pages.push_back(wizard->pages->currentIndex());
        EXPECT_TRUE(wizard->btnFinish->isDefault());
        QTest::keyClick(wizard.get(), Qt::Key_Return);
    });
    EXPECT_TRUE(frame->SaveSnapshot());
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(target)));
    EXPECT_FALSE(frame->GetModified());
}

TEST_F(SaveSnapshotWizardRun, screenshotsOfThePagesAndTheirControls)
{
    auto fakeHelp = std::make_unique<FakeHelpService>();
    FakeHelpService* help = fakeHelp.get();
    // The context takes ownership; the raw pointer stays behind to read the recorded help contexts
    // at the end.
    context.help = std::move(fakeHelp);
    const std::wstring target = path(QStringLiteral("x.snp"));
    whenShown(*wizard, [this, target] {
        wizard->edPath->setText(QString::fromStdWString(target));
        EXPECT_EQ(wizard->pages->currentIndex(), 0);
        EXPECT_FALSE(wizard->btnBack->isEnabled());
        saveScreenshot(*wizard, QStringLiteral("save-snapshot-wizard"), QStringLiteral("1_filename"));

        wizard->btnNext->click();
        ASSERT_EQ(wizard->pages->currentIndex(), 1);
        ASSERT_EQ(wizard->clbSchemas->count(), 3);
        EXPECT_EQ(wizard->clbSchemas->item(0)->text(), QStringLiteral("HR"));
        wizard->clbSchemas->item(2)->setCheckState(Qt::Unchecked);
        saveScreenshot(*wizard, QStringLiteral("save-snapshot-wizard"), QStringLiteral("2_schemas"));

        wizard->btnNext->click();
        ASSERT_EQ(wizard->pages->currentIndex(), 2);
        EXPECT_FALSE(wizard->btnNext->isEnabled());
        // Unticking Tables also disables the two boxes that depend on it, checked next.
        wizard->checkBox(SnapshotBox::Tables)->click();
        EXPECT_FALSE(wizard->checkBox(SnapshotBox::Partitioning)->isEnabled());
        EXPECT_FALSE(wizard->checkBox(SnapshotBox::Placement)->isEnabled());
        EXPECT_FALSE(wizard->checkBox(SnapshotBox::LnkPasswords)->isChecked());
        saveScreenshot(*wizard, QStringLiteral("save-snapshot-wizard"), QStringLiteral("3_objects"));

        wizard->btnHelp->click();
        // Help leaves the wizard open, so Cancel is still needed to end the modal call; that is
        // why the save below returns false.
        wizard->btkCancel->click();
    });
    EXPECT_FALSE(frame->SaveSnapshot());
    EXPECT_EQ(help->contexts, std::vector<int>{42});
}

} // namespace
} // namespace orvo::test
