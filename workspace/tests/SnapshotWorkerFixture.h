// Snapshot files, zip archives and settings for the loading and saving workers' tests, with the workers run by
// the real progress dialog and every progress report recorded.
#pragma once

#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "app/tests/SettingsFolder.h"
#include "testsupport/FakeMessageService.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {
class Database;
}

namespace orvo::test {

/// What the dialog showed at one progress report.
struct ProgressReport {
    int percent;
    std::wstring text;
};

/// Kept by the test: the dialog destroys the worker when it returns.
struct ProgressRecord {
    std::vector<ProgressReport> reports;
    /// Called on the main thread after each report reached the dialog.
    std::function<void(TProgressForm&)> onReport;
};

/// A worker whose progress reports are recorded as the dialog shows them.
template <class Worker> class Recorded : public Worker {
public:
    template <class... Args>
    Recorded(ProgressRecord& record, Args&&... args) : Worker(std::forward<Args>(args)...), record_(record)
    {
    }

protected:
    void DoUpdateProgress() override
    {
        Worker::DoUpdateProgress();
        TProgressForm& form = *this->GetForm();
        record_.reports.push_back({form.ProgressBar->value(), form.lblWhat->text().toStdWString()});
        if (record_.onReport)
            record_.onReport(form);
    }

private:
    ProgressRecord& record_;
};

struct ZipEntry {
    std::string name;
    std::string bytes;
};

class SnapshotWorkerTest : public testing::Test {
public:
    static std::wstring wide(const std::filesystem::path& path);
    static std::string readFile(const std::filesystem::path& path);
    static void writeFile(const std::filesystem::path& path, const std::string& bytes);
    /// A new archive holding the entries, deflated, in order.
    static void writeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);
    /// The names and contents of an archive's entries.
    static std::vector<ZipEntry> readZip(const std::filesystem::path& path);
    /// Every path below the folder, relative to it, sorted.
    static std::vector<std::string> listTree(const std::filesystem::path& folder);
    /// The snapshot document of the model with every option, LF line ends, written through a scratch file.
    static std::string snapshotBytes(const schema::Database& database, const std::filesystem::path& scratch);

protected:
    void SetUp() override;
    void TearDown() override;

    /// The settings, with the ini text given (read once, on first use).
    TApplicationSettings& settings();
    void useIni(const std::string& text) { iniText_ = text; }

    /// A file in the test's own folder (not below the temporary folder).
    std::filesystem::path file(const std::string& name) const { return work_ / name; }
    /// The temporary folder the workers see.
    const std::filesystem::path& tempFolder() const { return temp_; }
    /// The folder of the test's files and of the temporary folder.
    std::filesystem::path root() const { return work_.parent_path(); }

    FakeMessageService messages;
    std::unique_ptr<TProgressForm> form;

private:
    QTemporaryDir root_;
    std::filesystem::path work_;
    std::filesystem::path temp_;
    std::optional<std::string> savedTmpDir_;
    SettingsFolder settingsFolder_;
    std::string iniText_;
    std::wostringstream log_;
    std::unique_ptr<TApplicationSettings> settings_;
};

} // namespace orvo::test
