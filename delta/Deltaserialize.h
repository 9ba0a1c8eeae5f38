// Writers of the elements of the differences document: state attributes, property rows, text,
// comment, columns and source elements with their line chunks.
#pragma once

#include "delta/Delta.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace bdt {
class Boolean;
class Long;
class NInteger;
} // namespace bdt

namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::schema {
class ColumnList;
class SchemaObject;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

/// " state=..." for states 1 to 3 and unknown codes ("not-applicable"); nothing for -1 and 0.
/// Returns whether an attribute was written.
bool writeStateAttribute(std::wostream& out, DeltaState state);

// Property rows: an empty "property" element at level times indent blanks with name, type, value,
// new-value and state, each as the writer's rule says.

/// Type "any" and the state attribute only.
void writeAnyPropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state);
/// The values by state: 0 value (new-value only when the texts differ), 3 both, 1 new-value, 2 value.
void writeStatePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state,
                           const wchar_t* type, const std::wstring& value, const std::wstring& newValue);
/// Value always; when differs new-value and state "not-equal", else new-value only when the texts differ.
/// A null text is written as empty.
void writePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                      const wchar_t* type, const wchar_t* value, const wchar_t* newValue);
void writePropertyRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                      const wchar_t* type, const std::wstring& value, const std::wstring& newValue);
void writeBooleanRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     bool value, bool newValue);
/// A null value is written as empty.
void writeBooleanRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::Boolean& value, const bdt::Boolean& newValue);
void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs, int value,
                     int newValue);
void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::NInteger& value, const bdt::NInteger& newValue);
void writeIntegerRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                     const bdt::Long& value, const bdt::Long& newValue);
void writeIdentifierRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                        const sql::Identifier& value, const sql::Identifier& newValue);
void writeIdentifierRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, DeltaState state,
                        const sql::Identifier& value, const sql::Identifier& newValue);
void writeNumberRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                    const dbi::Number& value, const dbi::Number& newValue);
/// Value; new-value and state only when differs. A null timestamp is left out.
void writeTimestampRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs,
                       const dbi::Timestamp& value, const dbi::Timestamp& newValue);

/// The start tag of an object element, closed: owner (old, unmapped) and new-owner (new, mapped,
/// only when it differs) when withOwner, name, new-name (only when it differs), state "not-equal".
void writeObjectStartTag(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent,
                         const schema::SchemaObject& oldObj, const schema::SchemaObject& newObj,
                         const DeltaOptions* options, bool withOwner);
/// An empty "properties" element when not differs, else the start tag with state "not-equal".
void writePropertiesStartTag(std::wostream& out, unsigned level, unsigned indent, bool differs);

/// Nothing for state -1, an empty element for 0, else the element with its state and the "value"
/// (states 3, 2) and "new-value" (states 3, 1) texts.
void writeTextElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, DeltaState state,
                      const std::wstring& value, const std::wstring& newValue);
/// State 3 when differs, else 0.
void writeTextElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, bool differs,
                      const std::wstring& value, const std::wstring& newValue);
/// Nothing when the state is -1 or both texts are empty, else the "comment" text element.
void writeCommentElement(std::wostream& out, unsigned level, unsigned indent, DeltaState state,
                         const std::wstring& value, const std::wstring& newValue);

/// The "columns" element of a positional comparison: one entry per compared position, then the
/// positions only one list has, as absent and extra columns.
void writeColumnsElement(std::wostream& out, unsigned level, unsigned indent, const schema::ColumnList& oldList,
                         const schema::ColumnList& newList,
                         const std::vector<std::unique_ptr<ColumnDelta>>& columnDeltas, const DeltaOptions* options,
                         bool includeTextDetails);

/// An empty element when not differs; else the element with state "not-equal", holding the line
/// chunks of the two texts when includeTextDetails. exactTextCompare takes the exact engine
/// instead of the run's.
void writeSourceElement(std::wostream& out, const wchar_t* tag, unsigned level, unsigned indent, bool differs,
                        const std::wstring& oldText, const std::wstring& newText, const DeltaOptions* options,
                        bool includeTextDetails, bool exactTextCompare);
/// The chunks that cover every line of both texts; nothing when the engine finds no difference.
void writeSourceChunks(std::wostream& out, unsigned level, unsigned indent, const std::wstring& oldText,
                       const std::wstring& newText, const DeltaOptions* options, bool includeTextDetails,
                       bool exactTextCompare);

} // namespace orvo::delta
