// Renamed sequences, tables and table columns: the reference-side name to the working-side one.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"

#include <map>
#include <memory>
#include <ostream>

namespace orvo::delta {

/// New (reference-side) name to old (working-side) name.
using QualifiedNameMap = std::map<sql::QualifiedName, sql::QualifiedName>;
/// Reference-side table to its column renames (new column name to old column name).
using ColumnRenamesMap = std::map<sql::QualifiedName, IdentMap>;

class SchemaObjectRenames {
public:
    SchemaObjectRenames();
    virtual ~SchemaObjectRenames();

    /// Copies every rename; a kind that never had one stays without its map.
    SchemaObjectRenames(const SchemaObjectRenames& other);
    SchemaObjectRenames& operator=(const SchemaObjectRenames&) = delete;

    void clear() noexcept;

    // A later rename of the same new name overwrites the old name. A name holding a double quote
    // or a control character is refused with std::invalid_argument.
    void addSequenceRename(const sql::QualifiedName& oldName, const sql::QualifiedName& newName);
    void addTableRename(const sql::QualifiedName& oldName, const sql::QualifiedName& newName);
    void addColumnRename(const sql::QualifiedName& table, const sql::Identifier& oldName,
                         const sql::Identifier& newName);

    /// The old name recorded for `name` (else `name`), its schema then passed through the mapping.
    sql::QualifiedName getRenamedSequence(const sql::QualifiedName& name, const IdentMap* schemaMapping) const;
    sql::QualifiedName getRenamedTable(const sql::QualifiedName& name, const IdentMap* schemaMapping) const;
    /// The column renames of the reference-side table (not schema-mapped), or null.
    const IdentMap* getRenamedColumns(const sql::QualifiedName& table) const;

    bool isEmpty() const noexcept;
    /// Null when none was ever added.
    const QualifiedNameMap* getSequenceRenames() const noexcept { return sequences_.get(); }
    const QualifiedNameMap* getTableRenames() const noexcept { return tables_.get(); }
    const ColumnRenamesMap* getColumnRenames() const noexcept { return columns_.get(); }

    /// The "renames" element at the given level; the version only at level 0.
    void writeXml(std::wostream& out, unsigned level, unsigned indent) const;
    /// The whole file: declaration, optional xml-stylesheet instruction (null for none), the element.
    void saveToFile(std::wostream& out, unsigned indent, const wchar_t* stylesheetHref) const;

    static constexpr unsigned kFormatMajor = 2;
    static constexpr unsigned kFormatMinor = 0;

private:
    std::unique_ptr<QualifiedNameMap> sequences_;
    std::unique_ptr<QualifiedNameMap> tables_;
    std::unique_ptr<ColumnRenamesMap> columns_;
};

} // namespace orvo::delta
