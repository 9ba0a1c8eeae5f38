/*
 * Picks the comparison for the type-specific part of two tables by the old table's type tag and
 * hands both sides, cast to the matching class, to the object or XML comparison. Relational tables
 * have no such part and yield null.
 */
#include "delta/TableOfTypeDelta.h"

#include "delta/TableTypeObjDelta.h"
#include "delta/TableTypeXMLDelta.h"
#include "schema/ObjectTable.h"
#include "schema/TableOfType.h"
#include "schema/XmlTypeTable.h"

#include <stdexcept>

namespace orvo::delta {

TableOfTypeDelta::~TableOfTypeDelta() = default;

std::unique_ptr<TableOfTypeDelta> TableOfTypeDelta::compare(const schema::TableOfType* oldType,
                                                            const schema::TableOfType* newType,
                                                            const DeltaOptions& options)
{
    // The old side is dereferenced at once, so both tables must exist; added or dropped tables do
    // not belong here.
    ORVO_DELTA_ASSERT(oldType && newType);
    switch (oldType->getType()) {
    case schema::tabletype::kRelational:
        return nullptr;
    case schema::tabletype::kObject: {
        // Only the old side's tag was tested. If the new table is of another class its cast gives
        // null, which the assertion checks before the pointers are passed on.
        const auto* oldObject = dynamic_cast<const schema::ObjectTable*>(oldType);
        const auto* newObject = dynamic_cast<const schema::ObjectTable*>(newType);
        ORVO_DELTA_ASSERT(oldObject && newObject);
        return TableTypeObjDelta::compare(oldObject, newObject, options);
    }
    case schema::tabletype::kXmlType: {
        const auto* oldXml = dynamic_cast<const schema::XmlTypeTable*>(oldType);
        const auto* newXml = dynamic_cast<const schema::XmlTypeTable*>(newType);
        ORVO_DELTA_ASSERT(oldXml && newXml);
        return TableTypeXMLDelta::compare(oldXml, newXml, options);
    }
    default:
        // A new type tag needs its own case above, or comparing such tables ends here.
        throw std::runtime_error("Unhandled table type in TableOfTypeDelta::compare()");
    }
}

} // namespace orvo::delta
