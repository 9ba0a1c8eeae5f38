/*
 * Gives the report tests their surroundings: application settings based on a folder of their own,
 * a private TMPDIR, and helpers that write, list and read back files and zip archives. The two
 * classes tie their state to their lifetime through a temporary folder they own. The helpers keep
 * no state and report failure differently: reading a missing file gives an empty string, while a
 * failing archive throws.
 */
#include "reports/tests/ReportTestSupport.h"

#include <QCoreApplication>

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvo::test {

namespace fs = std::filesystem;

ReportSettings::ReportSettings(const std::string& ini)
{
    // The file has to be in place before the settings object is built on the folder. Empty text
    // leaves the folder without an ini file.
    if (!ini.empty())
        writeFile(folder() / "ORVO.ini", ini);
    settings_ = std::make_unique<TApplicationSettings>(
        folder(), (QCoreApplication::applicationDirPath() + "/").toStdWString(), L"0.1.0", log_);
}

ReportSettings::~ReportSettings() = default;

PrivateTempFolder::PrivateTempFolder()
{
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
    // set is kept separately.
    hadPrevious_ = qEnvironmentVariableIsSet("TMPDIR");
    previous_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir_.path().toUtf8());
}

PrivateTempFolder::~PrivateTempFolder()
{
    // The destructor body runs before dir_ is destroyed, so TMPDIR stops naming the folder before
    // the folder is removed.
    if (hadPrevious_)
        qputenv("TMPDIR", previous_);
    else
        qunsetenv("TMPDIR");
}

std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    // The order of a directory iterator is unspecified; sorting makes the result comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

void writeZip(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        throw std::runtime_error("cannot create " + archive.string());
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them only in
        // zip_close, so the entries must outlive that call.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive only once it has been added, so after a failed add
            // it is freed here.
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // The buffers live until the archive is written.
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, and it still has to be released.
        zip_discard(zip);
        throw std::runtime_error("cannot write " + archive.string());
    }
}

} // namespace orvo::test
