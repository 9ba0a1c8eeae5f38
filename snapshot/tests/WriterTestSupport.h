// Runs the snapshot writer into memory or a file, for the writer and round-trip tests.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvo::schema {
class Database;
class XmlSerialize;
} // namespace orvo::schema

namespace orvo::schema::testing {

/// The whole document as UTF-8 bytes.
std::string writeSnapshot(const Database& database, std::uint32_t options, const std::wstring& comment = {},
                          const sql::IdentifierSet* selection = nullptr, XmlSerialize* serializer = nullptr);

/// The bytes of a file.
std::string readFile(const std::filesystem::path& path);

/// A folder of its own under the system's temporary folder, removed with everything in it at destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace orvo::schema::testing
