// The help in the source tree: every named context has its anchor, and every link resolves.
#include "HelpPages.h"

#include "app/QtHelpService.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using orvo::QtHelpService;
using namespace orvo::test;

// Folders below the source root that are searched for showTopic calls. Each must exist, because
// the walk throws on a missing one.
const std::vector<std::string> kUiFolders = {"app", "workspace", "compare_ui", "reports", "capture"};
const char* const kContextsHeader = "foundation/HelpContexts.h";

std::filesystem::path sourceRoot()
{
    return orvo::testsupport::testDataPathIn(ORVO_SOURCE_DIR, "");
}

std::filesystem::path helpFolder()
{
    return sourceRoot() / "help";
}

QtHelpService::ContextMap contextMap()
{
    return QtHelpService::parseContextMap(readFile(helpFolder() / "contexts.txt"));
}

std::vector<std::string> pages()
{
    // Directory order is unspecified, so the names are sorted to report failures in the same order
    // on each run. The names carry no folder, which lets them be compared directly with link
    // targets.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(helpFolder()))
        if (entry.path().extension() == ".htm")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Converts character by character without any encoding, so it gives the right text for ASCII page
// names only.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

NamedContexts namedContexts()
{
    return namedContextsIn(readFile(sourceRoot() / kContextsHeader));
}

/// The named contexts whose page or anchor is missing, each with its names.
std::vector<std::string> unanchored(const std::map<int, std::set<std::string>>& contexts,
                                    const QtHelpService::ContextMap& map, const std::filesystem::path& folder)
{
    // An entry starts with the number and its names, as in "9999 ( kHelpNewThing )", followed by
    // the reason. The self-check at the end of the tests compares this beginning, so the spacing
    // matters.
    std::vector<std::string> missing;
    for (const auto& [context, names] : contexts) {
        std::ostringstream line;
        line << context << " (";
        for (const std::string& name : names)
            line << ' ' << name;
        line << " )";
        const auto page = map.find(context);
        // Without an entry in the map there is no page to look at, so the context is reported once
        // and the anchor check is skipped.
        if (page == map.end()) {
            missing.push_back(line.str() + " is not in help/contexts.txt");
            continue;
        }
        const std::filesystem::path file = folder / page->second;
        // The existence test comes first, so that a missing page is not read. The set lookup
        // compares whole names, so "context-5" is not satisfied by an anchor "context-50".
        if (!std::filesystem::exists(file) || !anchorsIn(readFile(file)).contains("context-" + std::to_string(context)))
            missing.push_back(line.str() + " has no anchor on " + narrow(page->second));
    }
    return missing;
}

/// The fixture with "$" spelled as the start of a context's definition, written so in the fixtures that a
/// search for the definitions finds the header alone.
std::string definitions(std::string fixture)
{
    // The inserted text has no "$" of its own, so searching again from the same position ends.
    // "inline $NewThing{2};" becomes "inline constexpr HelpContext kHelpNewThing{2};", the form
    // that namedContextsIn reads.
    for (std::size_t at = fixture.find('$'); at != std::string::npos; at = fixture.find('$', at))
        fixture.replace(at, 1, std::string("constexpr HelpContext ") + "kHelp");
    return fixture;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(HelpSweep, everyNamedContextHasItsAnchorOnItsPage)
{
    const NamedContexts contexts = namedContexts();
    // Lines that could not be read are missing from `names`, so without this check their contexts
    // would escape the anchor check below.
    EXPECT_TRUE(contexts.unread.empty()) << joined(contexts.unread);
    const std::vector<std::string> missing = unanchored(contexts.names, contextMap(), helpFolder());
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST(HelpSweep, eachContextOfTheMapHasOneName)
{
    const NamedContexts contexts = namedContexts();
    // Two constants with the same number end up in one set, so a size above 1 shows the duplicate.
    for (const auto& [context, names] : contexts.names) {
        EXPECT_EQ(names.size(), 1u) << context << " has several names";
    }
    // The opposite direction to the anchor test: a number listed in the map must also be defined
    // in the header.
    for (const auto& [context, page] : contextMap()) {
        EXPECT_TRUE(contexts.names.contains(context))
            << context << " " << narrow(page) << " has no name in " << kContextsHeader;
    }
}

TEST(HelpSweep, theMapAndTheAnchorsAgree)
{
    const QtHelpService::ContextMap map = contextMap();
    // Counts the lines that should give an entry, leaving out empty ones and those starting with
    // "#". Comparing this with the size of the parsed map reveals lines the parser dropped.
    std::size_t entries = 0;
    std::istringstream lines(readFile(helpFolder() / "contexts.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            ++entries;
    EXPECT_EQ(map.size(), entries) << "a line of help/contexts.txt does not parse";
    for (const auto& [context, page] : map) {
        const std::filesystem::path file = helpFolder() / page;
        // Stops the test here, since the anchors of a page that does not exist cannot be checked.
        ASSERT_TRUE(std::filesystem::exists(file)) << context << " " << narrow(page);
        EXPECT_TRUE(anchorsIn(readFile(file)).contains("context-" + std::to_string(context)))
            << context << " " << narrow(page);
    }
    // From here the check runs from the pages back to the map. An anchor "context-50" must be
    // mapped, and mapped to the very page it stands on, so a section moved or copied to another
    // page fails. Anchors of any other form are skipped.
    static const std::regex contextAnchor(R"(context-(\d+))");
    for (const std::string& page : pages()) {
        for (const std::string& anchor : anchorsIn(readFile(helpFolder() / page))) {
            std::smatch match;
            if (!std::regex_match(anchor, match, contextAnchor))
                continue;
            const auto mapped = map.find(std::stoi(match[1]));
            EXPECT_TRUE(mapped != map.end() && narrow(mapped->second) == page) << anchor << " on " << page;
        }
    }
}

TEST(HelpSweep, theContentsLinkEveryPageAndEveryLinkResolves)
{
    std::set<std::string> fromIndex;
    // Cuts the section off, so "sync.htm#context-50" counts as a link to sync.htm. Without a "#",
    // find returns npos and substr keeps the whole link.
    for (const std::string& link : linksIn(readFile(helpFolder() / "index.htm")))
        fromIndex.insert(link.substr(0, link.find('#')));
    for (const std::string& page : pages()) {
        if (page != "index.htm") {
            EXPECT_TRUE(fromIndex.contains(page)) << page << " is not linked from index.htm";
        }
    }
    for (const std::string& page : pages()) {
        const std::string html = readFile(helpFolder() / page);
        for (const std::string& link : linksIn(html)) {
            const std::size_t hash = link.find('#');
            const std::string target = link.substr(0, hash);
            // The case without "#" is handled apart because npos + 1 wraps to 0, which would make
            // the whole link its own fragment.
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            // A slash or a colon means another folder or a scheme such as "http:", and neither may
            // appear in a link of the help.
            const bool plainName = target.find('/') == std::string::npos && target.find(':') == std::string::npos;
            ASSERT_TRUE(plainName) << page << ": " << link << " leaves the help folder";
            // A link such as "#context-2" has an empty target and points into the page that holds
            // it.
            const std::filesystem::path file = helpFolder() / (target.empty() ? page : target);
            ASSERT_TRUE(std::filesystem::exists(file)) << page << ": " << link;
            if (!fragment.empty()) {
                EXPECT_TRUE(anchorsIn(readFile(file)).contains(fragment)) << page << ": " << link;
            }
        }
    }
}

TEST(HelpSweep, pagesArePlainHtmlWithTheOneStylesheet)
{
    // Matches script elements, javascript: addresses and inline handlers such as " onclick=", in
    // upper or lower case.
    static const std::regex script(R"((<script|javascript:|\son[a-z]+\s*=))", std::regex::icase);
    for (const std::string& page : pages()) {
        const std::string html = readFile(helpFolder() / page);
        EXPECT_FALSE(std::regex_search(html, script)) << page;
        EXPECT_NE(html.find(R"(<link rel="stylesheet" type="text/css" href="help.css">)"), std::string::npos) << page;
        EXPECT_NE(html.find("<title>"), std::string::npos) << page;
    }
    // Also limits what else may lie in the folder: an image, a script file or a subfolder without
    // the .htm ending fails by its name.
    for (const auto& entry : std::filesystem::directory_iterator(helpFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "help.css" || name == "contexts.txt" || entry.path().extension() == ".htm") << name;
    }
}

TEST(HelpSweep, everyTopicTheCodeOpensIsAPage)
{
    const std::set<std::string> topics = helpTopicsOfTree(sourceRoot(), kUiFolders);
    // Guards the loop below, which would pass without checking anything if the search found no
    // topics.
    EXPECT_TRUE(topics.contains("connecting.htm"));
    for (const std::string& topic : topics) {
        // The topic is used as a file name as it stands, so one with a "#section" added would not
        // be found.
        EXPECT_TRUE(std::filesystem::exists(helpFolder() / topic)) << topic;
    }
}

TEST(HelpSweep, pagesSayWhatTheProgramDoes)
{
    // `says` must occur in the page and `saysNot` must not; a null `saysNot` leaves out the second
    // check.
    struct Case {
        const char* page;
        const char* says;
        const char* saysNot;
    };
    const Case cases[] = {
        {"sync.htm", "The script is not opened", "opens it in the editor"},
        {"delta.htm", "\"Side by side\" in Options &gt; Delta View are always disabled",
         "as Options &gt; Delta View says"},
        {"options.htm", "<b>Display Style</b> are always disabled", nullptr},
        {"options.htm", "with the arguments left empty the two files are passed", nullptr},
    };
    for (const Case& test : cases) {
        std::string text = readFile(helpFolder() / test.page);
        // A phrase may be broken over two lines in the page, so line ends become spaces before the
        // search. Runs of spaces are not shortened, so an indented continuation line would not
        // match.
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(test.says), std::string::npos) << test.page << ": " << test.says;
        if (test.saysNot != nullptr) {
            EXPECT_EQ(text.find(test.saysNot), std::string::npos) << test.page << ": " << test.saysNot;
        }
    }
}

// Tests the checks themselves with small made-up headers, against the real map and help folder.
// Number 9999 must therefore stay out of the map, and number 2 must keep its page and anchor.
TEST(HelpSweep, reportsAContextWithoutItsPageAndADefinitionItCannotRead)
{
    struct Case {
        const char* name;
        const char* header;
        std::vector<std::string> missing;
        std::size_t unread;
    };
    // The last two fixtures are kept from matching by a hexadecimal value and by a missing
    // "inline". Both must show up as unread and add nothing to the missing contexts.
    const Case cases[] = {
        {"contextWithoutPage", "inline $NewThing{9999};\n", {"9999 ( kHelpNewThing ) is not in"}, 0},
        {"contextWithItsPage", "inline $NewThing{2};\n", {}, 0},
        {"hexValue", "inline $NewThing{0x10};\n", {}, 1},
        {"otherSpelling", "$NewThing{9999};\n", {}, 1},
    };
    const QtHelpService::ContextMap map = contextMap();
    for (const Case& test : cases) {
        const NamedContexts contexts = namedContextsIn(definitions(test.header));
        EXPECT_EQ(contexts.unread.size(), test.unread) << test.name;
        const std::vector<std::string> missing = unanchored(contexts.names, map, helpFolder());
        // Equal sizes keep the index below within both lists.
        ASSERT_EQ(missing.size(), test.missing.size()) << test.name << "\n" << joined(missing);
        for (std::size_t index = 0; index < missing.size(); ++index) {
            // rfind with position 0 tests for a prefix, so the rest of the message is free to
            // change.
            EXPECT_EQ(missing[index].rfind(test.missing[index], 0), 0u) << test.name << ": " << missing[index];
        }
    }
}

} // namespace
