/*
 * Builds a PrimaryKey from the constraint attributes that readState collects and passes it on as a
 * unique_ptr, so setConstraint takes over its ownership.
 */
#include "snapshot/PrimaryKeyElt.h"

#include "schema/PrimaryKey.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PrimaryKeyElt::create(void* memory)
{
    return new (memory) PrimaryKeyElt();
}

void PrimaryKeyElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    setConstraint(std::make_unique<PrimaryKey>(nullptr, state.name, state.generated, state.deferrability,
                                               state.validated, state.bad, state.rely));
}

} // namespace orvo::schema
