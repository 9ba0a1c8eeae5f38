/*
 * Feeds a document to a fresh SnapshotReader, from memory or from a file loaded whole, and frames
 * a test body with the XML declaration and the root element.
 */
#include "testsupport/SnapshotReading.h"

#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvo::testsupport {

std::unique_ptr<schema::Database> readSnapshot(const std::string& document)
{
    return schema::SnapshotReader().read(document.data(), document.size());
}

std::unique_ptr<schema::Database> readSnapshotFile(const std::filesystem::path& file)
{
    // Binary mode hands the reader the file's bytes with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readSnapshot(bytes);
}

std::string snapshotDocument(const std::string& rootAttributes, const std::string& body)
{
    // Both arguments go in unescaped, so the caller writes them as XML markup.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<database-archive " + rootAttributes + ">\n" + body +
           "</database-archive>\n";
}

} // namespace orvo::testsupport
