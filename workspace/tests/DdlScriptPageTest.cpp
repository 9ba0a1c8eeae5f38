// The Script page of the schema browser: the text for the option boxes, the strip, the pop-up and saving.
#include "WorkspaceFixture.h"

#include "testsupport/SampleModel.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TestData.h"
#include "workspace/ObjectDetailsKinds.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvo::test {
namespace {

// Drives the Script page through the frame's own widgets: a test selects an object, clicks option
// boxes and compares the text the page then shows. The two fixtures below differ in the model they
// hand to SetDatabase, and the tests rely on the object names of that model. Within a test the
// frame stays the same, so a box keeps its state from one step to the next. An answer for the file
// dialog is queued before the call that opens it, and the recorded request is checked afterwards.
class ScriptPage : public FrameFixture {
protected:
    // The enum value is used as the array index, so scriptOptions has to stay in the order of
    // ScriptOptionBox; a box inserted in one of them alone would make the tests click the wrong
    // widget.
    QCheckBox* box(ScriptOptionBox which) const { return frame->scriptOptions[static_cast<std::size_t>(which)]; }
    // toPlainText parts lines with a single \n, so the expected strings use \n here, while the
    // saved file is expected to hold \r\n.
    std::wstring text() const { return frame->memoScript->toPlainText().toStdWString(); }
    // The narrow form serves the comparison with the golden file and the failure messages, where
    // wide text would be hard to read.
    std::string utf8Text() const { return frame->memoScript->toPlainText().toStdString(); }
    void showScript() { frame->pcObjectDetails->setCurrentIndex(static_cast<int>(ObjectDetailPage::Script)); }
};

class SampleScript : public ScriptPage {
protected:
    SampleScript() { frame->SetDatabase(orvo::testsupport::buildSampleModel()); }
};

class SnapshotScript : public ScriptPage {
protected:
    // The model is set in the constructor, so it is in place before a test body calls select();
    // googletest builds a new fixture for each test.
    SnapshotScript() { frame->SetDatabase(snapshotModel()); }
};

TEST_F(SnapshotScript, aTableAtTheStartStateShowsTheGoldenText)
{
    select(QStringLiteral("APP"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    EXPECT_EQ(utf8Text(), orvo::testsupport::readTestFile("script/APP-EMP.sql"));
    // The cursor has to be at the start, so that a long script is shown from its first line.
    EXPECT_EQ(frame->memoScript->textCursor().position(), 0);
    EXPECT_EQ(frame->GetScriptFileName(), L"EMP.sql");
}

TEST_F(SnapshotScript, createOffLeavesTheTableStatementOutAndWritesNotNullsApart)
{
    select(QStringLiteral("APP"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // click() toggles the box and emits clicked like a user's click does, so the dependent boxes
    // and the text are brought up to date before the next line.
    box(ScriptOptionBox::Create)->click();
    EXPECT_FALSE(box(ScriptOptionBox::InlineNN)->isChecked());
    EXPECT_FALSE(box(ScriptOptionBox::InlineNN)->isEnabled());
    EXPECT_FALSE(box(ScriptOptionBox::Drop)->isEnabled());
    EXPECT_FALSE(box(ScriptOptionBox::Replace)->isEnabled());
    const std::wstring script = text();
    EXPECT_EQ(script.find(L"CREATE TABLE"), std::wstring::npos);
    EXPECT_NE(script.find(L"NOT NULL"), std::wstring::npos) << "the NOT NULL constraint as its own statement";
    EXPECT_NE(script.find(L"COMMENT ON TABLE emp"), std::wstring::npos);
    EXPECT_NE(script.find(L"GRANT SELECT ON emp"), std::wstring::npos);
    EXPECT_NE(script.find(L"CREATE UNIQUE INDEX emp_pk"), std::wstring::npos);

    // The second click gives InlineNN back its enabled state but not its check mark: unchecking
    // Create cleared the mark, and it is not remembered.
    box(ScriptOptionBox::Create)->click();
    EXPECT_TRUE(box(ScriptOptionBox::InlineNN)->isEnabled());
    EXPECT_FALSE(box(ScriptOptionBox::InlineNN)->isChecked()) << "the user checks it again";
}

TEST_F(SnapshotScript, triggersOfAnotherOwnerFollowAConnectComment)
{
    select(QStringLiteral("APP"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // Triggers is unchecked at the start, so the trigger has to be absent first; otherwise the
    // check after the click would prove nothing about the box.
    EXPECT_EQ(text().find(L"emp_audit"), std::wstring::npos);
    box(ScriptOptionBox::Triggers)->click();
    EXPECT_NE(text().find(L"\n-- Connect as \"HR\"\n\nCREATE OR REPLACE TRIGGER emp_audit\n"), std::wstring::npos)
        << utf8Text();
}

TEST_F(SnapshotScript, dropThenCreateOffKeepsDropCheckedAndLeavesTheViewsDropOut)
{
    select(QStringLiteral("APP"), QStringLiteral("Views"), QStringLiteral("EMP_V"));
    box(ScriptOptionBox::Drop)->click();
    EXPECT_NE(text().find(L"DROP VIEW"), std::wstring::npos);
    box(ScriptOptionBox::Create)->click();
    // Drop keeps its mark while it is disabled, so the mark alone does not decide the text: the
    // script below must hold no DROP although the box is still checked.
    EXPECT_TRUE(box(ScriptOptionBox::Drop)->isChecked());
    EXPECT_FALSE(box(ScriptOptionBox::Drop)->isEnabled());
    const std::wstring script = text();
    EXPECT_EQ(script.find(L"DROP VIEW"), std::wstring::npos);
    EXPECT_EQ(script.find(L"CREATE"), std::wstring::npos);
    EXPECT_NE(script.find(L"COMMENT ON TABLE emp_v"), std::wstring::npos)
        << frame->memoScript->toPlainText().toStdString();
    EXPECT_NE(script.find(L"GRANT SELECT ON emp_v"), std::wstring::npos);
}

TEST_F(SnapshotScript, aDatabaseLinkNeverShowsItsStoredPassword)
{
    select(QStringLiteral("APP"), QStringLiteral("Database Links"), QStringLiteral("REMOTE"));
    // The statement has to be there first, because an empty page would also pass the search for
    // the password on the next line.
    EXPECT_NE(text().find(L"CREATE DATABASE LINK"), std::wstring::npos);
    EXPECT_EQ(text().find(L"tiger"), std::wstring::npos) << frame->memoScript->toPlainText().toStdString();
    box(ScriptOptionBox::Create)->click();
    EXPECT_EQ(text(), L"");
}

TEST_F(SampleScript, qualifyPutsTheOwnerOnEveryName)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    EXPECT_NE(text().find(L"CREATE TABLE emp\n"), std::wstring::npos);
    box(ScriptOptionBox::AlwaysQualify)->click();
    const std::wstring script = text();
    EXPECT_NE(script.find(L"CREATE TABLE scott.emp\n"), std::wstring::npos) << utf8Text();
    EXPECT_NE(script.find(L"ALTER TABLE scott.emp"), std::wstring::npos);
    // Searches for the bare name at the end of a line. In "scott.emp" a dot stands before the name
    // instead of a space, so a qualified name does not match.
    EXPECT_EQ(script.find(L" emp\n"), std::wstring::npos);
}

TEST_F(SampleScript, aTriggerIsWrittenWhateverCreateSays)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Triggers"), QStringLiteral("EMP_BIU"));
    const std::wstring created = text();
    EXPECT_NE(created.find(L"CREATE OR REPLACE TRIGGER emp_biu"), std::wstring::npos);
    box(ScriptOptionBox::Create)->click();
    // Compares the whole text with the one taken before the click, so no part of the trigger's
    // script may depend on Create.
    EXPECT_EQ(text(), created);
}

TEST_F(SampleScript, anIndexAndAClusterFollowCreateAndIndexes)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Indexes"), QStringLiteral("EMP_DEPT_IX"));
    EXPECT_NE(text().find(L"CREATE INDEX emp_dept_ix"), std::wstring::npos);
    box(ScriptOptionBox::Create)->click();
    EXPECT_EQ(text(), L"");
    // Checks Create again, because the cluster below is to start with the box checked.
    box(ScriptOptionBox::Create)->click();

    select(QStringLiteral("SCOTT"), QStringLiteral("Clusters"), QStringLiteral("EMP_CLUSTER"));
    EXPECT_NE(text().find(L"CREATE CLUSTER emp_cluster"), std::wstring::npos);
    EXPECT_NE(text().find(L"INDEX emp_cluster_ix"), std::wstring::npos);
    // setChecked does not emit clicked, unlike click(). The text is therefore read only after the
    // click on Create that follows, when both boxes are off.
    box(ScriptOptionBox::Indexes)->setChecked(false);
    box(ScriptOptionBox::Create)->click();
    EXPECT_EQ(text(), L"");
}

TEST_F(SampleScript, showingAnotherObjectReplacesTheTextAndReadsTheStyleAnew)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // The style changes while EMP is shown. The sequence selected next must already be written in
    // upper case, so the style may not be kept from the earlier object.
    context.settings->setIdentifierStyle(0);
    select(QStringLiteral("SCOTT"), QStringLiteral("Sequences"), QStringLiteral("EMP_SEQ"));
    // rfind with position 0 can match at the very start only, so the result 0 means that the
    // script begins with this statement and nothing of the table's text is left before it.
    EXPECT_EQ(text().rfind(L"CREATE SEQUENCE EMP_SEQ", 0), 0U) << utf8Text();
    EXPECT_EQ(frame->GetScriptFileName(), L"EMP_SEQ.sql");
}

struct SaveCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores
    // only and has to differ between the cases.
    const char* name;
    const wchar_t* extension;
    const wchar_t* fileName;
    const wchar_t* filter;
};

class SaveScript : public SampleScript, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveScript, proposesTheObjectNameWithTheExtensionAndItsFilter)
{
    context.settings->setDDLFileExt(GetParam().extension);
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // An answer without a path is enough here, since the test looks at what the dialog was asked
    // to show and not at a saved file.
    dialogs->expect(std::nullopt);
    frame->miSaveAs1Click();
    // ASSERT ends the test if no dialog was opened, which keeps the index 0 below within the list.
    ASSERT_EQ(dialogs->shown().size(), 1U);
    const FileDialogRequest& request = dialogs->shown()[0].request;
    EXPECT_EQ(request.title, L"Save as");
    EXPECT_EQ(request.fileName, GetParam().fileName);
    EXPECT_EQ(request.defaultSuffix, GetParam().extension);
    EXPECT_EQ(request.filter, GetParam().filter);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, SaveScript,
    testing::Values(SaveCase{"ddl", L"ddl", L"EMP.ddl", L"SQL scripts (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*"},
                    SaveCase{"sql", L"sql", L"EMP.sql", L"SQL scripts (*.sql)|*.sql|All files|*.*"},
                    SaveCase{"upperSql", L"SQL", L"EMP.SQL", L"SQL scripts (*.SQL)|*.SQL|All files|*.*"}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(SampleScript, aSavedScriptIsUtf8WithoutByteOrderMark)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Sequences"), QStringLiteral("EMP_SEQ"));
    frame->memoScript->setPlainText(QString::fromStdWString(L"-- caf\u00e9 \U0001F600\nCREATE SEQUENCE s;\n"));
    const std::filesystem::path path = std::filesystem::path(settingsDir.path().toStdString()) / "script.sql";
    dialogs->expect(QString::fromStdString(path.string()).toStdWString());
    frame->miSaveAs1Click();
    // Binary mode keeps the bytes as they are on disk; text mode on Windows would turn \r\n into
    // \n and hide the line ends being checked.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "-- caf\xC3\xA9 \xF0\x9F\x98\x80\r\nCREATE SEQUENCE s;\r\n");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(SampleScript, thePopUpFollowsTheTextAndTheSelection)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    frame->menuDdlScriptPopup();
    EXPECT_TRUE(frame->miSelectAll1->isEnabled());
    EXPECT_TRUE(frame->miSaveAs1->isEnabled());
    EXPECT_FALSE(frame->miCopy1->isEnabled());
    frame->miSelectAll1Click();
    // The enabled states are worked out when the menu is about to open, so the handler is called
    // again after each change of text or selection.
    frame->menuDdlScriptPopup();
    EXPECT_TRUE(frame->miCopy1->isEnabled());

    // Clearing the text takes the selection with it, so Copy has to go off together with the other
    // two.
    frame->memoScript->clear();
    frame->menuDdlScriptPopup();
    EXPECT_FALSE(frame->miSelectAll1->isEnabled());
    EXPECT_FALSE(frame->miSaveAs1->isEnabled());
    EXPECT_FALSE(frame->miCopy1->isEnabled());
}

TEST_F(SampleScript, theButtonsSwapTheStripAndTheOptionsInTheirTabOrder)
{
    // Wide enough for every column of the options.
    frame->resize(1100, 500);
    // isVisible is true only if all parents are visible too, so the frame has to be shown and the
    // Script page has to be the current tab before the panels are checked.
    frame->show();
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    showScript();
    EXPECT_TRUE(frame->pnlScriptMain->isVisible());
    EXPECT_FALSE(frame->pnlScriptOptions->isVisible());
    EXPECT_FALSE(
        saveScreenshot(*frame, QStringLiteral("workspace"), QStringLiteral("script-options-hidden")).isEmpty());

    frame->btnShowDdlOptions->click();
    EXPECT_FALSE(frame->pnlScriptMain->isVisible());
    EXPECT_TRUE(frame->pnlScriptOptions->isVisible());
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("workspace"), QStringLiteral("script-options-shown")).isEmpty());
    // Walks the focus chain from the Hide button and expects the boxes in array order. Any other
    // widget between two boxes breaks the match, since the chain takes in every widget of the
    // window.
    QWidget* focus = frame->btnHideDdlOptions;
    for (QCheckBox* check : frame->scriptOptions) {
        focus = focus->nextInFocusChain();
        EXPECT_EQ(focus, check) << check->objectName().toStdString();
    }

    frame->btnHideDdlOptions->click();
    EXPECT_TRUE(frame->pnlScriptMain->isVisible());
    EXPECT_FALSE(frame->pnlScriptOptions->isVisible());
}

} // namespace
} // namespace orvo::test
