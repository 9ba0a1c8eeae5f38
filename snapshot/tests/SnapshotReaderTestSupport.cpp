#include "snapshot/tests/SnapshotReaderTestSupport.h"

#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"

namespace orvo::schema::testing {

std::unique_ptr<Database> readSnapshot(const std::string& document)
{
    return SnapshotReader().read(document.data(), document.size());
}

std::string snapshotDocument(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<database-archive " + rootAttributes + ">\n" + body +
           "</database-archive>\n";
}

} // namespace orvo::schema::testing
