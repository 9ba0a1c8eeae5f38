/*
 * Checks, once its children are read, that the parent's partitioning has received a subpartition
 * key column. It keeps no state, and the check must run before the parent hands that partitioning
 * over.
 */
#include "snapshot/IndexSubpartingElt.h"

#include "schema/IndexPartitioning.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexPartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IndexSubpartingElt::create(void* memory)
{
    return new (memory) IndexSubpartingElt();
}

void IndexSubpartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (static_cast<IndexPartingElt*>(getParent())->getPartitioning()->getSubpartitionKeyCount() == 0)
        failInElement(parser, L"no subpartition key columns specified within element ", tag);
}

} // namespace orvo::schema
