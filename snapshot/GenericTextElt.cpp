#include "snapshot/GenericTextElt.h"

#include "schema/CheckConstraint.h"
#include "schema/MatView.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/View.h"
#include "snapshot/ExternalOrgElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/MatViewElt.h"
#include "snapshot/TableColElt.h"
#include "snapshot/TableConstraintElt.h"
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
    const int parentId = parent->getEltId();
    const auto expectParent = [&](int id) {
        if (parentId != id)
            failAt(parser, L"Bad parent element type in GenericTextElt::endElement()");
    };
    switch (getEltId()) {
    case 42:
        expectParent(31);
        static_cast<TableColElt*>(parent)->getColumn()->setDataDefault(getText());
        break;
    case 45:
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
    case 52:
        expectParent(75);
        static_cast<ExternalOrgElt*>(parent)->getOrganization()->setAccessParameters(getText());
        break;
    default:
        failAt(parser, L"Unhandled text element type in GenericTextElt::endElement()");
    }
}

} // namespace orvo::schema
