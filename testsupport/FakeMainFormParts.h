// Fakes for every part of the main window, for tests that need a window without the layers above app/.
#pragma once

#include "app/CompareWizard.h"
#include "app/DeltaPresentation.h"
#include "app/MainFormParts.h"
#include "app/SyncWizard.h"

#include <string>

namespace orvo::test {

class FakeDeltaView;
class FakeSchemaBrowser;

class FakeCompareWizard : public CompareWizard {
public:
    bool GetComparedSyncCompatible() const override { return comparedSyncCompatible; }
    void ClearSchemaMappings() override { ++cleared; }
    void RunComparison() override { ++runs; }

    bool comparedSyncCompatible = false;
    int cleared = 0;
    int runs = 0;
};

class FakeSyncWizard : public SyncWizard {
public:
    void Run() override { ++runs; }

    int runs = 0;
};

class FakeDeltaPresentation : public DeltaPresentation {
public:
    bool Execute() override
    {
        ++executions;
        return answer;
    }

    /// Whether the dialog closes with OK.
    bool answer = true;
    int executions = 0;
};

/// Makes the fakes and keeps the last of each kind for the test to look at; it must outlive the windows
/// made from its parts.
class FakeMainFormParts {
public:
    /// The browsers of pages 0 and 1 are named by workingName and referenceName.
    explicit FakeMainFormParts(std::wstring workingName = L"WORK", std::wstring referenceName = L"REF");
    FakeMainFormParts(const FakeMainFormParts&) = delete;
    FakeMainFormParts& operator=(const FakeMainFormParts&) = delete;

    MainFormParts parts();

    FakeSchemaBrowser* working = nullptr;
    FakeSchemaBrowser* reference = nullptr;
    FakeDeltaView* deltaView = nullptr;
    FakeCompareWizard* compareWizard = nullptr;
    FakeSyncWizard* syncWizard = nullptr;
    FakeDeltaPresentation* deltaPresentation = nullptr;

private:
    std::wstring workingName_;
    std::wstring referenceName_;
};

} // namespace orvo::test
