// libFuzzer entry point: reads one input as a renames file. A refusal is any exception; a crash, a leak or a
// sanitizer report is a fault.
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const std::unique_ptr<orvo::delta::SchemaObjectRenames> renames =
            orvo::delta::parseObjectRenames(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        // Refused: the reader's errors are exceptions of several families.
    }
    return 0;
}
