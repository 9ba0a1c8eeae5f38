/*
 * Holds a working and a reference model, the options to compare them with and the result of the
 * last comparison. A test fills the models through the builders, or hands over two finished ones,
 * then adds mappings and renames and calls compare(). The lookups by name afterwards go down from
 * the database delta to a table delta and on to its columns, indexes and constraints. They throw
 * std::logic_error when nothing matches, so a test gets a message with the name in place of a null
 * pointer.
 */
#include "testsupport/DeltaFixture.h"

#include "delta/CkDelta.h"
#include "delta/CompareOptionDesc.h"
#include "delta/DatabaseDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/NNDelta.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableConstraint.h"

#include <stdexcept>

namespace orvo::testsupport {

namespace {

// Goes through the table of option descriptions instead of naming each option, so an option added
// there under a kind handled here is switched on as well.
delta::CompareOptions everySwitchOn()
{
    using Kind = delta::CompareOptionKind;
    delta::CompareOptions options;
    for (const delta::CompareOptionDesc& desc : delta::getCompareOptionDescs()) {
        switch (desc.kind) {
        case Kind::Flag:
            desc.set(options, 1);
            break;
        case Kind::Level:
        case Kind::TableIndexes:
            desc.set(options, 2);
            break;
        case Kind::Storage:
            desc.set(options, 0xFF);
            break;
        case Kind::BlockAttributes:
            desc.set(options, 0x0F);
            break;
        // Options of these kinds keep the value a new CompareOptions gives them; a test that
        // depends on one has to set it.
        case Kind::Grants:
        case Kind::Mode:
        case Kind::Spaces:
            break;
        }
    }
    // Set after the loop, so that these two end up off whatever the loop did.
    options.setSyncCompatible(false);
    options.setColumnNullExprIsEmptyDefault(false);
    return options;
}

// Used for error messages only. A character outside ASCII becomes a question mark, so different
// names can look the same in a message.
std::string text(const sql::Identifier& name)
{
    std::string out;
    for (const wchar_t c : name.toString()) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// Leaves out the third part when the name is empty: S.ORDERS for a table, S.ORDERS.QTY for a
// column of it.
std::string path(const sql::Identifier& owner, const sql::Identifier& table, const sql::Identifier& name = {})
{
    return text(owner) + "." + text(table) + (name.toString().empty() ? "" : "." + text(name));
}

// Being noreturn, it lets the lookups end with this call and no return value.
[[noreturn]] void missing(const std::string& what)
{
    throw std::logic_error("no delta for " + what);
}

// The caller must name D, which cannot be deduced from the arguments. The match is on the old
// constraint's name, and the first hit wins.
template <class D, class List>
const D& findConstraintDelta(const List& deltas, const sql::Identifier& name, const std::string& what)
{
    for (const auto& entry : deltas) {
        if (entry->getOldConstraint()->getName() == name) {
            return *entry;
        }
    }
    missing(what);
}

} // namespace

// The database pointers are borrowed from the builders, which the fixture owns. Both sides get the
// same server type and version, so these make no difference by themselves. The renames object has
// to be set here, because the rename methods use it without a check.
DeltaFixture::DeltaFixture()
    : workingBuilder_(std::make_unique<ModelBuilder>()), referenceBuilder_(std::make_unique<ModelBuilder>()),
      workingDatabase_(&workingBuilder_->database()), referenceDatabase_(&referenceBuilder_->database()),
      compareOptions_(everySwitchOn())
{
    workingDatabase_->setServerType(L"ORACLE");
    workingDatabase_->setServerVersion(L"9.2.0.8");
    referenceDatabase_->setServerType(L"ORACLE");
    referenceDatabase_->setServerVersion(L"9.2.0.8");
    deltaOptions_.setRenames(std::make_unique<delta::SchemaObjectRenames>());
}

// Makes no builders, so working() and reference() throw on such a fixture. Server type and version
// stay as the given models have them.
DeltaFixture::DeltaFixture(std::unique_ptr<schema::Database> working, std::unique_ptr<schema::Database> reference)
    : workingOwned_(std::move(working)), referenceOwned_(std::move(reference)), workingDatabase_(workingOwned_.get()),
      referenceDatabase_(referenceOwned_.get()), compareOptions_(everySwitchOn())
{
    // Checked before anything uses the models; until here the pointers have only been stored.
    if (workingDatabase_ == nullptr || referenceDatabase_ == nullptr) {
        throw std::logic_error("DeltaFixture needs two models");
    }
    deltaOptions_.setRenames(std::make_unique<delta::SchemaObjectRenames>());
}

DeltaFixture::~DeltaFixture() = default;

ModelBuilder& DeltaFixture::working()
{
    if (!workingBuilder_) {
        throw std::logic_error("the fixture was given its working model");
    }
    return *workingBuilder_;
}

ModelBuilder& DeltaFixture::reference()
{
    if (!referenceBuilder_) {
        throw std::logic_error("the fixture was given its reference model");
    }
    return *referenceBuilder_;
}

// Goes through the database pointer and not the builder, so it works for both ways of making a
// fixture.
void DeltaFixture::setWorkingVersion(const std::wstring& version)
{
    workingDatabase_->setServerVersion(version);
}

// Creates the schema on each side before the table. It needs the builders, so it throws on a
// fixture that was given its models.
std::pair<schema::Table*, schema::Table*> DeltaFixture::bothTables(const sql::Identifier& owner,
                                                                   const sql::Identifier& name, const Columns& columns)
{
    working().schema(owner);
    reference().schema(owner);
    return {&working().table(owner, name, columns), &reference().table(owner, name, columns)};
}

void DeltaFixture::mapSchema(const sql::Identifier& working, const sql::Identifier& reference)
{
    deltaOptions_.addSchemaMapping(working, reference);
}

void DeltaFixture::renameColumn(const sql::Identifier& owner, const sql::Identifier& table,
                                const sql::Identifier& oldName, const sql::Identifier& newName)
{
    deltaOptions_.getRenames()->addColumnRename(sql::QualifiedName(owner, table), oldName, newName);
}

// Keeps the table in its schema; the overload with two qualified names can also move it to another
// one.
void DeltaFixture::renameTable(const sql::Identifier& owner, const sql::Identifier& oldName,
                               const sql::Identifier& newName)
{
    deltaOptions_.getRenames()->addTableRename(sql::QualifiedName(owner, oldName), sql::QualifiedName(owner, newName));
}

void DeltaFixture::renameTable(const sql::QualifiedName& oldName, const sql::QualifiedName& newName)
{
    deltaOptions_.getRenames()->addTableRename(oldName, newName);
}

void DeltaFixture::renameSequence(const sql::QualifiedName& oldName, const sql::QualifiedName& newName)
{
    deltaOptions_.getRenames()->addSequenceRename(oldName, newName);
}

// The options are copied in at this point, so changes to them, and new mappings or renames, count
// only if made before the call. The fixture owns the result: the pointer is null when the models
// do not differ, and running compare() again replaces it.
const delta::DatabaseDelta* DeltaFixture::compare()
{
    deltaOptions_.setCompareOptions(compareOptions_);
    delta_ = delta::DatabaseDelta::compare(nullptr, nullptr, workingDatabase_, referenceDatabase_, deltaOptions_);
    return delta_.get();
}

const delta::DatabaseDelta& DeltaFixture::delta() const
{
    if (!delta_) {
        throw std::logic_error("no difference found (or compare() not run)");
    }
    return *delta_;
}

// The list can hold entries of other types, which the cast skips. Owner and name are those of the
// old table, so a renamed table is found under its former name.
const delta::TableDelta& DeltaFixture::tableDelta(const sql::Identifier& owner, const sql::Identifier& name) const
{
    for (const auto& entry : delta().getTableDeltas()) {
        const auto* table = dynamic_cast<const delta::TableDelta*>(entry.get());
        if (table != nullptr && table->getOld()->getSchemaName() == owner && table->getOld()->getName() == name) {
            return *table;
        }
    }
    missing("table " + path(owner, name));
}

// Found by the old name too: a column renamed from OLD_NAME to NEW_NAME is looked up as OLD_NAME.
const delta::TableColDelta& DeltaFixture::columnDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                                      const sql::Identifier& column) const
{
    for (const auto& entry : tableDelta(owner, table).getColumnDeltas()) {
        if (entry->getOld()->getName() == column) {
            return *entry;
        }
    }
    missing("column " + path(owner, table, column));
}

const delta::IndexDelta& DeltaFixture::indexDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                                  const sql::Identifier& index) const
{
    for (const auto& entry : tableDelta(owner, table).getIndexDeltas()) {
        if (entry->getOld()->getName() == index) {
            return *entry;
        }
    }
    missing("index " + path(owner, table, index));
}

const delta::CkDelta& DeltaFixture::checkDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                               const sql::Identifier& name) const
{
    return findConstraintDelta<delta::CkDelta>(tableDelta(owner, table).getCheckConstraintDeltas(), name,
                                               "check constraint " + path(owner, table, name));
}

const delta::UkDelta& DeltaFixture::uniqueKeyDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                                   const sql::Identifier& name) const
{
    return findConstraintDelta<delta::UkDelta>(tableDelta(owner, table).getUniqueKeyDeltas(), name,
                                               "unique key " + path(owner, table, name));
}

const delta::FkDelta& DeltaFixture::foreignKeyDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                                    const sql::Identifier& name) const
{
    return findConstraintDelta<delta::FkDelta>(tableDelta(owner, table).getForeignKeyDeltas(), name,
                                               "foreign key " + path(owner, table, name));
}

// Looked up by column and not by constraint name. It throws in two cases: the column has no delta
// at all, or it has one in which the not-null constraint plays no part.
const delta::NNDelta& DeltaFixture::notNullDelta(const sql::Identifier& owner, const sql::Identifier& table,
                                                 const sql::Identifier& column) const
{
    const delta::NNDelta* notNull = columnDelta(owner, table, column).getNotNullDelta();
    if (notNull == nullptr) {
        missing("not-null constraint of column " + path(owner, table, column));
    }
    return *notNull;
}

} // namespace orvo::testsupport
