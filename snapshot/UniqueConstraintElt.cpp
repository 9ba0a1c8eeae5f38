#include "snapshot/UniqueConstraintElt.h"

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
    if (key->getConstraintType() == constrainttype::kPrimaryKey)
        table->setPrimaryKey(static_cast<PrimaryKey*>(key));
    else
        table->addUniqueKey(static_cast<UniqueKey*>(key));
    releaseConstraint().release();
    getSchemaElt()->getDatabaseElt()->registerKey(key);
}

} // namespace orvo::schema
