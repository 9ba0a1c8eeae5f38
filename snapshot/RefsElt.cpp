/*
 * Collects what a foreign key points at and registers it with the database handler at the end tag.
 * The target comes either from this element's own attributes or from the RefsTableElt and
 * RefsConsElt children, and both ways go through referTable and referConstraint. A null columns_
 * means a key referenced by name, a non-null one a table whose columns addColumn gathers.
 */
#include "snapshot/RefsElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/NestedColumnNameList.h"
#include "schema/Schema.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/ForeignKeyElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* RefsElt::create(void* memory)
{
    return new (memory) RefsElt();
}

RefsElt::RefsElt() = default;

RefsElt::~RefsElt() = default;

ForeignKeyElt* RefsElt::getForeignKeyElt() const
{
    return static_cast<ForeignKeyElt*>(getParent());
}

SchemaElt* RefsElt::getSchemaElt()
{
    return getForeignKeyElt()->getSchemaElt();
}

void RefsElt::referTable(XmlSaxParser::Parser& parser, const wchar_t* tag, const sql::Identifier& owner,
                         const sql::Identifier& name)
{
    // A non-null columns_ also records that a table was given. A constraint name given before is
    // accepted and simply replaced by the table.
    if (columns_)
        failInElement(parser, L"A referenced table cannot be specified multiple times.  Error within element ", tag);
    owner_ = owner;
    name_ = name;
    columns_ = std::make_unique<NestedColumnNameList>();
}

void RefsElt::referConstraint(XmlSaxParser::Parser& parser, const wchar_t* tag, const sql::Identifier& owner,
                              const sql::Identifier& name)
{
    if (columns_)
        failInElement(parser,
                      L"A referenced constraint cannot be specified after a referenced table.  Error within element ",
                      tag);
    owner_ = owner;
    name_ = name;
}

void RefsElt::addColumn(const std::wstring& name)
{
    if (columns_)
        columns_->appendColumn(name);
}

void RefsElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const sql::Identifier owner = getIdentifierAttr(attributes, tag, L"owner");
    // A name takes precedence over a table when both are present; with neither, the owner read
    // here is not kept.
    if (attributes.getValue(L"name"))
        referConstraint(parser, tag, owner, getIdentifierAttr(attributes, tag, L"name"));
    else if (attributes.getValue(L"table"))
        referTable(parser, tag, owner, getIdentifierAttr(attributes, tag, L"table"));
}

void RefsElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (name_.empty())
        failInElement(parser, L"Either a ref'd constraint or a ref'd table must be specified within element ", tag);
    SchemaElt* schemaElt = getSchemaElt();
    // Left empty until now because the owner is optional; the foreign key's own schema is the
    // default.
    if (owner_.empty())
        owner_ = schemaElt->getSchema()->getName();
    // A table without columns is refused, while a null list is valid and stands for a named key.
    if (columns_ && columns_->isEmpty())
        failInElement(parser, L"no columns specified for referenced table within element ", tag);
    // Registered while the foreign-key handler still holds the key; its own end tag hands it to the table.
    schemaElt->getDatabaseElt()->addForeignKeyRef(getForeignKeyElt()->getForeignKey(),
                                                  sql::QualifiedName(owner_, name_), std::move(columns_));
}

} // namespace orvo::schema
