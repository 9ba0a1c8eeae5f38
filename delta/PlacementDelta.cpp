/*
 * Compares the tablespace names of two segments and writes the difference as one property row. A
 * delta made by compare exists only for differing names, which is why the writer needs no check.
 */
#include "delta/PlacementDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/RowLabel.h"

namespace orvo::delta {

PlacementDelta::PlacementDelta(const sql::Identifier* oldTablespace, const sql::Identifier* newTablespace) noexcept
    : old_(oldTablespace), new_(newTablespace)
{
}

PlacementDelta::~PlacementDelta() = default;

std::unique_ptr<PlacementDelta> PlacementDelta::compare(const sql::Identifier* oldTablespace,
                                                        const sql::Identifier* newTablespace,
                                                        const DeltaOptions& options)
{
    // The option is tested first, so the names are dereferenced only when placement counts; both
    // must then be non-null.
    if (!options.getPhysicalPlacement() || *oldTablespace == *newTablespace)
        return nullptr;
    auto delta = std::make_unique<PlacementDelta>(oldTablespace, newTablespace);
    delta->tablespaceDiffers_ = true;
    return delta;
}

void PlacementDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*, bool,
                                     const char* labelSuffix) const
{
    // The fixed true marks the row as different without consulting tablespaceDiffers_.
    writeIdentifierRow(out, level, indent, rowLabel(L"Tablespace", labelSuffix).c_str(), true, *old_, *new_);
}

} // namespace orvo::delta
