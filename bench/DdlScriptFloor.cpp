/*
 * Writes the DDL of a generated model from constant layout text and the model's names, as a
 * baseline for the time of the real scripter. writeDdlScriptFloor puts the caller's header, walks
 * the tables of each schema through writeTable and ends with the closing remark. The header has to
 * be cut from a finished script by ddlScriptHeader first.
 */
#include "DdlScriptFloor.h"

#include "PlainWriter.h"

#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <string>

namespace orvo::bench {

namespace {

void writeTable(PlainWriter& out, const schema::Table& table)
{
    out.put("Create table ");
    out.name(table.getName());
    out.put("\r\n  (\r\n");
    // Column ids start at 1, and the last takes no comma: of three columns, ids 1 and 2 end in a
    // comma and id 3 does not.
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const sql::Identifier& column = table.getColumn(id)->getName();
        out.put("    ");
        out.name(column);
        // The general floor derives this width as the longest name plus 4, so 12 gives the same
        // layout for a longest name of 8 characters.
        out.pad(column.size(), 12);
        out.put("number (10)                         null");
        out.put(id < table.getColumnCount() ? ",\r\n" : "\r\n");
    }
    out.put("  )\r\n  logging;\r\n\r\n");

    out.put("Comment on table ");
    out.name(table.getName());
    out.put(" is\r\n  '");
    out.text(table.getComment(), true);
    out.put("';\r\n\r\n");

    for (const schema::CheckConstraint* check : table.getCheckConstraints()) {
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  add constraint ");
        out.name(check->getName());
        out.put("\r\n  check (");
        out.text(check->getSearchCondition(), false);
        out.put(") enable;\r\n\r\n");
    }

    for (const schema::Index* index : table.getIndexes(true)) {
        out.put(index->isUnique() ? "Create unique index " : "Create index ");
        out.name(index->getName());
        out.put(" on ");
        out.name(table.getName());
        out.put("\r\n  (\r\n");
        const schema::ColumnList& columns = index->getColumns();
        for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
            out.put("    ");
            out.name(columns.getColumnName(id));
            out.put(id < columns.getColumnCount() ? ",\r\n" : "\r\n");
        }
        out.put("  )\r\n  logging;\r\n\r\n");
    }

    // The second statement names an index by the key's own name, so the index statements must come
    // earlier in the script.
    if (const schema::PrimaryKey* key = table.getPrimaryKey()) {
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  add constraint ");
        out.name(key->getName());
        out.put("\r\n  primary key (");
        for (unsigned id = 1; id <= key->getColumnCount(); ++id) {
            // Two columns give "( a, b )", with a space inside each parenthesis.
            out.put(id > 1 ? ", " : " ");
            out.name(key->getColumn(id)->getName());
        }
        out.put(" )\r\n  disable;\r\n\r\n");
        out.put("Alter table ");
        out.name(table.getName());
        out.put("\r\n  modify primary key\r\n  using index ");
        out.name(key->getName());
        out.put("\r\n  enable;\r\n\r\n");
    }
}

} // namespace

void writeDdlScriptFloor(const std::string& file, const schema::Database& model, const std::string& header)
{
    PlainWriter out(file);
    out.put(header);
    for (const auto& [schemaName, schema] : model.getSchemas())
        for (const auto& [tableName, table] : schema->getTables())
            writeTable(out, *table);
    out.put("\r\nREMARK  #### END OF GENERATED DDL ####\r\n");
    out.close();
}

std::string ddlScriptHeader(const std::string& script)
{
    // The leading line break restricts the match to the start of a line, and the 2 added below
    // keeps that break in the header. For "REMARK x\r\nCreate table t" the match is at 8 and the
    // first 10 characters are returned; without a match the whole script is.
    const std::size_t first = script.find("\r\nCreate table ");
    return script.substr(0, first == std::string::npos ? script.size() : first + 2);
}

} // namespace orvo::bench
