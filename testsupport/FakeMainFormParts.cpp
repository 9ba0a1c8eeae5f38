/*
 * Supplies factories for the parts of a main window. Each factory gives ownership of a new fake to
 * its caller and keeps only a raw pointer for the test, which is valid as long as the caller keeps
 * the part. The factories capture this object and run later, when they are called.
 */
#include "testsupport/FakeMainFormParts.h"

#include "testsupport/FakeDeltaView.h"
#include "testsupport/FakeSchemaBrowser.h"

#include <memory>
#include <utility>

namespace orvo::test {

FakeMainFormParts::FakeMainFormParts(std::wstring workingName, std::wstring referenceName)
    : workingName_(std::move(workingName)), referenceName_(std::move(referenceName))
{
}

MainFormParts FakeMainFormParts::parts()
{
    // Pointers from an earlier call may refer to parts already destroyed. After the reset, null
    // means that the factory for that part has not run since.
    working = reference = nullptr;
    deltaView = nullptr;
    compareWizard = nullptr;
    syncWizard = nullptr;
    deltaPresentation = nullptr;
    MainFormParts parts;
    parts.schemaBrowser = [this](TMainForm&, QWidget* page, int index) -> std::unique_ptr<SchemaBrowser> {
        // Index 0 gives the working browser and any other index the reference one; a second call
        // for the same side replaces the pointer.
        auto browser = std::make_unique<FakeSchemaBrowser>(page, index == 0 ? workingName_ : referenceName_);
        (index == 0 ? working : reference) = browser.get();
        return browser;
    };
    parts.deltaView = [this](TMainForm& window, QWidget* page) -> std::unique_ptr<DeltaView> {
        auto view = std::make_unique<FakeDeltaView>(window, page);
        deltaView = view.get();
        return view;
    };
    parts.compareWizard = [this](TMainForm&) -> std::unique_ptr<CompareWizard> {
        auto wizard = std::make_unique<FakeCompareWizard>();
        compareWizard = wizard.get();
        return wizard;
    };
    parts.syncWizard = [this](TMainForm&) -> std::unique_ptr<SyncWizard> {
        auto wizard = std::make_unique<FakeSyncWizard>();
        syncWizard = wizard.get();
        return wizard;
    };
    parts.deltaPresentation = [this](TMainForm&) -> std::unique_ptr<DeltaPresentation> {
        auto presentation = std::make_unique<FakeDeltaPresentation>();
        deltaPresentation = presentation.get();
        return presentation;
    };
    return parts;
}

} // namespace orvo::test
