/*
 * Builds a NOT NULL constraint from the state attributes and adds it to the table at the end tag.
 * The base class holds it in between, while its column is read.
 */
#include "snapshot/NotNullElt.h"

#include "schema/NotNullConstraint.h"
#include "schema/Table.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* NotNullElt::create(void* memory)
{
    return new (memory) NotNullElt();
}

void NotNullElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    setConstraint(std::make_unique<NotNullConstraint>(state.name, state.generated, state.enabled, state.deferrability,
                                                      state.validated, state.bad, state.rely));
}

void NotNullElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    // Zero columns fail as well as two.
    if (getConstraint()->getColumnCount() != 1)
        failInElement(parser, L"Not Null Constraint must have exactly 1 column. Error in element ", tag);
    getTableElt()->getTable()->addNotNullConstraint(static_cast<NotNullConstraint*>(getConstraint()));
    // Ownership is given up only after the table has accepted the constraint.
    releaseConstraint().release();
}

} // namespace orvo::schema
