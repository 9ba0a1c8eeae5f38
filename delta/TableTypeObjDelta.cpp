/*
 * Compares two object tables on a single attribute, whether their object ID is generated, and
 * writes the outcome as one boolean row. compare fills a delta on the stack and returns a heap
 * copy only if the attribute differs. writeProperties takes the displayed values from the tables
 * through the stored pointers, so both tables must still exist when it runs.
 */
#include "delta/TableTypeObjDelta.h"

#include "delta/Deltaserialize.h"
#include "schema/ObjectTable.h"

namespace orvo::delta {

TableTypeObjDelta::TableTypeObjDelta(const schema::ObjectTable* oldType, const schema::ObjectTable* newType) noexcept
    : old_(oldType), new_(newType)
{
}

TableTypeObjDelta::~TableTypeObjDelta() = default;

std::unique_ptr<TableTypeObjDelta> TableTypeObjDelta::compare(const schema::ObjectTable* oldType,
                                                              const schema::ObjectTable* newType, const DeltaOptions&)
{
    ORVO_DELTA_ASSERT(oldType && newType);
    TableTypeObjDelta delta(oldType, newType);
    // When both tables use generated IDs the flag becomes false and compare returns null; when
    // just one does, it becomes true.
    delta.generatedObjectIdDiffers_ = oldType->isGeneratedObjectId() != newType->isGeneratedObjectId();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableTypeObjDelta>(delta);
}

void TableTypeObjDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*,
                                        bool) const
{
    if (isEquivalent())
        return;
    writeBooleanRow(out, level, indent, L"Generated Object ID?", generatedObjectIdDiffers_.isTrue(),
                    old_->isGeneratedObjectId(), new_->isGeneratedObjectId());
}

} // namespace orvo::delta
