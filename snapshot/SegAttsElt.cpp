/*
 * Copies the collected segment attributes into the object that the parent handler is building. The
 * children of this element write into attributes_ first, as PlacementElt does with the tablespace
 * name, and only the end tag hands the whole value on. The parent must therefore have created its
 * object by then.
 */
#include "snapshot/SegAttsElt.h"

#include "schema/Cluster.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/IotOverflow.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBSubpartition.h"
#include "schema/TableOrgHeap.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/HeapOrgElt.h"
#include "snapshot/IndexElt.h"
#include "snapshot/IndexPartElt.h"
#include "snapshot/IndexPartingElt.h"
#include "snapshot/IndexSubpartElt.h"
#include "snapshot/IotOverflowElt.h"
#include "snapshot/LOBPartElt.h"
#include "snapshot/LOBPartingElt.h"
#include "snapshot/LOBSubpartElt.h"
#include "snapshot/TablePartElt.h"
#include "snapshot/TablePartingElt.h"
#include "snapshot/TableSubpartElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SegAttsElt::create(void* memory)
{
    return new (memory) SegAttsElt();
}

void SegAttsElt::endElement(XmlSaxParser::Parser& parser, const wchar_t*)
{
    XmlSaxParser::EltHandler* parent = getParent();
    // The id decides which handler class the parent is cast to, without any check. The cases match
    // the thirteen parents that kChildren allows for segment-attributes, so a new parent there
    // needs a case here as well.
    switch (parent->getEltId()) {
    case 9:
        // Assigning the whole value also overwrites settings that the element left out with what
        // attributes_ holds for them.
        static_cast<ClusterElt*>(parent)->getCluster()->getSegmentAttributes() = attributes_;
        break;
    case 13:
        // For a tablespace inside the segment-attributes of an index, the ids run 13, 38, 41:
        // PlacementElt saw parent 38 and filled attributes_, and this case sees parent 13 and
        // copies it.
        static_cast<IndexElt*>(parent)->getIndex()->getSegmentAttributes() = attributes_;
        break;
    case 72:
        static_cast<HeapOrgElt*>(parent)->getOrganization()->getSegmentAttributes() = attributes_;
        break;
    case 79:
        static_cast<IotOverflowElt*>(parent)->getOverflow()->getSegmentAttributes() = attributes_;
        break;
    case 82:
        static_cast<TablePartingElt*>(parent)->getPartitioning()->getSegmentAttributes() = attributes_;
        break;
    case 86:
        static_cast<TablePartElt*>(parent)->getPartition()->getSegmentAttributes() = attributes_;
        break;
    case 87:
        static_cast<TableSubpartElt*>(parent)->getSubpartition()->getSegmentAttributes() = attributes_;
        break;
    case 88:
        static_cast<LOBPartingElt*>(parent)->getPartitioning()->getSegmentAttributes() = attributes_;
        break;
    case 90:
        static_cast<LOBPartElt*>(parent)->getPartition()->getSegmentAttributes() = attributes_;
        break;
    case 91:
        static_cast<LOBSubpartElt*>(parent)->getSubpartition()->getSegmentAttributes() = attributes_;
        break;
    case 92:
        static_cast<IndexPartingElt*>(parent)->getPartitioning()->getSegmentAttributes() = attributes_;
        break;
    case 94:
        static_cast<IndexPartElt*>(parent)->getPartition()->getSegmentAttributes() = attributes_;
        break;
    case 95:
        static_cast<IndexSubpartElt*>(parent)->getSubpartition()->getSegmentAttributes() = attributes_;
        break;
    default:
        failAt(parser, L"Bad parent element type in SegAttsElt::endElement()");
    }
}

} // namespace orvo::schema
