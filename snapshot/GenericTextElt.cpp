/*
 * Delivers the text gathered by the base class to one setter of the object that the parent handler
 * is building. The element's id chooses the kind of text, and the parent's id confirms or chooses
 * the object that receives it. Nothing is delivered before the end tag, when the text is complete.
 * The parent's object must exist by then, because its pointer is used without a null check.
 */
#include "snapshot/GenericTextElt.h"

#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/MatView.h"
#include "schema/SubpartTemplate.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/ExternalOrgElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexColElt.h"
#include "snapshot/IndexPartElt.h"
#include "snapshot/IndexPartingElt.h"
#include "snapshot/IndexSubpartElt.h"
#include "snapshot/MatViewElt.h"
#include "snapshot/SubpartTmplElt.h"
#include "snapshot/TableColElt.h"
#include "snapshot/TableConstraintElt.h"
#include "snapshot/TablePartElt.h"
#include "snapshot/TablePartingElt.h"
#include "snapshot/TableSubpartElt.h"
#include "snapshot/TriggerElt.h"
#include "snapshot/ViewElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* GenericTextElt::create(void* memory)
{
    return new (memory) GenericTextElt();
}

void GenericTextElt::endElement(XmlSaxParser::Parser& parser, const wchar_t*)
{
    XmlSaxParser::EltHandler* parent = getParent();
    // The casts below are unchecked, so this id is the only proof of the parent's real type. A new
    // case must compare it before casting.
    const int parentId = parent->getEltId();
    // The cases rely on failAt not returning: after a mismatch the cast that follows would treat
    // the parent as the wrong type.
    const auto badParent = [&parser] { failAt(parser, L"Bad parent element type in GenericTextElt::endElement()"); };
    // For elements that have a single possible parent. Element 42 under parent 31 passes and sets
    // a column default; under parent 34 it fails before any cast.
    const auto expectParent = [&](int id) {
        if (parentId != id)
            badParent();
    };
    switch (getEltId()) {
    case 42:
        expectParent(31);
        static_cast<TableColElt*>(parent)->getColumn()->setDataDefault(getText());
        break;
    case 43:
        expectParent(9);
        static_cast<ClusterElt*>(parent)->getCluster()->setHashExpression(getText());
        break;
    case 44:
        expectParent(34);
        static_cast<IndexColElt*>(parent)->getColumn()->setExpression(getText());
        break;
    case 45:
        // Two casts are needed: the id covers the handler, and the constraint it returns is then
        // taken as a CheckConstraint. The second relies on handler 25 having built one.
        expectParent(25);
        static_cast<CheckConstraint*>(static_cast<TableConstraintElt*>(parent)->getConstraint())
            ->setSearchCondition(getText());
        break;
    case 46:
        expectParent(11);
        static_cast<ViewElt*>(parent)->getView()->setSubquery(getText());
        break;
    case 47:
        expectParent(12);
        static_cast<MatViewElt*>(parent)->getMatView()->setSubquery(getText());
        break;
    case 48:
        // Elements 48 and 49 share parent 14 and differ only in the trigger text they fill, so the
        // parent's id alone could not choose the setter.
        expectParent(14);
        static_cast<TriggerElt*>(parent)->getTrigger()->setBody(getText());
        break;
    case 49:
        expectParent(14);
        static_cast<TriggerElt*>(parent)->getTrigger()->setWhenCondition(getText());
        break;
    case 52:
        expectParent(75);
        static_cast<ExternalOrgElt*>(parent)->getOrganization()->setAccessParameters(getText());
        break;
    case 53:
        // The same element serves a whole index partitioning and a single partition, so here the
        // parent decides which object gets the parameters.
        if (parentId == 92)
            static_cast<IndexPartingElt*>(parent)->getPartitioning()->setParameters(getText());
        else if (parentId == 94)
            static_cast<IndexPartElt*>(parent)->getPartition()->setParameters(getText());
        else
            badParent();
        break;
    case 54:
        // Five kinds of parent accept a high value, each through its own type. Under parent 87,
        // for example, the text goes to a table subpartition, and under 95 to an index
        // subpartition.
        switch (parentId) {
        case 85:
            static_cast<SubpartTmplElt*>(parent)->getTemplate()->setHighValue(getText());
            break;
        case 86:
            static_cast<TablePartElt*>(parent)->getPartition()->setHighValue(getText());
            break;
        case 87:
            static_cast<TableSubpartElt*>(parent)->getSubpartition()->setHighValue(getText());
            break;
        case 94:
            static_cast<IndexPartElt*>(parent)->getPartition()->setHighValue(getText());
            break;
        case 95:
            static_cast<IndexSubpartElt*>(parent)->getSubpartition()->setHighValue(getText());
            break;
        default:
            badParent();
        }
        break;
    case 83:
        expectParent(82);
        static_cast<TablePartingElt*>(parent)->getPartitioning()->setInterval(getText());
        break;
    // Reached when an element id is bound to this handler without a case here, so a new text
    // element needs both.
    default:
        failAt(parser, L"Unhandled text element type in GenericTextElt::endElement()");
    }
}

} // namespace orvo::schema
