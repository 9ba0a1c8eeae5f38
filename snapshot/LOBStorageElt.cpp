/*
 * Reads the storage clause of one LOB column from its start tag and adds it to the table of the
 * parent handler. The storage joins the table at once, so that a nested partitioning can reach it
 * through getLOBStorage() later.
 */
#include "snapshot/LOBStorageElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/LOBStorage.h"
#include "schema/Table.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LOBStorageElt::create(void* memory)
{
    return new (memory) LOBStorageElt();
}

TableElt* LOBStorageElt::getTableElt() const
{
    return static_cast<TableElt*>(getParent());
}

SchemaElt* LOBStorageElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

void LOBStorageElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    auto storage = std::make_unique<LOBStorage>();
    // Earlier files named the LOB by item-name.
    const wchar_t* item = getNameTextAttr(attributes, tag, L"item-name");
    // item-name wins when both are present; column-name is read only without it.
    storage->setColumnName(item ? item : getNameTextAttr(attributes, tag, L"column-name"));
    storage->setSegmentName(getIdentifierAttr(attributes, tag, L"segment-name"));
    storage->setGeneratedName(getBooleanAttr(attributes, L"generated"));
    // An absent chunk becomes 0, while the next three integers become null, which keeps "not
    // given" apart from a given 0.
    storage->setChunk(attributes.getInteger(L"chunk", 0));
    storage->setPctVersion(attributes.getInteger(L"pct-version", bdt::NInteger::kNull));
    storage->setRetention(attributes.getInteger(L"retention", bdt::NInteger::kNull));
    storage->setFreePools(attributes.getInteger(L"free-pools", bdt::NInteger::kNull));
    storage->setCacheType(attributes.getEnumIndex(L"cache"));
    storage->setLogging(getBooleanAttr(attributes, L"logging"));
    storage->setInRow(getBooleanAttr(attributes, L"in-row"));
    // The table takes the object over from the unique_ptr, so its address is saved before the
    // call.
    LOBStorage* held = storage.get();
    getTableElt()->getTable()->addLOBStorage(storage);
    storage_ = held;
}

} // namespace orvo::schema
