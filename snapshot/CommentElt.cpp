/*
 * Stores the text of a comment element on the object its parent handler is building. The base
 * class supplies the text, under the length limit set in the constructor, and at the end tag the
 * parent's element id selects the table, view or column that receives it.
 */
#include "snapshot/CommentElt.h"

#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableColElt.h"
#include "snapshot/TableElt.h"
#include "snapshot/ViewColElt.h"
#include "snapshot/ViewElt.h"

#include <new>

namespace orvo::schema {

CommentElt::CommentElt()
{
    setMaxLength(kMaxCommentLength);
}

XmlSaxParser::EltHandler* CommentElt::create(void* memory)
{
    return new (memory) CommentElt();
}

void CommentElt::endElement(XmlSaxParser::Parser& parser, const wchar_t*)
{
    XmlSaxParser::EltHandler* parent = getParent();
    // The id alone justifies the unchecked cast, so it must agree with the parent's handler class.
    switch (parent->getEltId()) {
    case 10:
        static_cast<TableElt*>(parent)->getTable()->setComment(getText());
        break;
    case 11:
        static_cast<ViewElt*>(parent)->getView()->setComment(getText());
        break;
    case 31:
        static_cast<TableColElt*>(parent)->getColumn()->setComment(getText());
        break;
    case 32:
        static_cast<ViewColElt*>(parent)->getColumn()->setComment(getText());
        break;
    default:
        failAt(parser, L"Bad parent element type in CommentElt::endElement()");
    }
}

} // namespace orvo::schema
