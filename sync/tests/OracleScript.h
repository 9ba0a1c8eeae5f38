// Synchronisation scripts written through the factory's generator of the working model's version.
#pragma once

#include "sync/DbBrenix.h"

#include <functional>
#include <string>

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo::testsupport {
class DeltaFixture;
}

namespace orvo::sync::testing {

/// Compares the fixture's models (throws std::logic_error when they do not differ), lets `prepare` set
/// what the differences view would on the delta, and writes the whole script with upper-case names and
/// keywords and a fixed clock.
std::wstring oracleSyncScript(testsupport::DeltaFixture& fixture, const delta::SyncAnalysisOptions& options,
                              const std::function<void(const delta::DatabaseDelta&)>& prepare = nullptr);

/// Turns on the comparison of every kind's grants, grant options included.
void compareGrants(testsupport::DeltaFixture& fixture);

/// The checker's problems with the frame rules on, for a script body.
std::string frameProblems(const std::wstring& body);

} // namespace orvo::sync::testing
