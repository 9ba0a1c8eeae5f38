/*
 * Passes the name of a column element on to whatever the enclosing element is building. The
 * handler keeps no state: the parent's element id selects both the cast and the call that receives
 * the name. Depending on the receiver, the name goes on as SQL text, as a parsed column path or as
 * an identifier.
 */
#include "snapshot/ColumnElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/IndexPartitioning.h"
#include "schema/QualMemberName.h"
#include "schema/TableConstraint.h"
#include "schema/TablePartitioning.h"
#include "snapshot/ClusteredOrgElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexPartingElt.h"
#include "snapshot/RefsElt.h"
#include "snapshot/TableConstraintElt.h"
#include "snapshot/TablePartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ColumnElt::create(void* memory)
{
    return new (memory) ColumnElt();
}

void ColumnElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // A nested column is named by the SQL text of its path, which the constraint's list parses.
    const wchar_t* name = getNameTextAttr(attributes, tag, L"name");
    XmlSaxParser::EltHandler* parent = getParent();
    // The casts below are not checked at run time, so each id must agree with the handler class
    // used for that element. A new kind of parent needs its own case, or its columns end in the
    // error below.
    switch (parent->getEltId()) {
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        static_cast<TableConstraintElt*>(parent)->getConstraint()->addColumn(
            getColumnPathAttr(attributes, tag, L"name"));
        break;
    case 57:
        static_cast<RefsElt*>(parent)->addColumn(name);
        break;
    case 74:
        static_cast<ClusteredOrgElt*>(parent)->addColumn(getIdentifierAttr(attributes, tag, L"name"));
        break;
    case 82:
        static_cast<TablePartingElt*>(parent)->getPartitioning()->addPartitionKeyColumn(name);
        break;
    // A subpartitioning key sits one level deeper, so the partitioning is reached through the
    // grandparent; case 93 does the same for indexes.
    case 84:
        static_cast<TablePartingElt*>(parent->getParent())->getPartitioning()->addSubpartitionKeyColumn(name);
        break;
    case 92:
        static_cast<IndexPartingElt*>(parent)->getPartitioning()->addPartitioningKeyColumn(name);
        break;
    case 93:
        static_cast<IndexPartingElt*>(parent->getParent())->getPartitioning()->addSubpartitioningKeyColumn(name);
        break;
    default:
        failAt(parser, L"Bad parent element type in ColumnElt::beginElement()");
    }
}

} // namespace orvo::schema
