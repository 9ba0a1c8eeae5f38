// The synchronisation wizard on the main window: its pages, and a script written through it.
#include "SyncWizardFixture.h"

#include "app/FileUtils.h"
#include "app/TLogWindow.h"
#include "compare_ui/TSyncWizard.h"
#include "testsupport/Screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <filesystem>

namespace orvo::test {
namespace {

// Runs the real dialog; the scripts it writes go to a temporary folder that is removed with the
// test object.
class SyncWizardTest : public SyncWizardFixture {
protected:
    std::wstring tmp() const { return scripts.path().toStdWString(); }

    QTemporaryDir scripts;
};

TEST_F(SyncWizardTest, withoutDifferencesTheWizardIsNotShown)
{
    // The answer is queued first because the refusal message comes up inside RunWizard, before the
    // dialog would be shown.
    messages->expect(mbOK);
    TSyncWizard wizard(context, *window);
    EXPECT_FALSE(wizard.RunWizard());
    EXPECT_FALSE(wizard.isVisible());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].helpContext, 309);
}

TEST_F(SyncWizardTest, showsItsFivePagesAndWritesTheScriptOnFinish)
{
    compare(true);
    // Given without an extension, so that Finish has to add ".sql" both to the file and to the
    // edit field.
    const std::wstring path = tmp() + L"/plan";
    // Kept so the edit field can be read after the dialog closes; this relies on the wizard still
    // existing once synchronize returns.
    TSyncWizard* wizard = nullptr;
    synchronize([&](TSyncWizard& dialog) {
        wizard = &dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Syncronize Databases"));
        EXPECT_EQ(dialog.pages->currentIndex(), 0);
        EXPECT_FALSE(dialog.btnBack->isEnabled());
        EXPECT_FALSE(dialog.btnFinish->isEnabled());
        EXPECT_EQ(dialog.cbSyncScriptCharSet->currentText(), QStringLiteral("DEFAULT"));
        EXPECT_EQ(dialog.selectedCodePage(), 65001u);
        EXPECT_TRUE(dialog.edDdlPath->text().endsWith(QStringLiteral("/sync.sql")));
        EXPECT_TRUE(dialog.edExpPath->text().endsWith(QStringLiteral("/archive.dmp")));
        EXPECT_FALSE(dialog.rgAsValidated->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.rgClusterEscalation->itemIndex(), 1);
        EXPECT_EQ(dialog.rgArchiveType->itemIndex(), 1);
        const char* names[] = {"method", "ddl-script", "archive-type", "export-file", "loader-folder"};
        // Counts down so that the loop ends on page 0, where the Next step below has to start.
        for (int page = 4; page >= 0; --page) {
            dialog.pages->setCurrentIndex(page);
            EXPECT_FALSE(saveScreenshot(dialog, QStringLiteral("cui-13"), QString::fromUtf8(names[page])).isEmpty());
        }
        // With the method left at its default, Next leads to the script page, index 1.
        dialog.btnNextClick();
        EXPECT_EQ(dialog.pages->currentIndex(), 1);
        EXPECT_TRUE(dialog.btnFinish->isEnabled());
        dialog.edDdlPath->setText(QString::fromStdWString(path));
        dialog.btnFinish->click();
    });
    // Stops the test if the wizard never opened, as the pointer read below would still be null.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(std::filesystem::exists(toLocalPath(path + L".sql")));
    EXPECT_EQ(wizard->edDdlPath->text().toStdWString(), path + L".sql");
    const QString logged = context.logWindow->memLog->toPlainText();
    // Trimming removes trailing line breaks, so the success line must be the last thing logged.
    EXPECT_TRUE(logged.trimmed().endsWith(
        QString::fromStdWString(L"[ DDL script \"" + path + L".sql\" created successfully ]")))
        << logged.right(200).toStdString();
}

TEST_F(SyncWizardTest, cancelWritesNothing)
{
    compare(true);
    synchronize([](TSyncWizard& dialog) { dialog.btkCancel->click(); });
    EXPECT_TRUE(shown);
    // A finished run logs its result in this window; still null, it shows that cancelling never
    // got that far.
    EXPECT_EQ(context.logWindow, nullptr);
}

} // namespace
} // namespace orvo::test
