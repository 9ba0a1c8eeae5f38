/*
 * Links a primary or unique key to the index that supports it. The parent key handler supplies
 * both the key and the way up to the schema, and the index is looked up in the model built so far.
 * No index is created here; one that cannot be found is an error.
 */
#include "snapshot/SupportIndexElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/Schema.h"
#include "schema/UniqueConstraint.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/UniqueConstraintElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SupportIndexElt::create(void* memory)
{
    return new (memory) SupportIndexElt();
}

UniqueConstraintElt* SupportIndexElt::getKeyElt() const
{
    return static_cast<UniqueConstraintElt*>(getParent());
}

SchemaElt* SupportIndexElt::getSchemaElt()
{
    return getKeyElt()->getSchemaElt();
}

void SupportIndexElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                   XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    // Without an owner attribute the index is sought in the key's own schema; with one, through
    // the database under that owner.
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // An index is findable once its own element has ended.
    const Index* index = attributes.getValue(L"owner")
                             ? schemaElt->getDatabase()->findIndex(getIdentifierAttr(attributes, tag, L"owner"), name)
                             : schemaElt->getSchema()->findIndex(name);
    if (!index)
        failAt(parser, L"supporting index specified within element \"" + std::wstring(tag) + L"\" not found");
    // The key receives the index's qualified name, not the pointer found above.
    getKeyElt()->getKey()->setSupportingIndex(index->getQualifiedName(nullptr));
}

} // namespace orvo::schema
