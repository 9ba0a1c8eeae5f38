// Settings, a private temporary folder and small archives for the report tests.
#pragma once

#include "app/TApplicationSettings.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {

/// The settings of a test: "ORVO.ini" with the given text in a folder of its own; the program folder
/// is that of the test program, which holds the report's archive and images.
class ReportSettings {
public:
    explicit ReportSettings(const std::string& ini = std::string());
    ~ReportSettings();
    TApplicationSettings& settings() { return *settings_; }
    std::filesystem::path folder() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
    std::wostringstream log_;
    std::unique_ptr<TApplicationSettings> settings_;
};

/// While it lives, the temporary folder of the program (TMPDIR) is a fresh folder of its own.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    std::filesystem::path path() const { return dir_.path().toStdString(); }
    std::wstring wpath() const { return dir_.path().toStdWString(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

/// The names in a folder, sorted; sub-folders end with "/".
std::vector<std::string> folderNames(const std::filesystem::path& folder);
std::string readFile(const std::filesystem::path& file);
/// The message of what the action throws; "(nothing thrown)" when it throws nothing.
std::string messageOf(const std::function<void()>& action);
void writeFile(const std::filesystem::path& file, const std::string& bytes);
/// A zip archive holding the entries (name, bytes) in this order.
void writeZip(const std::filesystem::path& archive, const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace orvo::test
