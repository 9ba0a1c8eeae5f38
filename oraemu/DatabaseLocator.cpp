/*
 * Turns a connect string into the path of a database file. locate drives the work: databaseName
 * extracts the name, home picks the folder, and the file is looked for there and then in the
 * folders registered with addSource, from which a match is copied. The configured home and the
 * source list are process-wide, each behind its own mutex, and the two locks are not held
 * together. Names that cannot be resolved end in the same Oracle error code.
 */
#include "oraemu/DatabaseLocator.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace oraemu {

namespace {

std::mutex homeMutex;
std::filesystem::path configuredHome;
std::mutex sourceMutex;
std::multimap<std::filesystem::path, std::filesystem::path> homeSources;

std::string_view trim(std::string_view text)
{
    while (!text.empty() && ascii::isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ascii::isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& ch : out)
        ch = ascii::toUpper(ch);
    return out;
}

/// The value of "(KEY=value)" in a descriptor, keys compared without case.
std::optional<std::string> descriptorValue(std::string_view descriptor, std::string_view key)
{
    const std::string text = upper(descriptor);
    std::string pattern(1, '(');
    pattern += key;
    std::size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        std::size_t at = pos + pattern.size();
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at < text.size() && text[at] == '=') {
            const std::size_t end = descriptor.find(')', at);
            if (end == std::string_view::npos)
                return std::nullopt;
            return std::string(trim(descriptor.substr(at + 1, end - at - 1)));
        }
        // The key was only a prefix of a longer word, or had no '='. The search resumes behind it,
        // so each round moves forward.
        pos = at;
    }
    return std::nullopt;
}

/// Whether every parenthesis of a descriptor closes, and nothing closes that was not opened.
bool isBalanced(std::string_view descriptor)
{
    long depth = 0;
    for (const char ch : descriptor) {
        // Stopping as soon as the depth drops below zero rejects ")(", whose final count would be
        // zero.
        if (ch == '(')
            ++depth;
        else if (ch == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

/// A connect identifier that names no database: the client cannot resolve it.
OraError unresolved()
{
    return OraError(ora::kUnresolvedConnect);
}

/// A database name is a file name of the home folder: letters, digits, '_', '-', '$', '#', '.'.
bool isSafeName(std::string_view name)
{
    // Refusing a leading dot rules out "..", and the set below has no slash, so the name stays a
    // single path component.
    if (name.empty() || name.front() == '.')
        return false;
    for (const char ch : name) {
        if (!(ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '-' || ch == '$' || ch == '#' ||
              ch == '.'))
            return false;
    }
    return true;
}

// dladdr looks up the module that contains this function's own address, which gives the library's
// path rather than that of the program that loaded it. The path may be relative, hence absolute.
std::filesystem::path libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) != 0 && info.dli_fname != nullptr)
        return std::filesystem::absolute(info.dli_fname).parent_path();
    return std::filesystem::current_path();
}

} // namespace

std::string DatabaseLocator::databaseName(std::string_view connect)
{
    const std::string_view text = trim(connect);
    if (text.empty())
        return {};
    std::optional<std::string> name;
    if (text.front() == '(') {
        if (!isBalanced(text))
            throw unresolved();
        name = descriptorValue(text, "SERVICE_NAME");
        // An empty SERVICE_NAME counts as missing, so SID still gets its turn.
        if (!name || name->empty())
            name = descriptorValue(text, "SID");
    } else if (text.substr(0, 2) == "//") {
        // Starting at 2 skips the leading slashes: "//db:1521/sales" has its next slash at 9,
        // which leaves "sales".
        const std::size_t slash = text.find('/', 2);
        if (slash != std::string_view::npos)
            name = std::string(trim(text.substr(slash + 1)));
    } else {
        name = std::string(text);
    }
    // Only an empty connect string means the default database.
    if (!name || name->empty())
        throw unresolved();
    return *name;
}

std::filesystem::path DatabaseLocator::home()
{
    {
        // The lock covers only the copy of the configured path and is released before the
        // environment is read.
        std::lock_guard<std::mutex> lock(homeMutex);
        if (!configuredHome.empty())
            return configuredHome;
    }
    if (const char* env = std::getenv("ORAEMU_HOME"); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    return libraryFolder() / "oraemu-home";
}

void DatabaseLocator::setHome(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(homeMutex);
    configuredHome = folder;
}

void DatabaseLocator::addSource(const std::filesystem::path& home, const std::filesystem::path& source)
{
    std::lock_guard<std::mutex> lock(sourceMutex);
    // The key is normalized as text, so "a/./b" and "a/b" share their sources. locate must
    // normalize its folder in the same way to find them.
    const auto [first, last] = homeSources.equal_range(home.lexically_normal());
    for (auto it = first; it != last; ++it) {
        if (it->second == source)
            return;
    }
    homeSources.emplace(home.lexically_normal(), source);
}

std::filesystem::path DatabaseLocator::locate(std::string_view connect)
{
    std::string name = databaseName(connect);
    if (name.empty())
        name = kDefaultDatabase;
    const std::filesystem::path folder = home();
    const auto notFound = [&]() {
        return OraError(ora::kUnresolvedConnect, " (no database \"" + name + "\" in " + folder.string() + ")");
    };
    if (!isSafeName(name))
        throw notFound();
    std::error_code error;
    // The name is tried as written and then in lower case, so "SALES" finds SALES.db first and
    // sales.db otherwise.
    const std::string candidates[] = {name, [&] {
                                          std::string lower = name;
                                          for (char& ch : lower)
                                              ch = ascii::toLower(ch);
                                          return lower;
                                      }()};
    for (const std::string& candidate : candidates) {
        const std::filesystem::path file = folder / (candidate + ".db");
        // The error_code overload makes an unreadable path count as absent instead of throwing a
        // filesystem error.
        if (std::filesystem::is_regular_file(file, error))
            return file;
    }
    // Held during the copy too, so threads of this process do not copy the same file at once.
    std::lock_guard<std::mutex> lock(sourceMutex);
    const auto [first, last] = homeSources.equal_range(folder.lexically_normal());
    for (auto source = first; source != last; ++source) {
        for (const std::string& candidate : candidates) {
            const std::filesystem::path kept = source->second / (candidate + ".db");
            if (!std::filesystem::is_regular_file(kept, error))
                continue;
            const std::filesystem::path file = folder / (candidate + ".db");
            // Another process may have put the file there since the first check. skip_existing
            // accepts that file without an error; a copy that fails moves on to the next
            // candidate.
            std::filesystem::copy_file(kept, file, std::filesystem::copy_options::skip_existing, error);
            if (!error)
                return file;
        }
    }
    throw notFound();
}

} // namespace oraemu
