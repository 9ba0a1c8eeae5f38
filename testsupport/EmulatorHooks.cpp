/*
 * Binds the emulator's exported test functions to typed pointers, so that tests can steer and
 * inspect the library that the driver uses. DictionaryFixture::useEmulator() must run first, since
 * get() takes the library path from dbi::ociLibraryPath. The result is kept for the whole process,
 * so a path chosen later does not change it.
 */
#include "testsupport/EmulatorHooks.h"

#include "dbi/oracle/Oci7Library.h"
#include "testsupport/FixtureCache.h"

#include <dlfcn.h>

#include <stdexcept>
#include <vector>

namespace orvo::testsupport {

namespace {

template <typename Fn> void resolve(void* handle, Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(dlsym(handle, name));
    if (target == nullptr)
        throw std::runtime_error(std::string("the emulator lacks ") + name);
}

} // namespace

EmulatorHooks& EmulatorHooks::get()
{
    // If the lambda throws, the static stays uninitialised and a later call starts over, for
    // instance once a path has been set.
    static EmulatorHooks hooks = [] {
        const std::string path(dbi::ociLibraryPath.begin(), dbi::ociLibraryPath.end());
        if (path.empty())
            throw std::runtime_error("no emulator library chosen (DictionaryFixture::useEmulator)");
        // The same path gives the handle that the driver holds, so the hooks act on its state.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error(std::string("cannot load the emulator: ") + dlerror());
        serveFixturesThrough(handle);
        EmulatorHooks result;
        resolve(handle, result.setHome, "oraemuSetHome");
        resolve(handle, result.callCount, "oraemuCallCount");
        resolve(handle, result.resetCounters, "oraemuResetCounters");
        resolve(handle, result.injectError, "oraemuInjectError");
        resolve(handle, result.clearInjectedErrors, "oraemuClearInjectedErrors");
        resolve(handle, result.recordStatements, "oraemuRecordStatements");
        resolve(handle, result.recordedCount, "oraemuRecordedCount");
        resolve(handle, result.recordedText, "oraemuRecordedText");
        return result;
    }();
    return hooks;
}

std::string EmulatorHooks::recorded(int index, int part) const
{
    // The first call passes no buffer and just asks for the length; a negative one gives an empty
    // string.
    const int length = recordedText(index, part, nullptr, 0);
    if (length < 0)
        return {};
    // One byte more than the length leaves room for the terminating zero, at which the returned
    // string ends.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    recordedText(index, part, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

} // namespace orvo::testsupport
