/*
 * Creates a synonym in the parent's schema at the start tag and fills in the object it points to.
 * The schema owns the synonym, so the handler keeps only a plain pointer to it. Dependencies are
 * set through that pointer, which requires the start tag to have been handled first.
 */
#include "snapshot/SynonymElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SynonymElt::create(void* memory)
{
    return new (memory) SynonymElt();
}

SchemaElt* SynonymElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void SynonymElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

void SynonymElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    Database* database = schemaElt->getDatabase();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Checked before createSynonym(), while a synonym found under the name can only be an earlier
    // definition.
    requireFirstDefinition(parser, schemaElt->getSchema()->findSynonym(name), L"Synonym", owner, name, tag);
    object_ = database->createSynonym(owner, name);
    // Owner and name of the target each default to the synonym's own. A synonym EMP in schema A
    // with object-owner B and no object-name points to B.EMP; with neither attribute it points to
    // A.EMP.
    sql::Identifier targetOwner = owner;
    // The target may lie in a schema the model does not hold yet, so that schema is created on
    // demand.
    if (attributes.getValue(L"object-owner"))
        targetOwner = database->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"object-owner"))->getName();
    const sql::Identifier targetName =
        attributes.getValue(L"object-name") ? getIdentifierAttr(attributes, tag, L"object-name") : name;
    object_->setObjectName(sql::QualifiedName(targetOwner, targetName));
    if (attributes.getValue(L"database-link"))
        object_->setDatabaseLink(getIdentifierAttr(attributes, tag, L"database-link"));
}

} // namespace orvo::schema
