// Runs the snapshot reader over a document held in memory or in a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo::testsupport {

/// Parses the document; exceptions of the reader pass through.
std::unique_ptr<schema::Database> readSnapshot(const std::string& document);
/// Parses the file's bytes; a file that cannot be read throws std::runtime_error.
std::unique_ptr<schema::Database> readSnapshotFile(const std::filesystem::path& file);

/// The document with the root start tag given (attributes of database-archive) and the body.
std::string snapshotDocument(const std::string& rootAttributes, const std::string& body);

} // namespace orvo::testsupport
