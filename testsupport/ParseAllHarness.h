// Prepares dictionary texts on every server profile as every login of the dictionary fixture and
// reports what fails, as a server would.
#pragma once

#include "testsupport/DictionaryFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dbi {
class Connection;
class Oracle7Driver;
} // namespace dbi

namespace orvo::testsupport {

struct ParseFailure {
    int serverType = 0;
    std::string login; ///< the user
    int code = 0;      ///< the Oracle error number
    int offset = -1;   ///< the parse error offset, -1 when the error had none
    std::wstring message;
    std::wstring marked; ///< the text with "<*>" at the parse offset

    /// One line: profile, login, error and the marked text.
    std::wstring describe() const;
};

class ParseAllHarness {
public:
    /// The text to prepare for a server type and login; empty: nothing to prepare there.
    using TextFor = std::function<std::wstring(int serverType, const Login& login)>;

    /// Loads the emulator library (by path) through the driver; the profile databases are built on first use.
    /// Destroy it before the process exits (not as a static), while the library can still log off.
    explicit ParseAllHarness(const std::string& emulatorLibrary);
    ~ParseAllHarness();
    ParseAllHarness(const ParseAllHarness&) = delete;
    ParseAllHarness& operator=(const ParseAllHarness&) = delete;

    /// A connection of the login on the profile database, kept for the harness's lifetime.
    dbi::Connection& connection(int serverType, const Login& login);
    /// Prepares (parse only, not deferred) on every profile and login; returns the failures.
    std::vector<ParseFailure> prepareEverywhere(const TextFor& text);
    /// The same text everywhere.
    std::vector<ParseFailure> prepareEverywhere(const std::wstring& text);

    static std::wstring mark(const std::wstring& text, int offset);
    dbi::Oracle7Driver& driver() noexcept { return *driver_; }

private:
    std::unique_ptr<dbi::Oracle7Driver> driver_;
    std::map<std::pair<int, std::string>, dbi::Connection*> connections_;
};

} // namespace orvo::testsupport
