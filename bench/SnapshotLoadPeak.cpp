// The peak resident memory of loading a generated snapshot file, beside the file's size. The file is written by a
// child process, so that the model it is written from never counts in the peak of the loading process.
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/GeneratedModel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Measures how much resident memory loading a snapshot takes compared with the size of its file. A
// forked child builds the model and writes the file; the parent waits for it, loads the file and
// prints the peak, the memory before loading and the memory with the model held.
long residentKilobytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // statm counts in pages: with 4,096-byte pages, 100 resident pages give 400 KB. A failed read
    // gives 0.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kilobytes, as a high-water mark that never falls.
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const int tables = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvo-load-peak-" + std::to_string(::getpid()) + ".xml");
    const std::string name = file.string();
    const std::wstring wideName(name.begin(), name.end());
    const pid_t child = ::fork();
    if (child == 0) {
        orvo::schema::SnapshotSaveSettings settings;
        settings.options =
            orvo::schema::XmlSerialize::kAllSnapshotOptions & ~orvo::schema::XmlSerialize::kLinkPasswords;
        orvo::schema::SnapshotWriter().write(wideName, *orvo::testsupport::buildGeneratedModel(tables), nullptr,
                                             settings);
        // Ends the child here without running exit handlers or static destructors, so it never
        // reaches the loading code below.
        std::_Exit(0);
    }
    int status = 0;
    // waitpid runs only if the fork succeeded; a child killed by a signal counts as a failure too.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "writing the snapshot failed\n");
        return 1;
    }
    const long before = peakKilobytes();
    const auto database = orvo::schema::SnapshotReader().read(wideName);
    const long peak = peakKilobytes();
    // Read while database still holds the model.
    const long after = residentKilobytes();
    const auto size = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    std::filesystem::remove(file);
    std::printf("tables %d: file %.0f KB, peak resident %ld KB (%ld KB before loading, %ld KB with the model loaded), "
                "peak / file %.2f\n",
                tables, size, peak, before, after, static_cast<double>(peak) / size);
    return database ? 0 : 1;
}
