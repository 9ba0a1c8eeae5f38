/*
 * Adds a sequence to the schema opened by the parent handler and fills it from the attributes. The
 * pointer kept in object_ serves the dependencies and grants read from child elements afterwards,
 * so beginElement has to run before either of them is asked for.
 */
#include "snapshot/SequenceElt.h"

#include "dbi/Number.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SequenceElt::create(void* memory)
{
    return new (memory) SequenceElt();
}

SchemaElt* SequenceElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void SequenceElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

ObjGrants* SequenceElt::getObjGrants()
{
    return &object_->getGrants();
}

void SequenceElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                               XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Checked before creating, so a second sequence of the same name in this schema is refused.
    requireFirstDefinition(parser, schemaElt->getSchema()->findSequence(name), L"Sequence", owner, name, tag);
    object_ = schemaElt->getDatabase()->createSequence(owner, name);
    object_->setIncrement(getNumberAttr(attributes, tag, L"increment"));
    object_->setMinValue(getNumberAttr(attributes, tag, L"min"));
    object_->setMaxValue(getNumberAttr(attributes, tag, L"max"));
    object_->setStartWith(getNumberAttr(attributes, tag, L"start-with"));
    object_->setLastNumber(getNumberAttr(attributes, tag, L"last"));
    // The attribute table gives cycle and order the default 0, so both are off unless stated.
    object_->setCycle(getBooleanAttr(attributes, L"cycle"));
    object_->setOrder(getBooleanAttr(attributes, L"order"));
    // A missing cache size becomes 0.
    object_->setCacheSize(attributes.getInteger(L"cache", 0));
}

} // namespace orvo::schema
