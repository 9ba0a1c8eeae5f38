/*
 * Creates a materialized view under the schema of the parent handler, fills it from the attributes
 * of its start tag and ties it to its container table if that table is already in the database.
 * The view is part of the model from the start tag on, and setDependencies relies on the pointer
 * stored there.
 */
#include "snapshot/MatViewElt.h"

#include "dbi/Timestamp.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

namespace {

// Turns a negative index into 0 and passes others through: -1 gives 0, 2 gives 2.
int enumIndex(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    const int index = attributes.getEnumIndex(name);
    return index < 0 ? 0 : index;
}

} // namespace

XmlSaxParser::EltHandler* MatViewElt::create(void* memory)
{
    return new (memory) MatViewElt();
}

SchemaElt* MatViewElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void MatViewElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

// Nothing is left to hand over, since the view joined the database at its start tag.
void MatViewElt::endElement(XmlSaxParser::Parser&, const wchar_t*) {}

void MatViewElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    Database* database = schemaElt->getDatabase();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Looks for an earlier view of this name before createMatView adds the new one, which the
    // lookup could otherwise find.
    requireFirstDefinition(parser, schemaElt->getSchema()->findMatView(name), L"Materialized view", owner, name, tag);
    object_ = database->createMatView(owner, name);
    object_->setValid(getBooleanAttr(attributes, L"valid"));
    // Enumerations are stored as their index in the value list; absent ones take the first value.
    object_->setRefreshMethod(enumIndex(attributes, L"refresh-method"));
    object_->setRefreshType(enumIndex(attributes, L"refresh-type"));
    object_->setRefreshMode(enumIndex(attributes, L"refresh-mode"));
    object_->setCanUseLog(getBooleanAttr(attributes, L"can-use-log"));
    object_->setUpdatable(getBooleanAttr(attributes, L"updatable"));
    object_->setFastRefreshed(getBooleanAttr(attributes, L"fast-refreshed"));
    object_->setCompleteRefreshed(getBooleanAttr(attributes, L"complete-refreshed"));
    object_->setLastRefreshTime(getTimestampAttr(attributes, tag, L"last-refresh-time"));
    object_->setStartWithTime(getTimestampAttr(attributes, tag, L"start-with-time"));
    object_->setRefreshErrors(attributes.getInteger(L"refresh-errors", 0));
    // Kept in a local because it also decides the container type of the table below.
    const bool prebuilt = getBooleanAttr(attributes, L"prebuilt");
    object_->setPrebuilt(prebuilt);
    // For the optional names, presence is tested first, so that getIdentifierAttr runs only on an
    // attribute that is there and an absent one leaves the view's initial value.
    if (attributes.getValue(L"master-view"))
        object_->setMasterView(getIdentifierAttr(attributes, tag, L"master-view"));
    if (attributes.getValue(L"master-name"))
        object_->setMasterName(getIdentifierAttr(attributes, tag, L"master-name"));
    if (const wchar_t* link = attributes.getValue(L"master-link"))
        object_->setMasterLink(link);
    if (const wchar_t* expression = attributes.getValue(L"next-expression"))
        object_->setNextExpression(expression);
    if (attributes.getValue(L"refresh-group"))
        object_->setRefreshGroup(getIdentifierAttr(attributes, tag, L"refresh-group"));
    if (attributes.getValue(L"update-trigger"))
        object_->setUpdateTrigger(getIdentifierAttr(attributes, tag, L"update-trigger"));
    if (attributes.getValue(L"update-log"))
        object_->setUpdateLog(getIdentifierAttr(attributes, tag, L"update-log"));
    if (attributes.getValue(L"master-rollback-segment"))
        object_->setMasterRollbackSegment(getIdentifierAttr(attributes, tag, L"master-rollback-segment"));
    const sql::Identifier masterOwner = getIdentifierAttr(attributes, tag, L"master-owner");
    // A master owner need not have been read yet: its schema is created on demand, and the view
    // takes the name from that schema.
    if (!masterOwner.empty())
        object_->setMasterOwner(database->getOrCreateSchema(masterOwner)->getName());

    // The container table is found only when it was read before; a missing one is no error.
    sql::Identifier containerName = getIdentifierAttr(attributes, tag, L"container-name");
    // Without container-name, the table is sought under the view's own name: view A.V is then tied
    // to table A.V.
    if (containerName.empty())
        containerName = name;
    if (Table* container = database->findTable(owner, containerName)) {
        // This marks the table itself, read earlier, with 2 for a prebuilt container and 1 for any
        // other.
        container->setContainerType(prebuilt ? 2 : 1);
        object_->setContainerTable(container);
    }
}

} // namespace orvo::schema
