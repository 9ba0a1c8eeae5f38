/*
 * Gives the handlers of table constraints their common parts: reading the shared state attributes,
 * reaching the table and holding the constraint being built. A derived handler stores its
 * constraint with setConstraint() and takes it out with releaseConstraint() for the table.
 */
#include "snapshot/TableConstraintElt.h"

#include "schema/TableConstraint.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/TableElt.h"

namespace orvo::schema {

TableConstraintElt::TableConstraintElt() = default;

TableConstraintElt::~TableConstraintElt() = default;

TableElt* TableConstraintElt::getTableElt() const
{
    return static_cast<TableElt*>(getParent());
}

SchemaElt* TableConstraintElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

TableConstraintElt::State TableConstraintElt::readState(const XmlSaxParser::AttributeList& attributes,
                                                        const wchar_t* tag)
{
    // The values are matched to the members of State by position. Several neighbours are bool, so
    // swapping two of them would still compile.
    return State{getIdentifierAttr(attributes, tag, L"name"), getBooleanAttr(attributes, L"generated"),
                 getBooleanAttr(attributes, L"enabled"),      getDeferrability(attributes),
                 getBooleanAttr(attributes, L"validated"),    getBooleanAttr(attributes, L"bad"),
                 getBooleanAttr(attributes, L"rely")};
}

// A constraint still held from an earlier call is deleted when the new one takes its place.
void TableConstraintElt::setConstraint(std::unique_ptr<TableConstraint> constraint)
{
    constraint_ = std::move(constraint);
}

std::unique_ptr<TableConstraint> TableConstraintElt::releaseConstraint() noexcept
{
    return std::move(constraint_);
}

} // namespace orvo::schema
