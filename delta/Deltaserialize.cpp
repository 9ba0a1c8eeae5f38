/*
 * Writes deltas as XML: rows for single properties, elements for texts, comments, column lists and
 * source code, and the start tags of objects. The typed row writers turn their values into text
 * that ends up in writeRow(), except for timestamps, which write their own row. For source code,
 * writeSourceElement() writes the enclosing tag and writeSourceChunks() runs the text engine and
 * feeds its hunks in order to one ChunkWriter, which keeps the current line of both texts.
 * writeObjectStartTag() and, for differing properties, writePropertiesStartTag() leave their
 * element open, so the caller has to write the end tag.
 */
#include "delta/Deltaserialize.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "dbi/XmlDbiWriter.h"
#include "delta/DeltaOptions.h"
#include "delta/diff/Change.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/Hunk.h"
#include "delta/diff/Line.h"
#include "delta/diff/LinkCut.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/SchemaObject.h"

#include <stdexcept>

namespace orvo::delta {

namespace {

unsigned blanksAt(unsigned level, unsigned indent)
{
    return level * indent;
}

// Null means that no state attribute is written, so equal and uncompared properties carry the same
// lack of a state. The default branch is reached only by a number outside the named states.
const wchar_t* stateText(DeltaState state)
{
    switch (state) {
    case DeltaState::NotCompared:
    case DeltaState::Equal:
        return nullptr;
    case DeltaState::Extra:
        return L"extra";
    case DeltaState::Absent:
        return L"absent";
    case DeltaState::NotEqual:
        return L"not-equal";
    default:
        return L"not-applicable";
    }
}

// One "property" row; a null value or new value is left out.
void writeRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, const wchar_t* type,
              const wchar_t* value, const wchar_t* newValue, DeltaState state)
{
    xml::openStartTag(out, L"property", blanksAt(level, indent));
    xml::writeAttribute(out, L"name", label);
    xml::writeAttribute(out, L"type", type);
    // The test is for null, not for empty text: an empty value is still passed on to
    // writeAttribute().
    if (value)
        xml::writeAttribute(out, L"value", value);
    if (newValue)
        xml::writeAttribute(out, L"new-value", newValue);
    writeStateAttribute(out, state);
    xml::closeEmptyTag(out, 1, 1);
}

// Null becomes empty text and so stays distinct from false: a change from null to false shows an
// empty value and the new value 0.
std::wstring booleanText(const bdt::Boolean& value)
{
    if (value.isNull())
        return std::wstring();
    return value.isTrue() ? L"1" : L"0";
}

std::wstring integerText(std::int32_t value, bool null)
{
    // The raw number of a null value is ignored.
    return null ? std::wstring() : std::to_wstring(value);
}

// The text of a line without its line feed; a carriage return stays.
void writeLineElement(std::wostream& out, const wchar_t* tag, unsigned blanks, const diff::Line& line)
{
    const wchar_t* end = line.end();
    // The comparison with begin() comes first because an empty line has no character before its
    // end to look at.
    if (end != line.begin() && end[-1] == L'\n')
        --end;
    // The text stands directly between its tags: the end tag is written with 0 blanks, since
    // indentation there would become part of the line.
    xml::writeStartElement(out, tag, blanks, 0);
    xml::writeEscapedText(out, line.begin(), end);
    xml::writeEndTag(out, tag, 0, 1);
}

// Writes the chunks of one source element; positions are 1-based line numbers of each text.
class ChunkWriter {
public:
    // Keeps references to the stream and both line tables, so these must outlive the writer. The
    // three indents serve the chunk, its lines and the two sides of a replaced line: level 3 with
    // indent 2 gives 6, 8 and 10 blanks.
    ChunkWriter(std::wostream& out, unsigned level, unsigned indent, const diff::TextLines& oldLines,
                const diff::TextLines& newLines)
        : out_(out), blanks_(blanksAt(level, indent)), innerBlanks_(blanksAt(level + 1, indent)),
          innermostBlanks_(blanksAt(level + 2, indent)), oldLines_(oldLines), newLines_(newLines)
    {
    }

    void writeChange(const diff::Hunk& hunk)
    {
        const std::int32_t firstOld = toNumber(oldLines_, hunk.first0);
        const std::int32_t firstNew = toNumber(newLines_, hunk.first1);
        const std::int32_t endOld = firstOld + hunk.deletes;
        const std::int32_t endNew = firstNew + hunk.inserts;
        writeUnchanged(firstOld, firstNew);
        if (hunk.deletes > 0 && hunk.inserts > 0) {
            openChunk(oldPos_, newPos_, DeltaState::NotEqual);
            for (; oldPos_ < endOld && newPos_ < endNew; ++oldPos_, ++newPos_) {
                xml::writeStartElement(out_, L"s", innerBlanks_, 1);
                writeLineElement(out_, L"r", innermostBlanks_, line(oldLines_, oldPos_));
                writeLineElement(out_, L"i", innermostBlanks_, line(newLines_, newPos_));
                xml::writeEndTag(out_, L"s", innerBlanks_, 1);
            }
            closeChunk();
        }
        // The pairing has used up at least one side, so a hunk is followed by an extra chunk or an
        // absent chunk, not by both. The start of 0 marks the side that has no lines here.
        if (newPos_ < endNew) {
            openChunk(0, newPos_, DeltaState::Extra);
            for (; newPos_ < endNew; ++newPos_)
                writeLineElement(out_, L"l", innerBlanks_, line(newLines_, newPos_));
            closeChunk();
        }
        if (oldPos_ < endOld) {
            openChunk(oldPos_, 0, DeltaState::Absent);
            for (; oldPos_ < endOld; ++oldPos_)
                writeLineElement(out_, L"l", innerBlanks_, line(oldLines_, oldPos_));
            closeChunk();
        }
    }

    // Writes the unchanged lines behind the last hunk, or nothing if that hunk reached the end of
    // both texts.
    void writeToEnd() { writeUnchanged(endOf(oldLines_), endOf(newLines_)); }

private:
    static std::int32_t toNumber(const diff::TextLines& lines, std::int32_t index)
    {
        return index + lines.prefixLines() + 1;
    }
    // One past the last line, as the loops need it: 10 prefix lines and 5 valid lines give 16.
    static std::int32_t endOf(const diff::TextLines& lines) { return lines.prefixLines() + lines.validLines() + 1; }
    static diff::Line line(const diff::TextLines& lines, std::int32_t number)
    {
        return diff::Line(lines, number - 1 - lines.prefixLines());
    }

    // The unchanged lines up to (not including) the given positions; the old text is written.
    void writeUnchanged(std::int32_t endOld, std::int32_t endNew)
    {
        if (oldPos_ == endOld && newPos_ == endNew)
            return;
        openChunk(oldPos_, newPos_, DeltaState::Equal);
        for (; oldPos_ < endOld && newPos_ < endNew; ++oldPos_, ++newPos_)
            writeLineElement(out_, L"l", innerBlanks_, line(oldLines_, oldPos_));
        for (; newPos_ < endNew; ++newPos_)
            writeLineElement(out_, L"l", innerBlanks_, line(newLines_, newPos_));
        for (; oldPos_ < endOld; ++oldPos_)
            writeLineElement(out_, L"l", innerBlanks_, line(oldLines_, oldPos_));
        closeChunk();
    }

    // A start of 0 leaves the attribute out.
    void openChunk(std::int32_t oldStart, std::int32_t newStart, DeltaState state)
    {
        xml::openStartTag(out_, L"chunk", blanks_);
        if (oldStart > 0)
            xml::writeAttribute(out_, L"old-start", static_cast<unsigned>(oldStart));
        if (newStart > 0)
            xml::writeAttribute(out_, L"new-start", static_cast<unsigned>(newStart));
        writeStateAttribute(out_, state);
        xml::closeStartTag(out_, 1, 1);
    }

    void closeChunk() { xml::writeEndTag(out_, L"chunk", blanks_, 1); }

    std::wostream& out_;
    unsigned blanks_;
    unsigned innerBlanks_;
    unsigned innermostBlanks_;
    const diff::TextLines& oldLines_;
    const diff::TextLines& newLines_;
    // The next line of each text still to be written. Starting at 1 rather than behind the prefix
    // brings the prefix lines into the first unchanged chunk.
    std::int32_t oldPos_ = 1;
    std::int32_t newPos_ = 1;
};

const diff::TextCompare& exactTextCompare()
{
    // Built on first use and then shared by all calls; the language makes this initialisation
    // thread-safe.
    static const diff::TextCompare engine(0);
    return engine;
}

} // namespace

// Must be called while the start tag is still open for attributes. The result is false if the
// state has no text and nothing was written.
bool writeStateAttribute(std::wostream& out, DeltaState state)
{
    const wchar_t* text = stateText(state);
    if (!text)
        return false;
    xml::writeAttribute(out, L"state", text);
    return true;
}

void writeAnyPropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state)
{
    // Carries no values, so the state alone tells the reader about the difference.
    writeRow(out, level, indent, label, L"any", nullptr, nullptr, state);
}

void writeStatePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state,
                           const wchar_t* type, const std::wstring& value, const std::wstring& newValue)
{
    const wchar_t* old = nullptr;
    const wchar_t* now = nullptr;
    // Picks the sides to show by state. Equal can still show both, because a comparison may accept
    // texts that are not identical: "A" against "a" then gives value and new-value without a state
    // attribute. NotCompared shows neither side.
    switch (state) {
    case DeltaState::Equal:
        old = value.c_str();
        if (value != newValue)
            now = newValue.c_str();
        break;
    case DeltaState::NotEqual:
        old = value.c_str();
        now = newValue.c_str();
        break;
    case DeltaState::Extra:
        now = newValue.c_str();
        break;
    case DeltaState::Absent:
        old = value.c_str();
        break;
    default:
        break;
    }
    writeRow(out, level, indent, label, type, old, now, state);
}

void writePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                      const wchar_t* type, const wchar_t* value, const wchar_t* newValue)
{
    // Null counts as empty text. The copies also select the overload for strings, which compares
    // contents instead of pointers.
    const std::wstring old = value ? value : L"";
    const std::wstring now = newValue ? newValue : L"";
    writePropertyRow(out, level, indent, label, differs, type, old, now);
}

void writePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                      const wchar_t* type, const std::wstring& value, const std::wstring& newValue)
{
    // The caller's verdict decides the state, the texts only decide whether the new value is
    // shown. With differs set, two identical texts are both written and marked not-equal.
    const bool showNew = differs || value != newValue;
    writeRow(out, level, indent, label, type, value.c_str(), showNew ? newValue.c_str() : nullptr,
             differs ? DeltaState::NotEqual : DeltaState::Equal);
}

void writeBooleanRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     bool value, bool newValue)
{
    // The explicit bdt::Boolean objects select the other overload; plain bool arguments would call
    // this function again without end.
    writeBooleanRow(out, level, indent, label, differs, bdt::Boolean(value), bdt::Boolean(newValue));
}

void writeBooleanRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::Boolean& value, const bdt::Boolean& newValue)
{
    writePropertyRow(out, level, indent, label, differs, L"boolean", booleanText(value), booleanText(newValue));
}

void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs, int value,
                     int newValue)
{
    writePropertyRow(out, level, indent, label, differs, L"integer", std::to_wstring(value), std::to_wstring(newValue));
}

void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::NInteger& value, const bdt::NInteger& newValue)
{
    // Null turns into empty text, so null against 0 remains visible as a difference in the row.
    writePropertyRow(out, level, indent, label, differs, L"integer", integerText(value.raw(), value.isNull()),
                     integerText(newValue.raw(), newValue.isNull()));
}

void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::Long& value, const bdt::Long& newValue)
{
    writePropertyRow(out, level, indent, label, differs, L"integer", integerText(value.raw(), value.isNull()),
                     integerText(newValue.raw(), newValue.isNull()));
}

void writeIdentifierRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                        const sql::Identifier& value, const sql::Identifier& newValue)
{
    writePropertyRow(out, level, indent, label, differs, L"identifier", value.c_str(), newValue.c_str());
}

void writeIdentifierRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state,
                        const sql::Identifier& value, const sql::Identifier& newValue)
{
    writeStatePropertyRow(out, level, indent, label, state, L"identifier", std::wstring(value.c_str(), value.size()),
                          std::wstring(newValue.c_str(), newValue.size()));
}

void writeNumberRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                    const dbi::Number& value, const dbi::Number& newValue)
{
    writePropertyRow(out, level, indent, label, differs, L"number", value.toString(L'.'), newValue.toString(L'.'));
}

void writeTimestampRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                       const dbi::Timestamp& value, const dbi::Timestamp& newValue)
{
    // Hands the timestamps to writeAttribute() unconverted and therefore bypasses writeRow().
    // Unlike in writePropertyRow(), the new value depends on the flag alone: two unequal
    // timestamps with differs unset show only the old one.
    xml::openStartTag(out, L"property", blanksAt(level, indent));
    xml::writeAttribute(out, L"name", label);
    xml::writeAttribute(out, L"type", L"timestamp");
    xml::writeAttribute(out, L"value", value);
    if (differs) {
        xml::writeAttribute(out, L"new-value", newValue);
        writeStateAttribute(out, DeltaState::NotEqual);
    }
    xml::closeEmptyTag(out, 1, 1);
}

void writeTextElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, DeltaState state,
                      const std::wstring& value, const std::wstring& newValue)
{
    const unsigned blanks = blanksAt(level, indent);
    // An uncompared text leaves no trace, while an equal one leaves an empty element without its
    // content. For the other states, value holds the old side and new-value the new side: Absent
    // writes the first, Extra the second and NotEqual both.
    if (state == DeltaState::NotCompared)
        return;
    if (state == DeltaState::Equal) {
        xml::writeEmptyElement(out, tag, blanks, 1);
        return;
    }
    xml::openStartTag(out, tag, blanks);
    writeStateAttribute(out, state);
    xml::closeStartTag(out, 1, 1);
    const unsigned inner = blanksAt(level + 1, indent);
    if (state == DeltaState::NotEqual || state == DeltaState::Absent) {
        xml::writeStartElement(out, L"value", inner, 0);
        xml::writeText(out, value);
        xml::writeEndTag(out, L"value", 0, 1);
    }
    if (state == DeltaState::NotEqual || state == DeltaState::Extra) {
        xml::writeStartElement(out, L"new-value", inner, 0);
        xml::writeText(out, newValue);
        xml::writeEndTag(out, L"new-value", 0, 1);
    }
    xml::writeEndTag(out, tag, blanks, 1);
}

void writeTextElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, bool differs,
                      const std::wstring& value, const std::wstring& newValue)
{
    // Yields only NotEqual or Equal, so a text missing on one side is written as an empty element
    // next to the other text.
    writeTextElement(out, tag, level, indent, differs ? DeltaState::NotEqual : DeltaState::Equal, value, newValue);
}

void writeCommentElement(std::wostream& out, unsigned level, unsigned indent, DeltaState state,
                         const std::wstring& value, const std::wstring& newValue)
{
    // Two empty comments write nothing whatever their state, but equal comments with content still
    // give an empty element.
    if (state == DeltaState::NotCompared || (value.empty() && newValue.empty()))
        return;
    writeTextElement(out, L"comment", level, indent, state, value, newValue);
}

// Expects the entries as compareColumnLists() leaves them: one per compared position, null where
// the columns are equivalent. Columns beyond these exist on one side only: with 5 old columns, 3
// new ones and 3 entries, next is 4 and old columns 4 and 5 are written as absent. Call it only
// for lists that differ: the element is marked not-equal regardless, and without entries two lists
// of equal length would show their columns as both absent and extra.
void writeColumnsElement(std::wostream& out, unsigned level, unsigned indent, const schema::ColumnList& oldList,
                         const schema::ColumnList& newList,
                         const std::vector<std::unique_ptr<ColumnDelta>>& columnDeltas, const DeltaOptions* options,
                         bool includeTextDetails)
{
    const unsigned blanks = blanksAt(level, indent);
    const unsigned inner = blanksAt(level + 1, indent);
    xml::openStartTag(out, L"columns", blanks);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    unsigned id = 1;
    for (const auto& entry : columnDeltas) {
        if (entry) {
            entry->writeXml(out, level + 1, indent, options, includeTextDetails);
        } else {
            xml::openStartTag(out, L"column", inner);
            xml::writeAttribute(out, L"name", oldList.getColumn(id)->getNameText());
            xml::closeEmptyTag(out, 1, 1);
        }
        // Column positions count from 1 and advance for null entries too, which keeps id in step
        // with the lists.
        ++id;
    }
    const unsigned next = id;
    for (id = next; id <= oldList.getColumnCount(); ++id) {
        xml::openStartTag(out, L"column", inner);
        xml::writeAttribute(out, L"name", oldList.getColumn(id)->getNameText());
        writeStateAttribute(out, DeltaState::Absent);
        xml::closeEmptyTag(out, 1, 1);
    }
    for (id = next; id <= newList.getColumnCount(); ++id) {
        xml::openStartTag(out, L"column", inner);
        xml::writeAttribute(out, L"name", newList.getColumn(id)->getNameText());
        writeStateAttribute(out, DeltaState::Extra);
        xml::closeEmptyTag(out, 1, 1);
    }
    xml::writeEndTag(out, L"columns", blanks, 1);
}

void writeSourceElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, bool differs,
                        const std::wstring& oldText, const std::wstring& newText, const DeltaOptions* options,
                        bool includeTextDetails, bool exactTextCompare)
{
    const unsigned blanks = blanksAt(level, indent);
    if (!differs) {
        xml::writeEmptyElement(out, tag, blanks, 1);
        return;
    }
    xml::openStartTag(out, tag, blanks);
    writeStateAttribute(out, DeltaState::NotEqual);
    // Without text details the element only states that the texts differ, and the engine is not
    // run.
    if (!includeTextDetails) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    xml::closeStartTag(out, 1, 1);
    writeSourceChunks(out, level + 1, indent, oldText, newText, options, includeTextDetails, exactTextCompare);
    xml::writeEndTag(out, tag, blanks, 1);
}

void writeSourceChunks(std::wostream& out, unsigned level, unsigned indent, const std::wstring& oldText,
                       const std::wstring& newText, const DeltaOptions* options, bool /*includeTextDetails*/,
                       bool exactTextCompare)
{
    // Options may be null only for an exact comparison, which brings its own engine.
    if (!exactTextCompare && !options)
        throw std::invalid_argument("writeSourceChunks(): no delta options for the text comparison");
    // The qualified name is needed because the parameter exactTextCompare hides the function of
    // the same name.
    const diff::TextCompare& engine = exactTextCompare ? delta::exactTextCompare() : options->getTextCompare();
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    // If the engine reports no difference, no chunk is written, not even one for the unchanged
    // text.
    if (!engine.compare(oldLines, newLines, script, false, false))
        return;
    const bool ignoreBlankLines = (engine.getOptions() & diff::TextCompare::kIgnoreBlankLines) != 0;
    ChunkWriter writer(out, level, indent, oldLines, newLines);
    for (diff::Change* change = script.firstChange(); change;) {
        diff::Hunk hunk;
        {
            // Each change is turned into a hunk by itself. The inner block ends the life of the
            // cut before change->link is read for the next step, so that block must stay around
            // these calls.
            const diff::LinkCut cut(*change);
            engine.analyzeHunk(oldLines, newLines, change, hunk, true, ignoreBlankLines);
            writer.writeChange(hunk);
        }
        change = change->link;
    }
    writer.writeToEnd();
}

void writeObjectStartTag(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent,
                         const schema::SchemaObject& oldObj, const schema::SchemaObject& newObj,
                         const DeltaOptions* options, bool withOwner)
{
    xml::openStartTag(out, tag, blanksAt(level, indent));
    if (withOwner) {
        // The new owner is looked up through the schema mapping, so a reference schema mapped to
        // the old owner is not reported as a new one. Without options there is no mapping.
        const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
        const sql::Identifier& owner = oldObj.getSchemaName();
        const sql::Identifier& newOwner = newObj.getSchemaName(mapping);
        xml::writeAttribute(out, L"owner", owner);
        if (newOwner != owner)
            xml::writeAttribute(out, L"new-owner", newOwner);
    }
    xml::writeAttribute(out, L"name", oldObj.getName());
    if (newObj.getName() != oldObj.getName())
        xml::writeAttribute(out, L"new-name", newObj.getName());
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
}

void writePropertiesStartTag(std::wostream& out, unsigned level, unsigned indent, bool differs)
{
    // With differs unset the element is already complete, otherwise it stays open. The caller must
    // therefore write the end tag under the same condition.
    if (!differs) {
        xml::writeEmptyElement(out, L"properties", blanksAt(level, indent), 1);
        return;
    }
    xml::openStartTag(out, L"properties", blanksAt(level, indent));
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
}

} // namespace orvo::delta
