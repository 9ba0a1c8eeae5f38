#include "snapshot/tests/SnapshotReaderTestSupport.h"

#include "foundation/xml/Parser.h"
#include "schema/Database.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/SnapshotEltTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvo::schema::testing {

std::unique_ptr<Database> readSnapshot(const std::string& document)
{
    XmlSaxParser::Parser parser(getSnapshotEltTable());
    parser.parse(document.data(), static_cast<unsigned>(document.size()));
    return static_cast<DocumentElt*>(parser.getDocumentEltHandler())->releaseDatabase();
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
