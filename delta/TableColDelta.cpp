/*
 * Compares one pair of table columns and writes the result as a column element. compare() runs the
 * checks that the options switch on and keeps their results in three forms: a nullable flag for
 * the name, a DeltaState for comment, default and NOT NULL, and an owned sub-delta for data type,
 * grants and a changed NOT NULL constraint. A sub-delta exists only where its part differs, so a
 * null pointer means equal or not compared. writeXml() uses the options again to tell those two
 * apart, and therefore needs the same options as compare(). The columns are not owned and must
 * outlive the delta.
 */
#include "delta/TableColDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/NormalizeSqlText.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/TableColumn.h"

namespace orvo::delta {

namespace {

// Works on the normalised text, so a default counts as NULL when normalising reduces it to exactly
// that word.
bool isNullExpression(const std::wstring& text)
{
    return normalizeSqlText(text, true, nullptr) == L"NULL";
}

// Trimmed-equal, else normalised; under nullExprIsEmptyDefault a "NULL" default equals none.
DeltaState compareDataDefaults(const std::wstring& oldText, const std::wstring& newText, bool nullExprIsEmptyDefault)
{
    // Emptiness is tested before trimming, so a default made of blanks counts as present. With no
    // old default, a new default of 0 gives Extra; a new default of NULL gives Equal if
    // nullExprIsEmptyDefault is set and Extra if not. With the sides swapped, Absent takes the
    // place of Extra.
    if (oldText.empty() && newText.empty())
        return DeltaState::Equal;
    if (oldText.empty())
        return nullExprIsEmptyDefault && isNullExpression(newText) ? DeltaState::Equal : DeltaState::Extra;
    if (newText.empty())
        return nullExprIsEmptyDefault && isNullExpression(oldText) ? DeltaState::Equal : DeltaState::Absent;
    // From here on both texts are non-empty and nullExprIsEmptyDefault no longer matters: NULL
    // against 0 is NotEqual. The trimmed comparison settles the simple case without normalising
    // either text.
    const util::TextRange oldTrimmed = util::trimmedRange(oldText);
    const util::TextRange newTrimmed = util::trimmedRange(newText);
    if (util::rangesEqual(oldTrimmed.begin, oldTrimmed.end, newTrimmed.begin, newTrimmed.end))
        return DeltaState::Equal;
    return normalizeSqlText(oldText, true, nullptr) == normalizeSqlText(newText, true, nullptr) ? DeltaState::Equal
                                                                                                : DeltaState::NotEqual;
}

} // namespace

TableColDelta::TableColDelta(const schema::TableColumn* oldColumn, const schema::TableColumn* newColumn) noexcept
    : old_(oldColumn), new_(newColumn)
{
}

TableColDelta::~TableColDelta() = default;

std::unique_ptr<TableColDelta> TableColDelta::compare(const schema::TableColumn* oldColumn,
                                                      const schema::TableColumn* newColumn, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldColumn && newColumn);
    // Built locally and moved to the heap only if something differs. The move is required, because
    // the owned sub-deltas make the class impossible to copy.
    TableColDelta delta(oldColumn, newColumn);
    if (options.getColumnName())
        delta.nameDiffers_ = oldColumn->getName() != newColumn->getName();
    if (options.getColumnDataType())
        delta.dataTypeDelta_ = DataTypeDelta::compare(&oldColumn->getDataType(), &newColumn->getDataType(), options);
    if (options.getTableComments())
        delta.commentState_ = compareTextState(oldColumn->getComment(), newColumn->getComment());
    if (options.getColumnDefaultValue())
        delta.dataDefaultState_ = compareDataDefaults(oldColumn->getDataDefault(), newColumn->getDataDefault(),
                                                      options.getColumnNullExprIsEmptyDefault());
    if (options.getNotNullInclude()) {
        const schema::NotNullConstraint* oldNotNull = oldColumn->getNotNullConstraint();
        const schema::NotNullConstraint* newNotNull = newColumn->getNotNullConstraint();
        // Extra means that only the new column has the constraint, Absent that only the old one
        // has it. In neither case is there a pair to compare, so notNullDelta_ stays null.
        if (!oldNotNull && !newNotNull)
            delta.notNullState_ = DeltaState::Equal;
        else if (!oldNotNull)
            delta.notNullState_ = DeltaState::Extra;
        else if (!newNotNull)
            delta.notNullState_ = DeltaState::Absent;
        else {
            delta.notNullDelta_ = NNDelta::compare(oldNotNull, newNotNull, options);
            // NNDelta::compare() gives null for an equivalent pair, so the state is derived from
            // the pointer. This keeps the rule that NotEqual and a non-null notNullDelta_ occur
            // together.
            delta.notNullState_ = delta.notNullDelta_ ? DeltaState::NotEqual : DeltaState::Equal;
        }
    }
    if (options.getTableGrants())
        delta.grantsDelta_ = ObjGrantsDelta::compare(&oldColumn->getGrants(), &newColumn->getGrants(), options,
                                                     options.getTableGrantOption());
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableColDelta>(std::move(delta));
}

bool TableColDelta::propertiesCompared() const noexcept
{
    // Covers just the name and the default, the two values shown inside the properties element.
    // Comment, data type, NOT NULL and grants are written as elements of their own.
    return !nameDiffers_.isNull() || dataDefaultState_ != DeltaState::NotCompared;
}

bool TableColDelta::propertiesDiffer() const noexcept
{
    // Relies on the order of DeltaState: NotCompared and Equal must come before the states that
    // stand for a difference. isEquivalent() depends on the same order.
    return nameDiffers_.isTrue() || dataDefaultState_ > DeltaState::Equal;
}

bool TableColDelta::isEquivalent() const noexcept
{
    return !propertiesDiffer() && commentState_ <= DeltaState::Equal && notNullState_ <= DeltaState::Equal &&
           !dataTypeDelta_ && !grantsDelta_;
}

void TableColDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                             bool includeTextDetails) const
{
    xml::openStartTag(out, L"column", level * indent);
    xml::writeAttribute(out, L"name", old_->getName());
    // Compares the names directly instead of reading nameDiffers_, so a new name is shown even if
    // the name option was off and the column counts as equivalent.
    if (old_->getName() != new_->getName())
        xml::writeAttribute(out, L"new-name", new_->getName());
    if (isEquivalent()) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);

    const unsigned childLevel = level + 1;
    if (propertiesCompared()) {
        // The column can differ while its properties do not, for instance when only the comment
        // changed. In that case no rows and no end tag are written.
        const bool differs = propertiesDiffer();
        writePropertiesStartTag(out, childLevel, indent, differs);
        if (differs) {
            const unsigned rowLevel = level + 2;
            if (!nameDiffers_.isNull())
                writePropertyRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), L"string",
                                 old_->getName().c_str(), new_->getName().c_str());
            if (dataDefaultState_ != DeltaState::NotCompared)
                writePropertyRow(out, rowLevel, indent, L"Data Default", dataDefaultState_ != DeltaState::Equal,
                                 L"string", old_->getDataDefault(), new_->getDataDefault());
            xml::writeEndTag(out, L"properties", childLevel * indent, 1);
        }
    }
    // Called in any state, NotCompared included, so the choice of what to write is left to
    // writeCommentElement().
    writeCommentElement(out, childLevel, indent, commentState_, old_->getComment(), new_->getComment());

    // Without a sub-delta, the option decides: an empty element says that the types were compared
    // and are equal, and no element says that they were not compared.
    if (dataTypeDelta_)
        dataTypeDelta_->writeXml(out, childLevel, indent, options, includeTextDetails);
    else if (options && options->getColumnDataType())
        xml::writeEmptyElement(out, L"data-type", childLevel * indent, 1);

    const schema::NotNullConstraint* oldNotNull = old_->getNotNullConstraint();
    const schema::NotNullConstraint* newNotNull = new_->getNotNullConstraint();
    if (notNullDelta_) {
        // Three cases write a not-null element: a changed constraint through its sub-delta, an
        // equal one as an empty tag without a state, and a one-sided one as an empty tag with its
        // state. Equal can also mean that neither column has a constraint, which is why oldNotNull
        // is tested too; then nothing is written.
        notNullDelta_->writeXml(out, childLevel, indent, options, includeTextDetails);
    } else if (notNullState_ == DeltaState::Equal && oldNotNull) {
        xml::openStartTag(out, L"not-null", childLevel * indent);
        xml::writeAttribute(out, L"name", oldNotNull->getName());
        if (newNotNull && oldNotNull->getName() != newNotNull->getName())
            xml::writeAttribute(out, L"new-name", newNotNull->getName());
        xml::closeEmptyTag(out, 1, 1);
    } else if (notNullState_ == DeltaState::Extra || notNullState_ == DeltaState::Absent) {
        xml::openStartTag(out, L"not-null", childLevel * indent);
        // The name has to come from the side that has the constraint, as the other pointer is null
        // in these two states.
        xml::writeAttribute(out, L"name",
                            notNullState_ == DeltaState::Extra ? newNotNull->getName() : oldNotNull->getName());
        writeStateAttribute(out, notNullState_);
        xml::closeEmptyTag(out, 1, 1);
    }

    const bool grantOption = options && options->getTableGrantOption();
    // Equal grants give an empty element only if at least one column has grants; two columns
    // without any leave no trace in the output.
    if (grantsDelta_)
        grantsDelta_->writeXml(out, childLevel, indent, options, includeTextDetails, grantOption);
    else if (options && options->getTableGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty()))
        xml::writeEmptyElement(out, L"grants", childLevel * indent, 1);
    xml::writeEndTag(out, L"column", level * indent, 1);
}

} // namespace orvo::delta
