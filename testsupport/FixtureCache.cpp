/*
 * Builds each test fixture once per build of the test program and keeps it on disk under its key.
 * A test folder is then either filled with a copy or registered with the emulators as being served
 * from the kept one. Where no cache is available, the fixture is built straight into the test
 * folder. Registered folders and emulators share one locked state, so they may arrive in either
 * order.
 */
#include "testsupport/FixtureCache.h"

#include "oraemu/TestHookApi.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace orvo::testsupport {

namespace {

namespace fs = std::filesystem;

/// "<program>-<size>-<modification time>": a new build of the program gets a new cache.
std::string programStamp(std::string& program)
{
    std::error_code error;
    // The link names the running executable. An empty stamp tells the caller to do without a
    // cache.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    struct stat status {};
    if (error || ::stat(self.c_str(), &status) != 0)
        return {};
    program = self.filename().string();
    // The nanoseconds tell apart two builds of equal size made within the same second.
    return program + "-" + std::to_string(status.st_size) + "-" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

/// The cache of this build of the program; the caches of its earlier builds are removed.
fs::path programCache()
{
#ifdef ORVO_FIXTURE_CACHE_DIR
    // Worked out once per process, so the clean-up of old caches also runs once. An empty path
    // means that no cache can be used.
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
            // A second dash is required after the program's name: for a program "tests", an old
            // "tests-1200-17.5" is removed but "tests-notes" stays.
            if (name != stamp && name.rfind(program + "-", 0) == 0 &&
                name.find('-', program.size() + 1) != std::string::npos) {
                // A separate error code, because an old cache that cannot be removed is no reason
                // to give up the new one.
                std::error_code ignored;
                fs::remove_all(entry.path(), ignored);
            }
        }
        // This call sets the error code anew, so a failure to open the listing above does not
        // disable the cache.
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
    // Files already in the target stay unless the source has one of the same name, which replaces
    // them.
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// The kept copy of `key`, built by `build` when this build of the program has none yet.
fs::path keptCopy(const fs::path& cache, const std::string& key, const std::function<void(const fs::path&)>& build)
{
    const fs::path kept = cache / key;
    // A folder under the final name counts as complete, because a fixture gets that name only by
    // the rename after its build succeeded.
    if (fs::is_directory(kept))
        return kept;
    // The process id keeps processes building the same key apart. Staging lies inside the cache,
    // so the rename stays within one folder.
    const fs::path staging = cache / (key + ".building-" + std::to_string(::getpid()));
    std::error_code ignored;
    // A process that died earlier with the same id may have left files that would mix with the new
    // ones.
    fs::remove_all(staging, ignored);
    fs::create_directories(staging);
    try {
        build(staging);
    } catch (...) {
        // A half-built fixture is dropped, and the caller sees the builder's own exception.
        fs::remove_all(staging, ignored);
        throw;
    }
    // Another process may have kept its own meanwhile; the two are the same.
    std::error_code lost;
    // Renaming onto a folder with content fails, which is how a process learns that another was
    // faster. It then drops its own copy and uses the kept one; the failure is an error only if no
    // kept folder exists.
    fs::rename(staging, kept, lost);
    if (lost) {
        fs::remove_all(staging, ignored);
        if (!fs::is_directory(kept))
            throw std::runtime_error("cannot keep the fixture " + kept.string() + ": " + lost.message());
    }
    return kept;
}

// The mutex guards both lists. Entries are only added, so an emulator that comes late can be told
// of the folders registered before it.
struct Served {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> folders; ///< the folder, and the kept copy it is served from
    std::vector<OraemuAddHomeSourceFn> emulators;
};

Served& served()
{
    // Created on first use, so it is ready even when called during static initialisation.
    static Served instance;
    return instance;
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
    copyInto(keptCopy(cache, key, build), folder);
}

void serveFromCache(const std::string& key, const fs::path& folder, const std::function<void(const fs::path&)>& build)
{
    const fs::path cache = programCache();
    // The test folder must exist in either case; when it is served from the cache, nothing is
    // copied into it here.
    fs::create_directories(folder);
    if (cache.empty()) {
        build(folder);
        return;
    }
    // Done before the lock is taken, so a slow build does not hold up other threads that register.
    const std::string source = keptCopy(cache, key, build).string();
    Served& state = served();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The folder is stored and announced under one lock. An emulator added before gets it from
    // this loop, one added later from the loop in serveFixturesThrough, and none gets it twice
    // from one registration.
    state.folders.emplace_back(folder.string(), source);
    for (OraemuAddHomeSourceFn addSource : state.emulators)
        addSource(folder.c_str(), source.c_str());
}

void serveFixturesThrough(void* emulator)
{
    // The handle must be one that dlsym accepts, such as a library opened with dlopen.
    const auto addSource = reinterpret_cast<OraemuAddHomeSourceFn>(dlsym(emulator, "oraemuAddHomeSource"));
    if (addSource == nullptr)
        throw std::runtime_error("the emulator lacks oraemuAddHomeSource");
    Served& state = served();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The function's address identifies the emulator, so passing the same library again does not
    // announce its folders twice.
    if (std::find(state.emulators.begin(), state.emulators.end(), addSource) != state.emulators.end())
        return;
    state.emulators.push_back(addSource);
    for (const auto& [folder, source] : state.folders)
        addSource(folder.c_str(), source.c_str());
}

} // namespace orvo::testsupport
