// The statements that move a table's rows into a table of another definition: create as select, create table,
// the converting select, insert ... select and the PL/SQL row loop.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/OraVersion.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::schema {
class ColumnList;
class DdlGenerator;
class Table;
class TableColumn;
} // namespace orvo::schema

namespace orvo::delta {

namespace migrate {
class Output;
struct Stage;
} // namespace migrate

/// How the rows of a rebuilt table are copied.
enum class CopyMethod {
    /// INSERT with the APPEND hint.
    DirectPathInsert = 0,
    /// INSERT ... SELECT without hint.
    ConventionalInsert = 1,
    /// The PL/SQL row loop.
    RowLoop = 2,
};

/// How a new column is filled.
enum class ColumnCopyKind {
    /// Copied unchanged from a NOT NULL old column.
    CopiedNotNull = 2,
    /// Copied unchanged from a nullable old column, or through to_lob.
    CopiedNullable = 3,
    /// A conversion, an unhandled conversion, or null.
    Converted = 4,
    /// A new NOT NULL column without default, filled with a placeholder of its type.
    Placeholder = 5,
    /// A new column filled with its default expression.
    NewDefault = 6,
};

/// Writes through the DDL generator (keywords, names, types, terminators) for one server version. Every
/// writer refuses, with std::invalid_argument naming the table and column, a name holding a control
/// character and a default expression that SQL*Plus would read as a command or the end of a statement.
class Migrate {
public:
    /// The generator is not owned and must outlive the result.
    static std::unique_ptr<Migrate> create(schema::DdlGenerator* generator, const std::wstring& serverVersion);

    Migrate& operator=(const Migrate&) = delete;

    /// The same server version and generator.
    virtual std::unique_ptr<Migrate> clone() const;
    virtual ~Migrate();

    /// Whether writeCreateTableAsSelect can copy the table.
    virtual bool canCreateAsSelect(const schema::Table& table) const;
    virtual CopyMethod chooseCopyMethod(const schema::Table& newTable, const schema::Table& oldTable,
                                        const IdentMap* columnRenames) const;
    /// `sourceName` is read in the schema the script is connected to.
    virtual void writeCreateTableAsSelect(std::wostream& os, const sql::Identifier& schema, const sql::Identifier& name,
                                          const sql::Identifier& sourceName, const schema::ColumnList& columns,
                                          bool logging) const;
    virtual void writeCreateTable(std::wostream& os, const sql::Identifier& schema, const sql::Identifier& name,
                                  const schema::ColumnList& columns, bool logging) const;
    /// Sets the kind of every column of the new table, by its name; `columnRenames` maps a new column name
    /// to the old one.
    virtual void classifyColumns(const schema::Table& newTable, const schema::Table& oldTable,
                                 std::map<sql::Identifier, ColumnCopyKind>& kinds, const IdentMap* columnRenames) const;
    /// No terminator; indent 0 writes one line. Returns the number of LONG or LONG RAW new columns that
    /// have an old counterpart.
    virtual int writeSelect(std::wostream& os, const schema::Table& newTable, const schema::Table& oldTable,
                            const sql::Identifier& sourceSchema, const sql::Identifier& sourceName, bool toLob,
                            int indent, const IdentMap* columnRenames) const;
    virtual void writeInsertSelect(std::wostream& os, const schema::Table& newTable,
                                   const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                   const schema::Table& oldTable, const sql::Identifier& sourceSchema,
                                   const sql::Identifier& sourceName, bool append, const IdentMap* columnRenames) const;
    virtual void writeRowLoop(std::wostream& os, const schema::Table& newTable, const schema::Table& oldTable,
                              const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                              const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                              const IdentMap* columnRenames) const;
    virtual void writeCommit(std::wostream& os) const;
    /// The expression that fills the new column from the old one; `longCount` grows when the new type is
    /// LONG or LONG RAW.
    virtual ColumnCopyKind writeColumnConversion(std::wostream& os, const schema::TableColumn& oldColumn,
                                                 const schema::TableColumn& newColumn, bool toLob,
                                                 int& longCount) const;
    /// Returns as writeSelect.
    virtual int writeSelectList(std::wostream& os, const schema::Table& newTable, const schema::Table& oldTable,
                                bool toLob, int indent, const IdentMap* columnRenames) const;

    /// The old columns whose values no conversion carries into the new table (the copy fills their new
    /// columns with NULL), in the new table's column order.
    std::vector<const schema::TableColumn*> unconvertedColumns(const schema::Table& newTable,
                                                               const schema::Table& oldTable,
                                                               const IdentMap* columnRenames) const;

    /// The column names, each after `record` and "." when it is not empty, one per line.
    void writeValuesList(std::wostream& os, const schema::ColumnList& columns, const sql::Identifier& record,
                         int indent) const;

protected:
    Migrate(schema::DdlGenerator* generator, const std::wstring& serverVersion);
    Migrate(const Migrate& other);

private:
    bool isAtLeast80() const;
    /// The text writeIdentifier writes for the name; valid until the next call of it or keywordText.
    std::wstring_view identifierText(const sql::Identifier& name) const;
    /// The text writeKeyword writes for the keyword; valid as identifierText's.
    std::wstring_view keywordText(const wchar_t* keyword) const;
    /// writeColumnConversion with the old name's text, when the caller has it (else empty).
    ColumnCopyKind writeConversion(const migrate::Output& out, const schema::TableColumn& oldColumn,
                                   const schema::TableColumn& newColumn, bool toLob, int& longCount,
                                   std::wstring_view oldNameText) const;

    schema::OraVersion serverVersion_;
    schema::DdlGenerator* generator_;
    int rowsPerCommit_ = 100;
    int rowsPerCommitLong_ = 25;
    std::wstring cursorBreak_ = L"\n  ";
    bool oneValuePerLine_ = true;
    bool trailingCommas_ = true;
    /// Each statement is collected here and written to the caller's stream at once.
    std::unique_ptr<migrate::Stage> stage_;
    /// Reused for a name as the generator writes it.
    std::unique_ptr<migrate::Stage> scratch_;
};

} // namespace orvo::delta
