// The constraint columns and the final pass that hands every constraint of the map to its table.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnObject.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UniqueKey.h"

#include <memory>

namespace orvo::schema {

namespace {

constexpr std::size_t kConstraintColumnsStep = 25;

/// The first index of the table that can enforce the key: a plain NORMAL or IOT - TOP index holding every key
/// column, and not unique when the key is deferrable.
const Index* indexForKey(const Table& table, const UniqueConstraint& key)
{
    // The first match wins, so the order in which the table lists its indexes decides between
    // several candidates.
    for (const Index* index : table.getIndexes(false)) {
        if (index->getIndexType() != Index::kNormal && index->getIndexType() != Index::kIotTop)
            continue;
        if (index->isFunctionBased() || index->hasDescendingColumns())
            continue;
        // A unique index rejects duplicates at once, while a deferrable key may hold them until
        // the constraint is checked, so it needs a non-unique index.
        if (key.isDeferrable() && index->isUnique())
            continue;
        if (index->getColumns().hasSameColumns(key.getColumns(), nullptr, false, true))
            return index;
    }
    return nullptr;
}

} // namespace

// Joins each column row to its constraint by owner and constraint name in constraintMap_, so the
// constraint queries must have filled the map first. Returns false when the run is cancelled or
// the user declines to go on after an unknown constraint.
bool DbCapture::fetchConstraintsColumns()
{
    const std::uint32_t start = tickCount();
    bool ignoreMissing = false;
    dbi::ResultSet* rs = runStepQuery(L"Constraint Columns...", buildConsColumnsQuery(), 150);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"CONSTRAINT_NAME");
    const int position = rs->findColumn(L"POSITION");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    // The base table query returns owner# as a number and the view query a name; the column type
    // tells readOwner which one to expect.
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kConstraintColumnsStep, 150);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier constraintName(rs->getString(name));
        const std::wstring column = rs->getString(columnName);
        const auto found = constraintMap_.find(sql::QualifiedName(ownerName, constraintName));
        TableConstraint* constraint = found == constraintMap_.end() ? nullptr : found->second->constraint;
        // Column rows of constraints left out on purpose still arrive, so they are skipped without
        // a question.
        if (constraint == nullptr && isLeftOutConstraint(ownerName, constraintName))
            continue;
        if (constraint == nullptr) {
            if (!askContinue(L"LOGIC-ERROR-27: Could not find Constraint " +
                                 quoteQualifiedName(ownerName, constraintName) + L" for retrieved column " +
                                 quoteIfNeeded(column),
                             &ignoreMissing, false, kHelpObjectNotLinked))
                return false;
            continue;
        }
        switch (constraint->getConstraintType()) {
        case constrainttype::kNotNull:
            constraint->addColumn(column);
            break;
        case constrainttype::kCheck:
            // Check columns carry no position in the dictionary, so sorting gives them an order
            // that does not depend on how the rows come in.
            constraint->addColumnSorted(column);
            break;
        default: {
            // POSITION is passed along because the query has no ORDER BY and rows may come in any
            // order. A position of 3 goes in as 3; a null one reads as 0 and, like a negative one,
            // is raised to 1.
            const int id = rs->isNull(position) ? 0 : rs->getInt(position);
            constraint->insertColumn(id <= 0 ? 1U : static_cast<unsigned>(id), column);
            break;
        }
        }
    }
    if (cancelled_)
        return false;
    addMissingWeight(kConstraintColumnsStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Constraint Columns", rows);
    return true;
}

// Empties the map into the model. A branch that completes either clears item->constraint before a
// table takes the object or calls drop, so the item keeps no pointer to something given away. It
// must run after the columns are read, because index matching and the NOT NULL branch use them.
bool DbCapture::fetchConstraintsAttach(bool nullsFromBaseTables)
{
    bool ignoreSecondNotNull = false;
    for (auto& [key, item] : constraintMap_) {
        TableConstraint* c = item->constraint;
        if (c == nullptr)
            continue;
        const int type = c->getConstraintType();
        // A constraint dropped here dies at once, so that no foreign key of the model keeps a key that is gone.
        const auto drop = [&item]() {
            // After this c dangles, and so does a column taken from it, so callers leave the
            // iteration or the switch straight after.
            delete item->constraint;
            item->constraint = nullptr;
        };
        // An empty condition is what readCheckCondition leaves after corrupt data that the user
        // chose to pass over; there is no text to build a check from.
        if (type == constrainttype::kCheck && static_cast<CheckConstraint*>(c)->getSearchCondition().empty()) {
            drop();
            continue;
        }
        const sql::Identifier& owner = key.getSchema();
        Table* table = database_->findTable(owner, item->tableName);
        bool placeholder = false;
        if (table == nullptr) {
            const Schema* schema = database_->getSchema(owner);
            const bool isKey = type == constrainttype::kPrimaryKey || type == constrainttype::kUniqueKey ||
                               type == constrainttype::kForeignKey;
            // A key whose table is absent is kept on a table made for it, for example a key in
            // another schema that a captured foreign key references. Checks and NOT NULLs are
            // dropped, and so is everything in a kCore schema; an unknown schema does not count as
            // kCore.
            if ((schema != nullptr && schema->getType() == Schema::kCore) || !isKey) {
                drop();
                continue;
            }
            table = database_->createTable(owner, item->tableName);
            placeholder = true;
        }
        // Set by fetchConstraintsKeys when the query could not tell the index of an enabled key. A
        // table created just above is passed over, as it has no indexes to search.
        if (item->findSupportingIndex && !placeholder &&
            (type == constrainttype::kPrimaryKey || type == constrainttype::kUniqueKey)) {
            auto* uniqueKey = static_cast<UniqueConstraint*>(c);
            if (const Index* index = indexForKey(*table, *uniqueKey))
                uniqueKey->setSupportingIndex(index->getQualifiedName());
        }

        switch (type) {
        case constrainttype::kNotNull: {
            auto* notNull = static_cast<NotNullConstraint*>(c);
            if (nullsFromBaseTables) {
                item->constraint = nullptr;
                table->addNotNullConstraint(notNull);
                break;
            }
            const ColumnObject* column = c->getColumn(1);
            const unsigned id = table->getColumnID(column->getName());
            const std::wstring tableText = quoteQualifiedName(table->getSchemaName(), table->getName());
            if (id == 0) {
                showWarning(L"ORVO-102: Column " + quoteIdentifier(column->getName()) + L" not found in table " +
                                tableText + L" for not null constraint " + quoteIdentifier(c->getName()),
                            kHelpNotNullColumnNotFound);
                return false;
            }
            // The views can hold two checks such as C IS NOT NULL on one column, but a column has
            // a single NOT NULL slot. The first in map order takes it; the second becomes a CHECK
            // if the user agrees.
            const NotNullConstraint* existing = table->getColumn(id)->getNotNullConstraint();
            if (existing == nullptr) {
                item->constraint = nullptr;
                table->addNotNullConstraint(notNull);
                break;
            }
            if (!askContinue(L"ORVO-101: Attempt to add second not-null constraint " + quoteIdentifier(c->getName()) +
                                 L" to column " + quoteIdentifier(column->getName()) + L" in table " + tableText +
                                 L".  Existing not null constraint is " + quoteIdentifier(existing->getName()) +
                                 L".\n\nConstraint " + quoteIdentifier(c->getName()) +
                                 L" handled as a CHECK constraint.",
                             &ignoreSecondNotNull, false, kHelpSecondNotNull))
                return false;
            // The name, the states and the column come from the NOT NULL object, so the
            // replacement has to be complete before drop deletes it.
            auto check = std::make_unique<CheckConstraint>(c->getName(), c->isGenerated(), c->isEnabled(),
                                                           c->getDeferrability(), c->isValidated(), c->isBad(),
                                                           c->isRely(), column->getQuotedText() + L" IS NOT NULL");
            check->addColumn(column->getSqlText());
            table->addCheckConstraint(check.release());
            drop();
            break;
        }
        case constrainttype::kCheck:
            item->constraint = nullptr;
            table->addCheckConstraint(static_cast<CheckConstraint*>(c));
            break;
        case constrainttype::kPrimaryKey:
            item->constraint = nullptr;
            table->setPrimaryKey(static_cast<PrimaryKey*>(c));
            break;
        case constrainttype::kUniqueKey:
            item->constraint = nullptr;
            table->addUniqueKey(static_cast<UniqueKey*>(c));
            break;
        case constrainttype::kForeignKey:
            item->constraint = nullptr;
            table->addForeignKey(static_cast<ForeignKey*>(c));
            break;
        default:
            drop();
            break;
        }
    }
    // The loop does not look at cancelled_, so a cancel during it shows up here, with the
    // constraints already attached.
    return !cancelled_;
}

} // namespace orvo::schema
