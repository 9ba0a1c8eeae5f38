// The help: the index page shipped in the program's folder, opened by the desktop.
#pragma once

#include "app/HelpService.h"

#include <functional>

class QUrl;

namespace orvo {

class QtHelpService : public HelpService {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    /// programFolder ends with "/". Without an opener, QDesktopServices opens the page.
    explicit QtHelpService(std::wstring programFolder, UrlOpener opener = {});
    void showContext(int helpContext) override;
    void showTopic(const std::wstring& topic) override;

private:
    std::wstring programFolder_;
    UrlOpener opener_;
};

} // namespace orvo
