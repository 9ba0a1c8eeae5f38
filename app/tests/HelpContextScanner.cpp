/*
 * Collects the help context numbers and topics that C++ sources use, and the anchors and links of
 * HTML pages, by pattern matching instead of parsing. For contexts, the source is first stripped
 * of comments and literal contents, then searched by several patterns whose finds go into one set.
 * The tree functions apply the same searches to every .cpp and .h file below the given folders,
 * apart from those in folders called tests.
 */
#include "HelpContextScanner.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace orvo::test {

namespace {

// Compares the range directly, because std::isdigit must not be given the negative values that
// char can have for non-ASCII bytes.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A quote between two digits separates digits (1'000); any other starts a character literal.
bool isDigitSeparator(const std::string& text, std::size_t at)
{
    return at > 0 && at + 1 < text.size() && isDigit(text[at - 1]) && isDigit(text[at + 1]);
}

/// The source without comments, and with every string and character literal emptied.
std::string stripped(const std::string& source)
{
    std::string out;
    out.reserve(source.size());
    // Each branch leaves the index on the last character it used up, since the loop itself steps
    // past that one.
    for (std::size_t at = 0; at < source.size(); ++at) {
        const char c = source[at];
        if (c == '/' && at + 1 < source.size() && source[at + 1] == '/') {
            while (at < source.size() && source[at] != '\n')
                ++at;
            out += '\n';
        } else if (c == '/' && at + 1 < source.size() && source[at + 1] == '*') {
            const std::size_t end = source.find("*/", at + 2);
            // Moves to the closing slash, or to the end of the text when the comment is never
            // closed. The blank added next keeps the words on both sides apart.
            at = end == std::string::npos ? source.size() : end + 1;
            out += ' ';
        } else if (c == '"' || (c == '\'' && !isDigitSeparator(source, at))) {
            std::size_t end = at + 1;
            while (end < source.size() && source[end] != c) {
                // Skips the character after a backslash, so that an escaped quote does not end the
                // literal.
                if (source[end] == '\\')
                    ++end;
                ++end;
            }
            // Both quotes are kept, so an emptied text still counts as an argument, while commas,
            // brackets and digits inside it can no longer mislead the patterns.
            out += c;
            out += c;
            at = end;
        } else {
            out += c;
        }
    }
    return out;
}

/// The integer literals at the start of the text and after "?", ":" and "return".
void addResultLiterals(const std::string& text, std::set<int>& contexts)
{
    // From "bad ? 20 : 30" this takes 20 and 30; from "count + 5" it takes nothing. Zero is
    // dropped below.
    static const std::regex literal(R"((?:^|[?:]|\breturn)\s*(\d+)\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        if (const int value = std::stoi((*it)[1]); value > 0)
            contexts.insert(value);
}

/// The text between the bracket at `open` and its partner.
std::string balanced(const std::string& text, std::size_t open, char opening, char closing)
{
    // Counting starts at the opening bracket itself, so `open` must point at it. For "(a(b)c)d"
    // the depth runs 1, 2, 1, 0 and the result is "a(b)c". Without a partner the rest of the text
    // is returned.
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == opening)
            ++depth;
        else if (text[at] == closing && --depth == 0)
            return text.substr(open + 1, at - open - 1);
    }
    return text.substr(open + 1);
}

// Splits at commas outside brackets: "a, f(b, c), d" gives three parts, with their blanks kept. An
// empty text gives one empty part, so the result is never empty.
std::vector<std::string> topLevelArguments(const std::string& arguments)
{
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : arguments) {
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        if (c == ',' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

std::set<int> helpContextsIn(const std::string& source)
{
    const std::string text = stripped(source);
    std::set<int> contexts;

    // Takes constants such as "kFileHelp = 20", but leaves out names that start with kImage.
    static const std::regex constant(R"(\bk(?!Image)\w*Help\w*\s*=\s*(\d+)\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
        contexts.insert(std::stoi((*it)[1]));

    static const std::regex table(R"(\bk\w*Help\w*\s*\[\s*\]\s*=\s*\{)");
    static const std::regex number(R"(\b(\d+)\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), table), end; it != end; ++it) {
        // The pattern ends with the opening brace, so the last character of the match is the
        // position that the bracket search needs. Every number in the table's body counts.
        const std::string body = balanced(text, static_cast<std::size_t>(it->position() + it->length() - 1), '{', '}');
        for (std::sregex_iterator n(body.begin(), body.end(), number), none; n != none; ++n)
            contexts.insert(std::stoi((*n)[1]));
    }

    // The first character after the equals sign may not be another one, which keeps comparisons
    // such as "help == 20" out.
    static const std::regex assignment(R"(\b(?:help|helpContext|failureHelp)\s*=\s*([^;=][^;]*);)");
    for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it)
        addResultLiterals((*it)[1], contexts);

    static const std::regex call(
        R"(\b(?:show|showError|showWarning|askContinue|failed|MessageBox|ShowError|warn|error|showException|UiException|showContext)\s*\()");
    // The whole argument has to be a number or a choice between two: "320" fills only the second
    // group, "bad ? 20 : 30" fills both, and "flags | 4" does not match.
    static const std::regex literalArgument(R"(^\s*(?:[^?]*\?\s*(\d+)\s*:\s*)?(\d+)\s*$)");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const auto open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::vector<std::string> arguments = topLevelArguments(balanced(text, open, '(', ')'));
        // The text comes first, except for showContext, whose only argument is the context.
        const bool contextFirst = it->str().starts_with("showContext");
        for (std::size_t index = contextFirst ? 0 : 1; index < arguments.size(); ++index) {
            std::smatch match;
            if (!std::regex_match(arguments[index], match, literalArgument))
                continue;
            for (int group = 1; group <= 2; ++group)
                if (match[group].matched && std::stoi(match[group]) > 0)
                    contexts.insert(std::stoi(match[group]));
        }
    }

    // The opening brace at the end limits this to function definitions; a declaration ends in a
    // semicolon and has no results to read.
    static const std::regex function(R"(\b\w*(?:HelpContext|ErrorHelp)\s*\([^;{)]*\)\s*(?:const\s*)?\{)");
    for (std::sregex_iterator it(text.begin(), text.end(), function), end; it != end; ++it)
        addResultLiterals(balanced(text, static_cast<std::size_t>(it->position() + it->length() - 1), '{', '}'),
                          contexts);
    return contexts;
}

std::set<std::string> helpTopicsIn(const std::string& source)
{
    // Searches the source as it stands, because stripping would empty the very text wanted here; a
    // call inside a comment is therefore found as well. The raw string needs its own delimiter
    // since the pattern contains a bracket followed by a quote.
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
        // A missing folder throws here, so a wrong path cannot pass for a tree without any
        // contexts.
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && it->path().filename() == "tests") {
                // Keeps the iterator from entering the folder; skipping the entry alone would
                // still visit the files below it.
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

std::map<int, std::set<std::string>> helpContextsOfTree(const std::filesystem::path& root,
                                                        const std::vector<std::string>& folders)
{
    std::map<int, std::set<std::string>> contexts;
    forEachSource(root, folders, [&](const std::string& name, const std::string& source) {
        // Each number is mapped to the names of the files that use it, relative to the root, so a
        // failing check can say where to look.
        for (const int context : helpContextsIn(source))
            contexts[context].insert(name);
    });
    return contexts;
}

std::set<std::string> helpTopicsOfTree(const std::filesystem::path& root, const std::vector<std::string>& folders)
{
    std::set<std::string> topics;
    forEachSource(root, folders,
                  [&](const std::string&, const std::string& source) { topics.merge(helpTopicsIn(source)); });
    return topics;
}

std::set<std::string> anchorsIn(const std::string& html)
{
    // Looks at the attribute without its element, so any double-quoted id or name counts as an
    // anchor.
    static const std::regex anchor(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re");
    std::set<std::string> anchors;
    for (std::sregex_iterator it(html.begin(), html.end(), anchor), end; it != end; ++it)
        anchors.insert((*it)[1]);
    return anchors;
}

std::vector<std::string> linksIn(const std::string& html)
{
    static const std::regex link(R"re(\bhref\s*=\s*"([^"]*)")re");
    // A list, unlike the anchors: links keep their order in the page, and repeated ones stay.
    std::vector<std::string> links;
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it)
        links.push_back((*it)[1]);
    return links;
}

// Gives an empty text when the file cannot be opened, so callers cannot tell that from an empty
// file.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace orvo::test
