/*
 * Reads the block attributes of a segment and stores them in the enclosing segment handler.
 */
#include "snapshot/BlockAttsElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/BlockAttributes.h"
#include "schema/SegmentAttributes.h"
#include "snapshot/SegAttsElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* BlockAttsElt::create(void* memory)
{
    return new (memory) BlockAttsElt();
}

void BlockAttsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    const auto value = [&](const wchar_t* name) {
        // A missing attribute becomes a null value, distinct from a given 0.
        return bdt::NInteger(attributes.getInteger(name, bdt::NInteger::kNull));
    };
    const BlockAttributes block(value(L"ini-trans"), value(L"max-trans"), value(L"pct-free"), value(L"pct-used"));
    // With no values given, the segment's block attributes are left untouched.
    if (!block.isNull())
        static_cast<SegAttsElt*>(getParent())->getSegmentAttributes().setBlockAttributes(block);
}

} // namespace orvo::schema
