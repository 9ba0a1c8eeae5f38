// Finds the help contexts that source code passes, and the links and anchors of help pages.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvo::test {

/// The contexts of one source text, in the forms the code passes them: named constants (kHelp...,
/// k...Help), tables named so, assignments to help variables, literal arguments of the message calls,
/// of UiException and of showContext, and the return values of functions named ...HelpContext or
/// ...ErrorHelp.
std::set<int> helpContextsIn(const std::string& source);
/// The literal topics handed to showTopic.
std::set<std::string> helpTopicsIn(const std::string& source);

/// Every .cpp and .h below the folders, leaving out tests/ folders; context to the files using it.
std::map<int, std::set<std::string>> helpContextsOfTree(const std::filesystem::path& root,
                                                        const std::vector<std::string>& folders);
std::set<std::string> helpTopicsOfTree(const std::filesystem::path& root, const std::vector<std::string>& folders);

/// The ids and anchor names of a page.
std::set<std::string> anchorsIn(const std::string& html);
/// The href values of a page, as written.
std::vector<std::string> linksIn(const std::string& html);

std::string readFile(const std::filesystem::path& path);

} // namespace orvo::test
