/*
 * Builds a unique key from the attributes of its start tag and leaves it with the base class,
 * whose endElement passes it to the table.
 */
#include "snapshot/UniqueKeyElt.h"

#include "schema/UniqueKey.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* UniqueKeyElt::create(void* memory)
{
    return new (memory) UniqueKeyElt();
}

void UniqueKeyElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    setConstraint(std::make_unique<UniqueKey>(nullptr, state.name, state.generated, state.deferrability,
                                              state.validated, state.bad, state.rely));
}

} // namespace orvo::schema
