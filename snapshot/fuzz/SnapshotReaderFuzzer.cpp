// libFuzzer entry point: reads one input as a snapshot document. A refusal is any exception; a crash, a leak or a
// sanitizer report is a fault.
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        orvo::schema::SnapshotReader reader;
        const std::unique_ptr<orvo::schema::Database> database = reader.read(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        // Refused: the reader's errors are exceptions of several families.
    }
    return 0;
}
