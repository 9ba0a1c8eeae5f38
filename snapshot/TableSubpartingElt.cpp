/*
 * Builds nothing itself: at the end tag it checks that the partitioning held by the enclosing
 * TablePartingElt has at least one subpartition key column, which is why that partitioning must
 * not yet be handed over.
 */
#include "snapshot/TableSubpartingElt.h"

#include "schema/TablePartitioning.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TablePartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TableSubpartingElt::create(void* memory)
{
    return new (memory) TableSubpartingElt();
}

void TableSubpartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (static_cast<TablePartingElt*>(getParent())->getPartitioning()->getSubpartitionKeyColumnCount() == 0)
        failInElement(parser, L"no subpartition key columns specified within element ", tag);
}

} // namespace orvo::schema
