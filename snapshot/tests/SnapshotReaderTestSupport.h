// Runs the snapshot reader over a document held in memory.
#pragma once

#include <memory>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo::schema::testing {

/// Parses the document; exceptions of the reader pass through.
std::unique_ptr<Database> readSnapshot(const std::string& document);

/// The document with the root start tag given (attributes of database-archive) and the body.
std::string snapshotDocument(const std::string& rootAttributes, const std::string& body);

} // namespace orvo::schema::testing
