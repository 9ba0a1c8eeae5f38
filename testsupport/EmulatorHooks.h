// The emulator's test functions, from the library that the driver loads.
#pragma once

#include "oraemu/TestHookApi.h"

#include <string>

namespace orvo::testsupport {

struct EmulatorHooks {
    OraemuSetHomeFn setHome = nullptr;
    OraemuCallCountFn callCount = nullptr;
    OraemuResetCountersFn resetCounters = nullptr;
    OraemuInjectErrorFn injectError = nullptr;
    OraemuClearInjectedErrorsFn clearInjectedErrors = nullptr;
    OraemuRecordStatementsFn recordStatements = nullptr;
    OraemuRecordedCountFn recordedCount = nullptr;
    OraemuRecordedTextFn recordedText = nullptr;

    /// Loaded once per process from the driver's client library path (set by DictionaryFixture::useEmulator);
    /// throws std::runtime_error when the library or a function is missing.
    static EmulatorHooks& get();
    /// The recorded statement's part (0 Oracle text, 1 SQLite text, 2 binds).
    std::string recorded(int index, int part) const;
};

} // namespace orvo::testsupport
