/*
 * Reads one join condition from its element's attributes and passes it, with the enclosing index,
 * to the database handler, which collects the conditions.
 */
#include "snapshot/BitmapJoinCondElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Index.h"
#include "schema/Schema.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/IndexElt.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

// Constructs in storage supplied by the caller, so nothing is allocated here.
XmlSaxParser::EltHandler* BitmapJoinCondElt::create(void* memory)
{
    return new (memory) BitmapJoinCondElt();
}

void BitmapJoinCondElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // The unchecked cast requires this element to be nested directly in an index element.
    auto* indexElt = static_cast<IndexElt*>(getParent());
    Index* index = indexElt->getIndex();
    if (index->getIndexType() != Index::kBitmapJoin)
        return;
    SchemaElt* schemaElt = indexElt->getSchemaElt();
    // Without an owner attribute the join table is taken to be in the schema being read.
    const sql::Identifier owner = attributes.getValue(L"join-table-owner")
                                      ? getIdentifierAttr(attributes, tag, L"join-table-owner")
                                      : schemaElt->getSchema()->getName();
    schemaElt->getDatabaseElt()->addBitmapJoinIndexCond(
        index, getIdentifierAttr(attributes, tag, L"fact-column-name"),
        sql::QualifiedName(owner, getIdentifierAttr(attributes, tag, L"join-table-name")),
        getIdentifierAttr(attributes, tag, L"join-column-name"));
}

} // namespace orvo::schema
