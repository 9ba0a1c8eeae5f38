// A working and a reference model and their comparison, for tests of code that reads deltas.
#pragma once

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "testsupport/ModelBuilder.h"

#include <memory>
#include <string>
#include <utility>

namespace orvo::schema {
class Database;
class Table;
} // namespace orvo::schema

namespace orvo::delta {
class CkDelta;
class DatabaseDelta;
class FkDelta;
class IndexDelta;
class NNDelta;
class TableColDelta;
class TableDelta;
class UkDelta;
} // namespace orvo::delta

namespace orvo::testsupport {

/// Lookups name objects by their working-side owner and name and throw std::logic_error naming what is
/// missing.
class DeltaFixture {
public:
    /// Two empty models of server type "ORACLE"; the working one of version "9.2.0.8".
    DeltaFixture();
    /// Two given models; working() and reference() throw std::logic_error.
    DeltaFixture(std::unique_ptr<schema::Database> working, std::unique_ptr<schema::Database> reference);
    ~DeltaFixture();
    DeltaFixture(const DeltaFixture&) = delete;
    DeltaFixture& operator=(const DeltaFixture&) = delete;

    ModelBuilder& working();
    ModelBuilder& reference();
    schema::Database& workingDatabase() noexcept { return *workingDatabase_; }
    schema::Database& referenceDatabase() noexcept { return *referenceDatabase_; }
    void setWorkingVersion(const std::wstring& version);

    /// The same table on both sides (working, reference), in a CORE schema of the owner's name.
    std::pair<schema::Table*, schema::Table*> bothTables(const sql::Identifier& owner, const sql::Identifier& name,
                                                         const Columns& columns);

    /// Every switch on, physical attributes included; the NULL-is-no-default switch off.
    delta::CompareOptions& compareOptions() noexcept { return compareOptions_; }
    void mapSchema(const sql::Identifier& working, const sql::Identifier& reference);
    /// Renames a column of the working table (owner, table) to the reference column's name.
    void renameColumn(const sql::Identifier& owner, const sql::Identifier& table, const sql::Identifier& oldName,
                      const sql::Identifier& newName);

    /// Pairs the working table (owner, oldName) with the reference table (owner, newName).
    void renameTable(const sql::Identifier& owner, const sql::Identifier& oldName, const sql::Identifier& newName);
    /// Pairs the working table oldName with the reference table newName, owners included.
    void renameTable(const sql::QualifiedName& oldName, const sql::QualifiedName& newName);
    /// Pairs the working sequence `oldName` with the reference sequence `newName`, owners included.
    void renameSequence(const sql::QualifiedName& oldName, const sql::QualifiedName& newName);

    /// Compares the models; null when nothing differs. The result and its options live as long as the fixture.
    const delta::DatabaseDelta* compare();
    const delta::DatabaseDelta& delta() const;
    const delta::DeltaOptions& deltaOptions() const noexcept { return deltaOptions_; }

    const delta::TableDelta& tableDelta(const sql::Identifier& owner, const sql::Identifier& name) const;
    const delta::TableColDelta& columnDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                            const sql::Identifier& column) const;
    const delta::IndexDelta& indexDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& index) const;
    const delta::CkDelta& checkDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                     const sql::Identifier& name) const;
    const delta::UkDelta& uniqueKeyDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& name) const;
    const delta::FkDelta& foreignKeyDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                          const sql::Identifier& name) const;
    /// The not-null delta of the working column's changed column delta.
    const delta::NNDelta& notNullDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& column) const;

private:
    std::unique_ptr<ModelBuilder> workingBuilder_;
    std::unique_ptr<ModelBuilder> referenceBuilder_;
    std::unique_ptr<schema::Database> workingOwned_;
    std::unique_ptr<schema::Database> referenceOwned_;
    schema::Database* workingDatabase_;
    schema::Database* referenceDatabase_;
    delta::CompareOptions compareOptions_;
    delta::DeltaOptions deltaOptions_;
    std::unique_ptr<delta::DatabaseDelta> delta_;
};

} // namespace orvo::testsupport
