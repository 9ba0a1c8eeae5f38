// A main window over fake services, fake schema browsers and a fake differences view, with real sessions.
#pragma once

#include "SettingsFolder.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TMainForm.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/OraSession.h"
#include "testsupport/FakeDeltaView.h"
#include "testsupport/FakeEnvironment.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeFileSystem.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMainFormParts.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeRegistryLookup.h"
#include "testsupport/FakeSchemaBrowser.h"
#include "testsupport/FakeShellService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace orvo::test {

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture()
    {
        ::unsetenv("ORVO_OCI_LIBRARY");
        ::unsetenv("ORAEMU_HOME");
        build();
    }

    /// A new window over settings read from this ini text.
    void rebuild(const std::string& ini)
    {
        context.mainForm.reset();
        folder.write(ini);
        build();
    }

    void build()
    {
        context.settings =
            std::make_unique<TApplicationSettings>(folder.path(), folder.programFolder(), L"1.0.45", context.logStream);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeHelp = std::make_unique<FakeHelpService>();
        help = fakeHelp.get();
        context.help = std::move(fakeHelp);
        auto fakeShell = std::make_unique<FakeShellService>();
        shell = fakeShell.get();
        context.shell = std::move(fakeShell);
        context.fileDialogs = std::make_unique<FakeFileDialogService>();
        context.commonResources = std::make_unique<CommonResources>();
        // The client check sees an empty environment and the bundled emulator beside the program.
        context.programFolder = folder.programFolder();
        auto fakeEnvironment = std::make_unique<FakeEnvironment>();
        environment = fakeEnvironment.get();
        context.environment = std::move(fakeEnvironment);
        auto fakeFiles = std::make_unique<FakeFileSystem>();
        fakeFiles->files[folder.programFolder() + L"liboraemu.so"];
        files = fakeFiles.get();
        context.fileSystem = std::move(fakeFiles);
        auto fakeRegistry = std::make_unique<FakeRegistryLookup>();
        registry = fakeRegistry.get();
        context.registry = std::move(fakeRegistry);
        context.databaseSessions = std::make_unique<TDatabaseSessions>(*context.settings, log, nullptr);

        context.mainForm = std::make_unique<TMainForm>(context, fakes.parts());
        window = context.mainForm.get();
        working = fakes.working;
        reference = fakes.reference;
        deltaView = fakes.deltaView;
    }

    ora::OraSession* addSession(const std::wstring& user, const std::wstring& password)
    {
        context.databaseSessions->AddSession(dbi::connect(L"", user, password));
        return context.databaseSessions->GetCurrentSession();
    }

    /// Gives the browser a model and tells the window, as a real browser does.
    void giveModel(FakeSchemaBrowser* browser)
    {
        window->DatabaseChanging(browser);
        browser->setModel(true);
        window->DatabaseChanged(browser);
    }

    /// A comparison in the differences view, shown as the compare wizard shows it.
    void showComparison()
    {
        deltaView->setDelta();
        window->ShowDifferences();
    }

    QString tabText(int index) const { return window->pcViews->tabText(index); }

    SettingsFolder folder;
    std::wostringstream log;
    /// The window's parts; the compare, synchronisation and presentation fakes exist once their command ran.
    FakeMainFormParts fakes;
    AppContext context;
    FakeMessageService* messages = nullptr;
    FakeHelpService* help = nullptr;
    FakeShellService* shell = nullptr;
    FakeEnvironment* environment = nullptr;
    FakeFileSystem* files = nullptr;
    FakeRegistryLookup* registry = nullptr;
    TMainForm* window = nullptr;
    FakeSchemaBrowser* working = nullptr;
    FakeSchemaBrowser* reference = nullptr;
    FakeDeltaView* deltaView = nullptr;
};

} // namespace orvo::test
