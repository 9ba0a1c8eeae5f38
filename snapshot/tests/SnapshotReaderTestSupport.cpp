#include "snapshot/tests/SnapshotReaderTestSupport.h"

#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvo::schema::testing {

std::unique_ptr<Database> readSnapshot(const std::string& document)
{
    return SnapshotReader().read(document.data(), document.size());
}

std::string readDataFile(const std::filesystem::path& name)
{
    std::ifstream in(std::filesystem::path(ORVO_SNAPSHOT_TEST_DATA) / name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open test data file " + name.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string snapshotDocument(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<database-archive " + rootAttributes + ">\n" + body +
           "</database-archive>\n";
}

} // namespace orvo::schema::testing
