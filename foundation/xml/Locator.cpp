/*
 * Copies the ids, so a Locator outlives the caller's strings; a null id leaves its optional unset.
 */
#include "foundation/xml/Locator.h"

namespace XmlSaxParser {

Locator::Locator(int line, int column, const wchar_t* systemId, const wchar_t* publicId) : line_(line), column_(column)
{
    if (systemId)
        systemId_.emplace(systemId);
    if (publicId)
        publicId_.emplace(publicId);
}

} // namespace XmlSaxParser
