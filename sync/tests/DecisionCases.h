// Decision cases: two models, a target profile and options, and the log and verdict of one decision.
#pragma once

#include "schema/NumericDataType.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/RecordingDdlGenerator.h"

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::sync::testing {

/// A new NUMBER(precision) type, for a column that takes it.
inline schema::NumericDataType* number(int precision)
{
    return new schema::NumericDataType(schema::datatype::kNumber, precision, 0, {});
}

/// "ORACLE" of the version, or "SQL92" for an empty version.
struct Profile {
    const wchar_t* serverType;
    const wchar_t* version;
};

inline constexpr Profile kOracle73{L"ORACLE", L"7.3.4"};
inline constexpr Profile kOracle80{L"ORACLE", L"8.0.6"};
inline constexpr Profile kOracle817{L"ORACLE", L"8.1.7"};
inline constexpr Profile kOracle90{L"ORACLE", L"9.0.1"};
inline constexpr Profile kOracle92{L"ORACLE", L"9.2.0.8"};
inline constexpr Profile kSql92{L"SQL92", L""};

/// One case of a decision table.
struct DecisionCase {
    std::string name;
    Profile profile;
    /// Builds both models (and the fixture's options).
    std::function<void(testsupport::DeltaFixture&)> build;
    /// Changes the analysis options and the generator's answers before the object is made.
    std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)> setUp;
    /// Runs the decision; returns the verdict text ("true", "false" or a mask in hex).
    std::function<std::string(const delta::DbBrenix&, const testsupport::DeltaFixture&)> decide;
};

inline void PrintTo(const DecisionCase& c, std::ostream* out)
{
    *out << c.name;
}

/// The analysis object over the fixture's delta, with a recording generator of the profile.
struct Analysis {
    std::wostringstream log;
    std::unique_ptr<delta::DbBrenix> object;
};

/// Compares the fixture's models and makes the object; the log is cleared before it is returned.
std::unique_ptr<Analysis>
analyse(testsupport::DeltaFixture& fixture, const Profile& profile,
        const std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)>& setUp);

/// The case's log, "-> " and its verdict and a line feed, as UTF-8.
std::string runCase(const DecisionCase& c);

std::string verdict(bool rebuild);
std::string mask(unsigned value);

/// Expects every case of the golden file to be one of the table's.
void expectEveryGoldenCaseListed(const std::string& goldenFile, const std::vector<DecisionCase>& cases);

/// Runs the case and compares with the text of that name in the golden file.
void expectCase(const std::string& goldenFile, const DecisionCase& c);

} // namespace orvo::sync::testing
