// The SQLite DDL and rows that make the emulated data dictionary of one server profile.
#pragma once

#include "oraemu/dictionary/ServerProfile.h"

#include <string>
#include <vector>

namespace oraemu {

class DictionarySchema {
public:
    /// The statements, in order, that create the emulator's own tables, the SYS base tables, the
    /// catalog views with their USER_ and ALL_ forms, the column types, public synonyms and grants, and
    /// the fixed rows (SYS and PUBLIC, DUAL, the version views, the settings).
    static std::vector<std::string> statements(const ServerProfile& profile);
};

} // namespace oraemu
