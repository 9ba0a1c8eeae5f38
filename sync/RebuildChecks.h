// What a table rebuild writes around its copy so that no row or value is lost without a stop: the PROMPT
// line that says where the rows wait, the guard of the columns that no conversion carries, and the check that
// the renamed table holds no column the copy left behind.
#pragma once

#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace orvo::schema {
class ColumnList;
class DdlGenerator;
class TableColumn;
} // namespace orvo::schema

namespace orvo::delta {

/// "schema"."name" with each control character shown as its code point, for messages and comments.
std::wstring shownTableName(const sql::Identifier& schema, const sql::Identifier& name);

/// "PROMPT", the sentence that the target's rows are held in the source until the copy ends, and a line feed.
void writeRowsHeldPrompt(std::wostream& out, const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName);

/// A PL/SQL block that raises ORA-20001, naming the table and the column, when a row of the source holds a
/// value in one of the old columns; the source is named through the generator as the copy names it. Nothing
/// for an empty list. Throws std::invalid_argument for a name that holds a control character.
void writeUnconvertedColumnGuard(std::wostream& out, schema::DdlGenerator& generator,
                                 const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                 const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                                 const std::vector<const schema::TableColumn*>& columns);

/// A PL/SQL block that raises ORA-20002, naming the table and the column, when the connected user's table
/// `sourceName` has a column that the list does not hold. Throws std::invalid_argument for a name that holds a
/// control character.
void writeUncopiedColumnCheck(std::wostream& out, const sql::Identifier& targetSchema,
                              const sql::Identifier& targetName, const sql::Identifier& sourceSchema,
                              const sql::Identifier& sourceName, const schema::ColumnList& columns);

} // namespace orvo::delta
