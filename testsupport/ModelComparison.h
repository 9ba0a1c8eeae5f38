// Compares two captured models through their snapshot documents, after known differences are neutralised.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvo::schema {
class Database;
} // namespace orvo::schema

namespace orvo::testsupport {

/// A difference that two ways of reading a database are known to give, with the change that takes it away.
struct KnownDifference {
    std::string name;
    std::function<void(schema::Database&)> neutralise;
};

/// The model's snapshot document with every save option, stamped with a fixed archive time so that two captures
/// of one database give the same header.
std::string snapshotDocument(schema::Database& model);

/// Empty when the texts are equal, else the first differing lines of each (up to maxLines) with their numbers.
std::string firstDifferingLines(const std::string& left, const std::string& right, std::size_t maxLines = 8);

/// Neutralises each difference on both models, then compares their documents; empty when they agree.
std::string compareModels(schema::Database& left, schema::Database& right,
                          const std::vector<KnownDifference>& differences);

} // namespace orvo::testsupport
