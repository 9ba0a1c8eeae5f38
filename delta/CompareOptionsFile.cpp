/*
 * Converts between compare-options documents and CompareOptions objects, leaving XML parsing and
 * file access to settings_file; loading a file reads it whole and then takes the in-memory path.
 */
#include "delta/CompareOptionsFile.h"

#include "delta/CmpOptsDocumentElt.h"
#include "delta/CompareOptions.h"
#include "delta/CompareOptsEltTable.h"
#include "delta/XmlSettingsFile.h"

#include <string>

namespace orvo::delta {

std::unique_ptr<CompareOptions> parseCompareOptions(const char* data, std::size_t size)
{
    std::unique_ptr<CompareOptions> options;
    settings_file::parse(getCompareOptsEltTable(), data, size, [&options](XmlSaxParser::EltHandler* document) {
        // The cast is unchecked, so the element table must supply a CmpOptsDocumentElt as document
        // handler.
        options = static_cast<CmpOptsDocumentElt*>(document)->releaseCompareOptions();
    });
    return options;
}

std::unique_ptr<CompareOptions> loadCompareOptionsFile(const std::filesystem::path& file)
{
    const std::string content = settings_file::readWhole(file, L"compare options");
    return parseCompareOptions(content.data(), content.size());
}

void saveCompareOptionsFile(const std::filesystem::path& file, const CompareOptions& options, unsigned indent,
                            bool byteOrderMark, bool crLf)
{
    // The null stylesheet means no xml-stylesheet instruction is written.
    settings_file::save(file, byteOrderMark, crLf,
                        [&](std::wostream& out) { options.saveToFile(out, indent, nullptr); });
}

} // namespace orvo::delta
