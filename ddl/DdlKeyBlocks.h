// Anonymous PL/SQL blocks that find a system-named key or index at script run time and rename or use it.
#pragma once

#include "foundation/sql/Identifier.h"

#include <iosfwd>

namespace orvo::schema {

class ColumnList;
class DdlGenerator;
class TableConstraint;
class UniqueConstraint;

// The blocks are plain text, written without the generator's styles; each ends with its own "/" line.
// A lookup that finds no row makes the block do nothing.

/// The local procedure rename_constraint that the rename block declares.
void writeRenameConstraintProcedure(std::wostream& out);

/// Renames the constraint of that type (3 primary key, else unique key with exactly those columns) on the
/// table to `newName`.
void writeRenameSystemConstraintBlock(std::wostream& out, const sql::Identifier& table, int constraintType,
                                      const ColumnList& keyColumns, const sql::Identifier& newName);

/// Enables the key of that type (3 primary key, else unique key on `keyColumns`) using the system-named
/// NORMAL index that has exactly `indexColumns`.
void writeEnableUsingSystemIndexBlock(std::wostream& out, const sql::Identifier& table, int constraintType,
                                      const ColumnList& keyColumns, const ColumnList& indexColumns);

/// The rename block for a primary or unique key, renaming it to the key's name.
void writeRenameKeyConstraintBlock(std::wostream& out, DdlGenerator& generator, const TableConstraint& key);

/// The enable block for the key and its supporting index; nothing without a supporting index.
void writeEnableKeyUsingIndexBlock(std::wostream& out, DdlGenerator& generator, const UniqueConstraint& key);

} // namespace orvo::schema
