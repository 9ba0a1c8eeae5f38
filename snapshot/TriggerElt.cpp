/*
 * Reads a trigger from its start tag and, at the end tag, gives it to its owner's schema and links
 * it to what it fires on. The owner, table owner and table name are kept as members because the
 * linking needs them later. In between, handlers such as TriggerColElt add to the trigger through
 * getTrigger(). A base object with an explicit table owner is not looked up here but recorded with
 * the DatabaseElt.
 */
#include "snapshot/TriggerElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <cstdint>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TriggerElt::create(void* memory)
{
    return new (memory) TriggerElt();
}

TriggerElt::TriggerElt() = default;

TriggerElt::~TriggerElt() = default;

SchemaElt* TriggerElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void TriggerElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    // Needs the trigger in hand, so it may be called only between the start tag and the hand-over
    // in endElement().
    trigger_->setDependencies(dependencies);
}

void TriggerElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // Without an owner attribute the trigger belongs to the enclosing schema.
    owner_ = attributes.getValue(L"owner") ? getIdentifierAttr(attributes, tag, L"owner")
                                           : getSchemaElt()->getSchema()->getName();
    if (attributes.getValue(L"table-owner"))
        tableOwner_ = getIdentifierAttr(attributes, tag, L"table-owner");
    if (attributes.getValue(L"table"))
        tableName_ = getIdentifierAttr(attributes, tag, L"table");

    trigger_ = Trigger::create();
    trigger_->setQualifiedName(sql::QualifiedName(owner_, getIdentifierAttr(attributes, tag, L"name")));
    trigger_->setTriggerType(attributes.getEnumIndex(L"type"));
    trigger_->setBaseObjectType(attributes.getEnumIndex(L"base-type"));
    trigger_->setActionType(attributes.getEnumIndex(L"action-type"));
    trigger_->setEnabled(getBooleanAttr(attributes, L"enabled"));
    trigger_->setValid(getBooleanAttr(attributes, L"valid"));
    // A firing-events attribute overrides the three on-... flags, which are read only when it is
    // absent.
    if (const wchar_t* events = attributes.getValue(L"firing-events")) {
        trigger_->setFiringEvents(events, nullptr);
    } else {
        // One bit for each event: insert is 1, update 2 and delete 4, so a trigger on insert and
        // delete gets 5, and one with no flag set gets 0.
        std::uint32_t bits = 0;
        if (getBooleanAttr(attributes, L"on-insert"))
            bits |= 1;
        if (getBooleanAttr(attributes, L"on-update"))
            bits |= 2;
        if (getBooleanAttr(attributes, L"on-delete"))
            bits |= 4;
        trigger_->setFiringEvents(static_cast<int>(bits));
    }
    if (attributes.getValue(L"ref-old"))
        trigger_->setRefOld(getIdentifierAttr(attributes, tag, L"ref-old"));
    if (attributes.getValue(L"ref-new"))
        trigger_->setRefNew(getIdentifierAttr(attributes, tag, L"ref-new"));
    if (attributes.getValue(L"ref-parent"))
        trigger_->setRefParent(getIdentifierAttr(attributes, tag, L"ref-parent"));
    if (attributes.getValue(L"column-name"))
        trigger_->setColumnName(getIdentifierAttr(attributes, tag, L"column-name"));
}

void TriggerElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    SchemaElt* schemaElt = getSchemaElt();
    Database* database = schemaElt->getDatabase();
    Schema* enclosing = schemaElt->getSchema();
    // Kept as a plain pointer because trigger_ is emptied by the release below, while the linking
    // still needs the trigger.
    Trigger* trigger = trigger_.get();
    // The owner may differ from the enclosing schema and need not have been read yet, hence the
    // creation on demand.
    Schema* owning = owner_.empty() ? enclosing : database->getOrCreateSchema(owner_);
    // A second trigger of the name would replace the first, which its table or view still holds.
    if (owning->findTrigger(trigger->getName()) != nullptr)
        failInElement(parser,
                      L"Trigger " + sql::QualifiedName(owning->getName(), trigger->getName()).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    owning->addTrigger(trigger_.release());

    switch (trigger->getBaseObjectType()) {
    case Trigger::kBaseTable:
    case Trigger::kBaseView:
        // The table owner stays as the document gives it (empty when absent); the base object's schema, set
        // when the trigger is linked, is the owner that users of the trigger read.
        trigger->setTableOwner(tableOwner_);
        // With a table owner the target is only recorded by name. Without one it is looked up at
        // once, so the table or view must already be in the enclosing schema. That is the schema
        // searched even if the trigger has another owner: a trigger owned by B inside schema A
        // finds its table in A.
        if (!tableOwner_.empty()) {
            schemaElt->getDatabaseElt()->addTriggerTarget(trigger, sql::QualifiedName(tableOwner_, tableName_));
        } else if (Table* table = enclosing->findTable(tableName_)) {
            table->addTrigger(trigger);
        } else if (View* view = enclosing->findView(tableName_)) {
            // Corrects the base type of a trigger that was declared on a table but whose name
            // matches a view.
            trigger->setBaseObjectType(Trigger::kBaseView);
            view->addTrigger(trigger);
        } else {
            failAt(parser, L"Could not find table/view \"" + tableName_.toString() + L"\" within schema \"" +
                               enclosing->getName().toString() + L"\" for trigger \"" + trigger->getName().toString() +
                               L"\"");
        }
        break;
    case Trigger::kBaseSchema:
    case Trigger::kBaseDatabase: {
        Schema* target = enclosing;
        if (!tableOwner_.empty()) {
            // The named schema is created if necessary, and its type is set to kCore even if it
            // existed before.
            target = database->getOrCreateSchema(tableOwner_);
            target->setType(Schema::kCore);
        }
        // Here, unlike for tables and views, a missing table owner is filled in with the name of
        // the enclosing schema.
        trigger->setTableOwner(target->getName());
        target->addEventTrigger(trigger);
        break;
    }
    default:
        // Any other base type leaves the trigger in its owner's schema without a link.
        break;
    }
}

} // namespace orvo::schema
