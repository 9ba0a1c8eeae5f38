/*
 * Gives each snapshot worker test two private folders, one for its files and one that TMPDIR
 * points to while the test runs, so that whatever the workers leave behind can be listed. SetUp
 * creates the folders and the progress dialog, and TearDown puts the environment back. Static
 * helpers write and read plain files and zip archives, so a test can prepare input and check
 * output without going through the worker itself. Settings are built on first use from the ini
 * text the test supplied.
 */
#include "workspace/tests/SnapshotWorkerFixture.h"

#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"

#include <QString>

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orvo::test {

void SnapshotWorkerTest::SetUp()
{
    ASSERT_TRUE(root_.isValid());
    work_ = std::filesystem::path(root_.path().toStdString()) / "work";
    temp_ = std::filesystem::path(root_.path().toStdString()) / "tmp";
    std::filesystem::create_directories(work_);
    std::filesystem::create_directories(temp_);
    // The workers take their private folders below TMPDIR, which is the test's own.
    if (const char* previous = std::getenv("TMPDIR"))
        savedTmpDir_ = previous;
    ::setenv("TMPDIR", temp_.c_str(), 1);
    // Built on the fixture's fake message service, so a worker's messages reach the test instead
    // of a real box.
    form = std::make_unique<TProgressForm>(messages);
}

void SnapshotWorkerTest::TearDown()
{
    form.reset();
    // An empty optional means TMPDIR was not set before the test, so it is removed again rather
    // than left as an empty string.
    if (savedTmpDir_)
        ::setenv("TMPDIR", savedTmpDir_->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TApplicationSettings& SnapshotWorkerTest::settings()
{
    // Creation waits for the first call so that useIni can still supply the text. Calling useIni
    // after that has no effect on these settings.
    if (!settings_) {
        settingsFolder_.write(iniText_);
        settings_ = std::make_unique<TApplicationSettings>(settingsFolder_.path(), settingsFolder_.programFolder(),
                                                           L"1.0.45", log_);
    }
    return *settings_;
}

std::wstring SnapshotWorkerTest::wide(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string()).toStdWString();
}

std::string SnapshotWorkerTest::readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SnapshotWorkerTest::writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void SnapshotWorkerTest::writeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries)
{
    // ZIP_EXCL below makes zip_open fail when the file exists, so an earlier archive has to go
    // first.
    std::filesystem::remove(path);
    if (entries.empty()) {
        // libzip writes no file for an archive without entries: the end record alone.
        writeFile(path, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        return;
    }
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // The buffer is read at close, so it must stay alive until then: the entries are.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(archive);
    }
    // libzip writes the archive here, so a failure to store an entry may show up only at this
    // point.
    ASSERT_EQ(zip_close(archive), 0);
}

std::vector<ZipEntry> SnapshotWorkerTest::readZip(const std::filesystem::path& path)
{
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        // The buffer is sized from the entry's recorded length, because zip_fread fills existing
        // memory and does not grow the string.
        ZipEntry entry{stat.name, std::string(stat.size, '\0')};
        zip_file_t* content = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (content != nullptr) {
            const zip_int64_t got = zip_fread(content, entry.bytes.data(), entry.bytes.size());
            // Cut to what was really read; an error returns -1 and leaves the contents empty.
            entry.bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            zip_fclose(content);
        }
        entries.push_back(std::move(entry));
    }
    // Closes the archive without writing, as nothing was changed.
    zip_discard(archive);
    return entries;
}

std::vector<std::string> SnapshotWorkerTest::listTree(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(item.path(), folder).string());
    // Directory iteration has no defined order, so sorting lets a test compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string SnapshotWorkerTest::snapshotBytes(const schema::Database& database, const std::filesystem::path& scratch)
{
    schema::SnapshotSaveSettings save;
    save.options = schema::XmlSerialize::kAllSnapshotOptions;
    schema::SnapshotWriter().write(wide(scratch), database, nullptr, save);
    std::string bytes = readFile(scratch);
    // Removed so that the scratch file does not turn up in a later listing of the folder.
    std::filesystem::remove(scratch);
    return bytes;
}

} // namespace orvo::test
