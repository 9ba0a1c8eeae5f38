/*
 * Carries the settings of one comparison run and decides whether two source texts differ under
 * them. setCompareOptions() turns the code-comparison settings into a mask for the text engine,
 * and sourceTextDiffers() asks that engine only when the trimmed texts are unequal, the mode is
 * not exact and the text is not wrapped. Schema mappings lead from reference name to working name
 * and stay null until one is added. The renames object is present from construction on, so the
 * forwarding lookups and writeXml() use it without a null check.
 */
#include "delta/DeltaOptions.h"

#include "delta/SchemaObjectRenames.h"
#include "delta/diff/TextLines.h"
#include "foundation/sql/IdentifierText.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"

#include <stdexcept>
#include <string>

namespace orvo::delta {
namespace {

constexpr int kExactMode = 0;
constexpr int kInexactMode = 1;
constexpr int kSqlSyntaxMode = 2;

constexpr int kIgnoreSpans = 1;
constexpr int kIgnoreAll = 2;

/// Only the settings of the selected mode count.
int textCompareMask(const CompareOptions& options) noexcept
{
    int mask = 0;
    switch (options.getCodeCompareMode()) {
    case kInexactMode:
        // The two space settings exclude each other, and a further value adds no flag. Blank lines
        // and case are added independently: ignoring all space, blank lines and case sets three
        // flags.
        if (options.getCodeCompareSpaces() == kIgnoreSpans)
            mask |= diff::TextCompare::kIgnoreSpaceChange;
        else if (options.getCodeCompareSpaces() == kIgnoreAll)
            mask |= diff::TextCompare::kIgnoreAllSpace;
        if (options.getCodeCompareIgnoreBlankLines())
            mask |= diff::TextCompare::kIgnoreBlankLines;
        if (options.getCodeCompareIgnoreCase())
            mask |= diff::TextCompare::kIgnoreCase;
        break;
    case kSqlSyntaxMode:
        mask |= diff::TextCompare::kSqlSyntax;
        if (options.getCodeCompareIgnoreComments())
            mask |= diff::TextCompare::kIgnoreComments;
        break;
    // Exact mode and unknown modes end here with mask 0.
    default:
        break;
    }
    return mask;
}

// Mapped schema names end up in the statements of the synchronisation script.
void checkSchemaName(const sql::Identifier& name)
{
    if (!sql::isValidIdentifierText(name))
        throw std::invalid_argument("invalid schema name \"" + transcode::toUtf8Lenient(name.toString()) +
                                    "\": a name may not hold a double quote or a control character");
}

} // namespace

DeltaOptions::DeltaOptions() : renames_(std::make_unique<SchemaObjectRenames>()), textCompare_(0) {}

// Clones the mapping and the renames, so a later change to one object does not reach the other; a
// null mapping stays null. The left-out names are shared instead, which works because they are
// held as const.
DeltaOptions::DeltaOptions(const DeltaOptions& other)
    : compareOptions_(other.compareOptions_),
      schemaMappings_(other.schemaMappings_ ? std::make_unique<IdentMap>(*other.schemaMappings_) : nullptr),
      renames_(std::make_unique<SchemaObjectRenames>(*other.renames_)), textCompare_(other.textCompare_),
      leftOut_(other.leftOut_)
{
}

DeltaOptions::~DeltaOptions() = default;

void DeltaOptions::setCompareOptions(const CompareOptions& options)
{
    compareOptions_ = options;
    // The mask is not derived again on use, so the engine and the stored options stay in step only
    // because both are set here.
    textCompare_.setOptions(textCompareMask(compareOptions_));
}

void DeltaOptions::clearSchemaMappings() noexcept
{
    // Pointers obtained earlier from getSchemaMappings() dangle after this.
    schemaMappings_.reset();
}

void DeltaOptions::addSchemaMapping(const sql::Identifier& working, const sql::Identifier& reference)
{
    // Both names are checked before the map is touched, so a refused name leaves the mappings as
    // they were.
    checkSchemaName(working);
    checkSchemaName(reference);
    if (!schemaMappings_)
        schemaMappings_ = std::make_unique<IdentMap>();
    (*schemaMappings_)[reference] = working;
}

void DeltaOptions::setRenames(std::unique_ptr<SchemaObjectRenames> renames)
{
    // The lookups and the writer always have an object to ask.
    renames_ = renames ? std::move(renames) : std::make_unique<SchemaObjectRenames>();
}

sql::QualifiedName DeltaOptions::getRenamedSequence(const sql::QualifiedName& name, const IdentMap* mapping) const
{
    return renames_->getRenamedSequence(name, mapping);
}

sql::QualifiedName DeltaOptions::getRenamedTable(const sql::QualifiedName& name, const IdentMap* mapping) const
{
    return renames_->getRenamedTable(name, mapping);
}

const IdentMap* DeltaOptions::getRenamedColumns(const sql::QualifiedName& table) const
{
    return renames_->getRenamedColumns(table);
}

void DeltaOptions::writeXml(std::wostream& out, unsigned level, unsigned indent, bool) const
{
    // Each nesting step adds one level of indentation: with level 1 and indent 2 this element
    // starts after 2 blanks, the mappings element after 4 and each mapping after 6.
    xml::writeStartElement(out, L"delta-options", level * indent, 1);
    if (schemaMappings_) {
        xml::writeStartElement(out, L"schema-mappings", (level + 1) * indent, 1);
        for (const auto& [reference, working] : *schemaMappings_) {
            xml::openStartTag(out, L"schema-mapping", (level + 2) * indent);
            xml::writeAttribute(out, L"working", working);
            xml::writeAttribute(out, L"reference", reference);
            xml::closeEmptyTag(out, 1, 1);
        }
        xml::writeEndTag(out, L"schema-mappings", (level + 1) * indent, 1);
    }
    if (!renames_->isEmpty())
        renames_->writeXml(out, level + 1, indent);
    compareOptions_.writeXml(out, level + 1, indent, false);
    xml::writeEndTag(out, L"delta-options", level * indent, 1);
}

bool sourceTextDiffers(const std::wstring& oldText, const std::wstring& newText, const DeltaOptions& options,
                       bool wrapped)
{
    if (oldText.empty() && newText.empty())
        return false;
    // Trimming settles the cheap cases before line tables are built: "  a" and "a" followed by a
    // line feed are equal here in each mode.
    const util::TextRange oldTrimmed = util::trimmedRange(oldText);
    const util::TextRange newTrimmed = util::trimmedRange(newText);
    if (util::rangesEqual(oldTrimmed.begin, oldTrimmed.end, newTrimmed.begin, newTrimmed.end))
        return false;
    if (!wrapped && options.getCodeCompareMode() != kExactMode) {
        // The engine reads the untrimmed texts, which outlive the line tables.
        diff::TextLines oldLines(oldText);
        diff::TextLines newLines(newText);
        return options.getTextCompare().differs(oldLines, newLines);
    }
    return true;
}

} // namespace orvo::delta
