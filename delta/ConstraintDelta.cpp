/*
 * Compares the properties that the two constraints of a pair have in common and writes the result
 * as an XML element. compareCommon sets the flags its switches ask for; the query methods and
 * writeXml only read them, so it has to run first. A flag can also be null, which makes writeXml
 * leave that property out. The concrete kind supplies both constraints, the tag, the verdict of
 * attributesDiffer and, where it has them, extra rows and child elements.
 */
#include "delta/ConstraintDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/TableConstraint.h"

namespace orvo::delta {

ConstraintDelta::~ConstraintDelta() = default;

// Writes nothing by default, so a kind without rows of its own need not override it.
void ConstraintDelta::writeExtraProperties(std::wostream&, unsigned, unsigned, const DeltaOptions*) const {}

void ConstraintDelta::writeExtraElements(std::wostream&, unsigned, unsigned, const DeltaOptions*) const {}

bool ConstraintDelta::commonAttributesDiffer() const noexcept
{
    return nameDiffers_.isTrue() || enabledDiffers_.isTrue() || deferrableDiffers_.isTrue() ||
           initiallyDeferredDiffers_.isTrue() || validatedDiffers_.isTrue() || badDiffers_.isTrue() ||
           relyDiffers_.isTrue();
}

bool ConstraintDelta::commonIsEquivalent() const noexcept
{
    return !commonAttributesDiffer() && !columnsDiffer_.isTrue();
}

const IdentMap* ConstraintDelta::renamedColumnsOf(const schema::TableConstraint& newConstraint,
                                                  const DeltaOptions& options)
{
    return options.getRenamedColumns(newConstraint.getTableQualifiedName(nullptr));
}

// Both pointers are dereferenced without a null check once a switch is on. A switch that is off
// leaves its flag untouched instead of setting it to false, which keeps "not compared" apart from
// "equal".
void ConstraintDelta::compareCommon(const schema::TableConstraint* oldConstraint,
                                    const schema::TableConstraint* newConstraint, const DeltaOptions& options,
                                    bool name, bool columns, bool enabled, bool validated, bool deferability,
                                    bool initialDeferState, bool bad, bool rely)
{
    if (name) {
        // Generated names never pair constraints: two count as equal, one against a given name differs.
        if (oldConstraint->isGenerated() != newConstraint->isGenerated())
            nameDiffers_ = true;
        else if (oldConstraint->isGenerated())
            nameDiffers_ = false;
        else
            nameDiffers_ = oldConstraint->getName() != newConstraint->getName();
    }
    // Known column renames go into the comparison, looked up by the table of the new constraint,
    // so the two arguments of compareCommon are not interchangeable.
    if (columns)
        columnsDiffer_ = !oldConstraint->getColumns().hasSameColumns(
            newConstraint->getColumns(), renamedColumnsOf(*newConstraint, options), true, false);
    if (enabled) {
        // With the old constraint enabled and the new one disabled, this flag becomes true and the
        // validated flag keeps its earlier value, even if the validated states differ as well.
        enabledDiffers_ = oldConstraint->isEnabled() != newConstraint->isEnabled();
        if (validated && !enabledDiffers_.isTrue())
            validatedDiffers_ = oldConstraint->isValidated() != newConstraint->isValidated();
    }
    if (deferability)
        deferrableDiffers_ = oldConstraint->isDeferrable() != newConstraint->isDeferrable();
    if (initialDeferState)
        initiallyDeferredDiffers_ = oldConstraint->isInitiallyDeferred() != newConstraint->isInitiallyDeferred();
    if (bad)
        badDiffers_ = oldConstraint->isBad() != newConstraint->isBad();
    if (rely)
        relyDiffers_ = oldConstraint->isRely() != newConstraint->isRely();
}

void ConstraintDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                               bool) const
{
    const schema::TableConstraint& oldConstraint = *getOldConstraint();
    const schema::TableConstraint& newConstraint = *getNewConstraint();
    const wchar_t* tag = getElementTag();
    // Offsets are level times indent: with level 2 and indent 4 this tag starts at 8 and the end
    // tag of "properties" at 12, while the rows are given level 4.
    xml::openStartTag(out, tag, level * indent);
    xml::writeAttribute(out, L"name", oldConstraint.getName());
    // This compares the plain names and ignores nameDiffers_. Two generated constraints with
    // different names therefore get a new-name attribute although their name flag is false.
    if (oldConstraint.getName() != newConstraint.getName())
        xml::writeAttribute(out, L"new-name", newConstraint.getName());
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);

    // The kind's own verdict decides whether any rows are written. When it is false, neither rows
    // nor an end tag follow, so writePropertiesStartTag is told in order to finish the element
    // itself.
    const bool differs = attributesDiffer();
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        const unsigned rowLevel = level + 2;
        // The rows test for null, not for true, so once the rows are written a property that was
        // compared and found equal appears too. If only the enabled state differs, a compared name
        // still gets its row, marked as not differing.
        if (!nameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Constraint Name", nameDiffers_.isTrue(),
                               oldConstraint.getName(), newConstraint.getName());
        if (!columnsDiffer_.isNull())
            writePropertyRow(out, rowLevel, indent, L"Columns", columnsDiffer_.isTrue(), L"string",
                             oldConstraint.getColumns().getNamesText(L", "),
                             newConstraint.getColumns().getNamesText(L", "));
        if (!deferrableDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Deferrable?", deferrableDiffers_.isTrue(),
                            oldConstraint.isDeferrable(), newConstraint.isDeferrable());
        if (!initiallyDeferredDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Initially Deferred?", initiallyDeferredDiffers_.isTrue(),
                            oldConstraint.isInitiallyDeferred(), newConstraint.isInitiallyDeferred());
        if (!validatedDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Validated?", validatedDiffers_.isTrue(),
                            oldConstraint.isValidated(), newConstraint.isValidated());
        if (!badDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Bad?", badDiffers_.isTrue(), oldConstraint.isBad(),
                            newConstraint.isBad());
        if (!relyDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Rely?", relyDiffers_.isTrue(), oldConstraint.isRely(),
                            newConstraint.isRely());
        if (!enabledDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Enabled?", enabledDiffers_.isTrue(), oldConstraint.isEnabled(),
                            newConstraint.isEnabled());
        writeExtraProperties(out, rowLevel, indent, options);
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    writeExtraElements(out, level + 1, indent, options);
    xml::writeEndTag(out, tag, level * indent, 1);
}

} // namespace orvo::delta
