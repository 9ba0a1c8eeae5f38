/*
 * Adds one privilege to the grants of the object above it, or to those of one column when a column
 * is named. It first finds the list of grants, then settles grantor and grantee, creating their
 * schemas when needed, and adds the grant last.
 */
#include "snapshot/GrantElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/GrntDbObjElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"
#include "snapshot/ViewElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* GrantElt::create(void* memory)
{
    return new (memory) GrantElt();
}

void GrantElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const int privilege = Priv::getPrivTypeCode(attributes.getValue(L"privilege"));
    XmlSaxParser::EltHandler* parent = getParent();
    ObjGrants* grants = nullptr;
    if (attributes.getValue(L"column-name")) {
        // The parent's id is checked before each cast, since only ids 10 and 11 lead to objects
        // with columns here.
        const sql::Identifier column = getIdentifierAttr(attributes, tag, L"column-name");
        // The model looks columns up read-only; the column belongs to the table or view being read.
        switch (parent->getEltId()) {
        case 10:
            grants =
                &const_cast<TableColumn*>(static_cast<TableElt*>(parent)->getTable()->getColumn(column))->getGrants();
            break;
        case 11:
            grants = &const_cast<ViewColumn*>(static_cast<ViewElt*>(parent)->getView()->getColumn(column))->getGrants();
            break;
        default:
            failAt(parser, L"Column privileges supported for tables and views only.");
        }
    } else {
        // Without a column name the parent must be a GrntDbObjElt, which supplies the grants of
        // the whole object.
        grants = static_cast<GrntDbObjElt*>(parent)->getObjGrants();
    }
    // A parent may supply no grants; the element is then skipped before any schema is created for
    // its names.
    if (!grants)
        return;

    SchemaElt* schemaElt = static_cast<DbObjElt*>(parent)->getSchemaElt();
    Database* database = schemaElt->getDatabase();
    const sql::Identifier& owner = schemaElt->getSchema()->getName();
    // The owner is the default grantor. Another name goes through getOrCreateSchema, so a grantor
    // whose schema has not been read yet is accepted.
    sql::Identifier grantor = owner;
    if (attributes.getValue(L"grantor")) {
        const sql::Identifier named = getIdentifierAttr(attributes, tag, L"grantor");
        if (named != owner)
            grantor = database->getOrCreateSchema(named)->getName();
    }
    // An absent grantee means PUBLIC, and PUBLIC given by name stays as it is, so no schema is
    // created for it. With owner A and grantee B, the grant runs from A to B and schema B is
    // created if missing.
    sql::Identifier grantee = sql::PUBLIC();
    if (attributes.getValue(L"grantee")) {
        const sql::Identifier named = getIdentifierAttr(attributes, tag, L"grantee");
        if (named == owner)
            grantee = owner;
        else if (named != sql::PUBLIC())
            grantee = database->getOrCreateSchema(named)->getName();
    }
    grants->addGrant(grantor, grantee, getBooleanAttr(attributes, L"grant-option"), privilege);
}

} // namespace orvo::schema
