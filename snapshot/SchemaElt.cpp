#include "snapshot/SchemaElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SchemaElt::create(void* memory)
{
    return new (memory) SchemaElt();
}

DatabaseElt* SchemaElt::getDatabaseElt() const
{
    return static_cast<DatabaseElt*>(getParent());
}

Database* SchemaElt::getDatabase() const
{
    return getDatabaseElt()->getDatabase();
}

void SchemaElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    schema_ = getDatabase()->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"name"));
    // The schema may exist already as the owner of a referenced object (type REF): set the type again.
    const int type = attributes.getEnumIndex(L"type");
    schema_->setType(type < 0 ? 0 : type);
}

} // namespace orvo::schema
