/*
 * Turns the attributes of a storage element into one Storage value and sets it in the segment
 * attributes of the parent, which must be a SegAttsElt. All the work happens at the start tag, and
 * the handler keeps no state.
 */
#include "snapshot/StorageElt.h"

#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SegAttsElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* StorageElt::create(void* memory)
{
    return new (memory) StorageElt();
}

void StorageElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // The null constant is the fallback value, so an attribute that is absent stays
    // distinguishable from one given as 0.
    const auto integer = [&](const wchar_t* name) {
        return bdt::NInteger(attributes.getInteger(name, bdt::NInteger::kNull));
    };
    const auto count = [&](const wchar_t* name) { return bdt::Long(attributes.getLong(name, bdt::Long::kNull)); };
    const Storage storage(getNumberAttr(attributes, tag, L"initial"), getNumberAttr(attributes, tag, L"next"),
                          count(L"min-extents"), count(L"max-extents"), integer(L"pct-increase"),
                          integer(L"free-lists"), integer(L"free-list-groups"),
                          attributes.getEnumIndex(L"buffer-pool"));
    // Skipping an empty clause leaves the parent's segment attributes as they are instead of
    // overwriting them with nulls.
    if (!storage.isEmpty())
        static_cast<SegAttsElt*>(getParent())->getSegmentAttributes().setStorage(storage);
}

} // namespace orvo::schema
