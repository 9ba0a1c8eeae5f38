/*
 * Compares two external-table organisations property by property, each under its own option, and
 * writes the results as property rows. compare() sets a flag for each enabled property and returns
 * a heap copy of the delta only if one of them is true. writeProperties() skips null flags, which
 * stand for properties that were not compared, and takes the values from the two organisations,
 * which must therefore still exist.
 */
#include "delta/TableOrgExternalDelta.h"

#include "dbi/Number.h"
#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/TableOrgExternal.h"

#include <string>

namespace orvo::delta {

namespace {

// Resolves the directory a location really uses, so that a location naming the default directory
// explicitly equals one that leaves it out.
const sql::Identifier& locationDirectory(const schema::TableOrgExternal& org, unsigned i)
{
    const sql::Identifier& directory = org.getLocationDirectory(i);
    return directory.empty() ? org.getDefaultDirName() : directory;
}

// Locations are matched by position, so the same files in another order count as a difference. If
// the default directory changes from D1 to D2, a location without its own directory differs too,
// even though its spec is the same.
bool locationsDiffer(const schema::TableOrgExternal& oldOrg, const schema::TableOrgExternal& newOrg)
{
    // The counts must match before the loop, because it indexes both organisations with the old
    // one's count.
    if (oldOrg.getLocationCount() != newOrg.getLocationCount())
        return true;
    for (unsigned i = 0; i < oldOrg.getLocationCount(); ++i) {
        if (oldOrg.getLocationSpec(i) != newOrg.getLocationSpec(i) ||
            locationDirectory(oldOrg, i) != locationDirectory(newOrg, i))
            return true;
    }
    return false;
}

// A null limit stands for no limit and is spelled out, as it has no number to print.
std::wstring rejectLimitText(const dbi::Number& limit)
{
    return limit.isNull() ? std::wstring(L"UNLIMITED") : limit.toString(L'.');
}

} // namespace

TableOrgExternalDelta::TableOrgExternalDelta(const schema::TableOrgExternal* oldOrg,
                                             const schema::TableOrgExternal* newOrg) noexcept
    : old_(oldOrg), new_(newOrg)
{
}

TableOrgExternalDelta::~TableOrgExternalDelta() = default;

std::unique_ptr<TableOrgExternalDelta> TableOrgExternalDelta::compare(const schema::TableOrgExternal* oldOrg,
                                                                      const schema::TableOrgExternal* newOrg,
                                                                      const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldOrg && newOrg);
    TableOrgExternalDelta delta(oldOrg, newOrg);
    if (options.getExternalTableDriverType())
        delta.driverTypeDiffers_ = oldOrg->getDriverTypeName() != newOrg->getDriverTypeName();
    if (options.getExternalTableDefaultDirectory())
        delta.defaultDirectoryDiffers_ = oldOrg->getDefaultDirName() != newOrg->getDefaultDirName();
    // Access parameters go through the source text comparison with the options, so what counts as
    // a difference is decided there and not by plain string equality.
    if (options.getExternalTableAccessParameters())
        delta.accessParametersDiffers_ =
            sourceTextDiffers(oldOrg->getAccessParameters(), newOrg->getAccessParameters(), options, false);
    if (options.getExternalTableRejectLimit())
        delta.rejectLimitDiffers_ = !(oldOrg->getRejectLimit() == newOrg->getRejectLimit());
    if (options.getExternalTableLocations())
        delta.locationsDiffers_ = locationsDiffer(*oldOrg, *newOrg);
    // With every option off, all flags stay null and the result is null, however different the two
    // tables are.
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableOrgExternalDelta>(std::move(delta));
}

bool TableOrgExternalDelta::anyDiffers() const
{
    return driverTypeDiffers_.isTrue() || defaultDirectoryDiffers_.isTrue() || accessParametersDiffers_.isTrue() ||
           locationsDiffers_.isTrue() || rejectLimitDiffers_.isTrue();
}

void TableOrgExternalDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*,
                                            bool) const
{
    if (!driverTypeDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Driver Type", driverTypeDiffers_.isTrue(), old_->getDriverTypeName(),
                           new_->getDriverTypeName());
    if (!defaultDirectoryDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Default Directory", defaultDirectoryDiffers_.isTrue(),
                           old_->getDefaultDirName(), new_->getDefaultDirName());
    if (!accessParametersDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Access Parameters", accessParametersDiffers_.isTrue(), L"string",
                         old_->getAccessParameters(), new_->getAccessParameters());
    // This row carries only a state and no values; the other rows show the old and the new text.
    if (!locationsDiffers_.isNull())
        writeAnyPropertyRow(out, level, indent, L"Locations",
                            locationsDiffers_.isTrue() ? DeltaState::NotEqual : DeltaState::Equal);
    if (!rejectLimitDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Reject Limit", rejectLimitDiffers_.isTrue(), L"string",
                         rejectLimitText(old_->getRejectLimit()), rejectLimitText(new_->getRejectLimit()));
}

} // namespace orvo::delta
