// The comparison window with sessions, two small models and a comparison made by the compare wizard,
// for the synchronisation wizard's tests.
#pragma once

#include "CompareUiFixture.h"

#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/OptionCheckBox.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TSyncWizard.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/oracle/OraSession.h"
#include "schema/Database.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/ModelBuilder.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace orvo::test {

class SyncWizardFixture : public CompareUiFixture {
protected:
    SyncWizardFixture()
    {
        // The program always has a file-dialog service; the log window holds on to it.
        auto fakeDialogs = std::make_unique<FakeFileDialogService>();
        fileDialogs = fakeDialogs.get();
        context.fileDialogs = std::move(fakeDialogs);
        context.databaseSessions = std::make_unique<TDatabaseSessions>(*context.settings, sessionLog, nullptr);
    }
    ~SyncWizardFixture() override
    {
        context.logWindow.reset();
        context.databaseSessions.reset();
    }

    /// SCOTT.EMP with the columns given.
    static std::unique_ptr<schema::Database> scottModel(const testsupport::Columns& columns)
    {
        testsupport::ModelBuilder builder;
        builder.database().setServerType(L"ORACLE");
        builder.database().setServerVersion(L"9.2.0.8");
        builder.schema(sql::Identifier(L"SCOTT"));
        builder.table(sql::Identifier(L"SCOTT"), sql::Identifier(L"EMP"), columns);
        return builder.release();
    }

    void giveModel(FakeSchemaBrowser* browser, std::unique_ptr<schema::Database> model)
    {
        window->DatabaseChanging(browser);
        browser->setModel(std::move(model));
        window->DatabaseChanged(browser);
    }

    /// Compares two models that differ through the compare wizard, with its sync box as given.
    void compare(bool enforceSyncOptions, std::unique_ptr<schema::Database> workingModel = {},
                 std::unique_ptr<schema::Database> referenceModel = {})
    {
        giveModel(working, workingModel ? std::move(workingModel) : scottModel({L"EMPNO", L"ENAME"}));
        giveModel(reference, referenceModel ? std::move(referenceModel) : scottModel({L"EMPNO"}));
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, [this, timer, enforceSyncOptions] {
            auto* dialog = qobject_cast<TCompareWizard*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            dialog->optionsPage->WriteOptionsPage(compareOptions.compareOptions());
            if (dialog->optionsPage->GetEnforceSyncOptions() != enforceSyncOptions)
                dialog->optionsPage->cbEnforceSyncOptions->click();
            dialog->btnFinish->click();
        });
        timer->start(5);
        window->ActionCompare->trigger();
        delete timer;
    }

    /// A session of the demo database; closed, it has no connection.
    ora::OraSession* addSession()
    {
        context.databaseSessions->AddSession(dbi::connect(L"", L"DEMO", L"demo"));
        return context.databaseSessions->GetCurrentSession();
    }

    /// Triggers Synchronize; `onShow` acts on the wizard once it is shown modally (and must close it).
    void synchronize(std::function<void(TSyncWizard&)> onShow) { synchronizeShows({std::move(onShow)}); }

    /// Triggers Synchronize with one action for each time the wizard is shown modally (each must close it); a
    /// further show fails the test and is cancelled.
    void synchronizeShows(std::vector<std::function<void(TSyncWizard&)>> shows)
    {
        shown = false;
        std::size_t done = 0;
        std::size_t shownTimes = 0;
        TSyncWizard* counted = nullptr;
        ShowCounter counter(shownTimes);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<TSyncWizard*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            if (counted == nullptr) {
                // Found at its first show, which the counter did not see.
                counted = dialog;
                shownTimes = 1;
                dialog->installEventFilter(&counter);
            }
            if (shownTimes <= done)
                return;
            if (done == shows.size()) {
                ADD_FAILURE() << "the wizard was shown " << done + 1 << " times";
                ++done;
                dialog->reject();
                return;
            }
            shown = true;
            shows[done++](*dialog);
        });
        timer.start(5);
        window->ActionSynchronize->trigger();
        timer.stop();
        if (counted != nullptr)
            counted->removeEventFilter(&counter);
        EXPECT_TRUE(done == 0 || done == shows.size()) << "the times the wizard was shown: " << done;
    }

    /// Counts the times the watched window is shown.
    class ShowCounter : public QObject {
    public:
        explicit ShowCounter(std::size_t& shows) : shows_(shows) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ++shows_;
            return false;
        }

    private:
        std::size_t& shows_;
    };

    FakeFileDialogService* fileDialogs = nullptr;
    std::wostringstream sessionLog;
    testsupport::DeltaFixture compareOptions;
    bool shown = false;
};

} // namespace orvo::test
