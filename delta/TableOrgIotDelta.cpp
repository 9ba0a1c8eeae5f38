/*
 * Compares two index-organized tables, covering their own settings, the primary-key index prefix,
 * the include column and the overflow segments, and writes the result as property rows. compare()
 * fills flags and an overflow state, and returns null if none of them shows a difference. The
 * overflow state controls the later output: details inside the segments are written only when both
 * tables have one and these differ. Values are read from the two organisations while writing, so
 * they and their indexes and overflows must still exist.
 */
#include "delta/TableOrgIotDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/bdt/NInteger.h"
#include "schema/ColumnList.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/Table.h"
#include "schema/TableOrgIot.h"

#include <string>

namespace orvo::delta {

namespace {

// Shows the name with its position, for example "CITY (#3)" for position 3; without an include
// column the text is empty.
std::wstring includeColumnText(const schema::TableOrgIot& org)
{
    const bdt::NInteger& position = org.getIncludeColumn();
    if (position.isNull())
        return std::wstring();
    const sql::Identifier& name = org.getIncludeColumnName();
    return std::wstring(name.c_str(), name.size()) + L" (#" + std::to_wstring(position.raw()) + L")";
}

// Falls back to sql::EMPTY() so that the overflow row can also be written when only one table has
// a segment.
const sql::Identifier& overflowName(const schema::TableOrgIot& org)
{
    return org.getOverflow() ? org.getOverflow()->getSegmentName() : sql::EMPTY();
}

} // namespace

TableOrgIotDelta::TableOrgIotDelta(const schema::TableOrgIot* oldOrg, const schema::TableOrgIot* newOrg) noexcept
    : old_(oldOrg), new_(newOrg)
{
}

TableOrgIotDelta::~TableOrgIotDelta() = default;

// Different positions differ at once. With equal positions n, the first n columns of both tables
// are compared as sets, so their order does not matter. For n = 2 and old columns A, B, C, new
// columns B, A, C are equal, as B and A have old IDs 2 and 1; new columns A, C, B differ, as C has
// old ID 3.
bool TableOrgIotDelta::includeColumnsDiffer(const IdentMap* columnRenames) const
{
    const bdt::NInteger& oldPosition = old_->getIncludeColumn();
    if (oldPosition != new_->getIncludeColumn())
        return true;
    // A null or non-positive position selects no columns, so nothing is left to compare, and the
    // cast to unsigned below cannot receive a negative value.
    if (oldPosition.isNull() || oldPosition.raw() <= 0)
        return false;
    const schema::Table* oldTable = old_->getTable();
    const schema::Table* newTable = new_->getTable();
    // Without both tables the column names cannot be looked up, so the equal positions alone
    // decide.
    if (!oldTable || !newTable)
        return false;
    // The columns kept in the index segment must be the same set.
    const auto n = static_cast<unsigned>(oldPosition.raw());
    const schema::ColumnList& newColumns = newTable->getColumns();
    // Caps the loop at the new table's column count, in case the position lies beyond its last
    // column.
    const unsigned count = n < newColumns.getColumnCount() ? n : newColumns.getColumnCount();
    // Column IDs start at 1, which leaves 0 free to mean "not found" in the lookup below.
    for (unsigned id = 1; id <= count; ++id) {
        // The new table's name is translated by the renames before the lookup, so a renamed column
        // still finds its old counterpart.
        const unsigned oldId = oldTable->getColumns().getColumnID(newColumns.getColumnName(id, columnRenames));
        if (oldId == 0 || oldId > n)
            return true;
    }
    return false;
}

std::unique_ptr<TableOrgIotDelta> TableOrgIotDelta::compare(const schema::TableOrgIot* oldOrg,
                                                            const schema::TableOrgIot* newOrg,
                                                            const DeltaOptions& options, const IdentMap* columnRenames)
{
    ORVO_DELTA_ASSERT(oldOrg && newOrg);
    TableOrgIotDelta delta(oldOrg, newOrg);
    if (options.getTableMonitoring())
        delta.monitoringDiffers_ = oldOrg->isMonitoring() != newOrg->isMonitoring();
    delta.mappedDiffers_ = oldOrg->isMapped() != newOrg->isMapped();
    delta.pctThresholdDiffers_ = oldOrg->getPctThreshold() != newOrg->getPctThreshold();
    // This works on the delta's own pointers, so it must run after construction. No option governs
    // it, nor the two comparisons before it.
    delta.includeColumnDiffers_ = delta.includeColumnsDiffer(columnRenames);
    if (options.getIndexPrefixLength()) {
        const schema::Index* oldIndex = oldOrg->getPrimaryKeyIndex();
        const schema::Index* newIndex = newOrg->getPrimaryKeyIndex();
        // The flag stays null unless both indexes exist; writeProperties() relies on that when it
        // dereferences them without a check.
        if (oldIndex && newIndex)
            delta.prefixLengthDiffers_ = oldIndex->getPrefixLength() != newIndex->getPrefixLength();
    }

    const schema::IotOverflow* oldOverflow = oldOrg->getOverflow();
    const schema::IotOverflow* newOverflow = newOrg->getOverflow();
    // The state is seen from the old table: a segment found only in the new one is Extra, one
    // found only in the old one is Absent.
    if (!oldOverflow && !newOverflow) {
        delta.overflowState_ = DeltaState::Equal;
    } else if (!oldOverflow) {
        delta.overflowState_ = DeltaState::Extra;
    } else if (!newOverflow) {
        delta.overflowState_ = DeltaState::Absent;
    } else {
        if (options.getPhysicalLogging())
            delta.overflowLoggingDiffers_ = oldOverflow->isLogging() != newOverflow->isLogging();
        delta.overflowSegmentAttributesDelta_ = SegmentAttributesDelta::compare(
            &oldOverflow->getSegmentAttributes(), &newOverflow->getSegmentAttributes(), options);
        // An uncompared logging flag is null and does not count, so with that option off only the
        // segment attributes can make the state NotEqual.
        delta.overflowState_ = delta.overflowLoggingDiffers_.isTrue() || delta.overflowSegmentAttributesDelta_
                                   ? DeltaState::NotEqual
                                   : DeltaState::Equal;
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableOrgIotDelta>(std::move(delta));
}

// Answers only whether one side lacks the segment: two segments that differ inside give false, not
// true.
bdt::Boolean TableOrgIotDelta::getOverflowDiffers() const noexcept
{
    if (overflowState_ == DeltaState::NotCompared)
        return bdt::Boolean();
    return overflowState_ == DeltaState::Extra || overflowState_ == DeltaState::Absent;
}

bool TableOrgIotDelta::anyDiffers() const
{
    // The comparison with Equal depends on the order of the enumerators: the states that mean a
    // difference must come after Equal, and NotCompared must not.
    return monitoringDiffers_.isTrue() || mappedDiffers_.isTrue() || pctThresholdDiffers_.isTrue() ||
           includeColumnDiffers_.isTrue() || prefixLengthDiffers_.isTrue() || overflowState_ > DeltaState::Equal ||
           overflowLoggingDiffers_.isTrue() || overflowSegmentAttributesDelta_;
}

void TableOrgIotDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                       bool includeTextDetails) const
{
    if (!mappedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Mapped?", mappedDiffers_.isTrue(), old_->isMapped(), new_->isMapped());
    if (!pctThresholdDiffers_.isNull())
        writeIntegerRow(out, level, indent, L"Pct Threshold", pctThresholdDiffers_.isTrue(), old_->getPctThreshold(),
                        new_->getPctThreshold());
    if (!includeColumnDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Include Column", includeColumnDiffers_.isTrue(), L"string",
                         includeColumnText(*old_), includeColumnText(*new_));
    if (!prefixLengthDiffers_.isNull())
        writeIntegerRow(out, level, indent, L"Prefix Length", prefixLengthDiffers_.isTrue(),
                        old_->getPrimaryKeyIndex()->getPrefixLength(), new_->getPrimaryKeyIndex()->getPrefixLength());
    // compare() sets the state in each branch, so NotCompared remains only in a delta that was
    // built directly.
    if (overflowState_ != DeltaState::NotCompared) {
        // Differences inside two overflow segments show in their own rows below.
        const DeltaState rowState = overflowState_ == DeltaState::NotEqual ? DeltaState::Equal : overflowState_;
        writeIdentifierRow(out, level, indent, L"IOT Overflow Segment", rowState, overflowName(*old_),
                           overflowName(*new_));
    }
    // NotEqual implies that both overflow segments exist, which makes the dereferences below
    // valid. For Extra and Absent the segment row above says it all.
    if (overflowState_ == DeltaState::NotEqual) {
        // Tests for null, not for true: equal logging settings still get a row when the segment
        // attributes are what differs.
        if (!overflowLoggingDiffers_.isNull())
            writeBooleanRow(out, level, indent, L"Logging? (Overflow)", overflowLoggingDiffers_.isTrue(),
                            old_->getOverflow()->isLogging(), new_->getOverflow()->isLogging());
        // The label suffix matches the logging row above and marks these rows as belonging to the
        // overflow segment.
        if (overflowSegmentAttributesDelta_)
            overflowSegmentAttributesDelta_->writeProperties(out, level, indent, options, includeTextDetails,
                                                             " (Overflow)");
    }
    if (!monitoringDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Monitoring?", monitoringDiffers_.isTrue(), old_->isMonitoring(),
                        new_->isMonitoring());
}

} // namespace orvo::delta
