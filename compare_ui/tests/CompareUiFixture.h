// A main window made with the comparison parts over fake services and fake schema browsers, real settings.
#pragma once

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "compare_ui/DiffsReportLauncher.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeSchemaBrowser.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace orvo::test {

/// Counts the reports asked for.
class RecordingReportLauncher : public DiffsReportLauncher {
public:
    // Stores the frame with the count, so a test can check both how often a report was asked for
    // and for which view.
    void CreateDiffsReport(TDeltaViewFrame& frame) override
    {
        ++calls;
        lastFrame = &frame;
    }
    int calls = 0;
    // Not owned, and null until the first call.
    TDeltaViewFrame* lastFrame = nullptr;
};

// The constructor fills the context with settings and fakes first, then builds the window from it.
// Each fake's raw pointer is taken before its unique_ptr moves into the context, so tests can
// still reach a service that the context owns.
class CompareUiFixture : public testing::Test {
protected:
    CompareUiFixture()
    {
        context.settings =
            std::make_unique<TApplicationSettings>(folder.path().toStdString(), L"/opt/orvo/", L"1.0.45", log);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeHelp = std::make_unique<FakeHelpService>();
        help = fakeHelp.get();
        context.help = std::move(fakeHelp);
        auto fakeClock = std::make_unique<FakeClock>();
        clock = fakeClock.get();
        context.clock = std::move(fakeClock);
        context.commonResources = std::make_unique<CommonResources>();
        context.fileDialogs = std::make_unique<FakeFileDialogService>();

        MainFormParts parts;
        // Page 0 gets the working browser, named W, and the other page the reference one, named R.
        // The caller owns the browser; the fixture keeps a plain pointer to it.
        parts.schemaBrowser = [this](TMainForm&, QWidget* page, int index) -> std::unique_ptr<SchemaBrowser> {
            auto browser = std::make_unique<FakeSchemaBrowser>(page, index == 0 ? L"W" : L"R");
            (index == 0 ? working : reference) = browser.get();
            return browser;
        };
        context.mainForm =
            std::make_unique<TMainForm>(context, compareUiMainFormParts(context, std::move(parts), reports));
        window = context.mainForm.get();
        // Null if the window's delta view is of another type.
        view = dynamic_cast<TDeltaViewFrame*>(window->GetDeltaView());
    }
    // The message window before the main window, its parent.
    ~CompareUiFixture() override
    {
        // Both go here, while the settings, the fakes and the log still exist; the remaining
        // members are destroyed after this body.
        context.logWindow.reset();
        context.mainForm.reset();
    }

    /// Gives the browser a model and tells the window, as a real browser does.
    void giveModel(FakeSchemaBrowser* browser, std::unique_ptr<schema::Database> model)
    {
        // The two notices bracket the change: the first goes out while the browser still holds its
        // previous model, the second once the new one is in place.
        window->DatabaseChanging(browser);
        browser->setModel(std::move(model));
        window->DatabaseChanged(browser);
    }

    /// The compare wizard, made by the window's Compare action, whose first show is cancelled.
    TCompareWizard* makeCompareWizard()
    {
        auto* timer = new QTimer(window);
        // The trigger below returns only when the modal dialog closes, so the cancel has to come
        // from a timer that fires inside the dialog's event loop. It looks every 5 ms and stops
        // before clicking, so it clicks once.
        QObject::connect(timer, &QTimer::timeout, [timer] {
            if (auto* dialog = qobject_cast<TCompareWizard*>(QApplication::activeModalWidget())) {
                timer->stop();
                dialog->btkCancel->click();
            }
        });
        timer->start(5);
        window->ActionCompare->trigger();
        delete timer;
        return dynamic_cast<TCompareWizard*>(window->GetCompareWizard());
    }

    // Declared before the context, and so destroyed after the settings that were given this folder
    // and the log.
    QTemporaryDir folder;
    std::wostringstream log;
    AppContext context;
    std::shared_ptr<RecordingReportLauncher> reports = std::make_shared<RecordingReportLauncher>();
    // The plain pointers from here on own nothing; their objects belong to the context or to the
    // window.
    FakeMessageService* messages = nullptr;
    FakeHelpService* help = nullptr;
    FakeClock* clock = nullptr;
    TMainForm* window = nullptr;
    FakeSchemaBrowser* working = nullptr;
    FakeSchemaBrowser* reference = nullptr;
    TDeltaViewFrame* view = nullptr;
};

} // namespace orvo::test
