/*
 * Builds one index column between its start and end tags and then inserts it into the index held
 * by the parent handler. For a bitmap join index, the start tag also tells the database handler
 * which table the column comes from. The parent's index must therefore exist before the start tag
 * and stay in its handler until the end tag.
 */
#include "snapshot/IndexColElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/Schema.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexElt.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IndexColElt::create(void* memory)
{
    return new (memory) IndexColElt();
}

// Defined here because the header only forward-declares IndexColumn, and destroying the unique_ptr
// needs the complete type.
IndexColElt::IndexColElt() = default;

IndexColElt::~IndexColElt() = default;

IndexElt* IndexColElt::getIndexElt() const
{
    return static_cast<IndexElt*>(getParent());
}

void IndexColElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // The name is SQL text (a column or a quoted attribute path) that the column parses.
    column_ = std::make_unique<IndexColumn>(getColumnPathAttr(attributes, tag, L"name"),
                                            getBooleanAttr(attributes, L"descending"));
    Index* index = getIndexElt()->getIndex();
    if (index->getIndexType() != Index::kBitmapJoin)
        return;
    SchemaElt* schemaElt = getIndexElt()->getSchemaElt();
    // The joined table's owner falls back to the schema being read.
    const sql::Identifier owner = attributes.getValue(L"owner") ? getIdentifierAttr(attributes, tag, L"owner")
                                                                : schemaElt->getSchema()->getName();
    // This column is inserted only at its end tag, so its position is the current count plus one:
    // with two columns already in the index, it registers as 3.
    schemaElt->getDatabaseElt()->addBitmapJoinIndexColumn(
        index, index->getColumnCount() + 1, sql::QualifiedName(owner, getIdentifierAttr(attributes, tag, L"table")));
}

void IndexColElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The index receives the pointer before the handler releases it, so a throwing insert does not
    // leak the column.
    getIndexElt()->getIndex()->insertColumn(column_.get());
    column_.release();
}

} // namespace orvo::schema
