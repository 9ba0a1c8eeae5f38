/*
 * Builds a foreign key in two steps: the start tag creates it with its state and rules, and the
 * end tag checks it and hands it to the table. In between, the base class holds it as the current
 * constraint, so that child elements can fill it.
 */
#include "snapshot/ForeignKeyElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/ForeignKey.h"
#include "schema/Table.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ForeignKeyElt::create(void* memory)
{
    return new (memory) ForeignKeyElt();
}

ForeignKey* ForeignKeyElt::getForeignKey() const noexcept
{
    // The downcast holds because beginElement stores a ForeignKey as the constraint.
    return static_cast<ForeignKey*>(getConstraint());
}

void ForeignKeyElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    // The value lists follow the model's codes; an absent attribute gives the first value.
    setConstraint(
        std::make_unique<ForeignKey>(nullptr, state.name, state.generated, state.enabled, state.deferrability,
                                     state.validated, state.bad, state.rely, attributes.getEnumIndex(L"update-action"),
                                     attributes.getEnumIndex(L"delete-action"), attributes.getEnumIndex(L"match")));
}

void ForeignKeyElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    // Columns can be counted only here, after the children have been read.
    if (getConstraint()->getColumnCount() == 0)
        failInElement(parser, L"no columns specified within element ", tag);
    getTableElt()->getTable()->addForeignKey(getForeignKey());
    // The table already has the pointer, so the handler drops its ownership without deleting the
    // key.
    releaseConstraint().release();
}

} // namespace orvo::schema
