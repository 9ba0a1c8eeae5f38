// The DDL wizard's pages, buttons, file names, object-type rules, translation and Finish checks, on the state alone.
#include "workspace/DdlWizardState.h"
#include "app/TApplicationSettings.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/Table.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/ModelBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::DdlPage;
using orvo::DdlWizardState;
using orvo::test::FakeFileDialogService;
using orvo::test::FakeMessageService;
using orvo::testsupport::ModelBuilder;
using S = DdlWizardState;

// Drives the wizard's state as its form would, by calling the click handlers in the order of a
// user's steps, and checks pages, boxes, names and messages without a window. A test first fills
// the model, because FormShow lists the schemas it finds there, and then walks forward with
// btnNextClick. Entering the page of the object types takes the schema selection and sets the
// boxes from it. An answer for a message box or a file dialog is queued with expect() before the
// call that asks, and the fake's record is read afterwards.
class DdlWizardStateTest : public testing::Test {
protected:
    DdlWizardStateTest()
    {
        // The state keeps a pointer into the builder's database. The model is declared before the
        // state, so it is destroyed after it and the pointer stays valid.
        state.database = &model.database();
        // The default script names fall into an existing folder.
        state.snapshotFile = folder() + L"/model.snp";
    }

    // Returns the path without a slash at the end, so callers add one before the file name.
    std::wstring folder() const { return files.path().toStdWString(); }

    void touch(const std::wstring& name)
    {
        QFile file(QString::fromStdWString(name));
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    /// Shows the wizard and walks to the page of the object types with every schema checked.
    void toObjectTypes(int scriptType)
    {
        // FormShow builds the schema list anew with all entries checked, so the model has to be
        // filled before this helper is called.
        state.FormShow();
        // The script type has to be chosen before the first Next, because it decides both the
        // proposed file names and which object page the third Next opens.
        state.rgScriptTypeClick(scriptType);
        state.btnNextClick();
        state.btnNextClick();
        state.btnNextClick();
    }

    /// User schemas (the builder makes the owners of new objects referenced schemas).
    void users(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            model.schema(name);
    }

    void checkSchemas(const std::vector<std::wstring>& names)
    {
        // Sets every entry, so a schema that is not named becomes unchecked. Call it after
        // FormShow, which checks all entries again; a name that is not in the list is ignored.
        for (S::SchemaEntry& entry : state.schemas)
            entry.checked = std::find(names.begin(), names.end(), entry.name) != names.end();
    }

    QTemporaryDir settingsDir;
    QTemporaryDir files;
    std::wostringstream log;
    // Members are built in the order they are declared: the settings need the folder and the log
    // above them, and the state at the end needs the settings and the messages. Moving one of
    // these lines would pass on an object that is not built yet.
    orvo::TApplicationSettings settings{settingsDir.path().toStdString(), L"/opt/orvo/", L"1.0.45", log};
    FakeMessageService messages;
    ModelBuilder model;
    DdlWizardState state{settings, messages};
};

// ---- Navigation

struct NavigationCase {
    std::string name;
    int scriptType;
    // The page reached by the third Next, the one stop of the walk that depends on the script
    // type.
    DdlPage objectPage;
    int objectHelp;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DdlWizardNavigation : public DdlWizardStateTest, public testing::WithParamInterface<NavigationCase> {};

/// page, Back, Next, Finish, help context.
using Step = std::tuple<DdlPage, bool, bool, bool, int>;

// Packs the page with its button states and help number, so that a whole walk can be compared as
// one list and a failure prints every stop.
Step step(const DdlWizardState& state)
{
    return {state.page, state.backEnabled, state.nextEnabled, state.finishEnabled, state.HelpContext().number()};
}

TEST_P(DdlWizardNavigation, nextAndBackVisitThePagesOfTheScriptTypeWithTheirButtons)
{
    users({L"SCOTT"});
    model.table(L"SCOTT", L"EMP", {L"ID"});
    const DdlPage objects = GetParam().objectPage;
    const int objectsHelp = GetParam().objectHelp;
    state.FormShow();
    state.rgScriptTypeClick(GetParam().scriptType);
    EXPECT_EQ(step(state), Step(DdlPage::ScriptType, false, true, false, 31));

    std::vector<Step> forward;
    // Five clicks reach the last page. The sixth has to leave everything as it is, which is why
    // Compatibility appears twice in the expected list.
    for (int click = 0; click < 6; ++click) {
        state.btnNextClick();
        forward.push_back(step(state));
    }
    EXPECT_EQ(forward, (std::vector<Step>{{DdlPage::NameFiles, true, true, false, 32},
                                          {DdlPage::Schema, true, true, false, 33},
                                          {objects, true, true, true, objectsHelp},
                                          {DdlPage::Translation, true, true, true, 38},
                                          {DdlPage::Compatibility, true, false, true, 39},
                                          {DdlPage::Compatibility, true, false, true, 39}}));

    std::vector<Step> back;
    // The same in the other direction: five clicks lead back to the first page and the sixth stays
    // there.
    for (int click = 0; click < 6; ++click) {
        state.btnBackClick();
        back.push_back(step(state));
    }
    EXPECT_EQ(back, (std::vector<Step>{{DdlPage::Translation, true, true, true, 38},
                                       {objects, true, true, true, objectsHelp},
                                       {DdlPage::Schema, true, true, false, 33},
                                       {DdlPage::NameFiles, true, true, false, 32},
                                       {DdlPage::ScriptType, false, true, false, 31},
                                       {DdlPage::ScriptType, false, true, false, 31}}));
}

INSTANTIATE_TEST_SUITE_P(ScriptTypes, DdlWizardNavigation,
                         testing::Values(NavigationCase{"single", S::kSingle, DdlPage::ObjectTypes, 34},
                                         NavigationCase{"pair", S::kPair, DdlPage::ObjectTypes, 34},
                                         NavigationCase{"grants", S::kGrants, DdlPage::GrantTypes, 35},
                                         NavigationCase{"constraints", S::kConstraints, DdlPage::ConstraintTypes, 37},
                                         NavigationCase{"indexes", S::kIndexes, DdlPage::IndexTypes, 36}),
                         [](const testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

TEST_F(DdlWizardStateTest, showResetsSchemasSelectionPathsAndPageButKeepsTheScriptType)
{
    model.schema(L"SCOTT");
    model.schema(L"HR");
    // PUBLIC, the role and the referenced schema must be missing from the list, which leaves two
    // of the five. SCOTT is added before HR, so the order expected below comes from sorting by
    // name.
    model.schema(L"PUBLIC");
    model.schema(L"DBA_ROLE", orvo::schema::Schema::kRole);
    model.schema(L"REMOTE", orvo::schema::Schema::kReferenced);
    settings.setEditDDLFiles(false);
    settings.setDDLStartWith(1);
    settings.setUseOwnershipTemplate(true);
    // Brings the state away from its start: a selection has been taken, a path is proposed and a
    // later page is open. Otherwise the second FormShow would have nothing to reset.
    toObjectTypes(S::kGrants);
    state.SetAllSchemaChecks(false);

    state.FormShow();
    // ASSERT protects the two indexed accesses that follow.
    ASSERT_EQ(state.schemas.size(), 2u);
    EXPECT_EQ(state.schemas[0].name, L"HR");
    EXPECT_EQ(state.schemas[1].name, L"SCOTT");
    EXPECT_TRUE(state.schemas[0].checked && state.schemas[1].checked);
    EXPECT_EQ(state.GetSelection(), nullptr);
    EXPECT_TRUE(state.path.empty());
    EXPECT_EQ(step(state), Step(DdlPage::ScriptType, false, true, false, 31));
    EXPECT_EQ(state.scriptType, S::kGrants);
    EXPECT_FALSE(state.openInEditor);
    EXPECT_EQ(state.startWithIndex, 1);
    // With the ownership template set, schema names are substituted, and so the controls for
    // renaming have to be disabled.
    EXPECT_TRUE(state.substituteSchemaNames);
    EXPECT_FALSE(state.translationEnabled);
}

// ---- File page

TEST_F(DdlWizardStateTest, theFilePageProposesNamesBesideTheSnapshotOrInTheCurrentDirectory)
{
    EXPECT_EQ(S::DefaultScriptName(L"snap/prod.snp", L"untitled", L"", L"sql"), L"snap/prod.sql");
    EXPECT_EQ(S::DefaultScriptName(L"snap/prod.snp", L"untitled", L"-post", L"sql"), L"snap/prod-post.sql");
    // The dot in the folder name must not be taken for the start of an extension: "snap.d/prod"
    // has none, so the suffix is added after "prod" and nothing is cut off.
    EXPECT_EQ(S::DefaultScriptName(L"snap.d/prod", L"untitled", L"-pre", L"ddl"), L"snap.d/prod-pre.ddl");
    EXPECT_EQ(S::DefaultScriptName(L"", L"untitled", L"-pre", L"sql"),
              QDir::currentPath().toStdWString() + L"/untitled-pre.sql");

    // The folder need not exist here, since the names are checked when Next leaves the file page
    // and this test goes no further than that page.
    state.snapshotFile = L"snap/prod.snp";
    state.FormShow();
    state.btnNextClick();
    EXPECT_EQ(state.path, L"snap/prod.sql");
    EXPECT_TRUE(state.path2.empty());
    EXPECT_FALSE(state.path2Visible);
    EXPECT_EQ(state.labelChooseFiles, L"Enter the name of the DDL script that is to be created.");

    // Clicking the script type empties both names, so the next visit proposes the pair.
    state.btnBackClick();
    state.rgScriptTypeClick(S::kPair);
    state.btnNextClick();
    EXPECT_EQ(state.path, L"snap/prod-pre.sql");
    EXPECT_EQ(state.path2, L"snap/prod-post.sql");
    EXPECT_TRUE(state.path2Visible);
    EXPECT_EQ(state.labelChooseFiles,
              L"Enter the names of the primary and post-load DDL scripts that are to be created.");

    state.snapshotFile.clear();
    state.btnBackClick();
    // The pair is already chosen. It is clicked again to empty both names, because a name that is
    // still filled in would be kept and no new one proposed.
    state.rgScriptTypeClick(S::kPair);
    state.btnNextClick();
    EXPECT_EQ(state.path, QDir::currentPath().toStdWString() + L"/untitled-pre.sql");
    EXPECT_EQ(state.path2, QDir::currentPath().toStdWString() + L"/untitled-post.sql");
}

TEST_F(DdlWizardStateTest, aTypedNameKeepsItsTextAcrossVisitsAndGetsTheExtensionOnNext)
{
    state.FormShow();
    state.btnNextClick();
    state.path = folder() + L"/script";
    state.btnBackClick();
    state.btnNextClick();
    // Neither Back nor returning to the page completes the name. The extension is added when Next
    // leaves the page, so "script" becomes "script.sql" there.
    EXPECT_EQ(state.path, folder() + L"/script");
    state.btnNextClick();
    EXPECT_EQ(state.page, DdlPage::Schema);
    EXPECT_EQ(state.path, folder() + L"/script.sql");
}

struct FileNameCase {
    std::string name;
    // Added to the temporary folder's path, so it begins with a slash. An empty value stands for
    // an empty file name.
    std::wstring relative;
    bool createFile;
    // The part of the message after the folder's path; an empty text means that the name has to be
    // accepted.
    std::wstring message;
};

class ScriptFileName : public DdlWizardStateTest, public testing::WithParamInterface<FileNameCase> {};

TEST_P(ScriptFileName, aNewFileNeedsAnExistingFolder)
{
    const FileNameCase& param = GetParam();
    // Made in each case, because every test gets its own temporary folder.
    QDir(files.path()).mkdir(QStringLiteral("sub"));
    std::wstring name = param.relative.empty() ? std::wstring() : folder() + param.relative;
    if (param.createFile)
        touch(name);
    // The path is known only at run time, so the message is put together here: an opening quote,
    // the folder, then the case's rest, which begins with the missing part and closes the quote.
    const std::wstring message = param.message.empty() ? L"" : L"\"" + folder() + param.message;
    if (!message.empty())
        messages.expect(orvo::mbOK);
    // The function must return true exactly when no message is expected, so one comparison covers
    // both outcomes.
    EXPECT_EQ(S::CheckScriptFileName(name, L"sql", messages), message.empty());
    if (!message.empty()) {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, message);
        EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFileName,
                         testing::Values(FileNameCase{"existingFile", L"/sub/a.sql", true, L""},
                                         FileNameCase{"newFileInExistingFolder", L"/sub/b.sql", false, L""},
                                         FileNameCase{"newFileInMissingFolder", L"/missing/b.sql", false,
                                                      L"/missing/\" is not a valid directory."},
                                         FileNameCase{"folderThatIsAFile", L"/sub/a.sql/b.sql", false,
                                                      L"/sub/a.sql/\" is not a valid directory."}),
                         [](const testing::TestParamInfo<FileNameCase>& info) { return info.param.name; });

TEST_F(DdlWizardStateTest, anEmptyOrMissingFolderNameStaysOnTheFilePage)
{
    state.FormShow();
    state.btnNextClick();
    state.path.clear();
    messages.expect(orvo::mbOK);
    state.btnNextClick();
    // The refused name keeps the wizard on this page, so the user can correct it and press Next
    // again, as the second half of the test does.
    EXPECT_EQ(state.page, DdlPage::NameFiles);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"You must specify a filename.");

    // A bare name lies in the current directory, which exists.
    state.path = L"bare";
    state.btnNextClick();
    EXPECT_EQ(state.page, DdlPage::Schema);
    EXPECT_EQ(state.path, L"bare.sql");
}

TEST_F(DdlWizardStateTest, aPairMayNotNameOnePathTwiceIgnoringTheCaseOfAsciiLettersOnly)
{
    state.FormShow();
    state.rgScriptTypeClick(S::kPair);
    state.btnNextClick();
    state.path = folder() + L"/Prod.sql";
    // Differs from the first name in the case of ASCII letters alone, so the two count as one
    // path.
    state.path2 = folder() + L"/pROD.SQL";
    messages.expect(orvo::mbOK);
    state.btnNextClick();
    EXPECT_EQ(state.page, DdlPage::NameFiles);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"You cannot specify the same path for both scripts.");

    state.path = folder() + L"/caf\u00e9.sql";
    state.path2 = folder() + L"/caf\u00c9.sql";
    state.btnNextClick();
    EXPECT_EQ(state.page, DdlPage::Schema);
}

TEST_F(DdlWizardStateTest, browseProposesTheTypedFileAndOffersTheScriptExtensions)
{
    EXPECT_EQ(S::ScriptFileFilter(L"sql"), L"SQL scripts (*.sql)|*.sql|All files|*.*");
    EXPECT_EQ(S::ScriptFileFilter(L"ddl"), L"SQL scripts (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*");

    // An extension other than sql makes the filter offer two patterns, so the test can tell that
    // the setting reaches the dialog.
    settings.setDDLFileExt(L"ddl");
    settings.setAlterWorkingDir(false);
    FakeFileDialogService dialogs;
    state.path = folder() + L"/a.ddl";
    dialogs.expect(folder() + L"/chosen.ddl");
    state.btnBrowseClick(dialogs, nullptr);
    EXPECT_EQ(state.path, folder() + L"/chosen.ddl");

    state.path2 = folder() + L"/missing/b.ddl";
    // An answer without a path has to leave the typed name alone, even though its folder does not
    // exist.
    dialogs.expect(std::nullopt);
    state.btnBrowse2Click(dialogs, nullptr);
    EXPECT_EQ(state.path2, folder() + L"/missing/b.ddl");

    ASSERT_EQ(dialogs.shown().size(), 2u);
    const orvo::FileDialogRequest& first = dialogs.shown()[0].request;
    EXPECT_EQ(first.title, L"Create DDL Script");
    EXPECT_EQ(first.filter, L"SQL scripts (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*");
    // The typed path is split for the dialog: the folder keeps its closing slash and the file name
    // is passed on its own.
    EXPECT_EQ(first.folder, folder() + L"/");
    EXPECT_EQ(first.fileName, L"a.ddl");
    EXPECT_EQ(first.defaultSuffix, L"ddl");
    EXPECT_FALSE(first.mayChangeDirectory);
    const orvo::FileDialogRequest& second = dialogs.shown()[1].request;
    // A folder that does not exist is not proposed, and the file name is dropped with it, so the
    // dialog opens without either.
    EXPECT_TRUE(second.folder.empty());
    EXPECT_TRUE(second.fileName.empty());
}

// ---- Object-type pages

using Boxes = std::vector<std::pair<S::BoxId, S::Box>>;

void expectBoxes(const DdlWizardState& state, const Boxes& expected)
{
    // Checks the listed boxes and no others, so a case can name just the ones it is about. EXPECT
    // lets the loop go on and report every wrong box with its id.
    for (const auto& [id, box] : expected) {
        EXPECT_EQ(state.box(id).checked, box.checked) << "box " << id;
        EXPECT_EQ(state.box(id).enabled, box.enabled) << "box " << id;
    }
}

// The first value is the check mark, the second the enabled state.
constexpr S::Box kOn{true, true};
constexpr S::Box kOff{false, false};
// Unchecked but still available: the state after a user's click, as opposed to kOff, where the
// rules have taken the box away.
constexpr S::Box kCleared{false, true};

// The boxes that go off and come back together with cbTables. Partitioning and the storage boxes
// are left out, because they come back with values from the settings.
const std::vector<S::BoxId> kTableDependents = {S::cbNotNulls,         S::cbEnableNotNulls, S::cbNotNullsInLine,
                                                S::cbChecks,           S::cbEnableChecks,   S::cbUniqueKeys,
                                                S::cbEnableUniqueKeys, S::cbForeignKeys,    S::cbEnableForeignKeys,
                                                S::cbLOBStorage};

struct NoTablesCase {
    std::string name;
    bool view;
    bool cluster;
    // Has an effect only if cluster is set too, because the index is added to that cluster.
    bool clusterIndex;
};

class SelectionWithoutTables : public DdlWizardStateTest, public testing::WithParamInterface<NoTablesCase> {};

TEST_P(SelectionWithoutTables, leavesTheTableBoxesOffAndCommentsAndIndexesByWhatIsSelected)
{
    const NoTablesCase& param = GetParam();
    // Made explicitly so that A is a user schema; as the mere owner of a new object it would be a
    // referenced one and would not be listed.
    model.schema(L"A");
    if (param.view)
        model.view(L"A", L"V", L"select 1 x from dual", {L"X"});
    if (param.cluster) {
        orvo::schema::Cluster& cluster = model.cluster(L"A", L"C", {L"K"});
        if (param.clusterIndex)
            model.clusterIndex(cluster, L"C_IX");
    }
    toObjectTypes(S::kSingle);
    EXPECT_EQ(state.page, DdlPage::ObjectTypes);
    // Comments needs the view and Indexes needs the cluster's index. In the case
    // clusterWithoutIndex, Clusters is therefore on while Indexes stays off.
    expectBoxes(state, {{S::cbTables, kOff},
                        {S::cbViews, param.view ? kOn : kOff},
                        {S::cbComments, param.view ? kOn : kOff},
                        {S::cbIndexes, param.clusterIndex ? kOn : kOff},
                        {S::cbClusters, param.cluster ? kOn : kOff}});
    for (S::BoxId id : kTableDependents)
        expectBoxes(state, {{id, kOff}});
    EXPECT_FALSE(state.validateConstraintsEnabled);
    // The choice keeps its value 1 while the control is disabled.
    EXPECT_EQ(state.validateConstraintsIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionWithoutTables,
                         testing::Values(NoTablesCase{"viewOnly", true, false, false},
                                         NoTablesCase{"clusterWithIndex", false, true, true},
                                         NoTablesCase{"clusterWithoutIndex", false, true, false}),
                         [](const testing::TestParamInfo<NoTablesCase>& info) { return info.param.name; });

TEST_F(DdlWizardStateTest, onlyLobIndexesLeaveIndexesUnavailable)
{
    users({L"A"});
    orvo::schema::Table& table = model.table(L"A", L"T", {L"ID", L"DOC"});
    auto lob = std::make_unique<orvo::schema::LOBStorage>();
    lob->setColumnName(L"DOC");
    // The test gives up the pointer here and never deletes it; it is handed on to the LOB storage,
    // which in turn goes to the table.
    orvo::schema::Index* lobIndex = orvo::schema::Index::create().release();
    lobIndex->setQualifiedName(orvo::sql::QualifiedName(L"A", L"SYS_IL0001"));
    lobIndex->setIndexType(orvo::schema::Index::kLob);
    lob->setIndex(lobIndex);
    table.addLOBStorage(lob.release());
    toObjectTypes(S::kSingle);
    // The table's only index is the LOB's, which does not count for the Indexes box. Partitioning
    // is on because of the table itself.
    expectBoxes(state, {{S::cbTables, kOn}, {S::cbIndexes, kOff}, {S::cbPartitioning, kOn}});

    model.index(table, L"T_IX", {L"ID"});
    // The new schema changes the selection once the list is built again. Without it the selection
    // would be the same as before, the boxes would be kept and the new index would not show.
    users({L"B"});
    state.ListUserSchemas();
    state.btnBackClick();
    state.btnNextClick();
    expectBoxes(state, {{S::cbIndexes, kOn}});
}

TEST_F(DdlWizardStateTest, grantsFollowTheGrantableKindsButKeepTheUsersClear)
{
    users({L"A"});
    model.table(L"A", L"T", {L"ID"});
    model.database().createSequence(L"A", L"S");
    toObjectTypes(S::kSingle);
    expectBoxes(state, {{S::cbGrants, kOn}, {S::cbSequences, kOn}});
    EXPECT_TRUE(state.startWithEnabled);

    // The user clears Grants while tables are still selected. Turning Sequences off and on again
    // must not check it, since the box was available all the time.
    state.ClickBox(S::cbGrants, false);
    state.ClickBox(S::cbSequences, false);
    EXPECT_FALSE(state.startWithEnabled);
    state.ClickBox(S::cbSequences, true);
    expectBoxes(state, {{S::cbGrants, kCleared}});

    state.ClickBox(S::cbSequences, false);
    // Tables was the last grantable kind still checked, so Grants is now disabled as well.
    state.ClickBox(S::cbTables, false);
    expectBoxes(state, {{S::cbGrants, kOff}});
    // The first grantable kind to come back makes Grants available again and checks it; the user's
    // earlier choice is not remembered across the disabled state.
    state.ClickBox(S::cbSequences, true);
    expectBoxes(state, {{S::cbGrants, kOn}});
}

TEST_F(DdlWizardStateTest, tablesOffClearsTheConstraintBoxesAndDisablesValidate)
{
    users({L"A"});
    model.table(L"A", L"T", {L"ID"});
    toObjectTypes(S::kSingle);
    for (S::BoxId id : kTableDependents)
        expectBoxes(state, {{id, kOn}});
    EXPECT_TRUE(state.validateConstraintsEnabled);

    // Validate stays available while any Enabled box is checked.
    state.ClickBox(S::cbEnableNotNulls, false);
    state.ClickBox(S::cbEnableChecks, false);
    state.ClickBox(S::cbEnableUniqueKeys, false);
    EXPECT_TRUE(state.validateConstraintsEnabled);
    // Foreign keys had the last Enabled box that was still checked. Unchecking the parent turns
    // that box off, and with it Validate.
    state.ClickBox(S::cbForeignKeys, false);
    expectBoxes(state, {{S::cbEnableForeignKeys, kOff}});
    EXPECT_FALSE(state.validateConstraintsEnabled);

    state.ClickBox(S::cbTables, false);
    for (S::BoxId id : kTableDependents)
        expectBoxes(state, {{id, kOff}});
    EXPECT_FALSE(state.validateConstraintsEnabled);
    // Comments goes off because the model holds no view that could have any.
    expectBoxes(state, {{S::cbPartitioning, kOff}, {S::cbPlacement, kOff}, {S::cbComments, kOff}});

    state.ClickBox(S::cbTables, true);
    // All dependents come back checked, including the Enabled boxes the user had cleared one by
    // one above.
    for (S::BoxId id : kTableDependents)
        expectBoxes(state, {{id, kOn}});
    EXPECT_TRUE(state.validateConstraintsEnabled);
    // Storage comes back from the settings: placement and the others are off by default.
    expectBoxes(state, {{S::cbPartitioning, kOn}, {S::cbPlacement, kCleared}, {S::cbSegStorage, kCleared}});
}

TEST_F(DdlWizardStateTest, anUnchangedSelectionKeepsTheBoxesAndAnotherSchemaResetsThem)
{
    users({L"A", L"B"});
    model.view(L"A", L"V", L"select 1 x from dual", {L"X"});
    model.table(L"B", L"T", {L"ID"});
    state.FormShow();
    checkSchemas({L"A"});
    state.btnNextClick();
    state.btnNextClick();
    state.btnNextClick();
    // False means that the selection has not changed since the page was entered, which is the
    // condition for keeping the boxes.
    EXPECT_FALSE(state.TakeSchemaSelection());
    state.ClickBox(S::cbViews, false);
    expectBoxes(state, {{S::cbViews, kCleared}, {S::cbTables, kOff}});

    // Leaving and entering the page with the same schemas must not undo the user's click on Views.
    state.btnBackClick();
    state.btnNextClick();
    expectBoxes(state, {{S::cbViews, kCleared}});

    state.btnBackClick();
    checkSchemas({L"A", L"B"});
    state.btnNextClick();
    // With B added the boxes are worked out from the start, so Views is checked again although the
    // user had cleared it.
    expectBoxes(state, {{S::cbViews, kOn}, {S::cbTables, kOn}});
}

TEST_F(DdlWizardStateTest, tablesOffClearsObjectTriggersWhenOnlyTablesHaveThem)
{
    users({L"A"});
    orvo::schema::Table& table = model.table(L"A", L"T", {L"ID"});
    model.tableTrigger(table, L"T_TRG");
    model.view(L"A", L"V", L"select 1 x from dual", {L"X"});
    toObjectTypes(S::kSingle);
    expectBoxes(state, {{S::cbObjectTriggers, kOn}, {S::cbViews, kOn}});
    state.ClickBox(S::cbTables, false);
    // The trigger belongs to the table, so its box has nothing left to offer. Comments stays on,
    // since the view can still have some.
    expectBoxes(state, {{S::cbObjectTriggers, kOff}, {S::cbViews, kOn}, {S::cbComments, kOn}});
}

TEST_F(DdlWizardStateTest, theIndexOptionsFollowTheIndexKindsAndComeBackFromTheSettings)
{
    users({L"A"});
    orvo::schema::Cluster& cluster = model.cluster(L"A", L"C", {L"K"});
    model.clusteredTable(cluster, L"A", L"T", {L"K", L"X"});
    toObjectTypes(S::kIndexes);
    EXPECT_EQ(state.page, DdlPage::IndexTypes);
    // The kinds are on although the test adds no index to the model; the three storage options
    // start with their default settings, which are off.
    expectBoxes(state, {{S::cbClusterIndexes3, kOn},
                        {S::cbNormalTableIndexes3, kOn},
                        {S::cbFunctionIndexes3, kOn},
                        {S::cbBitmapJoinIndexes3, kOn},
                        {S::cbPartitioning3, kOn},
                        {S::cbPlacement3, kCleared},
                        {S::cbBlockAttributes3, kCleared},
                        {S::cbSegStorage3, kCleared}});

    state.ClickBox(S::cbPlacement3, true);
    // Three of the four kinds go off. The options have to stay as they are, the user's Placement
    // included, as long as one kind is still checked.
    for (S::BoxId kind : {S::cbClusterIndexes3, S::cbNormalTableIndexes3, S::cbFunctionIndexes3})
        state.ClickBox(kind, false);
    expectBoxes(state, {{S::cbPartitioning3, kOn}, {S::cbPlacement3, kOn}});
    state.ClickBox(S::cbBitmapJoinIndexes3, false);
    expectBoxes(
        state,
        {{S::cbPartitioning3, kOff}, {S::cbPlacement3, kOff}, {S::cbBlockAttributes3, kOff}, {S::cbSegStorage3, kOff}});

    // Changed while the options are disabled. They read the settings when the first kind comes
    // back, so SegStorage is now checked, while Placement loses the user's mark and returns to its
    // setting.
    settings.setSegmentStorage(true);
    state.ClickBox(S::cbFunctionIndexes3, true);
    expectBoxes(state, {{S::cbPartitioning3, kOn},
                        {S::cbPlacement3, kCleared},
                        {S::cbBlockAttributes3, kCleared},
                        {S::cbSegStorage3, kOn}});
}

TEST_F(DdlWizardStateTest, grantAndConstraintScriptsSetTheirOwnPages)
{
    users({L"A"});
    model.table(L"A", L"T", {L"ID"});
    model.database().createSequence(L"A", L"S");
    toObjectTypes(S::kGrants);
    // The grant page has its own boxes, set from the same selection. cbTables belongs to the page
    // of the single script and stays off for this script type.
    expectBoxes(state, {{S::cbTables2, kOn}, {S::cbSequences2, kOn}, {S::cbViews2, kOff}, {S::cbTables, kOff}});

    // Starts over with FormShow, which drops the earlier selection, so the boxes are worked out
    // for the new script type.
    toObjectTypes(S::kConstraints);
    expectBoxes(
        state,
        {{S::cbChecks4, kOn}, {S::cbEnableChecks4, kOn}, {S::cbForeignKeys4, kOn}, {S::cbEnableForeignKeys4, kOn}});
    state.ClickBox(S::cbChecks4, false);
    // Each constraint kind governs its own Enabled box: the one for checks goes off and the one
    // for foreign keys is not touched.
    expectBoxes(state, {{S::cbEnableChecks4, kOff}, {S::cbEnableForeignKeys4, kOn}});
}

TEST_F(DdlWizardStateTest, linkPasswordsAreEnabledByEitherLinkBoxAndNeverChecked)
{
    model.schema(L"A");
    toObjectTypes(S::kSingle);
    EXPECT_FALSE(state.box(S::cbLnkPasswords).enabled);
    state.ClickBox(S::cbPteDbLinks, true);
    // The box becomes available but is not checked for the user, so passwords are written only
    // after a deliberate click.
    expectBoxes(state, {{S::cbLnkPasswords, kCleared}});
    state.ClickBox(S::cbLnkPasswords, true);
    state.ClickBox(S::cbPteDbLinks, false);
    EXPECT_FALSE(state.box(S::cbLnkPasswords).enabled);
    // Turning the link box off changes the enabled state alone. The mark stays, so this result is
    // neither kOff nor kCleared and is checked in two steps.
    EXPECT_TRUE(state.box(S::cbLnkPasswords).checked);
}

// ---- Schema translation

TEST_F(DdlWizardStateTest, aRenameShowsInItsRowUntilTheListIsBuiltAgain)
{
    model.schema(L"SCOTT");
    model.schema(L"SYS");
    toObjectTypes(S::kSingle);
    state.btnNextClick();
    ASSERT_EQ(state.page, DdlPage::Translation);
    EXPECT_EQ(state.translationRows, (std::vector<std::wstring>{L"Schema - SCOTT", L"Schema - SYS"}));

    int dialogs = 0;
    // Takes the place of the rename dialog: it writes the new name into the list at the given
    // index and returns true for an accepted dialog. The counter shows whether it was called.
    const auto renameToX = [&dialogs](std::vector<std::wstring>& names, int index) {
        ++dialogs;
        names[index] = L"X";
        return true;
    };
    // No row is selected yet, so the callback must not run.
    state.btnRenameClick(renameToX);
    EXPECT_EQ(dialogs, 0);

    state.selectedTranslationRow = 0;
    state.btnRenameClick(renameToX);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(state.translationRows[0], L"Schema - SCOTT  ==>  X");

    // Entering the page again builds rows and new names from the schemas, so the rename is lost in
    // both.
    state.btnBackClick();
    state.btnNextClick();
    EXPECT_EQ(state.translationRows[0], L"Schema - SCOTT");
    EXPECT_EQ(state.newNames[0], L"SCOTT");

    state.selectedTranslationRow = 0;
    state.btnRenameClick(renameToX);
    state.btnResetClick();
    EXPECT_EQ(state.translationRows[0], L"Schema - SCOTT");

    // The row is selected anew after every rebuild, so the test does not depend on whether the
    // selection outlives it.
    state.selectedTranslationRow = 0;
    state.btnRenameClick(renameToX);
    state.FormHide();
    // Only names that differ from the original are collected: SCOTT gives the pair with X, while
    // the unchanged SYS gives none. FormHide then empties both working lists.
    EXPECT_EQ(state.renames, (std::vector<std::pair<std::wstring, std::wstring>>{{L"SCOTT", L"X"}}));
    EXPECT_TRUE(state.schemaNames.empty());
    EXPECT_TRUE(state.newNames.empty());
}

TEST_F(DdlWizardStateTest, sysAndPublicCannotBeRenamed)
{
    for (const std::wstring name : {L"SYS", L"PUBLIC"}) {
        // Fills the two lists directly instead of walking the pages. They run in parallel, so the
        // selected row 0 has to exist in both.
        state.schemaNames = {name};
        state.newNames = {name};
        state.selectedTranslationRow = 0;
        messages.expect(orvo::mbOK);
        state.btnRenameClick([](std::vector<std::wstring>&, int) {
            // The refusal has to come before the dialog, so a call of this function is itself a
            // failure.
            ADD_FAILURE() << "the rename dialog opened";
            return false;
        });
        // The messages of both rounds collect in one fake, so the latest one is read.
        EXPECT_EQ(messages.shown().back().text, L"You cannot re-name " + name + L".");
        EXPECT_EQ(messages.shown().back().type, orvo::MessageType::Error);
    }
}

TEST_F(DdlWizardStateTest, substitutionDisablesRenameResetAndTheList)
{
    state.cbSubstituteSchemaNamesClick(true);
    // The flag is the opposite of the box: while names are substituted, there is nothing to rename
    // by hand.
    EXPECT_FALSE(state.translationEnabled);
    state.cbSubstituteSchemaNamesClick(false);
    EXPECT_TRUE(state.translationEnabled);
}

// ---- Finish

TEST_F(DdlWizardStateTest, finishAsksBeforeReplacingExistingScripts)
{
    model.schema(L"A");
    toObjectTypes(S::kPair);
    // The paths are the ones proposed beside the snapshot, in the temporary folder, so both files
    // can be made there before Finish looks for them.
    touch(state.path);
    touch(state.path2);
    // Cancel has to keep the wizard open, so Finish returns false; with OK it returns true for the
    // same two files.
    messages.expect(orvo::mbCancel);
    EXPECT_FALSE(state.btnFinishClick());
    messages.expect(orvo::mbOK);
    EXPECT_TRUE(state.btnFinishClick());

    // With one file gone the question changes to its singular form and names path2 alone. That
    // file must still be there, so an accepted Finish does not delete it.
    QFile::remove(QString::fromStdWString(state.path));
    messages.expect(orvo::mbOK);
    EXPECT_TRUE(state.btnFinishClick());

    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, L"These files already exist:\n    " + state.path + L"\n    " + state.path2 +
                                            L"\nDo you want to replace them?");
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Confirmation);
    EXPECT_EQ(messages.shown()[0].buttons, orvo::mbOK | orvo::mbCancel);
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    EXPECT_EQ(messages.shown()[2].text, state.path2 + L" already exists.\nDo you want to replace it?");
}

TEST_F(DdlWizardStateTest, finishRefusesAClusteredTableWhoseClusterSchemaIsNotSelected)
{
    users({L"A", L"B"});
    orvo::schema::Cluster& foreign = model.cluster(L"B", L"C", {L"K"});
    model.clusteredTable(foreign, L"A", L"T", {L"K"});
    // Gives schema A a cluster of its own. Without it the Clusters box would be off while only A
    // is selected, and the check would not apply.
    orvo::schema::Cluster& own = model.cluster(L"A", L"CA", {L"K"});
    model.clusteredTable(own, L"A", L"T2", {L"K"});
    state.FormShow();
    // Leaves B out, so that T lies in a selected schema and its cluster B.C does not.
    checkSchemas({L"A"});
    state.btnNextClick();
    state.btnNextClick();
    state.btnNextClick();
    expectBoxes(state, {{S::cbTables, kOn}, {S::cbClusters, kOn}});

    messages.expect(orvo::mbOK);
    EXPECT_FALSE(state.btnFinishClick());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              L"A clustered table \"A\".\"T\" is in cluster \"B\".\"C\" whose schema is not included.");

    // Without clusters in the script the check does not apply, and Finish accepts the same
    // selection.
    state.ClickBox(S::cbClusters, false);
    EXPECT_TRUE(state.btnFinishClick());

    state.ClickBox(S::cbClusters, true);
    state.btnBackClick();
    // Adding B brings the cluster's schema into the selection, which removes the reason to refuse
    // although Clusters is checked. No script file exists in the folder, so no question about
    // replacing comes up either.
    checkSchemas({L"A", L"B"});
    state.btnNextClick();
    EXPECT_TRUE(state.btnFinishClick());
}

} // namespace
