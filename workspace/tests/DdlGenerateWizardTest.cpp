// The "Create DDL Script" wizard and the rename dialog as widgets over fake message, file and help services.
#include "app/AppContext.h"
#include "app/TApplicationSettings.h"
#include "schema/Database.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"
#include "workspace/TDdlGenerateWizard.h"
#include "workspace/TRenameSchema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::DdlPage;
using orvo::DdlWizardState;
using orvo::TDdlGenerateWizard;
using orvo::TRenameSchema;
using orvo::test::saveScreenshot;
using S = DdlWizardState;

// Shared by the wizard screenshots of this fixture; the rename dialog passes a folder of its own.
const QString kShotFolder = QStringLiteral("ddl-wizard");

// Builds an application context out of fakes and a small database model, so the wizard runs
// without real boxes, file dialogs or help windows. The context takes over the fakes; the fixture
// keeps plain pointers to the ones whose records the tests read.
class DdlWizardWidgets : public testing::Test {
protected:
    DdlWizardWidgets()
    {
        // The settings live in a fresh temporary directory, so no test sees choices stored by
        // another one.
        context.settings = std::make_unique<orvo::TApplicationSettings>(settingsDir.path().toStdString(), L"/opt/orvo/",
                                                                        L"1.0.45", context.logStream);
        auto fakeMessages = std::make_unique<orvo::test::FakeMessageService>();
        // The pointer is taken before the move, because the local unique_ptr is null afterwards.
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeDialogs = std::make_unique<orvo::test::FakeFileDialogService>();
        context.fileDialogs = std::move(fakeDialogs);
        auto fakeHelp = std::make_unique<orvo::test::FakeHelpService>();
        help = fakeHelp.get();
        context.help = std::move(fakeHelp);

        // SCOTT is added first, yet the tests find HR in the first row of the schema list. Row
        // numbers in the tests follow the list, not this order.
        model.schema(L"SCOTT");
        model.schema(L"HR");
        model.schema(L"SYS");
        // SCOTT gets a table with an index and a trigger, plus a view, and HR a sequence. Which
        // boxes of the wizard can be ticked is checked against this content.
        orvo::schema::Table& emp = model.table(L"SCOTT", L"EMP", {L"EMPNO", L"DEPTNO"});
        model.index(emp, L"EMP_IX", {L"DEPTNO"});
        model.tableTrigger(emp, L"EMP_TRG");
        model.view(L"SCOTT", L"EMP_V", L"select empno from emp", {L"EMPNO"});
        model.database().createSequence(L"HR", L"LOC_SEQ");
        model.database().setServerType(L"ORACLE");
        model.database().setServerVersion(L"10.2.0.1.0");
    }

    // Returns the context's one wizard, prepared with what has to be known before it is shown.
    // Later calls hand back the same form with its state, so a test may call it again.
    TDdlGenerateWizard& wizard()
    {
        TDdlGenerateWizard& form = TDdlGenerateWizard::Instance(context);
        // The state gets a plain pointer; the model stays with the fixture.
        form.state().database = &model.database();
        // The wizard derives its suggested script names from this path: prod.snp leads to
        // prod-pre.sql and prod-post.sql in the same folder for a pair.
        form.state().snapshotFile = files.path().toStdWString() + L"/prod.snp";
        form.edServerType->setText(QStringLiteral("ORACLE"));
        form.edServerVersion->setText(QStringLiteral("10.2.0.1.0"));
        return form;
    }

    // Declared ahead of the context, so it is destroyed after it and the directory still exists
    // while the settings are being torn down.
    QTemporaryDir settingsDir;
    QTemporaryDir files;
    orvo::AppContext context;
    // Not owned: the context holds the object, and the pointer is good for as long as the context
    // keeps that service.
    orvo::test::FakeMessageService* messages = nullptr;
    orvo::test::FakeHelpService* help = nullptr;
    orvo::testsupport::ModelBuilder model;
};

// Checks the state of a wizard that has just been shown: lists, defaults, buttons and the help
// topics of the first two pages.
TEST_F(DdlWizardWidgets, showFillsTheListsFromTheSettingsAndStartsOnTheFirstPage)
{
    // Set before the wizard is made and shown, since the "open in editor" box is expected to start
    // from it.
    context.settings->setEditDDLFiles(false);
    TDdlGenerateWizard& form = wizard();
    EXPECT_EQ(&TDdlGenerateWizard::Instance(context), &form);
    // The instance is stored in the context, which is why the second call to Instance above yields
    // the same address.
    EXPECT_EQ(context.ddlGenerateWizard.get(), &form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Create DDL Script"));
    form.show();

    EXPECT_EQ(form.cbCharSet->currentText(), QStringLiteral("DEFAULT"));
    // DEFAULT stands for code page 65001, which is UTF-8.
    EXPECT_EQ(form.GetCodePage(), 65001u);
    // DEFAULT plus six releases. The row number is what the version text is looked up by, so count
    // and order matter beyond the display.
    ASSERT_EQ(form.cbTargetVersion->count(), 7);
    EXPECT_EQ(form.cbTargetVersion->itemText(0), QStringLiteral("DEFAULT"));
    EXPECT_EQ(form.cbTargetVersion->itemText(6), QStringLiteral("Oracle 10g (10.1)"));
    EXPECT_EQ(form.GetTargetVersionIndex(), 0);
    EXPECT_FALSE(form.cbOpenInEditor->isChecked());
    ASSERT_EQ(form.clbSchemas->count(), 3);
    EXPECT_EQ(form.clbSchemas->item(0)->text(), QStringLiteral("HR"));
    EXPECT_EQ(form.clbSchemas->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_FALSE(form.btnBack->isEnabled());
    EXPECT_TRUE(form.btnNext->isEnabled());
    EXPECT_FALSE(form.btnFinish->isEnabled());
    EXPECT_EQ(form.rgScriptType->checkedId(), 0);
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-0-script-type")).isEmpty());

    // Help is asked for on two pages in turn, with Next in between. The recorded {31, 32} shows
    // that the topic follows the current page.
    form.btnHelp->click();
    form.btnNext->click();
    form.btnHelp->click();
    EXPECT_EQ(help->contexts, (std::vector<int>{31, 32}));
    form.reject();
}

// Walks a pair script through to Finish and checks at each stop that widgets and state agree. The
// steps build on one another: the schema unticked on one page decides the rows of the rename page
// later.
TEST_F(DdlWizardWidgets, thePagesShowTheStateAndForwardTheUsersClicks)
{
    TDdlGenerateWizard& form = wizard();
    form.show();
    form.rgScriptType->button(S::kPair)->click();
    form.btnNext->click();
    EXPECT_EQ(form.pages->currentIndex(), 1);
    EXPECT_TRUE(form.edPath2->isVisibleTo(&form));
    // These are the suggestions made from the snapshot's path, before anything is typed.
    EXPECT_EQ(form.edPath->text(), files.path() + QStringLiteral("/prod-pre.sql"));
    EXPECT_EQ(form.edPath2->text(), files.path() + QStringLiteral("/prod-post.sql"));
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-1-pair")).isEmpty());

    // A typed name reaches the state and comes back completed.
    form.edPath->selectAll();
    // The selection makes the typed text replace the suggestion. The extension is left out on
    // purpose: leaving the page completes "/pre" to "/pre.sql", which the edit field then shows.
    QTest::keyClicks(form.edPath, files.path() + QStringLiteral("/pre"));
    form.btnNext->click();
    EXPECT_EQ(form.edPath->text(), files.path() + QStringLiteral("/pre.sql"));
    EXPECT_EQ(form.pages->currentIndex(), 2);

    // The first row is HR, so SCOTT and SYS remain, and the selection below has two entries.
    form.clbSchemas->item(0)->setCheckState(Qt::Unchecked);
    form.btnNext->click();
    ASSERT_EQ(form.pages->currentIndex(), 3);
    ASSERT_NE(form.state().GetSelection(), nullptr);
    EXPECT_EQ(form.state().GetSelection()->size(), 2u);
    EXPECT_TRUE(form.box(S::cbNotNulls)->isChecked());
    // Turning tables off clears and disables the not-null box and disables the validation group,
    // because both hang on tables. Comments stay ticked.
    form.box(S::cbTables)->click();
    EXPECT_FALSE(form.box(S::cbNotNulls)->isChecked());
    EXPECT_FALSE(form.box(S::cbNotNulls)->isEnabled());
    EXPECT_FALSE(form.rgValidateConstraintsBox->isEnabled());
    EXPECT_TRUE(form.box(S::cbComments)->isChecked());
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-3-tables-off")).isEmpty());

    form.btnNext->click();
    // From page 3 straight to page 7: the pages between belong to other script types and are
    // passed over.
    ASSERT_EQ(form.pages->currentIndex(), 7);
    // One row for each schema still selected. HR was unticked, so row 0 is SCOTT here although it
    // was row 1 in the schema list.
    ASSERT_EQ(form.lbSchemaTranslation->count(), 2);
    form.lbSchemaTranslation->setCurrentRow(0);
    // Queued before the click on btnRename, because that click does not return until the dialog is
    // closed. The timer fires inside the dialog's own event loop and operates it from there.
    QTimer::singleShot(0, [this] {
        auto* dialog = static_cast<TRenameSchema*>(context.renameSchema.get());
        ASSERT_NE(dialog, nullptr);
        // The dialog opens with the present name, so an immediate OK would mean no change.
        EXPECT_EQ(dialog->edNewName->text(), QStringLiteral("SCOTT"));
        dialog->edNewName->setText(QStringLiteral("SCOTT_TEST"));
        EXPECT_FALSE(
            saveScreenshot(*dialog, QStringLiteral("rename-schema-dialog"), QStringLiteral("rename-schema")).isEmpty());
        dialog->btnOk->click();
    });
    form.btnRename->click();
    EXPECT_EQ(form.lbSchemaTranslation->item(0)->text(), QStringLiteral("Schema - SCOTT  ==>  SCOTT_TEST"));
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-7-rename")).isEmpty());

    // With substitution variables chosen, renaming has no use and both controls are disabled. The
    // second click takes the choice back, so that the test finishes with the rename in force.
    form.cbSubstituteSchemaNames->click();
    EXPECT_FALSE(form.btnRename->isEnabled());
    EXPECT_FALSE(form.lbSchemaTranslation->isEnabled());
    form.cbSubstituteSchemaNames->click();

    form.btnNext->click();
    EXPECT_EQ(form.pages->currentIndex(), 8);
    // The last page disables Next. The run tests rely on this to find the end of the wizard.
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-8-compatibility")).isEmpty());

    form.btnFinish->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // What the run reads after the wizard closed.
    EXPECT_EQ(form.state().renames, (std::vector<std::pair<std::wstring, std::wstring>>{{L"SCOTT", L"SCOTT_TEST"}}));
    // The state outlives the closed form. The list above holds just the changed name, without SYS,
    // and the path is the completed one.
    EXPECT_EQ(form.state().path, files.path().toStdWString() + L"/pre.sql");
    EXPECT_FALSE(form.box(S::cbTables)->isChecked());
}

/// Return as the user presses it: to the focused widget of the window, else to the window.
void pressReturn(QWidget& window)
{
    // The application may have no focused widget, or one in another window. In both cases the key
    // goes to the window itself, so the test does not depend on which window the desktop has
    // activated.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && focused->window() == &window ? focused : &window, Qt::Key_Return);
}

// Drives the wizard by keyboard alone, which works only if the default button moves from Next to
// Finish on the last page.
TEST_F(DdlWizardWidgets, returnPressesNextOnEveryPageAndFinishOnTheLast)
{
    TDdlGenerateWizard& form = wizard();
    form.show();
    // A single script passes over the grant, index and constraint pages.
    const std::vector<DdlPage> pages = {DdlPage::NameFiles, DdlPage::Schema, DdlPage::ObjectTypes, DdlPage::Translation,
                                        DdlPage::Compatibility};
    // The checks at the top of the loop concern the page being left and the one at the bottom the
    // page reached. Five presses therefore cover the script type page and lead to Compatibility.
    for (const DdlPage page : pages) {
        EXPECT_TRUE(form.btnNext->isDefault()) << form.pages->currentIndex();
        EXPECT_FALSE(form.btnFinish->isDefault()) << form.pages->currentIndex();
        pressReturn(form);
        // Stops at the first wrong page, since each further press would start from the wrong
        // place.
        ASSERT_EQ(form.currentPage(), page);
    }
    EXPECT_FALSE(form.btnNext->isDefault());
    EXPECT_TRUE(form.btnFinish->isDefault());
    pressReturn(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // No page objected, so the suggested file name is enough to get through without typing.
    EXPECT_TRUE(messages->shown().empty());
}

// The typed name is meant to survive a click on the type already chosen and to be dropped when the
// type really changes.
TEST_F(DdlWizardWidgets, onlyAChangeOfTheScriptTypeEmptiesTheNames)
{
    TDdlGenerateWizard& form = wizard();
    form.show();
    form.btnNext->click();
    form.edPath->setText(QStringLiteral("typed.sql"));
    // The state is set along with the field. QLineEdit::setText does not emit textEdited, so the
    // test does not lean on how the form picks up the text.
    form.state().path = L"typed.sql";
    form.btnBack->click();
    // A single script is already the choice, so this click changes nothing and the name must stay.
    form.rgScriptType->button(S::kSingle)->click();
    EXPECT_EQ(form.state().path, L"typed.sql");
    form.rgScriptType->button(S::kGrants)->click();
    EXPECT_TRUE(form.state().path.empty());
    EXPECT_EQ(form.state().scriptType, S::kGrants);
    form.reject();
}

// For an indexes script, three presses of Next pass files and schemas and land on page 5, without
// the object types page.
TEST_F(DdlWizardWidgets, theIndexesPageShowsItsKindsAndOptions)
{
    TDdlGenerateWizard& form = wizard();
    form.show();
    form.rgScriptType->button(S::kIndexes)->click();
    form.btnNext->click();
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.pages->currentIndex(), 5);
    // The fixture adds EMP_IX on an ordinary table and no cluster, which matches the kinds
    // expected to be ticked and disabled here.
    EXPECT_TRUE(form.box(S::cbNormalTableIndexes3)->isChecked());
    EXPECT_FALSE(form.box(S::cbClusterIndexes3)->isEnabled());
    EXPECT_TRUE(form.box(S::cbPartitioning3)->isChecked());
    EXPECT_FALSE(saveScreenshot(form, kShotFolder, QStringLiteral("ddl-wizard-5-indexes")).isEmpty());
    form.btkCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// ---- Rename dialog

struct ConfirmCase {
    // One typed name against the fixed list {SCOTT, HR}, with SCOTT being renamed. An empty
    // message means that no box may be needed.
    std::string name;
    std::wstring typed;
    TRenameSchema::Outcome outcome;
    std::vector<std::wstring> list;
    std::wstring message;
    // The name is passed by reference and may come back changed, so its final value is checked
    // apart from the list.
    std::wstring textAfter;
};

class RenameSchemaRules : public testing::TestWithParam<ConfirmCase> {};

TEST_P(RenameSchemaRules, confirmsOrRefusesTheTypedName)
{
    const ConfirmCase& param = GetParam();
    orvo::test::FakeMessageService messages;
    // The refusals show an error box with OK, and its answer is queued before the call.
    if (!param.message.empty())
        messages.expect(orvo::mbOK);
    std::vector<std::wstring> names = {L"SCOTT", L"HR"};
    std::wstring text = param.typed;
    // Index 0 is the entry to be replaced. ConfirmName changes the list itself on Accept, which is
    // why the test hands over a local copy.
    EXPECT_EQ(TRenameSchema::ConfirmName(&names, 0, text, messages), param.outcome);
    EXPECT_EQ(names, param.list);
    EXPECT_EQ(text, param.textAfter);
    if (!param.message.empty()) {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, param.message);
        EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
        EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(orvo::mbOK));
        EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    }
}

using O = TRenameSchema::Outcome;

// An unchanged name counts as Cancel, so nothing is written. The comparison with the other entries
// respects case: "hr" is accepted beside HR, while "HR" clashes. Refused names leave the list
// alone and return Stay. An empty name is replaced by the old one, SCOTT, whereas a name with a
// quote or a control character stays as typed, so the user can correct it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameSchemaRules,
    testing::Values(
        ConfirmCase{"unchanged", L"SCOTT", O::Cancel, {L"SCOTT", L"HR"}, L"", L"SCOTT"},
        ConfirmCase{"newName", L"TIGER", O::Accept, {L"TIGER", L"HR"}, L"", L"TIGER"},
        ConfirmCase{"differsOnlyInCase", L"hr", O::Accept, {L"hr", L"HR"}, L"", L"hr"},
        ConfirmCase{"empty", L"", O::Stay, {L"SCOTT", L"HR"}, L"You must enter a name.", L"SCOTT"},
        ConfirmCase{
            "doubleQuote", L"A\"B", O::Stay, {L"SCOTT", L"HR"}, L"\"A\"B\" is not a valid schema name.", L"A\"B"},
        ConfirmCase{
            "controlCharacter", L"A\nB", O::Stay, {L"SCOTT", L"HR"}, L"\"A\nB\" is not a valid schema name.", L"A\nB"},
        ConfirmCase{
            "clash", L"HR", O::Stay, {L"SCOTT", L"HR"}, L"\"HR\" clashes with a schema / role already in use.", L"HR"}),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return info.param.name; });

// Without a list, or with index 3 in a list of one, there is no entry to rename. The answer is
// Cancel, and no box is queued for it.
TEST(RenameSchemaDialog, withoutAListOkCancels)
{
    orvo::test::FakeMessageService messages;
    std::wstring text = L"X";
    EXPECT_EQ(TRenameSchema::ConfirmName(nullptr, 0, text, messages), O::Cancel);
    std::vector<std::wstring> names = {L"A"};
    EXPECT_EQ(TRenameSchema::ConfirmName(&names, 3, text, messages), O::Cancel);
}

// The option starts switched on and acts on typed letters; digits and the underscore pass
// unchanged. Once it is off, "scott" stays in small letters.
TEST(RenameSchemaDialog, upperCaseTurnsTypedLettersToCapitals)
{
    orvo::test::FakeMessageService messages;
    TRenameSchema dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Schema or Role"));
    EXPECT_TRUE(dialog.cbUpperOnly->isChecked());
    QTest::keyClicks(dialog.edNewName, QStringLiteral("scott_1"));
    EXPECT_EQ(dialog.edNewName->text(), QStringLiteral("SCOTT_1"));
    dialog.cbUpperOnly->setChecked(false);
    dialog.edNewName->clear();
    QTest::keyClicks(dialog.edNewName, QStringLiteral("scott"));
    EXPECT_EQ(dialog.edNewName->text(), QStringLiteral("scott"));
}

// Plays one dialog through refusal, success and a second showing. The order matters, because the
// last part checks what the successful OK left behind.
TEST(RenameSchemaDialog, okReplacesTheEntryAndAnEmptyNameKeepsTheDialogOpen)
{
    orvo::test::FakeMessageService messages;
    TRenameSchema dialog(messages);
    std::vector<std::wstring> names = {L"SCOTT", L"HR"};
    // The dialog works on the caller's vector through this pointer: the new name turns up in names
    // without being fetched back.
    dialog.SetNames(&names);
    dialog.SetIndex(1);
    dialog.show();
    EXPECT_EQ(dialog.edNewName->text(), QStringLiteral("HR"));

    dialog.edNewName->clear();
    // The refusal's box appears during the click, so its answer has to be waiting.
    messages.expect(orvo::mbOK);
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible());
    // The old name is back in the field, as in the "empty" row of the rules above.
    EXPECT_EQ(dialog.edNewName->text(), QStringLiteral("HR"));

    dialog.edNewName->setText(QStringLiteral("HR2"));
    dialog.btnOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"SCOTT", L"HR2"}));

    // Hidden, it holds no list any more.
    dialog.show();
    EXPECT_TRUE(dialog.edNewName->text().isEmpty());
    // With the list gone, OK takes the same way as ConfirmName with a null list and ends in
    // Rejected.
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
