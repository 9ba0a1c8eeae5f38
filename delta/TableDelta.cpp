/*
 * Turns a filled table delta into XML and answers whether the tables differ. anyDiffers() covers
 * the table's own properties, while isEquivalent() adds the comment, the grants and the child
 * collections. writeXml() uses isEquivalent() to choose between a single empty tag and the full
 * element, and anyDiffers() to decide whether property rows are needed. Child collections go
 * through writeChildListElement(), whose overloads all lead to one template. Flags, states and
 * collections must be filled before writing, and both tables must outlive the delta, since names
 * and values are read from them again.
 */
#include "delta/TableDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueConstraint.h"

#include <ostream>

namespace orvo::delta {

namespace {

// The itemName() overloads let one template name any kind of child. The call is resolved by
// pointer type, with derived classes converting to their base, so a new kind of child needs a
// matching overload or base class.
std::wstring itemName(const schema::TableColumn* column)
{
    return column->getNameText();
}

std::wstring itemName(const schema::TableConstraint* constraint)
{
    return constraint->getName().toString();
}

std::wstring itemName(const schema::SchemaObject* object)
{
    return object->getName().toString();
}

// A LOB storage is identified by the column it belongs to, so the display text of the column name
// serves as its name.
std::wstring itemName(const schema::LOBStorage* storage)
{
    return storage->getColumnName().getDisplayText();
}

// Together with the overload for pairs, this lets the list writer loop over both shapes of
// equivalent collection: columns are kept as single pointers, the other children as pairs.
template <class Obj> const Obj* equivalentObject(const Obj* object)
{
    return object;
}

// Only the first object of the pair is used, so an equivalent pair whose two names differ appears
// under the first name alone.
template <class Obj> const Obj* equivalentObject(const std::pair<const Obj*, const Obj*>& pair)
{
    return pair.first;
}

// Items written here carry just a name and a state. Children that exist on both sides but differ
// are not written this way; their own deltas write them with full detail.
void writeItem(std::wostream& out, unsigned level, unsigned indent, const wchar_t* itemTag, const std::wstring& name,
               DeltaState state)
{
    xml::openStartTag(out, itemTag, level * indent);
    xml::writeAttribute(out, L"name", name);
    writeStateAttribute(out, state);
    xml::closeEmptyTag(out, 1, 1);
}

} // namespace

// Writes the equal items first, then the absent ones, then the extra ones, each group in the order
// of its collection. The result is grouped by state and does not follow the order within the
// table.
template <class Equivalent, class Obj>
void writeChildItems(std::wostream& out, unsigned level, unsigned indent, const wchar_t* itemTag,
                     const Equivalent& equivalent, const std::vector<const Obj*>& absent,
                     const std::vector<const Obj*>& extra)
{
    for (const auto& entry : equivalent)
        writeItem(out, level, indent, itemTag, itemName(equivalentObject(entry)), DeltaState::Equal);
    for (const Obj* object : absent)
        writeItem(out, level, indent, itemTag, itemName(object), DeltaState::Absent);
    for (const Obj* object : extra)
        writeItem(out, level, indent, itemTag, itemName(object), DeltaState::Extra);
}

namespace {

template <class Equivalent, class Obj, class D>
void writeChildList(std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag, const wchar_t* itemTag,
                    const Equivalent& equivalent, const std::vector<const Obj*>& absent,
                    const std::vector<const Obj*>& extra, const std::vector<std::unique_ptr<D>>& notEqual,
                    const DeltaOptions* options, bool includeTextDetails)
{
    // Without a difference the list shrinks to one empty element, or to nothing if there are no
    // equivalent children either. For example, two equal indexes and no others give a single empty
    // tag, and the two names are not listed.
    if (absent.empty() && extra.empty() && notEqual.empty()) {
        if (!equivalent.empty())
            xml::writeEmptyElement(out, listTag, level * indent, 1);
        return;
    }
    xml::openStartTag(out, listTag, level * indent);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    // As soon as one child differs, the equal ones are listed as well. Two equal, one absent and
    // one changed child give three short items followed by the full element of the changed one.
    writeChildItems(out, level + 1, indent, itemTag, equivalent, absent, extra);
    for (const auto& delta : notEqual)
        delta->writeXml(out, level + 1, indent, options, includeTextDetails);
    xml::writeEndTag(out, listTag, level * indent, 1);
}

} // namespace

// Defines a plain overload of writeChildListElement() for one kind of child, which forwards to the
// template above. The overload is chosen by the collection types, so callers name no template
// arguments. A type passed to the macro must not contain a comma outside parentheses, because the
// preprocessor would split it into two arguments.
#define ORVO_CHILD_LIST_WRITER(Obj, Equivalent, D)                                                                     \
    void writeChildListElement(                                                                                        \
        std::wostream& out, unsigned level, unsigned indent, const wchar_t* listTag, const wchar_t* itemTag,           \
        const Equivalent& equivalent, const std::vector<const Obj*>& absent, const std::vector<const Obj*>& extra,     \
        const std::vector<std::unique_ptr<D>>& notEqual, const DeltaOptions* options, bool includeTextDetails)         \
    {                                                                                                                  \
        writeChildList(out, level, indent, listTag, itemTag, equivalent, absent, extra, notEqual, options,             \
                       includeTextDetails);                                                                            \
    }

// Columns pass a vector of single pointers, while the kinds below pass pairs; this decides which
// equivalentObject() overload is used. Another kind of child needs a line here, a call in
// writeXml() and a term in isEquivalent().
ORVO_CHILD_LIST_WRITER(schema::TableColumn, std::vector<const schema::TableColumn*>, TableColDelta)
ORVO_CHILD_LIST_WRITER(schema::Index, EquivalentPairs<schema::Index>, IndexDelta)
ORVO_CHILD_LIST_WRITER(schema::CheckConstraint, EquivalentPairs<schema::CheckConstraint>, CkDelta)
ORVO_CHILD_LIST_WRITER(schema::UniqueConstraint, EquivalentPairs<schema::UniqueConstraint>, UkDelta)
ORVO_CHILD_LIST_WRITER(schema::ForeignKey, EquivalentPairs<schema::ForeignKey>, FkDelta)
ORVO_CHILD_LIST_WRITER(schema::Trigger, EquivalentPairs<schema::Trigger>, TrgDelta)
ORVO_CHILD_LIST_WRITER(schema::LOBStorage, EquivalentPairs<schema::LOBStorage>, LOBStorageDelta)

#undef ORVO_CHILD_LIST_WRITER

TableDelta::TableDelta(const schema::Table* oldTable, const schema::Table* newTable) noexcept
    : old_(oldTable), new_(newTable)
{
}

TableDelta::~TableDelta() = default;

bool TableDelta::anyDiffers() const
{
    // The table type and organization deltas can exist without a difference, so they are asked
    // through anyDiffers() instead of being tested for null. Each property that writeProperties()
    // can show must also be tested here, because writeXml() skips all the rows when this gives
    // false.
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || containerTypeDiffers_.isTrue() ||
           tableTypeDiffers_.isTrue() || tableScopeDiffers_.isTrue() || preservedDiffers_.isTrue() ||
           organizationTypeDiffers_.isTrue() || columnOrderDiffers_.isTrue() || analyzedDiffers_.isTrue() ||
           rowDependenciesDiffers_.isTrue() || (tableTypeDelta_ && tableTypeDelta_->anyDiffers()) ||
           (organizationDelta_ && organizationDelta_->anyDiffers()) || primaryKeyColumnsState_ > DeltaState::Equal;
}

bool TableDelta::isEquivalent() const
{
    // Unlike the two nested property deltas, a grants delta counts as a difference by merely
    // existing. The comment test treats NotCompared like Equal and relies on both coming before
    // the other states in DeltaState.
    return !anyDiffers() && commentState_ <= DeltaState::Equal && !grantsDelta_ && !columns_.differs() &&
           !indexes_.differs() && !checks_.differs() && !uniques_.differs() && !foreigns_.differs() &&
           !triggers_.differs() && !lobs_.differs();
}

namespace {

// A table without a primary key gives an empty string, so a key found on one side only appears as
// a row with one empty value. Key columns are joined with a comma and a blank, as in A, B.
std::wstring primaryKeyText(const schema::Table& table)
{
    const schema::PrimaryKey* key = table.getPrimaryKey();
    return key ? key->getColumns().getText(L", ", nullptr) : std::wstring();
}

} // namespace

void TableDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                 bool includeTextDetails) const
{
    // Owner and name get their rows without a null test, so they appear whenever this method is
    // called. The rows below depend on their flag, state or nested delta being set.
    writeIdentifierRow(out, level, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                       new_->getSchemaName());
    writeIdentifierRow(out, level, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
    if (!containerTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Container Type", containerTypeDiffers_.isTrue(), L"string",
                         old_->getContainerTypeText(), new_->getContainerTypeText());
    if (!tableTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Table Type", tableTypeDiffers_.isTrue(), L"string",
                         old_->getTableTypeName(), new_->getTableTypeName());
    if (tableTypeDelta_)
        tableTypeDelta_->writeProperties(out, level, indent, options, includeTextDetails);
    if (!tableScopeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Table Scope", tableScopeDiffers_.isTrue(), L"string",
                         old_->getDurationText(), new_->getDurationText());
    if (!preservedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Preserved?", preservedDiffers_.isTrue(), old_->isPreserveRows(),
                        new_->isPreserveRows());
    // This row carries only a state and no old or new value, since the order of the columns is not
    // a single value to print.
    if (!columnOrderDiffers_.isNull())
        writeAnyPropertyRow(out, level, indent, L"Column Ordering",
                            columnOrderDiffers_.isTrue() ? DeltaState::NotEqual : DeltaState::Equal);
    // NotCompared is ruled out by the condition, so anything other than Equal is a real difference
    // here. The primary key has no child list in writeXml(), which makes this row the place where
    // a change to its columns shows.
    if (primaryKeyColumnsState_ != DeltaState::NotCompared)
        writePropertyRow(out, level, indent, L"Primary Key Columns", primaryKeyColumnsState_ != DeltaState::Equal,
                         L"string", primaryKeyText(*old_), primaryKeyText(*new_));
    if (!organizationTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Organization Type", organizationTypeDiffers_.isTrue(), L"string",
                         old_->getOrganizationTypeName(), new_->getOrganizationTypeName());
    // The nested delta adds its rows at the same level as the others, so they appear as properties
    // of the table and not as a separate element.
    if (organizationDelta_)
        organizationDelta_->writeProperties(out, level, indent, options, includeTextDetails);
    if (!rowDependenciesDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Row Dependencies?", rowDependenciesDiffers_.isTrue(),
                        old_->hasRowDependencies(), new_->hasRowDependencies());
    if (!analyzedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Analyzed?", analyzedDiffers_.isTrue(), old_->isAnalyzed(),
                        new_->isAnalyzed());
}

void TableDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                          bool includeTextDetails) const
{
    ORVO_DELTA_ASSERT(old_ && new_);
    // An equivalent table becomes one empty tag with its names and no properties, comment or
    // children. The early return matters: the tag is already closed, so nothing may be nested
    // below it.
    if (!isEquivalent()) {
        writeObjectStartTag(out, L"table", level, indent, *old_, *new_, options, true);
    } else {
        const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
        xml::openStartTag(out, L"table", level * indent);
        xml::writeAttribute(out, L"owner", old_->getSchemaName());
        // The new owner is compared after mapping, so an owner that maps to the old one adds no
        // attribute. Names are compared directly, without looking at the flags, so a difference
        // that was never compared can still show up here.
        if (new_->getSchemaName(mapping) != old_->getSchemaName())
            xml::writeAttribute(out, L"new-owner", new_->getSchemaName(mapping));
        xml::writeAttribute(out, L"name", old_->getName());
        if (new_->getName() != old_->getName())
            xml::writeAttribute(out, L"new-name", new_->getName());
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    const bool differs = anyDiffers();
    // Written even if only a child, the comment or the grants differ; in that case it gets no rows
    // and no end tag. With level 0 and an indent of 2, the tag is indented by 2 and its rows by 4.
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        writeProperties(out, level + 2, indent, options, includeTextDetails);
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    if (commentState_ != DeltaState::NotCompared)
        writeCommentElement(out, level + 1, indent, commentState_, old_->getComment(), new_->getComment());
    const unsigned child = level + 1;
    // The order of these calls fixes the order of the elements in the output. Each call passes the
    // four parts of one collection, and a collection in which all four are empty leaves no
    // element.
    writeChildListElement(out, child, indent, L"columns", L"column", columns_.equivalent, columns_.absent,
                          columns_.extra, columns_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"check-constraints", L"check-constraint", checks_.equivalent,
                          checks_.absent, checks_.extra, checks_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"unique-keys", L"unique-key", uniques_.equivalent, uniques_.absent,
                          uniques_.extra, uniques_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"foreign-keys", L"foreign-key", foreigns_.equivalent, foreigns_.absent,
                          foreigns_.extra, foreigns_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"indexes", L"index", indexes_.equivalent, indexes_.absent,
                          indexes_.extra, indexes_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"triggers", L"trigger", triggers_.equivalent, triggers_.absent,
                          triggers_.extra, triggers_.notEqual, options, includeTextDetails);
    writeChildListElement(out, child, indent, L"lob-segments", L"lob-segment", lobs_.equivalent, lobs_.absent,
                          lobs_.extra, lobs_.notEqual, options, includeTextDetails);
    // A grants delta is written in full. Without one, an empty element stands for grants that were
    // compared and found equal, provided that at least one table has any. As this is read from the
    // options, they must match those used for the comparison.
    if (grantsDelta_) {
        grantsDelta_->writeXml(out, child, indent, options, includeTextDetails,
                               options && options->getTableGrantOption());
    } else if (options && options->getTableGrants() && (!old_->getGrants().isEmpty() || !new_->getGrants().isEmpty())) {
        xml::writeEmptyElement(out, L"grants", child * indent, 1);
    }
    xml::writeEndTag(out, L"table", level * indent, 1);
}

} // namespace orvo::delta
