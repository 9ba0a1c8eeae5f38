// The synchronisation wizard's pages, Finish checks, defaults, filters and preconditions, without widgets.
#include "SyncWizardFixture.h"

#include "app/FileUtils.h"
#include "compare_ui/SyncWizardFlow.h"
#include "testsupport/CaseTable.h"
#include "testsupport/FileFaults.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <optional>

namespace orvo::test {
namespace {

// Builds a fresh flow on the fixture's context and window for each test. Loops over cases within
// one test share that flow and the growing list of shown messages, so they compare against a count
// taken beforehand.
class SyncWizardFlowTest : public SyncWizardFixture {
protected:
    std::wstring tmp() const { return folder.path().toStdWString(); }
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // next check looks for it.
    void touch(const std::wstring& path) const { std::ofstream(toLocalPath(path)) << "x"; }
    // Gives an empty text when nothing was shown, because back() on an empty list is undefined.
    std::wstring lastMessage() const { return messages->shown().empty() ? L"" : messages->shown().back().text; }

    // Initialised after the base class but before SetUp, so the fixture's constructor must already
    // have made the window dereferenced here.
    SyncWizardFlow flow{context, *window};
};

TEST_F(SyncWizardFlowTest, runNeedsDifferencesAndAComparisonWithSyncOptions)
{
    messages->expect(mbOK);
    // A null result means refusal; the reason is found only in the message shown.
    EXPECT_EQ(flow.checkRun(), nullptr);
    // An assertion rather than an expectation, since the lines below index into the list.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"You must have differences in order to synchronize.");
    EXPECT_EQ(messages->shown()[0].helpContext, 309);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(mbOK | mbHelp));

    compare(false);
    // With a comparison in place, the second refusal can only be about its options, not about
    // missing differences.
    ASSERT_NE(window->GetDelta(), nullptr);
    messages->expect(mbOK);
    EXPECT_EQ(flow.checkRun(), nullptr);
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[1].text, L"You must have performed the compare with synchronization compatible "
                                         L"options in order to synchronize");
    EXPECT_EQ(messages->shown()[1].helpContext, 318);

    compare(true, scottModel({L"EMPNO", L"SAL"}));
    // Success hands back the window's own comparison, checked by address, and leaves the message
    // count at 2.
    EXPECT_EQ(flow.checkRun(), window->GetDelta());
    EXPECT_EQ(messages->shown().size(), 2u);
}

TEST_F(SyncWizardFlowTest, buttonsBackAndHelpFollowThePage)
{
    struct Case {
        SyncPage page;
        WizardButtons buttons;
        SyncPage back;
        int help;
    };
    // A page offers either Next or Finish, never both: Method and ArchiveMethod lead on, the other
    // three end the wizard. The first page is its own Back target, and both archive targets go
    // back to ArchiveMethod, not to Method.
    const Case cases[] = {{SyncPage::Method, {false, true, false}, SyncPage::Method, 51},
                          {SyncPage::DdlScript, {true, false, true}, SyncPage::Method, 52},
                          {SyncPage::ArchiveMethod, {true, true, false}, SyncPage::Method, 53},
                          {SyncPage::ExportFile, {true, false, true}, SyncPage::ArchiveMethod, 54},
                          {SyncPage::LoaderFolder, {true, false, true}, SyncPage::ArchiveMethod, 55}};
    for (const Case& c : cases) {
        // The help number differs in each row, so it also identifies the failing page.
        SCOPED_TRACE(c.help);
        const WizardButtons buttons = syncWizardButtons(c.page);
        EXPECT_EQ(buttons.back, c.buttons.back);
        EXPECT_EQ(buttons.next, c.buttons.next);
        EXPECT_EQ(buttons.finish, c.buttons.finish);
        EXPECT_EQ(syncWizardBackPage(c.page), c.back);
        EXPECT_EQ(syncWizardHelpContext(c.page).number(), c.help);
    }
}

TEST(SyncScriptRequest, carriesEachChoiceToItsSwitchAndKeepsTheFixedOnes)
{
    // Every choice away from its default, so that two choices crossed over show.
    SyncScriptChoices choices;
    choices.path = L"/tmp/sync.sql";
    choices.codePage = 1252;
    choices.validationScript = true;
    choices.preserveData = false;
    choices.avoidGeneratedNames = true;
    choices.warnOnNonPortable = false;
    choices.clusterEscalation = delta::ClusterEscalationPolicy::kAll;
    choices.dbLinkPasswords = true;
    choices.forceConstraintValidate = true;
    choices.forceDropColumnDefaults = true;
    choices.setDroppedUnused = true;
    choices.preferFastCopy = true;
    choices.logging = delta::LoggingChoice::Never;
    choices.blockAttributes = true;
    choices.storage = true;
    choices.placement = true;
    // The choices spread over three places: the request itself, its analysis part and its script
    // part. For instance, codePage stays on the request, storage goes to analysis and preserveData
    // goes to script.
    const SyncScriptRequest request = syncScriptRequest(choices);
    EXPECT_EQ(request.path, L"/tmp/sync.sql");
    EXPECT_EQ(request.codePage, 1252u);
    EXPECT_TRUE(request.validationSection);
    EXPECT_FALSE(request.warnOnNonPortable);
    EXPECT_TRUE(request.analysis.avoidGeneratedNames);
    EXPECT_TRUE(request.analysis.includeBlockAttributes);
    EXPECT_TRUE(request.analysis.includeSegmentStorage);
    EXPECT_TRUE(request.analysis.includePlacement);
    // Fed by the choice forceConstraintValidate, with the value passed on unchanged: true gives
    // true here, and the default gives false below.
    EXPECT_TRUE(request.analysis.forceConstraintNoValidate);
    EXPECT_TRUE(request.analysis.forceDropColumnDefaults);
    EXPECT_EQ(request.analysis.clusterEscalationPolicy, delta::ClusterEscalationPolicy::kAll);
    EXPECT_FALSE(request.script.preserveData);
    EXPECT_TRUE(request.script.preferFastCopy);
    EXPECT_EQ(request.script.loggingChoice, delta::LoggingChoice::Never);
    EXPECT_TRUE(request.script.dbLinkPasswords);
    EXPECT_TRUE(request.script.setDroppedUnused);

    // The defaults turn the choosable switches off; the fixed ones stay on whatever is chosen.
    const SyncScriptRequest plain = syncScriptRequest(SyncScriptChoices{});
    EXPECT_FALSE(plain.analysis.avoidGeneratedNames);
    EXPECT_FALSE(plain.analysis.forceConstraintNoValidate);
    EXPECT_EQ(plain.analysis.clusterEscalationPolicy, delta::ClusterEscalationPolicy::kAny);
    // Unlike the other switches checked on the plain request, this one starts out on.
    EXPECT_TRUE(plain.script.preserveData);
    // The two requests hold opposite values for the yes/no choices, so a fixed switch tied to one
    // of those would fail in one of the two rounds.
    for (const SyncScriptRequest* r : {&request, &plain}) {
        EXPECT_TRUE(r->analysis.includePartitioning);
        EXPECT_TRUE(r->analysis.forceConstraintRenames);
        EXPECT_TRUE(r->analysis.forceIndexRenames);
        EXPECT_EQ(r->analysis.objectTypeMask, delta::kSyncObjectTypes);
    }
}

TEST_F(SyncWizardFlowTest, nextGoesToTheScriptOrTheArchiveTypeOnlyWithALiveSession)
{
    struct Case {
        const char* name;
        int sessions; // 0: the snapshot has no session; 1: a closed one; 2: a live one
        SyncMethod method;
        SyncPage page;
        // Null when the step must go through silently; otherwise the exact text shown while the
        // page stays at Method.
        const wchar_t* message;
    };
    // The case with a live session has to stay last: the checks after the loop go on from the
    // ArchiveMethod page and the open session it leaves behind.
    const Case cases[] = {
        {"scriptNeedsNoSession", 0, kSyncMethodScript, SyncPage::DdlScript, nullptr},
        {"archiveWithoutSession", 0, kSyncMethodArchive, SyncPage::Method,
         L"Your working database snapshot must be associated with an active session in order to create a "
         L"synchronized archive."},
        {"archiveWithStaleSession", 1, kSyncMethodArchive, SyncPage::Method,
         L"Session is stale (Database connection is no longer open)."},
        {"archiveWithLiveSession", 2, kSyncMethodArchive, SyncPage::ArchiveMethod, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = messages->shown().size();
        // Clears the number left by the case before, so that "no session" really starts without
        // one.
        working->sessionNumber = 0;
        if (c.sessions != 0) {
            ora::OraSession* session = addSession();
            working->sessionNumber = session->getSessionNumber();
            // The snapshot keeps the number of the closed session, which makes this a stale
            // session and not a missing one; the two have different messages.
            if (c.sessions == 1)
                session->close();
        }
        // Needed because an earlier case may have moved on: after the first one the flow stands on
        // DdlScript, where Next would do nothing.
        flow.setPage(SyncPage::Method);
        if (c.message != nullptr)
            messages->expect(mbOK);
        // The archive type has no effect from the Method page: choosing an archive leads to
        // ArchiveMethod, not straight to LoaderFolder.
        flow.Next(c.method, kArchiveTypeLoader);
        EXPECT_EQ(flow.page(), c.page);
        // Holds for refused steps too: the flow reports the snapshot's number whether it is 0,
        // stale or live.
        EXPECT_EQ(flow.workingSession(), working->sessionNumber);
        if (c.message == nullptr) {
            EXPECT_EQ(messages->shown().size(), before);
        } else {
            ASSERT_EQ(messages->shown().size(), before + 1);
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(messages->shown().back().helpContext, 310);
        }
    }
    EXPECT_NE(liveSyncSession(context.databaseSessions.get(), flow.workingSession()), nullptr);

    // Now on ArchiveMethod, the second argument decides the target page.
    flow.Next(kSyncMethodArchive, kArchiveTypeLoader);
    EXPECT_EQ(flow.page(), SyncPage::LoaderFolder);
    // Returns to ArchiveMethod, so that the other archive type can be tried from the same page.
    flow.Back();
    flow.Next(kSyncMethodArchive, kArchiveTypeExport);
    EXPECT_EQ(flow.page(), SyncPage::ExportFile);
    flow.Next(kSyncMethodArchive, kArchiveTypeExport);
    EXPECT_EQ(flow.page(), SyncPage::ExportFile) << "Next does nothing on the last pages";
}

TEST_F(SyncWizardFlowTest, finishChecksCompleteOrRefuseThePath)
{
    // This file and the folder "taken" are the existing names that the replace and "already
    // exists" cases run into.
    touch(tmp() + L"/old.sql");
    std::filesystem::create_directory(toLocalPath(tmp() + L"/taken"));
    // A read-only folder stays read-only for root too while the hold lasts.
    const testsupport::PermissionsHold permissions;
    const std::string readOnly = toLocalPath(tmp() + L"/readonly");
    std::filesystem::create_directory(readOnly);
    // Replacing the whole mode leaves the owner able to list and enter the folder but not to
    // create anything in it, which is what the "Permission denied" cases rely on.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::replace);
    struct Case {
        const char* name;
        SyncPage page;
        std::wstring path;
        // The path to use, completed where needed, or nothing when the check refuses it.
        std::optional<std::wstring> result;
        std::wstring message;
        // Left at mbNone for plain notices, which are answered with OK. Any other value marks the
        // replace question, and the loop then also expects a Cancel button.
        MessageButton answer = mbNone;
    };
    const std::wstring t = tmp();
    // The extension is added before the file is looked up: "/old" becomes "/old.sql", which
    // exists, so the replace question appears. A bare "plan.sql" passes with no folder complaint.
    // The loader folder works the other way round from a file: its parent must exist, but the name
    // itself must be free, and even a plain file there counts as taken.
    const Case cases[] = {
        {"scriptEmpty", SyncPage::DdlScript, L"", std::nullopt, L"No filename specified!"},
        {"scriptGetsExtension", SyncPage::DdlScript, t + L"/plan", t + L"/plan.sql", L""},
        {"scriptInMissingFolder", SyncPage::DdlScript, t + L"/nowhere/plan.sql", std::nullopt,
         L"Invalid directory: " + t + L"/nowhere/"},
        {"scriptWithoutFolder", SyncPage::DdlScript, L"plan.sql", std::wstring(L"plan.sql"), L""},
        {"scriptInReadOnlyFolder", SyncPage::DdlScript, t + L"/readonly/plan.sql", std::nullopt,
         L"Cannot create files in the folder \"" + t + L"/readonly/\": Permission denied"},
        {"exportInReadOnlyFolder", SyncPage::ExportFile, t + L"/readonly/a.dmp", std::nullopt,
         L"Cannot create files in the folder \"" + t + L"/readonly/\": Permission denied"},
        {"folderInReadOnlyParent", SyncPage::LoaderFolder, t + L"/readonly/archive", std::nullopt,
         L"Cannot create files in the folder \"" + t + L"/readonly/\": Permission denied"},
        {"scriptReplaced", SyncPage::DdlScript, t + L"/old", t + L"/old.sql",
         t + L"/old.sql already exists.\nDo you want to replace it?", mbOK},
        {"scriptNotReplaced", SyncPage::DdlScript, t + L"/old.sql", std::nullopt,
         t + L"/old.sql already exists.\nDo you want to replace it?", mbCancel},
        {"exportEmpty", SyncPage::ExportFile, L"", std::nullopt, L"No filename specified!"},
        {"exportGetsExtension", SyncPage::ExportFile, t + L"/nightly", t + L"/nightly.dmp", L""},
        {"exportInMissingFolder", SyncPage::ExportFile, t + L"/nowhere/a.dmp", std::nullopt,
         L"Invalid directory: " + t + L"/nowhere/"},
        {"folderEmpty", SyncPage::LoaderFolder, L"", std::nullopt, L"No path specified!"},
        {"folderNew", SyncPage::LoaderFolder, t + L"/archive", t + L"/archive", L""},
        {"folderInMissingParent", SyncPage::LoaderFolder, t + L"/nowhere/archive", std::nullopt,
         L"Invalid directory: " + t + L"/nowhere/"},
        {"folderExists", SyncPage::LoaderFolder, t + L"/taken", std::nullopt,
         L"Folder \"" + t + L"/taken\" already exists.  Please choose another."},
        {"fileAtFolder", SyncPage::LoaderFolder, t + L"/old.sql", std::nullopt,
         L"Folder \"" + t + L"/old.sql\" already exists.  Please choose another."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = messages->shown().size();
        if (!c.message.empty())
            messages->expect(c.answer != mbNone ? c.answer : mbOK);
        // The page only selects which check to call; the flow's own current page is not set and
        // plays no part in the expected results.
        const std::optional<std::wstring> result = c.page == SyncPage::DdlScript    ? flow.checkScriptPath(c.path)
                                                   : c.page == SyncPage::ExportFile ? flow.checkExportPath(c.path)
                                                                                    : flow.checkLoaderFolder(c.path);
        EXPECT_EQ(result, c.result);
        if (c.message.empty()) {
            EXPECT_EQ(messages->shown().size(), before);
        } else {
            ASSERT_EQ(messages->shown().size(), before + 1);
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(messages->shown().back().buttons,
                      c.answer != mbNone ? unsigned(mbOK | mbCancel) : unsigned(mbOK));
        }
    }
    // Restores write access while the hold still lasts, so no read-only folder stays behind in the
    // temporary tree.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

TEST_F(SyncWizardFlowTest, defaultsFillOnlyEmptyPathsAndFiltersAddSqlForOtherExtensions)
{
    SyncWizardPaths paths;
    paths.exportFile = L"/keep/mine.dmp";
    // The extension setting reaches only the script name: "ddl" gives "sync.ddl", while the loader
    // folder has no extension.
    fillSyncWizardDefaults(paths, L"/work", L"ddl");
    EXPECT_EQ(paths.script, L"/work/sync.ddl");
    EXPECT_EQ(paths.exportFile, L"/keep/mine.dmp");
    EXPECT_EQ(paths.loaderFolder, L"/work/archive");
    // Emptying one path and filling again shows that a default returns only where the field is
    // blank.
    paths.exportFile.clear();
    fillSyncWizardDefaults(paths, L"/work", L"ddl");
    EXPECT_EQ(paths.exportFile, L"/work/archive.dmp") << "the literal dmp, whatever the setting";

    EXPECT_EQ(syncScriptFilter(L"sql"), L"SQL scripts (*.sql)|*.sql|All files|*.*");
    // The comparison with "sql" ignores case, so no second pattern is added, yet the spelling
    // given is kept in the filter.
    EXPECT_EQ(syncScriptFilter(L"Sql"), L"SQL scripts (*.Sql)|*.Sql|All files|*.*");
    // An extension other than sql comes first and *.sql is added after it: commas separate the
    // patterns in the label, semicolons in the pattern part.
    EXPECT_EQ(syncScriptFilter(L"txt"), L"SQL scripts (*.txt,*.sql)|*.txt;*.sql|All files|*.*");
    EXPECT_EQ(syncExportFilter(L"dmp"), L"EXPort dump files (*.dmp)|*.dmp|All files|*.*");
    EXPECT_EQ(SyncWizardFlow::currentFolder(), QDir::currentPath().toStdWString());
}

} // namespace
} // namespace orvo::test
