// The help: the pages shipped in the program's folder, opened by the desktop.
#pragma once

#include "app/HelpService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QUrl;

namespace orvo {

class PrivateTempFolder;

class QtHelpService : public HelpService {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;
    using ContextMap = std::map<int, std::wstring>;

    /// programFolder ends with "/". Without an opener, QDesktopServices opens the page, an address with a section
    /// through its forwarding page.
    explicit QtHelpService(std::wstring programFolder, UrlOpener opener = {});
    ~QtHelpService() override;
    /// Opens the context's page at its anchor "context-N"; a context the map lacks opens the contents.
    void showContext(HelpContext helpContext) override;
    void showTopic(const std::wstring& topic) override;

    /// The help folder's map, "help/contexts.txt": one "number page" a line, "#" starts a comment.
    /// Lines that do not parse, and pages that are not plain ".htm" names of the help folder, are skipped.
    static ContextMap parseContextMap(const std::string& text);
    /// The map of the help folder in this program folder; empty when it cannot be read.
    static ContextMap readContextMap(const std::wstring& programFolder);
    /// A plain page name of the help folder: letters, digits, "-" and "_", then ".htm".
    static bool isPageName(const std::wstring& page);
    /// For openers that drop the section of a file address (xdg-open does): a page in a private folder, kept until
    /// the service ends, that forwards to the address. The address itself when it names no section or the page
    /// cannot be written.
    QUrl forwardingPage(const QUrl& target);

private:
    std::wstring programFolder_;
    UrlOpener opener_;
    std::optional<ContextMap> pages_;
    std::unique_ptr<PrivateTempFolder> forwards_;
};

} // namespace orvo
