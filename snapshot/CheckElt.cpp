#include "snapshot/CheckElt.h"

#include "schema/CheckConstraint.h"
#include "schema/Table.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* CheckElt::create(void* memory)
{
    return new (memory) CheckElt();
}

void CheckElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    setConstraint(std::make_unique<CheckConstraint>(state.name, state.generated, state.enabled, state.deferrability,
                                                    state.validated, state.bad, state.rely, std::wstring()));
}

void CheckElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    getTableElt()->getTable()->addCheckConstraint(static_cast<CheckConstraint*>(getConstraint()));
    releaseConstraint().release();
}

} // namespace orvo::schema
