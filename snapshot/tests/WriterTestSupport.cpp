/*
 * Serializes a database to UTF-8 in memory, reads files back as raw bytes, and ties a temporary
 * folder to an object's lifetime.
 */
#include "snapshot/tests/WriterTestSupport.h"

#include "foundation/transcode/LenientUtf8.h"
#include "snapshot/XmlSerialize.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace orvo::schema::testing {

std::string writeSnapshot(const Database& database, std::uint32_t options, const std::wstring& comment,
                          const sql::IdentifierSet* selection, XmlSerialize* serializer)
{
    XmlSerialize local;
    std::wostringstream out;
    (serializer ? *serializer : local).serializeDatabase(out, comment, options, database, selection);
    return transcode::toUtf8Lenient(out.str());
}

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps Windows from turning CRLF into LF.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::ostringstream bytes;
    // An empty file sets failbit on `bytes` here, yet str() still returns an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("orvo-writer-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error_code, a failed removal is not thrown; an exception leaving this destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace orvo::schema::testing
