// The save-snapshot wizard's decisions, without widgets.
#include "workspace/SaveSnapshotWizardState.h"

#include "schema/Database.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SnapshotModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace orvo::test {
namespace {

// Plays the wizard's dialog against its state object alone: show the form, type or browse for a
// path, step through the pages, tick boxes and finish. After a step the tests read back the page,
// path, boxes, buttons and content mask. Files live in a temporary folder, so checks for existing
// files and folders run against the real file system. Questions go to a fake message service,
// where a test queues the answer before the step that asks and inspects the recorded messages
// afterwards. The model is passed in with the calls that need it.
class SaveSnapshotState : public testing::Test {
protected:
    SaveSnapshotState() : model(orvo::testsupport::buildSnapshotModel()), state(messages) {}

    // An empty name gives the folder with a trailing slash, the form the browse test expects.
    std::wstring in(const std::wstring& name) const { return folder.path().toStdWString() + L"/" + name; }

    void touch(const std::wstring& name) const
    {
        // The unnamed stream is closed at the end of the statement, so the file exists on return.
        std::ofstream(QString::fromStdWString(in(name)).toStdString()) << "x";
    }

    /// Shows the form for a frame without snapshot file and types the path.
    void showWithPath(const std::wstring& path)
    {
        // The last argument is the current directory, used for the proposed path; the typed path
        // then replaces that proposal.
        state.FormShow(*model, L"", false, folder.path().toStdWString());
        state.edPathChange(path);
    }

    QTemporaryDir folder;
    // Must be declared before the state, which receives it in the constructor; members are built
    // in declaration order.
    FakeMessageService messages;
    std::unique_ptr<schema::Database> model;
    SaveSnapshotWizardState state;
};

TEST_F(SaveSnapshotState, withoutSnapshotFileProposesUntitledInTheCurrentDirectoryAndNextValidatesIt)
{
    state.FormShow(*model, L"", false, folder.path().toStdWString());
    EXPECT_EQ(state.path(), in(L"untitled.snp"));
    EXPECT_FALSE(state.zipped());
    // The proposal counts as unchecked even though its folder exists; the first Next does the
    // checking.
    EXPECT_FALSE(state.pathChecked());
    EXPECT_EQ(state.page(), SnapshotPage::Filename);
    EXPECT_EQ(state.focus(), WizardFocus::Next);

    state.Next(*model);
    EXPECT_TRUE(state.pathChecked());
    EXPECT_EQ(state.page(), SnapshotPage::Schemas);

    // Showing the form again returns to the first page, and the third argument now proposes a zip.
    state.FormShow(*model, L"", true, folder.path().toStdWString());
    EXPECT_EQ(state.path(), in(L"untitled.zip"));
    EXPECT_TRUE(state.zipped());
    EXPECT_EQ(state.page(), SnapshotPage::Filename);
}

TEST_F(SaveSnapshotState, withASnapshotFileTrustsAnExistingFileOrFolder)
{
    // The upper-case extension shows that a zip is recognised regardless of case.
    touch(L"old.ZIP");
    state.FormShow(*model, in(L"old.ZIP"), false, L"/");
    EXPECT_TRUE(state.zipped());
    EXPECT_TRUE(state.pathChecked());
    // The file's own extension wins over the zip argument. The file does not exist, but its folder
    // does, and that is enough to count as checked.
    state.FormShow(*model, in(L"new.snp"), true, L"/");
    EXPECT_FALSE(state.zipped());
    EXPECT_TRUE(state.pathChecked());
    // Here the folder is missing too, so the path still has to be validated.
    state.FormShow(*model, in(L"gone/new.snp"), false, L"/");
    EXPECT_FALSE(state.pathChecked());
}

TEST_F(SaveSnapshotState, zipBoxAndPathExtensionFollowEachOther)
{
    showWithPath(L"x.ZiP");
    EXPECT_TRUE(state.zipped());
    // Clearing the box swaps the extension, whatever its case: x.ZiP becomes x.snp, and ticking it
    // again gives x.zip.
    state.cbZippedClick(false);
    EXPECT_EQ(state.path(), L"x.snp");
    EXPECT_FALSE(state.zipped());
    state.cbZippedClick(true);
    EXPECT_EQ(state.path(), L"x.zip");
    EXPECT_TRUE(state.zipped());
    // A ".zip" in a folder name does not count; the last part of the path decides.
    state.edPathChange(L"dir.zip/x");
    EXPECT_FALSE(state.zipped());
    state.edPathChange(L"");
    // With no path there is no extension to swap, so the path stays empty and both Next and Finish
    // stay disabled.
    state.cbZippedClick(true);
    EXPECT_EQ(state.path(), L"");
    EXPECT_FALSE(state.nextEnabled());
    EXPECT_FALSE(state.finishEnabled());
}

struct CompletionCase {
    const char* name;
    const wchar_t* typed;
    const wchar_t* validated;
};

// The fixture already derives from testing::Test, so the parameter comes in through the interface
// class; TestWithParam would add a second Test base.
class PathCompletion : public SaveSnapshotState, public testing::WithParamInterface<CompletionCase> {};

TEST_P(PathCompletion, nextCompletesOnlyAPathWithoutExtension)
{
    // The folder has to exist for the case "d.e/x", or Next would refuse the path instead of
    // completing it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("d.e")));
    showWithPath(in(GetParam().typed));
    state.Next(*model);
    EXPECT_EQ(state.page(), SnapshotPage::Schemas);
    EXPECT_EQ(state.path(), in(GetParam().validated));
    EXPECT_TRUE(messages.shown().empty());
}

// An extension other than snp or zip is kept, so x.dat stays x.dat. A point in the folder name is
// not an extension, so d.e/x still becomes d.e/x.snp.
INSTANTIATE_TEST_SUITE_P(Cases, PathCompletion,
                         testing::Values(CompletionCase{"noExtension", L"x", L"x.snp"},
                                         CompletionCase{"otherExtension", L"x.dat", L"x.dat"},
                                         CompletionCase{"zipAnyCase", L"x.ZIP", L"x.ZIP"},
                                         CompletionCase{"pointInFolderOnly", L"d.e/x", L"d.e/x.snp"}),
                         [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

TEST_F(SaveSnapshotState, aMissingFolderIsRefusedOnTheFilenamePage)
{
    showWithPath(in(L"no/such/x.snp"));
    messages.expect(mbOK);
    state.Next(*model);
    EXPECT_EQ(state.page(), SnapshotPage::Filename);
    EXPECT_FALSE(state.pathChecked());
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Error);
    // The message names the folder part with its trailing slash, without the file name.
    EXPECT_EQ(messages.shown()[0].text, L"\"" + in(L"no/such/") + L"\" is not a valid directory.");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned(mbOK));
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
}

TEST_F(SaveSnapshotState, anExistingFileIsReplacedOnlyAfterOK)
{
    touch(L"x.snp");
    // The path is typed without extension, yet the existing x.snp must be found: completion comes
    // before the check for an existing file.
    showWithPath(in(L"x"));
    messages.expect(mbCancel);
    state.Next(*model);
    EXPECT_EQ(state.page(), SnapshotPage::Filename);
    // After Cancel the path stands as typed; the completed name is not stored until the
    // replacement is accepted.
    EXPECT_EQ(state.path(), in(L"x"));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Warning);
    EXPECT_EQ(messages.shown()[0].text, L"\"" + in(L"x.snp") + L"\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned(mbOK | mbCancel));
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);

    // The earlier refusal is not remembered as an answer, so the same step asks again and needs a
    // new reply.
    messages.expect(mbOK);
    state.Next(*model);
    EXPECT_EQ(state.page(), SnapshotPage::Schemas);
    EXPECT_EQ(state.path(), in(L"x.snp"));
}

TEST_F(SaveSnapshotState, finishWithAnUnvalidatedPathAsksBeforeReplacing)
{
    touch(L"x.snp");
    showWithPath(in(L"x.snp"));
    messages.expect(mbCancel);
    // Finish from the first page validates the path itself, and Cancel makes it return false.
    EXPECT_FALSE(state.Finish(*model));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Warning);

    // No y.snp exists, so no answer is queued; Finish completes the name and succeeds.
    state.edPathChange(in(L"y"));
    EXPECT_TRUE(state.Finish(*model));
    EXPECT_EQ(state.path(), in(L"y.snp"));
}

TEST_F(SaveSnapshotState, designStateWritesEveryKindOfTheModelAndPasswordsOnlyWhenAsked)
{
    showWithPath(in(L"x.snp"));
    ASSERT_TRUE(state.Finish(*model));
    EXPECT_EQ(state.GetContentMask(), 0x7FFFFU);
    // A null filter means that no schema is left out.
    EXPECT_EQ(state.SchemaFilter(), nullptr);
    // The cast requires the box values to run from 0 to kSnapshotBoxCount - 1 without gaps.
    for (int index = 0; index < kSnapshotBoxCount; ++index)
        EXPECT_TRUE(state.box(static_cast<SnapshotBox>(index)).enabled) << index;

    state.ClickBox(SnapshotBox::LnkPasswords, true);
    // The passwords add one bit: 0xFFFFF minus 0x7FFFF is 0x80000.
    EXPECT_EQ(state.GetContentMask(), 0xFFFFFU);
    // One of the two link kinds is enough to keep the passwords box enabled.
    state.ClickBox(SnapshotBox::PrivateDatabaseLinks, false);
    EXPECT_TRUE(state.box(SnapshotBox::LnkPasswords).enabled);
    state.ClickBox(SnapshotBox::PublicDatabaseLinks, false);
    EXPECT_FALSE(state.box(SnapshotBox::LnkPasswords).enabled);
    // The disabled box keeps its tick, but the mask leaves it out.
    EXPECT_TRUE(state.box(SnapshotBox::LnkPasswords).checked);
    // 0x12 covers the bits of the two link boxes, which leaves 0x7FFED.
    EXPECT_EQ(state.GetContentMask(), 0x7FFFFU & ~0x12U);

    // The passwords box keeps the user's choice from one run to the next.
    showWithPath(in(L"x.snp"));
    ASSERT_TRUE(state.Finish(*model));
    EXPECT_TRUE(state.box(SnapshotBox::LnkPasswords).checked);
    EXPECT_TRUE(state.box(SnapshotBox::LnkPasswords).enabled);
    EXPECT_EQ(state.GetContentMask(), 0xFFFFFU);
}

TEST_F(SaveSnapshotState, dependentBoxesFollowTheirKindsAndKeepTheUsersChoiceOtherwise)
{
    showWithPath(in(L"x.snp"));
    // Two steps lead from the file name over the schemas to the object boxes.
    state.Next(*model);
    state.Next(*model);
    state.ClickBox(SnapshotBox::Partitioning, false);
    // A click on an unrelated kind must not tick Partitioning again. The triggers box stays ticked
    // because Tables is still on.
    state.ClickBox(SnapshotBox::Views, false);
    EXPECT_FALSE(state.box(SnapshotBox::Partitioning).checked);
    EXPECT_TRUE(state.box(SnapshotBox::ObjectTriggers).checked);

    // Views is already off, so the triggers box loses its last kind together with the four boxes
    // that depend on tables.
    state.ClickBox(SnapshotBox::Tables, false);
    for (SnapshotBox which : {SnapshotBox::Partitioning, SnapshotBox::Placement, SnapshotBox::BlockAttributes,
                              SnapshotBox::SegmentStorage, SnapshotBox::ObjectTriggers}) {
        EXPECT_FALSE(state.box(which).checked) << static_cast<int>(which);
        EXPECT_FALSE(state.box(which).enabled) << static_cast<int>(which);
    }
    EXPECT_TRUE(state.box(SnapshotBox::Grants).enabled);

    state.ClickBox(SnapshotBox::Tables, true);
    // Partitioning was cleared by hand earlier, but a box that becomes enabled again comes back
    // ticked.
    EXPECT_TRUE(state.box(SnapshotBox::Partitioning).checked);
    EXPECT_TRUE(state.box(SnapshotBox::ObjectTriggers).checked);

    // With Views already off, these were the last kinds that kept Grants enabled.
    for (SnapshotBox which : {SnapshotBox::Tables, SnapshotBox::Sequences, SnapshotBox::Libraries,
                              SnapshotBox::Directories, SnapshotBox::ProgramUnits, SnapshotBox::UDTs})
        state.ClickBox(which, false);
    EXPECT_FALSE(state.box(SnapshotBox::Grants).enabled);
    // Views alone is enough to bring back both Grants and the object triggers.
    state.ClickBox(SnapshotBox::Views, true);
    EXPECT_TRUE(state.box(SnapshotBox::Grants).checked);
    EXPECT_TRUE(state.box(SnapshotBox::ObjectTriggers).checked);
}

TEST_F(SaveSnapshotState, objectBoxesAreRecomputedOnlyForANewOrChangedSelection)
{
    showWithPath(in(L"x.snp"));
    // Asserted before indexing; the order also fixes that index 0 means APP below.
    ASSERT_EQ(state.schemas().size(), 3U);
    EXPECT_EQ(state.schemas()[0].first, L"APP");
    EXPECT_EQ(state.schemas()[1].first, L"HR");
    EXPECT_EQ(state.schemas()[2].first, L"SYS");

    state.Next(*model);
    state.Next(*model);
    state.ClickBox(SnapshotBox::Sequences, false);
    // Going back and forth without touching the schemas must keep the cleared Sequences box.
    state.Back();
    state.Next(*model);
    EXPECT_FALSE(state.box(SnapshotBox::Sequences).checked);

    state.Back();
    state.SetSchemaChecked(0, false);
    state.Next(*model);
    // The changed selection recomputes the boxes, so the earlier click on Sequences is lost.
    EXPECT_TRUE(state.box(SnapshotBox::Sequences).checked);
    // Without APP nothing holds a library or a private link.
    EXPECT_FALSE(state.box(SnapshotBox::Libraries).enabled);
    EXPECT_FALSE(state.box(SnapshotBox::PrivateDatabaseLinks).checked);
    ASSERT_NE(state.SchemaFilter(), nullptr);
    EXPECT_EQ(*state.SchemaFilter(), (sql::IdentifierSet{L"HR", L"SYS"}));

    state.Back();
    state.CheckAllSchemas(true);
    state.Next(*model);
    // Once all schemas are ticked again the filter is null, not a set that lists all of them.
    EXPECT_EQ(state.SchemaFilter(), nullptr);
}

TEST_F(SaveSnapshotState, aClusterOutsideTheSelectionBlocksFinishOnlyWithTables)
{
    testsupport::ModelBuilder builder;
    builder.schema(L"A");
    builder.schema(L"B");
    schema::Cluster& cluster = builder.cluster(L"B", L"CLU", {L"ID"});
    builder.clusteredTable(cluster, L"A", L"T", {L"ID"});
    // Replacing the model works because the form is shown afterwards and reads its schemas from
    // the new one.
    model = builder.release();

    showWithPath(in(L"x.snp"));
    state.Next(*model);
    // Confirms that index 1 is the cluster's schema before it is unticked; the table's schema A
    // stays included.
    ASSERT_EQ(state.schemas()[1].first, L"B");
    state.SetSchemaChecked(1, false);
    state.Next(*model);
    messages.expect(mbOK);
    EXPECT_FALSE(state.Finish(*model));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].text,
              L"A clustered table \"A\".\"T\" is in cluster \"B\".\"CLU\" whose schema is not included.");
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    EXPECT_EQ(state.page(), SnapshotPage::Objects);

    // Without tables the clustered table is not written, so its cluster no longer matters and
    // Finish needs no answer.
    state.ClickBox(SnapshotBox::Tables, false);
    EXPECT_TRUE(state.Finish(*model));
}

struct PageCase {
    const char* name;
    // Number of Next calls from the first page, so 0, 1 and 2 reach the three pages.
    int nexts;
    bool back, next, finish;
    WizardFocus focus;
    int help;
};

class WizardPages : public SaveSnapshotState, public testing::WithParamInterface<PageCase> {};

TEST_P(WizardPages, haveTheirButtonsFocusAndHelp)
{
    showWithPath(in(L"x.snp"));
    for (int step = 0; step < GetParam().nexts; ++step)
        state.Next(*model);
    EXPECT_EQ(state.backEnabled(), GetParam().back);
    EXPECT_EQ(state.nextEnabled(), GetParam().next);
    EXPECT_EQ(state.finishEnabled(), GetParam().finish);
    EXPECT_EQ(state.focus(), GetParam().focus);
    EXPECT_EQ(state.HelpContext().number(), GetParam().help);
}

// Finish is available on all three pages. The last page has no Next, so the focus moves to Finish
// there.
INSTANTIATE_TEST_SUITE_P(Cases, WizardPages,
                         testing::Values(PageCase{"filename", 0, false, true, true, WizardFocus::Next, 41},
                                         PageCase{"schemas", 1, true, true, true, WizardFocus::Next, 43},
                                         PageCase{"objects", 2, true, false, true, WizardFocus::Finish, 42}),
                         [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(SaveSnapshotState, browseProposesThePathsFolderAndNameAndTrustsTheChoice)
{
    showWithPath(in(L"x.zip"));
    // The path's own folder exists and is preferred to the current directory; its extension
    // selects the suffix and the first filter.
    FileDialogRequest request = state.BrowseRequest(L"/cwd", false);
    EXPECT_EQ(request.title, L"Save Database Snapshot");
    EXPECT_EQ(request.folder, in(L""));
    EXPECT_EQ(request.fileName, L"x.zip");
    EXPECT_EQ(request.defaultSuffix, L"zip");
    EXPECT_EQ(request.filter, L"Zipped snapshot files (*.zip)|*.zip|All files|*.*");
    EXPECT_FALSE(request.mayChangeDirectory);

    // The folder is missing, so the dialog starts in the current directory but keeps the file
    // name.
    state.edPathChange(in(L"gone/y.snp"));
    request = state.BrowseRequest(L"/cwd", true);
    EXPECT_EQ(request.folder, L"/cwd");
    EXPECT_EQ(request.fileName, L"y.snp");
    EXPECT_EQ(request.filter, L"Snapshot files (*.snp)|*.snp|All files|*.*");
    EXPECT_EQ(request.defaultSuffix, L"snp");

    state.edPathChange(L"");
    request = state.BrowseRequest(L"/cwd", true);
    EXPECT_EQ(request.folder, L"/cwd");
    EXPECT_EQ(request.fileName, L"");

    touch(L"chosen.snp");
    // The chosen file exists, yet no answer is queued: a path from the dialog counts as checked,
    // and Next must not ask about replacing it.
    state.BrowseChosen(in(L"chosen.snp"));
    EXPECT_TRUE(state.pathChecked());
    state.Next(*model);
    EXPECT_EQ(state.page(), SnapshotPage::Schemas);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SaveSnapshotState, displayNameIsTheFileOrTheSnapshotInsideTheZip)
{
    showWithPath(L"/a/b/x.snp");
    EXPECT_EQ(state.DisplayName(), L"x.snp");
    state.edPathChange(L"/a/b/x.ZIP");
    // For a zip, the name is that of the snapshot inside it, so x.ZIP gives x.snp.
    EXPECT_EQ(state.DisplayName(), L"x.snp");
    // The extension used inside the zip can be changed, and the display name follows it.
    state.setSnapshotExtension(L"xml");
    EXPECT_EQ(state.DisplayName(), L"x.xml");
}

} // namespace
} // namespace orvo::test
