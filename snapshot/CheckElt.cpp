/*
 * Builds a CHECK constraint and gives it to the enclosing table. The start tag reads the
 * constraint's state, refuses a non-empty name that the table handler has already noted, and
 * creates the constraint with an empty condition. The base class holds it while the children are
 * read, and the end tag adds it to the table.
 */
#include "snapshot/CheckElt.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/CheckConstraint.h"
#include "schema/Table.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* CheckElt::create(void* memory)
{
    return new (memory) CheckElt();
}

void CheckElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    const State state = readState(attributes, tag);
    // A second check of the name would be added again by every script that adds the table's checks.
    if (!state.name.empty() && !getTableElt()->noteCheckName(state.name)) {
        const Table* table = getTableElt()->getTable();
        failInElement(parser,
                      L"Check constraint " + sql::QualifiedName(table->getSchemaName(nullptr), state.name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    }
    setConstraint(std::make_unique<CheckConstraint>(state.name, state.generated, state.enabled, state.deferrability,
                                                    state.validated, state.bad, state.rely, std::wstring()));
}

void CheckElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    getTableElt()->getTable()->addCheckConstraint(static_cast<CheckConstraint*>(getConstraint()));
    // Ownership is given up only after the add has returned, so if that call throws, the
    // constraint still belongs to this handler.
    releaseConstraint().release();
}

} // namespace orvo::schema
