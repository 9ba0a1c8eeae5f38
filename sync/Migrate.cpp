// The table copies (create as select, create table), the copy method and the small writers.
#include "sync/Migrate.h"

#include "ddl/DdlGenerator.h"
#include "foundation/sql/Identifier.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DataColumn.h"
#include "schema/DataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrg.h"
#include "sync/Migrate_Internal.h"
#include "sync/Migrate_Stage.h"

#include <stdexcept>

namespace orvo::delta {

namespace {

namespace dt = schema::datatype;
using migrate::forEachEntry;

// Ends with a line break, so the callers put the logging clause straight after it.
constexpr const wchar_t* kCopyStorage =
    L"  pctfree 0\n  storage ( initial 1m next 1m pctincrease 0 maxextents unlimited )\n";

// The width that a column's name and the blanks after it fill in a CREATE TABLE.
constexpr int kNameWidth = 34;

bool isLongType(int code)
{
    return code == dt::kLong || code == dt::kLongRaw;
}

// A column that is not a DataColumn yields kUndefined, so callers can compare or switch on the
// result without a null check of their own.
int typeCode(const schema::ColumnObject& column)
{
    const auto* data = dynamic_cast<const schema::DataColumn*>(&column);
    return data == nullptr ? dt::kUndefined : data->getDataTypeCode();
}

} // namespace

std::unique_ptr<Migrate> Migrate::create(schema::DdlGenerator* generator, const std::wstring& serverVersion)
{
    return std::unique_ptr<Migrate>(new Migrate(generator, serverVersion));
}

// Two stages, because a name may be needed on its own while a statement is being gathered: stage_
// takes the statements, scratch_ the single names and keywords.
Migrate::Migrate(schema::DdlGenerator* generator, const std::wstring& serverVersion)
    : serverVersion_(serverVersion), generator_(generator), stage_(std::make_unique<migrate::Stage>()),
      scratch_(std::make_unique<migrate::Stage>())
{
}

// The settings are copied and the generator pointer is shared, but the stages are made new: they
// are working buffers, and a clone must not write into those of its source.
Migrate::Migrate(const Migrate& other)
    : serverVersion_(other.serverVersion_), generator_(other.generator_), rowsPerCommit_(other.rowsPerCommit_),
      rowsPerCommitLong_(other.rowsPerCommitLong_), cursorBreak_(other.cursorBreak_),
      oneValuePerLine_(other.oneValuePerLine_), trailingCommas_(other.trailingCommas_),
      stage_(std::make_unique<migrate::Stage>()), scratch_(std::make_unique<migrate::Stage>())
{
}

// Defined here, where Migrate_Stage.h is included, because destroying the stages needs their
// complete type.
Migrate::~Migrate() = default;

std::unique_ptr<Migrate> Migrate::clone() const
{
    return std::unique_ptr<Migrate>(new Migrate(*this));
}

bool Migrate::isAtLeast80() const
{
    return serverVersion_.getMajor() >= 8;
}

// The view points into scratch_ and holds only until the next identifierText() or keywordText()
// call, which overwrites it. Use or copy the text before asking for another. Although const, the
// method changes this shared buffer.
std::wstring_view Migrate::identifierText(const sql::Identifier& name) const
{
    scratch_->buffer.reset();
    // Emptying the buffer does not reset the stream's error state. Without clear(), one failed
    // write would make the stream refuse all later text.
    scratch_->stream.clear();
    generator_->writeIdentifier(scratch_->stream, name);
    return scratch_->buffer.text();
}

std::wstring_view Migrate::keywordText(const wchar_t* keyword) const
{
    scratch_->buffer.reset();
    scratch_->stream.clear();
    generator_->writeKeyword(scratch_->stream, keyword);
    return scratch_->buffer.text();
}

// From version 8 on the answer is yes for every table; before that, only for one without a LONG
// column, whose ID is then 0.
bool Migrate::canCreateAsSelect(const schema::Table& table) const
{
    // Before 8.0 the copy selects "*" without to_lob, and CREATE TABLE ... AS SELECT refuses LONG columns.
    return isAtLeast80() || table.getLongColumnID() == 0;
}

// The tests run from the most restrictive method to the fastest, and the first that applies
// decides: a carried LONG, then the table's organisation, then LOB-like columns. DirectPathInsert
// is what remains when none applies.
CopyMethod Migrate::chooseCopyMethod(const schema::Table& newTable, const schema::Table& oldTable,
                                     const IdentMap* columnRenames) const
{
    const schema::ColumnList& newColumns = newTable.getColumns();
    if (oldTable.getLongColumnID() != 0) {
        // A LONG carried over cannot be read by INSERT ... SELECT.
        bool found = false;
        forEachEntry(newColumns, [&](const schema::ColumnObject& column, bool) {
            // The rename map is applied to the new column's name to find the old one. An ID of 0
            // means the old table has no such column, so it is new and brings no data along. If
            // the old table's LONG column is dropped, nothing matches it and RowLoop is not
            // chosen.
            const unsigned oldId = oldTable.getColumnID(sql::mapIdentifier(column.getName(), columnRenames));
            if (oldId != 0 && isLongType(oldTable.getColumn(oldId)->getDataTypeCode()))
                found = true;
        });
        if (found)
            return CopyMethod::RowLoop;
    }
    const int organisation = newTable.getOrganizationType();
    // Tested before the columns, as these two organisations take the conventional insert whatever
    // their column types are.
    if (organisation == schema::tableorg::kClustered || organisation == schema::tableorg::kIndexOrganized)
        return CopyMethod::ConventionalInsert;
    bool hasLob = false;
    forEachEntry(newColumns, [&](const schema::ColumnObject& column, bool) {
        switch (typeCode(column)) {
        case dt::kNClob:
        case dt::kClob:
        case dt::kBlob:
        case dt::kBFile:
        case dt::kCFile:
        case dt::kUserDefined:
            hasLob = true;
            break;
        default:
            break;
        }
    });
    return hasLob ? CopyMethod::ConventionalInsert : CopyMethod::DirectPathInsert;
}

void Migrate::writeCreateTableAsSelect(std::wostream& target, const sql::Identifier& schema,
                                       const sql::Identifier& name, const sql::Identifier& sourceName,
                                       const schema::ColumnList& columns, bool logging) const
{
    // The statement is gathered in stage_ and ends with staged.finish(); a new way out of this
    // method needs that call as well.
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    static constexpr const char* kOperation = "writeCreateTableAsSelect";
    // All names are checked before the first piece of the statement is written. The source has no
    // owner in the statement, so it is checked without one.
    migrate::requireSafeTableName(kOperation, schema, name);
    migrate::requireSafeTableName(kOperation, sql::EMPTY(), sourceName);
    migrate::requireSafeColumns(kOperation, schema, name, columns);

    generator_->writeKeyword(os, L"Create table ");
    generator_->writeQualifiedName(os, schema, name);
    out.put(L"\n");
    generator_->writeKeyword(os, kCopyStorage);
    generator_->writeKeyword(os, logging ? L"  logging\n" : L"  nologging\n");
    generator_->writeKeyword(os, L"  as select ");
    // With a column list, the new table gets these columns in this order. The "*" of older servers
    // ignores the list and takes the source's columns as they are.
    if (isAtLeast80()) {
        forEachEntry(columns, [&](const schema::ColumnObject& column, bool first) {
            if (!first)
                out.put(L",");
            out.put(L"\n            ");
            // to_lob() is an expression, so it needs an alias to give the new column its name. ID
            // and a LONG column NOTES become: ID, to_lob(NOTES) as NOTES.
            if (isLongType(typeCode(column))) {
                generator_->writeKeyword(os, L"to_lob(");
                generator_->writeIdentifier(os, column.getName());
                generator_->writeKeyword(os, L") as ");
            }
            generator_->writeIdentifier(os, column.getName());
        });
        out.put(L"\n      ");
    } else {
        out.put(L"*");
    }
    generator_->writeKeyword(os, L" from ");
    generator_->writeIdentifier(os, sourceName);
    generator_->writeStatementEnd(os);
    staged.finish();
}

void Migrate::writeCreateTable(std::wostream& target, const sql::Identifier& schema, const sql::Identifier& name,
                               const schema::ColumnList& columns, bool logging) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    static constexpr const char* kOperation = "writeCreateTable";
    migrate::requireSafeTableName(kOperation, schema, name);
    migrate::requireSafeColumns(kOperation, schema, name, columns);

    generator_->writeKeyword(os, L"Create table ");
    generator_->writeQualifiedName(os, schema, name);
    out.put(L"\n");
    // Follows the same version test as writeCreateTableAsSelect(), so both ways of making the copy
    // turn a LONG into the same LOB type.
    const bool lobsForLongs = isAtLeast80();
    forEachEntry(columns, [&](const schema::ColumnObject& column, bool first) {
        out.put(first ? L"  ( " : L",\n    ");
        generator_->writeIdentifier(os, column.getName());
        // The padding counts the name, not what the identifier style made of it.
        const int length = static_cast<int>(column.getName().length());
        // At least one blank must part name and type. A name of 10 characters gets 24 blanks, and
        // one of 34 or more gets a single blank and pushes its type to the right.
        out.blanks(length < kNameWidth ? kNameWidth - length : 1);
        const int code = typeCode(column);
        // The LONG tests must come first, since a LONG column is a DataColumn too and would
        // otherwise be written with its own type. A column without a data type gets its name
        // alone.
        if (lobsForLongs && code == dt::kLong)
            generator_->writeKeyword(os, L"clob");
        else if (lobsForLongs && code == dt::kLongRaw)
            generator_->writeKeyword(os, L"blob");
        else if (const auto* data = dynamic_cast<const schema::DataColumn*>(&column); data && !data->hasNoDataType())
            generator_->writeDataType(os, data->getDataType());
    });
    out.put(L" )\n");
    generator_->writeKeyword(os, kCopyStorage);
    out.put(L"  ");
    generator_->writeKeyword(os, logging ? L"logging" : L"nologging");
    generator_->writeStatementEnd(os);
    staged.finish();
}

void Migrate::writeCommit(std::wostream& os) const
{
    // Goes straight to the given stream, without a stage.
    generator_->writeKeyword(os, L"Commit");
    generator_->writeStatementEnd(os);
}

void Migrate::writeValuesList(std::wostream& os, const schema::ColumnList& columns, const sql::Identifier& record,
                              int indent) const
{
    const migrate::Output out(os, *stage_);
    // What comes before every name but the first (the line break, the indent and the record's name) is made
    // once, so that each column costs one write of it and the generator's name.
    migrate::ShortText separator(L",\n");
    // With an indent of 4 the separator is a comma, a line break and 6 blanks, so recordAt is 8
    // and the record's name with its dot starts there.
    separator.append(indent + 2, L' ');
    const std::size_t recordAt = separator.view().size();
    if (!record.empty()) {
        separator.append(identifierText(record));
        separator.append(L".");
    }
    // The first name gets only the part from recordAt on, as no comma or line break belongs before
    // it; without a record that part is empty. It is a view into separator, which must not change
    // from here on.
    const std::wstring_view prefix = separator.view().substr(recordAt);
    // In the row loop the select list has just written the same names: they are copied from there.
    if (out.direct() != nullptr && stage_->namesOf == &columns) {
        // The list is recognised by its address, so an equal list held in another object takes the
        // loop at the end. Each entry is the offset and size of a name already in the stage's
        // buffer, and the output is the same either way.
        bool first = true;
        for (const auto& [offset, size] : stage_->names) {
            out.put(first ? prefix : separator.view());
            out.direct()->appendOwn(offset, size);
            first = false;
        }
        return;
    }
    forEachEntry(columns, [&](const schema::ColumnObject& column, bool first) {
        out.put(first ? prefix : separator.view());
        generator_->writeIdentifier(os, column.getName());
    });
}

} // namespace orvo::delta
