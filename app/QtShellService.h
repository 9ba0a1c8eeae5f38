// Documents, links, mail and programs through QDesktopServices and QProcess.
#pragma once

#include "app/ShellService.h"

#include <QString>

#include <functional>
#include <ostream>

class QUrl;

namespace orvo {

class TApplicationSettings;

class QtShellService : public ShellService {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    /// Without an opener, QDesktopServices opens the URLs. Refused targets are written to the log.
    QtShellService(const TApplicationSettings& settings, std::wostream& log, UrlOpener opener = {});

    /// Only http, https and mailto URLs, and local paths as file URLs; anything else is refused.
    bool ShellOpen(const std::wstring& target, std::wstring& errorText) override;
    void SendMailTo(const std::wstring& address) override;
    /// The editor setting split into a program and its arguments, the file name one more argument;
    /// no shell is involved.
    void OpenFileInEditor(const std::wstring& fileName) override;
    bool ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program, const std::wstring& parameters,
                               bool hidden, const std::wstring& folder) override;
    /// A program without "/" is looked up on the path.
    bool StartProgram(std::wstring& errorText, const std::wstring& program, const std::vector<std::wstring>& arguments,
                      const std::wstring& folder) override;

    /// The text of a shell result code up to 32; empty for a code without one.
    static std::wstring errorTextOf(int code);

    /// Hands the URL to the desktop's opener program, found on the path, without waiting for it; when the
    /// opener ends with a failure, `failed` gets the text of that failure on the main thread. Without the
    /// program, QDesktopServices opens the URL. False when the URL could not be handed over.
    static bool openWithDesktop(const QUrl& url, std::function<void(const std::wstring& reason)> failed,
                                const QString& program = QStringLiteral("xdg-open"));

private:
    bool openUrl(const QUrl& url, const std::wstring& target, std::wstring& errorText);

    const TApplicationSettings& settings_;
    std::wostream& log_;
    UrlOpener opener_;
};

} // namespace orvo
