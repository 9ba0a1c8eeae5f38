/*
 * Writes the SQL*Plus texts that surround a table rebuild: a prompt saying where the rows are
 * held, a block that fails before the copy when a listed column holds a value, and a block that
 * fails before the drop when the source has a column outside the given list. The blocks fail
 * through raise_application_error; whether the script then stops depends on the SQL*Plus error
 * setting, which is not written here. The prompt and the column check are composed in one string
 * per thread, while the guard streams directly because the generator writes its names to the
 * stream.
 */
#include "sync/RebuildChecks.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Literal.h"
#include "foundation/util/CharClass.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/TableColumn.h"

#include <cstdint>
#include <ostream>

namespace orvo::delta {

namespace {

// Quotes are not doubled here, because the caller passes the whole sentence through quoteLiteral.
std::wstring shownCheckedColumn(const sql::Identifier& column)
{
    return L"\"" + schema::shownSchemaName(column.toString()) + L"\"";
}

constexpr const wchar_t* kCheckBlockEnd = L"END;\n/\n\n";

/// The text of one PROMPT or check, kept from table to table on the writing thread, so that composing it
/// allocates only while it grows; handed to the stream in one write.
std::wstring& composedText()
{
    // Each call on a thread returns the same string, emptied, so a writer must fetch it once and
    // finish with it before another call.
    thread_local std::wstring text;
    text.clear();
    return text;
}

/// The name as shownSchemaName shows it; inside a literal each "'" doubled, as quoteLiteral writes it.
void appendShown(std::wstring& text, const sql::Identifier& name, bool inLiteral)
{
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    for (const wchar_t *at = name.data(), *end = name.data() + name.size(); at != end; ++at) {
        const wchar_t ch = *at;
        if (!util::isCntrl(ch)) {
            // A name such as O'B becomes O''B only when it lands between the quotes of a PL/SQL
            // literal; in a comment or prompt it stays as it is.
            if (inLiteral && ch == L'\'')
                text += L'\'';
            text += ch;
            continue;
        }
        text += L"<U+";
        // Four hex digits, highest first: a tab (9) is written as <U+0009>. Only the low 16 bits
        // are shown.
        for (int shift = 12; shift >= 0; shift -= 4)
            text += kHex[(static_cast<std::uint32_t>(ch) >> shift) & 0xF];
        text += L'>';
    }
}

/// shownTableName, appended.
void appendShownTable(std::wstring& text, const sql::Identifier& schema, const sql::Identifier& name, bool inLiteral)
{
    text += L'"';
    appendShown(text, schema, inLiteral);
    text += L"\".\"";
    appendShown(text, name, inLiteral);
    text += L'"';
}

/// quoteLiteral of the name, appended.
void appendLiteral(std::wstring& text, const sql::Identifier& name)
{
    // Unlike appendShown this keeps control characters, since the literal must equal the stored
    // name. Its caller refuses such names beforehand.
    text += L'\'';
    for (const wchar_t *at = name.data(), *end = name.data() + name.size(); at != end; ++at) {
        if (*at == L'\'')
            text += L'\'';
        text += *at;
    }
    text += L'\'';
}

} // namespace

// The result is not escaped for a literal; inside one it has to go through quoteLiteral. It reads
// the same as appendShownTable with inLiteral false.
std::wstring shownTableName(const sql::Identifier& schema, const sql::Identifier& name)
{
    return L"\"" + schema::shownSchemaName(schema.toString()) + L"\".\"" + schema::shownSchemaName(name.toString()) +
           L"\"";
}

void writeRowsHeldPrompt(std::wostream& out, const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName)
{
    // The shown names hold no control character, and the sentence ends in ".", never in the "-" that would
    // continue the line.
    std::wstring& text = composedText();
    // No name check is needed before this, as appendShown replaces the control characters that
    // could break the line.
    text += L"PROMPT The rows of ";
    appendShownTable(text, targetSchema, targetName, false);
    text += L" are held in ";
    appendShownTable(text, sourceSchema, sourceName, false);
    text += L" until the copy ends.\n\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void writeUnconvertedColumnGuard(std::wostream& out, schema::DdlGenerator& generator,
                                 const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                 const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                                 const std::vector<const schema::TableColumn*>& columns)
{
    // A block with no statement between BEGIN and END does not compile, so an empty list writes
    // nothing.
    if (columns.empty())
        return;
    static constexpr const char* kOperation = "writeUnconvertedColumnGuard";
    // All names are checked before the first write, so a refusal leaves no half-written block.
    schema::DdlGen_Base::requireSafeNames(kOperation, {&targetSchema, &targetName, &sourceSchema, &sourceName});
    for (const schema::TableColumn* column : columns)
        schema::DdlGen_Base::requireSafeName(kOperation, column->getName());

    const std::wstring source = shownTableName(sourceSchema, sourceName);
    // The loop ends at the first row that holds a value.
    out << L"--\n-- Stopping before the copy when a value of " << source << L" cannot be converted.\n--\nBEGIN\n";
    // Each column gets its own loop, so the error can name the column. A column without values
    // runs no loop body and the block moves on to the next.
    for (const schema::TableColumn* column : columns) {
        out << L"  FOR r IN ( SELECT 1 AS found FROM ";
        generator.writeQualifiedName(out, sourceSchema, sourceName);
        out << L"\n              WHERE ";
        generator.writeIdentifier(out, column->getName());
        // The sentence is quoted as a whole, which doubles any "'" in its names exactly once.
        out << L" IS NOT NULL )\n  LOOP\n    raise_application_error(-20001,\n      "
            << sql::quoteLiteral(L"Column " + shownCheckedColumn(column->getName()) + L" of " + source +
                                 L" holds values that the rebuild of " + shownTableName(targetSchema, targetName) +
                                 L" cannot convert; the rows stay in " + source + L".")
            << L");\n  END LOOP;\n";
    }
    out << kCheckBlockEnd;
}

void writeUncopiedColumnCheck(std::wostream& out, const sql::Identifier& targetSchema,
                              const sql::Identifier& targetName, const sql::Identifier& sourceSchema,
                              const sql::Identifier& sourceName, const schema::ColumnList& columns)
{
    static constexpr const char* kOperation = "writeUncopiedColumnCheck";
    schema::DdlGen_Base::requireSafeNames(kOperation, {&targetSchema, &targetName, &sourceSchema, &sourceName});
    schema::DdlGen_Base::requireSafeColumnNames(kOperation, columns);

    // The connected user owns the renamed table: its own dictionary view needs no owner name.
    std::wstring& text = composedText();
    text += L"--\n-- Stopping before the drop when ";
    appendShownTable(text, sourceSchema, sourceName, false);
    text += L" holds a column that the copy left behind.\n--\nBEGIN\n"
            L"  FOR r IN ( SELECT column_name FROM user_tab_columns\n"
            L"              WHERE table_name = ";
    // The dictionary is searched by the exact name, so this is the plain literal and not the shown
    // form.
    appendLiteral(text, sourceName);
    bool first = true;
    // Ids run from 1 up to and including the count, and an id without an entry is skipped. With A
    // at 1, nothing at 2 and B at 3, the list holds 'A' and 'B'. The flag, not the id, tells when
    // to open the NOT IN.
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        const schema::ColumnObject* column = columns.entryAt(id);
        if (column == nullptr)
            continue;
        text +=
            first ? L"\n                AND column_name NOT IN ( " : L",\n                                         ";
        appendLiteral(text, column->getName());
        first = false;
    }
    // With no column listed the NOT IN is left out altogether, since an empty list is not valid
    // SQL; then every column of the source raises the error.
    if (!first)
        text += L" )";
    // The message literal opens here and closes after the last table name, so the names inside it
    // are appended with inLiteral true. The column name is joined in at run time and needs no
    // doubling.
    text += L" )\n  LOOP\n    raise_application_error(-20002,\n      'Column \"'||r.column_name||'\" of ";
    appendShownTable(text, sourceSchema, sourceName, true);
    text += L" is not in the rebuilt ";
    appendShownTable(text, targetSchema, targetName, true);
    text += L"; the rows stay in ";
    appendShownTable(text, sourceSchema, sourceName, true);
    text += L".');\n  END LOOP;\n";
    text += kCheckBlockEnd;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace orvo::delta
