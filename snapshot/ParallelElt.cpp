/*
 * Reads one pair of degree and instances and stores it at once in the object of the enclosing
 * element, keeping nothing in the handler. The parent's numeric element id alone selects the
 * target, so the parent must already hold its object when this start tag arrives.
 */
#include "snapshot/ParallelElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Cluster.h"
#include "schema/Index.h"
#include "schema/ParallelSpec.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgTemp.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/HeapOrgElt.h"
#include "snapshot/IndexElt.h"
#include "snapshot/TempOrgElt.h"

#include <new>
#include <string>

namespace orvo::schema {

XmlSaxParser::EltHandler* ParallelElt::create(void* memory)
{
    return new (memory) ParallelElt();
}

void ParallelElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    const ParallelSpec parallel(bdt::NInteger(attributes.getInteger(L"degree", bdt::NInteger::kNull)),
                                bdt::NInteger(attributes.getInteger(L"instances", bdt::NInteger::kNull)));
    XmlSaxParser::EltHandler* parent = getParent();
    // The casts are unchecked: each id must stay paired with its handler type. Id 72, for example,
    // treats the parent as a HeapOrgElt and sets the heap organisation.
    switch (parent->getEltId()) {
    case 9:
        static_cast<ClusterElt*>(parent)->getCluster()->setParallel(parallel);
        break;
    case 13:
        static_cast<IndexElt*>(parent)->getIndex()->setParallel(parallel);
        break;
    case 71:
        static_cast<TempOrgElt*>(parent)->getOrganization()->setParallel(parallel);
        break;
    case 72:
        static_cast<HeapOrgElt*>(parent)->getOrganization()->setParallel(parallel);
        break;
    // An id without a case is reported with its number, since no cast would be valid for it.
    default:
        failAt(parser, L"Unexpected parent element [id=" + std::to_wstring(parent->getEltId()) +
                           L"] in ParallelElt::beginElement()");
    }
}

} // namespace orvo::schema
