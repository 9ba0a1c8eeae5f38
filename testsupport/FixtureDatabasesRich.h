// The rich fixture: the step fixtures of the capture side by side, one database of each per server profile.
#pragma once

#include "testsupport/FixtureDatabases.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvo::testsupport {

/// One step fixture of the rich fixture. Each has the logins DICT (dictionary access, password "dict") and the
/// captured schema HR (password `hrPassword`).
struct RichFixturePart {
    const char* name;
    FixtureBuild build;
    int from; ///< the first server type it is built for
    const wchar_t* hrPassword;
};

/// Indexes and LOB storage, table constraints, key search, triggers and grants, partitioned indexes and LOBs.
const std::vector<RichFixturePart>& richFixtureParts();

/// The folder of the rich fixture's databases "<part><server type>.db", a fresh temporary folder removed when the
/// process ends; only the profiles asked for are written, each on first use (a matrix case captures one).
const std::filesystem::path& richFixtureHome(int serverType);
/// A connection to one part's database of one profile; the emulator then serves the rich fixture's folder.
ConnectionPtr connectRichFixture(dbi::Oracle7Driver& driver, const RichFixturePart& part, int serverType,
                                 const std::wstring& user, const std::wstring& password);

} // namespace orvo::testsupport
