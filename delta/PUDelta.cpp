/*
 * Compares two program units and writes the result as XML. Each flag has three states: null for
 * not compared, false for equal and true for different; only true counts as a difference, while
 * the writer also uses null to leave rows out. comparePart settles missing sides before compare
 * needs both units, and writePart later takes the state and delta it produced.
 */
#include "delta/PUDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ProgramUnit.h"

namespace orvo::delta {

// The units are borrowed, not owned. They must outlive the delta, because writeXml reads their
// states and texts again.
PUDelta::PUDelta(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit) noexcept
    : old_(oldUnit), new_(newUnit)
{
}

PUDelta::~PUDelta() = default;

std::unique_ptr<PUDelta> PUDelta::compare(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                          const DeltaOptions& options, bool compareSource, bool compareValid)
{
    ORVO_DELTA_ASSERT(oldUnit && newUnit);
    auto delta = std::make_unique<PUDelta>(oldUnit, newUnit);
    // When the option is off the flag stays null rather than false, which later suppresses the
    // "Valid?" row.
    if (compareValid)
        delta->validDiffers_ = oldUnit->isValid() != newUnit->isValid();
    // If either side has no source, both the wrapped and the source flag stay null and the pair
    // can still come out as equivalent.
    if (compareSource && oldUnit->hasSource() && newUnit->hasSource()) {
        // A wrapped text says nothing about a plain one: only the wrapping is reported then.
        if (oldUnit->isWrapped() != newUnit->isWrapped()) {
            // sourceDiffers_ stays null here, so writeXml writes no source element for such a
            // pair.
            delta->wrappedDiffers_ = true;
        } else {
            // An explicit false records that the states were compared, so a "Wrapped?" row appears
            // next to a differing valid state.
            delta->wrappedDiffers_ = false;
            delta->sourceDiffers_ =
                sourceTextDiffers(oldUnit->getSource(), newUnit->getSource(), options, oldUnit->isWrapped());
        }
    }
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

DeltaState PUDelta::comparePart(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                const DeltaOptions& options, bool compareSource, bool compareValid,
                                std::unique_ptr<PUDelta>& delta)
{
    // Clears a delta left from an earlier call, since the early returns below do not assign one.
    delta.reset();
    if (!oldUnit)
        return newUnit ? DeltaState::Extra : DeltaState::Equal;
    if (!newUnit)
        return DeltaState::Absent;
    delta = compare(oldUnit, newUnit, options, compareSource, compareValid);
    return delta ? DeltaState::NotEqual : DeltaState::Equal;
}

void PUDelta::writePart(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, DeltaState state,
                        const PUDelta* delta, const DeltaOptions* options, bool includeTextDetails)
{
    // A delta wins over the state, which is not looked at in this case.
    if (delta) {
        delta->writeXml(out, tag, level, indent, options, includeTextDetails);
        return;
    }
    if (state == DeltaState::NotCompared)
        return;
    const unsigned blanks = level * indent;
    if (state == DeltaState::Equal) {
        // Equal is written as the bare tag with no state attribute; the states that get past this
        // point carry one.
        xml::writeEmptyElement(out, tag, blanks, 1);
        return;
    }
    xml::openStartTag(out, tag, blanks);
    writeStateAttribute(out, state);
    xml::closeEmptyTag(out, 1, 1);
}

void PUDelta::writeXml(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent,
                       const DeltaOptions* options, bool includeTextDetails) const
{
    if (isEquivalent())
        return;
    const unsigned blanks = level * indent;
    xml::openStartTag(out, tag, blanks);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);

    // The end tag below is written only when this is true, so writePropertiesStartTag must get the
    // same value to keep the element balanced.
    const bool differs = propertiesDiffer();
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        // Rows sit two levels below the part: at level 1 with indent 2, the part gets 2 blanks,
        // the properties 4, and the rows are written for level 3.
        const unsigned row = level + 2;
        if (!validDiffers_.isNull())
            writeBooleanRow(out, row, indent, L"Valid?", validDiffers_.isTrue(), old_->isValid(), new_->isValid());
        if (!wrappedDiffers_.isNull())
            writeBooleanRow(out, row, indent, L"Wrapped?", wrappedDiffers_.isTrue(), old_->isWrapped(),
                            new_->isWrapped());
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    // Tests for compared, not for different: equal texts still reach this call, with false, when a
    // property made the delta non-equivalent.
    if (!sourceDiffers_.isNull())
        writeSourceElement(out, L"source", level + 1, indent, sourceDiffers_.isTrue(), old_->getSource(),
                           new_->getSource(), options, includeTextDetails, old_->isWrapped());
    xml::writeEndTag(out, tag, blanks, 1);
}

} // namespace orvo::delta
