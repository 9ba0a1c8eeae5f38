/*
 * Creates a table in the parent's schema, once no table or view there has its name, and settles
 * which kind of table it is. In older files the kind comes from the table's own attributes;
 * otherwise it has to be set before the end tag, where a table still without one becomes
 * relational. The schema owns the table, while the handler keeps a pointer to it and the names of
 * its check constraints.
 */
#include "snapshot/TableElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/RelationalTable.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/ObjTableElt.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/XmlTableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TableElt::create(void* memory)
{
    return new (memory) TableElt();
}

SchemaElt* TableElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void TableElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    table_->setDependencies(dependencies);
}

ObjGrants* TableElt::getObjGrants()
{
    return &table_->getGrants();
}

// TableOrgElt answers the same virtual call with its parent, so an element nested in either
// handler reaches the table in the same way.
TableElt* TableElt::getTableElt()
{
    return this;
}

bool TableElt::noteCheckName(const sql::Identifier& name)
{
    // The second member of insert()'s result is true only for a new name: the first CHK_A returns
    // true, another CHK_A returns false.
    return checkNames_.insert(name).second;
}

void TableElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // A second table of the name would replace the first, whose keys other tables may already reference.
    if (schemaElt->getSchema()->findTable(name) != nullptr)
        failInElement(parser,
                      L"Table " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    // Tables and views of a schema share one namespace, so a view of the same name is a conflict
    // too.
    if (schemaElt->getSchema()->findView(name) != nullptr)
        failInElement(parser,
                      L"Table " + sql::QualifiedName(owner, name).toString() +
                          L" has the name of a view.  Error within element ",
                      tag);
    // Created only after both name checks, and before the table kind is applied, since
    // applyTableKind() is given this handler and table_ must be set by then.
    table_ = schemaElt->getDatabase()->createTable(owner, name);
    table_->setAnalyzed(getBooleanAttr(attributes, L"analyzed"));
    table_->setRowDependencies(getBooleanAttr(attributes, L"row-dependencies"));

    // Files before 3.12 carry the table kind as attributes of the table itself.
    const DatabaseElt* databaseElt = schemaElt->getDatabaseElt();
    // Version 3.11 takes this branch; 3.12 does not, and leaves the kind open until the end tag at
    // the latest.
    if (databaseElt->getMajorVersion() == 3 && databaseElt->getMinorVersion() < 12) {
        // Index 1 is an object table and 2 an XML table; every other result makes the table
        // relational at once.
        switch (attributes.getEnumIndex(L"table-type")) {
        case 1:
            ObjTableElt::applyTableKind(*this, attributes, tag);
            break;
        case 2:
            XmlTableElt::applyTableKind(*this, attributes, tag);
            break;
        default:
            table_->setTableType(new RelationalTable());
            break;
        }
    }
}

void TableElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // A kind that is already set must be kept, so the relational default applies only when there
    // is none.
    if (!table_->getTableTypeObject())
        table_->setTableType(new RelationalTable());
}

} // namespace orvo::schema
