// libFuzzer entry point: reads one input as the settings file, writes it back and reads it again. Every value a
// getter gives must be the same in both reads and the file must read back as it was written; a crash, an
// exception, a leak or a sanitizer report is a fault.
#include "app/TApplicationSettings.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

/// A folder of this process for the file, in memory where the system offers it: saving syncs the file.
const std::filesystem::path& folder()
{
    static const std::filesystem::path made = [] {
        std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                              std::string("/orvo-settings-fuzz-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            __builtin_trap();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return made;
}

using Settings = orvo::TApplicationSettings;

std::vector<std::wstring> values(const Settings& settings)
{
    std::vector<std::wstring> result;
    for (int id = 0; id < static_cast<int>(Settings::Id::Count); ++id)
        result.push_back(settings.valueText(static_cast<Settings::Id>(id)));
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = folder() / "ORVO.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::wostringstream log;
    Settings first(folder(), L"/opt/orvo/", L"1.0.45", log);
    const std::vector<std::wstring> read = values(first);
    if (!first.save())
        __builtin_trap();
    Settings second(folder(), L"/opt/orvo/", L"1.0.45", log);
    const std::vector<std::wstring> reread = values(second);
    for (std::size_t id = 0; id < read.size(); ++id) {
        // Saving records the current folder there.
        if (id == static_cast<std::size_t>(Settings::Id::LastWorkingDir))
            continue;
        if (read[id] != reread[id])
            __builtin_trap();
    }
    if (second.ini.text() != first.ini.text())
        __builtin_trap();
    return 0;
}
