#include "snapshot/UniqueConstraintElt.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"

namespace orvo::schema {

UniqueConstraint* UniqueConstraintElt::getKey() const noexcept
{
    return static_cast<UniqueConstraint*>(getConstraint());
}

void UniqueConstraintElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    UniqueConstraint* key = getKey();
    if (key->getColumnCount() == 0)
        failInElement(parser, L"no columns specified within element ", tag);
    Table* table = getTableElt()->getTable();
    // The database handler resolves foreign keys through the keys it has recorded: a key that a later element
    // replaced or shadowed would leave references to a key that is gone or is not the one named.
    const bool primary = key->getConstraintType() == constrainttype::kPrimaryKey;
    if (primary && table->getPrimaryKey())
        failInElement(parser, L"A table cannot have more than one primary key.  Error within element ", tag);
    DatabaseElt* databaseElt = getSchemaElt()->getDatabaseElt();
    const sql::QualifiedName name(table->getSchemaName(nullptr), key->getName());
    if (databaseElt->hasKey(name))
        failInElement(parser, L"Key " + name.toString() + L" is defined more than once.  Error within element ", tag);
    if (primary)
        table->setPrimaryKey(static_cast<PrimaryKey*>(key));
    else
        table->addUniqueKey(static_cast<UniqueKey*>(key));
    releaseConstraint().release();
    databaseElt->registerKey(name, key);
}

} // namespace orvo::schema
