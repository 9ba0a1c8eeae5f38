// The help in the source tree: every context the code passes has its anchor, and every link resolves.
#include "HelpContextScanner.h"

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

const std::vector<std::string> kUiFolders = {"foundation", "app", "workspace", "compare_ui", "reports", "capture"};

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
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(helpFolder()))
        if (entry.path().extension() == ".htm")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

/// The contexts of the code whose page or anchor is missing, each with the files that use it.
std::vector<std::string> unanchored(const std::map<int, std::set<std::string>>& contexts,
                                    const QtHelpService::ContextMap& map, const std::filesystem::path& folder)
{
    std::vector<std::string> missing;
    for (const auto& [context, files] : contexts) {
        std::ostringstream line;
        line << context << " (";
        for (const std::string& file : files)
            line << ' ' << file;
        line << " )";
        const auto page = map.find(context);
        if (page == map.end()) {
            missing.push_back(line.str() + " is not in help/contexts.txt");
            continue;
        }
        const std::filesystem::path file = folder / page->second;
        if (!std::filesystem::exists(file) || !anchorsIn(readFile(file)).contains("context-" + std::to_string(context)))
            missing.push_back(line.str() + " has no anchor on " + narrow(page->second));
    }
    return missing;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(HelpSweep, everyContextTheCodePassesHasItsAnchorOnItsPage)
{
    const auto contexts = helpContextsOfTree(sourceRoot(), kUiFolders);
    // The scan finds each form the code uses: constants, tables, calls, assignments, page functions.
    for (const int known : {2, 20, 21, 51, 71, 85, 306, 312, 503, 725, 806, 28440}) {
        EXPECT_TRUE(contexts.contains(known)) << known;
    }
    const std::vector<std::string> missing = unanchored(contexts, contextMap(), helpFolder());
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST(HelpSweep, theMapAndTheAnchorsAgree)
{
    const QtHelpService::ContextMap map = contextMap();
    std::size_t entries = 0;
    std::istringstream lines(readFile(helpFolder() / "contexts.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            ++entries;
    EXPECT_EQ(map.size(), entries) << "a line of help/contexts.txt does not parse";
    for (const auto& [context, page] : map) {
        const std::filesystem::path file = helpFolder() / page;
        ASSERT_TRUE(std::filesystem::exists(file)) << context << " " << narrow(page);
        EXPECT_TRUE(anchorsIn(readFile(file)).contains("context-" + std::to_string(context)))
            << context << " " << narrow(page);
    }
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
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            const bool plainName = target.find('/') == std::string::npos && target.find(':') == std::string::npos;
            ASSERT_TRUE(plainName) << page << ": " << link << " leaves the help folder";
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
    static const std::regex script(R"((<script|javascript:|\son[a-z]+\s*=))", std::regex::icase);
    for (const std::string& page : pages()) {
        const std::string html = readFile(helpFolder() / page);
        EXPECT_FALSE(std::regex_search(html, script)) << page;
        EXPECT_NE(html.find(R"(<link rel="stylesheet" type="text/css" href="help.css">)"), std::string::npos) << page;
        EXPECT_NE(html.find("<title>"), std::string::npos) << page;
    }
    for (const auto& entry : std::filesystem::directory_iterator(helpFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "help.css" || name == "contexts.txt" || entry.path().extension() == ".htm") << name;
    }
}

TEST(HelpSweep, everyTopicTheCodeOpensIsAPage)
{
    const std::set<std::string> topics = helpTopicsOfTree(sourceRoot(), kUiFolders);
    EXPECT_TRUE(topics.contains("connecting.htm"));
    for (const std::string& topic : topics) {
        EXPECT_TRUE(std::filesystem::exists(helpFolder() / topic)) << topic;
    }
}

TEST(HelpSweep, pagesSayWhatTheProgramDoes)
{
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
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(test.says), std::string::npos) << test.page << ": " << test.says;
        if (test.saysNot != nullptr)
            EXPECT_EQ(text.find(test.saysNot), std::string::npos) << test.page << ": " << test.saysNot;
    }
}

TEST(HelpContextScanner, findsAContextAddedInEachFormAndTheSweepReportsIt)
{
    struct Case {
        const char* name;
        const char* source;
    };
    const Case cases[] = {
        {"namedConstant", "constexpr int kHelpNewThing = 9999;"},
        {"constantNamedAfterItsUse", "constexpr int kNewThingHelp = 9999;"},
        {"table", "const PageHelp kPageHelp[] = {{\"General\", 85}, {\"New\", 9999}};"},
        {"messageArgument", "messages.show(MessageType::Error, L\"a, b\", mbOK | mbHelp,\n 9999);"},
        {"helpButton", "context_.help->showContext(9999);"},
        {"exception", "throw UiException(L\"Cannot open \" + path, 9999);"},
        {"middleArgument", "return failed(L\"Error (\" + path + L\").\", 9999, L\"[ failed ]\");"},
        {"choiceArgument", "askContinue(text, &ignore, false, oracle8 ? 9999 : 503);"},
        {"assignment", "const int help = error.getCode() == 2 ? 806 : 9999;"},
        {"pageFunction", "int fooHelpContext(int page)\n{\n    return page == 3 ? 9999 : 50;\n}"},
        {"pageSwitch",
         "int Wizard::HelpContext() const\n{\n    switch (page_) {\n    case 1:\n        return 9999;\n    }\n}"},
    };
    QtHelpService::ContextMap map = contextMap();
    for (const Case& test : cases) {
        const std::set<int> found = helpContextsIn(test.source);
        EXPECT_TRUE(found.contains(9999)) << test.name;
        std::map<int, std::set<std::string>> contexts;
        for (const int context : found)
            contexts[context].insert(test.name);
        const std::vector<std::string> missing = unanchored(contexts, map, helpFolder());
        ASSERT_EQ(missing.size(), 1u) << test.name << "\n" << joined(missing);
        EXPECT_EQ(missing[0].rfind("9999 (", 0), 0u) << test.name;
    }
}

TEST(HelpContextScanner, numbersThatAreNoContextsAreLeftOut)
{
    struct Case {
        const char* name;
        const char* source;
        std::set<int> contexts;
    };
    const Case cases[] = {
        {"imageIndex", "constexpr int kImageHelp = 5;", {}},
        {"comparedValue", "return code == 942 ? 725 : otherwise;", {}},
        {"comparedValueOfAHelpFunction",
         "int databaseErrorHelp(int code)\n{\n    return code == 942 ? 725 : 0;\n}",
         {725}},
        {"answerChoices", "ask(text, warning, ignoreAll != nullptr ? 2 : 1, helpContext, answer);", {}},
        {"noHelp", "messages.show(MessageType::Plain, text, mbOK, 0);", {}},
        {"textAndComment", "show(type, L\"4, 8\", mbOK, kHelpX); // show(a, b, 77)\n/* kHelpY = 66; */", {}},
        {"characterLiterals", "show(L'/', L'7', 1'000'000, kHelpX);", {}},
        {"defaultArgument", "bool error(const std::wstring& text, int helpContext = 0, bool withHelp = false);", {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(helpContextsIn(test.source), test.contexts) << test.name;
    }
}

} // namespace
