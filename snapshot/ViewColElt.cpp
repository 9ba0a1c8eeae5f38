/*
 * Builds one view column between its start and end tags. The start tag creates it, nested handlers
 * can reach it through getColumn, and the end tag passes it to the view found through the parent
 * handler.
 */
#include "snapshot/ViewColElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/ViewElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ViewColElt::create(void* memory)
{
    return new (memory) ViewColElt();
}

ViewColElt::ViewColElt() = default;

ViewColElt::~ViewColElt() = default;

ViewElt* ViewColElt::getViewElt() const
{
    return static_cast<ViewElt*>(getParent());
}

SchemaElt* ViewColElt::getSchemaElt()
{
    return getViewElt()->getSchemaElt();
}

ObjGrants* ViewColElt::getObjGrants()
{
    return &column_->getGrants();
}

void ViewColElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // The attribute is negated: mandatory set to true passes false here.
    column_ = std::make_unique<ViewColumn>(getViewElt()->getView(), getIdentifierAttr(attributes, tag, L"name"),
                                           nullptr, !getBooleanAttr(attributes, L"mandatory"));
}

void ViewColElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (column_->hasNoDataType())
        failInElement(parser, L"No data type specified within element ", tag);
    // Ownership is given up only after addColumn returns, so if that call throws, column_ still
    // owns the column.
    getViewElt()->getView()->addColumn(column_.get());
    column_.release();
}

} // namespace orvo::schema
