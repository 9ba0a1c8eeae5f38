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

/// A connection to one part's database of one profile; the databases of that profile are written on first use
/// into a folder of their own, which the emulator then serves.
ConnectionPtr connectRichFixture(dbi::Oracle7Driver& driver, const RichFixturePart& part, int serverType,
                                 const std::wstring& user, const std::wstring& password);

} // namespace orvo::testsupport
