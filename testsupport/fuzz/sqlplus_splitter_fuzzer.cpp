// libFuzzer entry point: splits one input into the units that the SQL*Plus replay runs, under the options its first
// byte selects. Every text is split; a crash, a hang, a leak or a sanitizer report is a fault, and so is a unit
// that ends before it starts or starts before the one ahead of it.
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    orvo::testsupport::SqlPlusCheckOptions options;
    options.frameRules = (data[0] & 1) != 0;
    options.defineStaysOn = (data[0] & 2) != 0;
    options.wholeScript = (data[0] & 4) != 0;
    if ((data[0] & 8) != 0)
        options.substitutionTemplate = L"&&%OWNER%_UID.";
    const std::wstring script =
        transcode::fromUtf8Lenient(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const orvo::testsupport::SqlPlusCheckResult result = orvo::testsupport::checkSqlPlusScript(script, options);
    unsigned previous = 0;
    for (const orvo::testsupport::SqlPlusUnit& unit : result.units) {
        if (unit.firstLine == 0 || unit.lastLine < unit.firstLine || unit.firstLine < previous)
            __builtin_trap();
        previous = unit.firstLine;
    }
    return 0;
}
