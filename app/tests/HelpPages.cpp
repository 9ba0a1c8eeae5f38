/*
 * Turns header text, source text and help pages into sets and lists that tests can compare. The
 * readers that take a string search it with regular expressions, each built on first use and kept
 * for later calls. The tree search walks folders, loads each matching file through readFile and
 * hands the text to the same string reader. No state passes from one call to the next.
 */
#include "HelpPages.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace orvo::test {

NamedContexts namedContextsIn(const std::string& header)
{
    // The whole line must match, with a decimal number that has no leading zero. "inline constexpr
    // HelpContext kHelpSync{50};" adds kHelpSync under 50, while a value such as 0x32, or a
    // trailing comment, sends the line to `unread`.
    static const std::regex named(R"(^inline constexpr HelpContext (kHelp\w+)\{([1-9]\d*)\};$)");
    NamedContexts contexts;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, named))
            contexts.names[std::stoi(match[2])].insert(match[1]);
        else if (line.find("constexpr") != std::string::npos || line.find("kHelp") != std::string::npos)
            contexts.unread.push_back(line);
    }
    return contexts;
}

std::set<std::string> helpTopicsIn(const std::string& source)
{
    static const std::regex topic(R"re(showTopic\(\s*L?"([^"]*)"\s*\))re");
    std::set<std::string> topics;
    for (std::sregex_iterator it(source.begin(), source.end(), topic), end; it != end; ++it)
        topics.insert((*it)[1]);
    return topics;
}

namespace {

template <typename Visit>
void forEachSource(const std::filesystem::path& root, const std::vector<std::string>& folders, Visit visit)
{
    for (const std::string& folder : folders) {
        // A folder that does not exist makes the iterator throw, so a misspelled folder is not
        // taken for an empty one.
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && it->path().filename() == "tests") {
                // Only the descent is cancelled; the loop's own increment then moves past the
                // folder.
                it.disable_recursion_pending();
                continue;
            }
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file() && (extension == ".cpp" || extension == ".h"))
                visit(std::filesystem::relative(it->path(), root).generic_string(), readFile(it->path()));
        }
    }
}

} // namespace

std::set<std::string> helpTopicsOfTree(const std::filesystem::path& root, const std::vector<std::string>& folders)
{
    std::set<std::string> topics;
    forEachSource(root, folders,
                  [&](const std::string&, const std::string& source) { topics.merge(helpTopicsIn(source)); });
    return topics;
}

std::set<std::string> anchorsIn(const std::string& html)
{
    static const std::regex anchor(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re");
    std::set<std::string> anchors;
    for (std::sregex_iterator it(html.begin(), html.end(), anchor), end; it != end; ++it)
        anchors.insert((*it)[1]);
    return anchors;
}

std::vector<std::string> linksIn(const std::string& html)
{
    static const std::regex link(R"re(\bhref\s*=\s*"([^"]*)")re");
    std::vector<std::string> links;
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it)
        links.push_back((*it)[1]);
    return links;
}

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace orvo::test
