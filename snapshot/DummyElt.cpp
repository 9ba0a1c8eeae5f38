/*
 * Supplies a handler that adds no behaviour to its base.
 */
#include "snapshot/DummyElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DummyElt::create(void* memory)
{
    return new (memory) DummyElt();
}

} // namespace orvo::schema
