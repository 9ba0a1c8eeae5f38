// libFuzzer entry point: reads one input as a snapshot document. A refusal is any exception; a crash, a leak or a
// sanitizer report is a fault.
#include "foundation/xml/Parser.h"
#include "schema/Database.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/SnapshotEltTable.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > std::numeric_limits<unsigned>::max())
        return 0;
    try {
        XmlSaxParser::Parser parser(orvo::schema::getSnapshotEltTable());
        parser.parse(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
        std::unique_ptr<orvo::schema::Database> database =
            static_cast<orvo::schema::DocumentElt*>(parser.getDocumentEltHandler())->releaseDatabase();
    } catch (...) {
        // Refused: the reader's errors are exceptions of several families.
    }
    return 0;
}
