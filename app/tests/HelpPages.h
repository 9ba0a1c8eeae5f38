// Reads the named help contexts, the topics the code opens, and the links and anchors of help pages.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvo::test {

/// The contexts of a header of named contexts, each an inline constexpr HelpContext named kHelp..., with the
/// names each number has. A definition of another shape goes to `unread`, so that it is never skipped.
struct NamedContexts {
    std::map<int, std::set<std::string>> names;
    std::vector<std::string> unread;
};
NamedContexts namedContextsIn(const std::string& header);

/// The literal topics handed to showTopic.
std::set<std::string> helpTopicsIn(const std::string& source);
/// Every .cpp and .h below the folders, leaving out tests/ folders.
std::set<std::string> helpTopicsOfTree(const std::filesystem::path& root, const std::vector<std::string>& folders);

/// The ids and anchor names of a page.
std::set<std::string> anchorsIn(const std::string& html);
/// The href values of a page, as written.
std::vector<std::string> linksIn(const std::string& html);

std::string readFile(const std::filesystem::path& path);

} // namespace orvo::test
