/*
 * Compares two index columns that share a position and writes the result as a column element. The
 * three compare functions have one signature, so the index comparison can pick one by index kind
 * and pass it on as a function pointer. Each fills a delta on the stack, sets the flags that
 * matter for its kind and leaves the rest null, then returns a heap copy or null. writeXml later
 * reads values from the two stored columns, which must still exist by then.
 */
#include "delta/IndexColDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/NormalizeSqlText.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/IndexColumn.h"

namespace orvo::delta {

namespace {

// A null column fails the assertion just like one of another type, since dynamic_cast turns both
// into null. Callers must therefore pass a complete pair.
const schema::IndexColumn* indexColumn(const schema::ColumnObject* column)
{
    const auto* result = dynamic_cast<const schema::IndexColumn*>(column);
    ORVO_DELTA_ASSERT(result);
    return result;
}

bool expressionsDiffer(const std::wstring& oldText, const std::wstring& newText, const IdentMap* columnRenames)
{
    // Cheap test first: texts that match apart from surrounding blanks, such as " A+B " and "A+B",
    // need no normalizing.
    const util::TextRange oldTrimmed = util::trimmedRange(oldText);
    const util::TextRange newTrimmed = util::trimmedRange(newText);
    if (util::rangesEqual(oldTrimmed.begin, oldTrimmed.end, newTrimmed.begin, newTrimmed.end))
        return false;
    // The renames go to the new text alone, because they turn reference names into working names.
    // With AMT renamed to AMOUNT, a new "AMT"*2 is compared as "AMOUNT"*2.
    return normalizeSqlText(oldText, false, nullptr) != normalizeSqlText(newText, false, columnRenames);
}

} // namespace

IndexColDelta::IndexColDelta(const schema::IndexColumn* oldColumn, const schema::IndexColumn* newColumn) noexcept
    : old_(oldColumn), new_(newColumn)
{
}

IndexColDelta::~IndexColDelta() = default;

const schema::ColumnObject* IndexColDelta::getOldColumn() const
{
    return old_;
}

const schema::ColumnObject* IndexColDelta::getNewColumn() const
{
    return new_;
}

// A null flag passes as equal, so each compare function can leave alone what it does not examine.
bool IndexColDelta::isEquivalent() const
{
    return !tableOwnerDiffers_.isTrue() && !tableNameDiffers_.isTrue() && !columnNameDiffers_.isTrue() &&
           !expressionDiffers_.isTrue() && !descendingDiffers_.isTrue();
}

std::unique_ptr<ColumnDelta> IndexColDelta::compareColumn(const schema::ColumnObject* oldColumn,
                                                          const schema::ColumnObject* newColumn, const DeltaOptions&,
                                                          const IdentMap* columnRenames)
{
    IndexColDelta delta(indexColumn(oldColumn), indexColumn(newColumn));
    // The old column is asked and the new one passed in, so that the map applies to the
    // reference-side name.
    delta.columnNameDiffers_ = !delta.old_->isSameColumn(delta.new_, columnRenames);
    delta.descendingDiffers_ = delta.old_->isDescending() != delta.new_->isDescending();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<IndexColDelta>(delta);
}

std::unique_ptr<ColumnDelta> IndexColDelta::compareExpression(const schema::ColumnObject* oldColumn,
                                                              const schema::ColumnObject* newColumn,
                                                              const DeltaOptions&, const IdentMap* columnRenames)
{
    IndexColDelta delta(indexColumn(oldColumn), indexColumn(newColumn));
    // An expression on one side is enough to choose the text comparison; the other side then takes
    // part with its empty text.
    const std::wstring& oldExpression = delta.old_->getExpression();
    const std::wstring& newExpression = delta.new_->getExpression();
    // A plain column of a function-based index has no expression to tell it apart: its name does.
    if (oldExpression.empty() && newExpression.empty())
        delta.columnNameDiffers_ = !delta.old_->isSameColumn(delta.new_, columnRenames);
    else
        delta.expressionDiffers_ = expressionsDiffer(oldExpression, newExpression, columnRenames);
    delta.descendingDiffers_ = delta.old_->isDescending() != delta.new_->isDescending();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<IndexColDelta>(delta);
}

// The passed map is ignored because each join column can belong to a different table, so the
// renames are looked up by the column's own table. The descending flag stays null here, and
// writeXml leaves out its row.
std::unique_ptr<ColumnDelta> IndexColDelta::compareJoinColumn(const schema::ColumnObject* oldColumn,
                                                              const schema::ColumnObject* newColumn,
                                                              const DeltaOptions& options, const IdentMap*)
{
    IndexColDelta delta(indexColumn(oldColumn), indexColumn(newColumn));
    const sql::QualifiedName oldTable = delta.old_->getQualifiedTableName(nullptr);
    const sql::QualifiedName newTable = delta.new_->getQualifiedTableName(nullptr);
    // Without a schema on either side the table cannot be identified, so all three parts are
    // reported as different, even when both schemas are missing.
    if (oldTable.getSchema().empty() || newTable.getSchema().empty()) {
        delta.tableOwnerDiffers_ = true;
        delta.tableNameDiffers_ = true;
        delta.columnNameDiffers_ = true;
    } else {
        const sql::QualifiedName translated = options.getRenamedTable(newTable, options.getSchemaMappings());
        delta.tableOwnerDiffers_ = oldTable.getSchema() != translated.getSchema();
        delta.tableNameDiffers_ = oldTable.getName() != translated.getName();
        // Looked up by the untranslated table name, as the column renames are keyed by
        // reference-side tables.
        delta.columnNameDiffers_ = !delta.old_->isSameColumn(delta.new_, options.getRenamedColumns(newTable));
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<IndexColDelta>(delta);
}

void IndexColDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                             bool) const
{
    const std::wstring oldName = old_->getDisplayText();
    const std::wstring newName = new_->getDisplayText();
    xml::openStartTag(out, L"column", level * indent);
    xml::writeAttribute(out, L"name", oldName);
    // A plain text comparison without renames: a renamed column gets this attribute even if its
    // names were judged equal.
    if (newName != oldName)
        xml::writeAttribute(out, L"new-name", newName);
    // The compare functions return null for equal columns, so this branch serves a delta built
    // directly through the constructor. It writes the names and no properties.
    if (isEquivalent()) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    // Must come before closeStartTag, while the tag can still take attributes.
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    writePropertiesStartTag(out, level + 1, indent, true);
    // With level 2 and indent 2 the column tag is indented by 4, the properties end tag by 6, and
    // the rows are written at level 4.
    const unsigned rowLevel = level + 2;
    // The flag decides the marking and the row just shows values. The new owner is shown after
    // schema mapping; without options it is shown unmapped.
    if (!tableOwnerDiffers_.isNull())
        writeIdentifierRow(out, rowLevel, indent, L"Table Owner", tableOwnerDiffers_.isTrue(),
                           old_->getTableOwner(nullptr),
                           new_->getTableOwner(options ? options->getSchemaMappings() : nullptr));
    if (!tableNameDiffers_.isNull())
        writeIdentifierRow(out, rowLevel, indent, L"Table Name", tableNameDiffers_.isTrue(), old_->getTableName(),
                           new_->getTableName());
    if (!columnNameDiffers_.isNull())
        writePropertyRow(out, rowLevel, indent, L"Column Name", columnNameDiffers_.isTrue(), L"string", oldName,
                         newName);
    if (!expressionDiffers_.isNull())
        writePropertyRow(out, rowLevel, indent, L"Expression", expressionDiffers_.isTrue(), L"string",
                         old_->getExpression(), new_->getExpression());
    if (!descendingDiffers_.isNull())
        writeBooleanRow(out, rowLevel, indent, L"Is Descending", descendingDiffers_.isTrue(), old_->isDescending(),
                        new_->isDescending());
    xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    xml::writeEndTag(out, L"column", level * indent, 1);
}

} // namespace orvo::delta
