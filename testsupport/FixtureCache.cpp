#include "testsupport/FixtureCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace orvo::testsupport {

namespace {

namespace fs = std::filesystem;

/// "<program>-<size>-<modification time>": a new build of the program gets a new cache.
std::string programStamp(std::string& program)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    struct stat status {};
    if (error || ::stat(self.c_str(), &status) != 0)
        return {};
    program = self.filename().string();
    return program + "-" + std::to_string(status.st_size) + "-" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

/// The cache of this build of the program; the caches of its earlier builds are removed.
fs::path programCache()
{
#ifdef ORVO_FIXTURE_CACHE_DIR
    static const fs::path cache = [] {
        std::string program;
        const std::string stamp = programStamp(program);
        if (stamp.empty())
            return fs::path();
        const fs::path root = ORVO_FIXTURE_CACHE_DIR;
        std::error_code error;
        fs::create_directories(root, error);
        if (error)
            return fs::path();
        for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
            const std::string name = entry.path().filename().string();
            if (name != stamp && name.rfind(program + "-", 0) == 0 &&
                name.find('-', program.size() + 1) != std::string::npos) {
                std::error_code ignored;
                fs::remove_all(entry.path(), ignored);
            }
        }
        fs::create_directories(root / stamp, error);
        return error ? fs::path() : root / stamp;
    }();
    return cache;
#else
    return {};
#endif
}

void copyInto(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace

void fillFromCache(const std::string& key, const fs::path& folder, const std::function<void(const fs::path&)>& build)
{
    const fs::path cache = programCache();
    if (cache.empty()) {
        fs::create_directories(folder);
        build(folder);
        return;
    }
    const fs::path kept = cache / key;
    if (fs::is_directory(kept)) {
        copyInto(kept, folder);
        return;
    }
    const fs::path staging = cache / (key + ".building-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    fs::create_directories(staging);
    try {
        build(staging);
        copyInto(staging, folder);
    } catch (...) {
        fs::remove_all(staging, ignored);
        throw;
    }
    // Another process may have kept its own meanwhile; the two are the same.
    std::error_code lost;
    fs::rename(staging, kept, lost);
    if (lost)
        fs::remove_all(staging, ignored);
}

} // namespace orvo::testsupport
