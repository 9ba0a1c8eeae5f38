// The formatting floor for a general model: the statements of the plain floor, each name through the
// reserved-word check and each column's type and the name width taken from the model.
#include "DdlScriptFloor.h"

#include "PlainWriter.h"

#include "ddl/ReservedWords.h"
#include "schema/CheckConstraint.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::bench {

namespace {

/// A name in lower case when it is a plain upper-case name that is no reserved word, else in quotes as it
/// stands (ASCII only: a name of other characters is out of this writer's reach).
void writeName(PlainWriter& out, const sql::Identifier& name)
{
    const std::wstring_view text(name.data(), name.size());
    char lower[128];
    // The length test comes before the loop because lower is filled without another bounds check.
    // An empty name, one of more than 128 characters or one that does not start with A to Z goes
    // to the quoted form.
    bool plain = !text.empty() && text.size() <= sizeof(lower) && text.front() >= L'A' && text.front() <= L'Z';
    bool mayBeReserved = true;
    for (std::size_t at = 0; plain && at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c >= L'A' && c <= L'Z')
            lower[at] = static_cast<char>(c - L'A' + L'a');
        else if ((c >= L'0' && c <= L'9') || c == L'_' || c == L'$' || c == L'#')
            lower[at] = static_cast<char>(c);
        else
            plain = false;
        // Stays true only while each character so far could occur in a reserved word, so one that
        // could not saves the full lookup below.
        mayBeReserved = mayBeReserved && schema::mayBeInOracleReservedWord(c);
    }
    // EMP_1 is written as emp_1. Emp fails at its "m" and becomes "Emp" in quotes, and TABLE
    // passes the loop but is reserved, so it is quoted in upper case.
    if (plain && !(mayBeReserved && schema::isOracleReservedWord(text))) {
        out.put(std::string_view(lower, text.size()));
        return;
    }
    out.put('"');
    for (const wchar_t c : text) {
        out.put(static_cast<char>(c));
        // A quote inside the name is doubled, as SQL asks of quoted identifiers: A"B comes out as
        // "A""B".
        if (c == L'"')
            out.put('"');
    }
    out.put('"');
}

// Returns the position after the last digit, with no terminating zero. The error code of to_chars
// is not looked at, so the caller must leave room for 11 characters, the length of -2147483648.
char* placeNumber(char* target, char* end, std::int32_t value)
{
    return std::to_chars(target, end, value).ptr;
}

/// The type's name in lower case, with the precision and scale of a number or the length of a text; returns
/// the characters written.
std::size_t writeType(PlainWriter& out, const schema::DataType& type)
{
    char text[96];
    char* const end = text + sizeof(text);
    char* at = text;
    for (const wchar_t c : type.getTypeName()) {
        // The name is cut at 64 characters, which leaves 32 for the suffix. The longest suffix,
        // with two 11-character numbers, takes 26: a space, two parentheses, a comma and 22 for
        // the numbers.
        if (at == end - 32)
            break;
        *at++ = static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    }
    if (type.isNumeric() && !type.getPrecision().isNull()) {
        *at++ = ' ';
        *at++ = '(';
        at = placeNumber(at, end, type.getPrecision().getValue());
        // A scale of zero is left out: precision 10 with scale 0 gives "number (10)", precision 12
        // with scale 2 gives "number (12,2)". With a null precision the type name stands alone,
        // whatever the scale.
        if (!type.getScale().isNull() && type.getScale().getValue() != 0) {
            *at++ = ',';
            at = placeNumber(at, end, type.getScale().getValue());
        }
        *at++ = ')';
    } else if (type.isCharacter() && !type.getLength().isNull()) {
        *at++ = ' ';
        *at++ = '(';
        // A VARCHAR2 of length 30 becomes "varchar2 (30)"; a null length leaves the bare name.
        at = placeNumber(at, end, type.getLength().getValue());
        *at++ = ')';
    }
    // The caller pads the type column by this count, so it has to include the suffix as well as
    // the name.
    const auto size = static_cast<std::size_t>(at - text);
    out.put(std::string_view(text, size));
    return size;
}

void writeTable(PlainWriter& out, const schema::Table& table)
{
    out.put("Create table ");
    writeName(out, table.getName());
    out.put("\r\n  (\r\n");
    // The longest name must be known before the first column is written, since every line is
    // padded to the same width. A longest name of 8 characters gives a width of 12, the constant
    // of the plain floor.
    std::size_t longest = 0;
    for (unsigned id = 1; id <= table.getColumnCount(); ++id)
        longest = std::max(longest, table.getColumn(id)->getName().size());
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const schema::TableColumn& column = *table.getColumn(id);
        out.put("    ");
        writeName(out, column.getName());
        out.pad(column.getName().size(), longest + 4);
        // The script's mode writes every column as null: its NOT NULL constraints are not written inline.
        out.pad(writeType(out, column.getDataType()), 36);
        out.put("null");
        out.put(id < table.getColumnCount() ? ",\r\n" : "\r\n");
    }
    out.put("  )\r\n  logging;\r\n\r\n");

    out.put("Comment on table ");
    writeName(out, table.getName());
    out.put(" is\r\n  '");
    out.text(table.getComment(), true);
    out.put("';\r\n\r\n");

    for (const schema::CheckConstraint* check : table.getCheckConstraints()) {
        out.put("Alter table ");
        writeName(out, table.getName());
        out.put("\r\n  add constraint ");
        writeName(out, check->getName());
        out.put("\r\n  check (");
        out.text(check->getSearchCondition(), false);
        out.put(") enable;\r\n\r\n");
    }

    // Indexes are written before the primary key, whose enabling statement refers to an index by
    // name.
    for (const schema::Index* index : table.getIndexes(true)) {
        out.put(index->isUnique() ? "Create unique index " : "Create index ");
        writeName(out, index->getName());
        out.put(" on ");
        writeName(out, table.getName());
        out.put("\r\n  (\r\n");
        const schema::ColumnList& columns = index->getColumns();
        for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
            out.put("    ");
            writeName(out, columns.getColumnName(id));
            out.put(id < columns.getColumnCount() ? ",\r\n" : "\r\n");
        }
        out.put("  )\r\n  logging;\r\n\r\n");
    }

    // A table without a primary key gets neither of the two statements. Otherwise the constraint
    // is added disabled, and only the second statement enables it, tied to the index that bears
    // the key's name.
    if (const schema::PrimaryKey* key = table.getPrimaryKey()) {
        out.put("Alter table ");
        writeName(out, table.getName());
        out.put("\r\n  add constraint ");
        writeName(out, key->getName());
        out.put("\r\n  primary key (");
        for (unsigned id = 1; id <= key->getColumnCount(); ++id) {
            out.put(id > 1 ? ", " : " ");
            writeName(out, key->getColumn(id)->getName());
        }
        out.put(" )\r\n  disable;\r\n\r\n");
        out.put("Alter table ");
        writeName(out, table.getName());
        out.put("\r\n  modify primary key\r\n  using index ");
        writeName(out, key->getName());
        out.put("\r\n  enable;\r\n\r\n");
    }
}

} // namespace

void writeDdlScriptGeneralFloor(const std::string& file, const schema::Database& model, const std::string& header)
{
    PlainWriter out(file);
    // The header goes out unchanged and must end with its line break, because the first statement
    // follows directly.
    out.put(header);
    for (const auto& [schemaName, schema] : model.getSchemas())
        for (const auto& [tableName, table] : schema->getTables())
            writeTable(out, *table);
    out.put("\r\nREMARK  #### END OF GENERATED DDL ####\r\n");
    out.close();
}

} // namespace orvo::bench
