// The constraints step: NOT NULL and check constraints, primary and unique keys and foreign keys, collected in
// the constraint map before their columns are read and they are handed to their tables.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLDataTruncation.h"
#include "dbi/Statement.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/UniqueKey.h"

#include <algorithm>
#include <memory>

namespace orvo::schema {

namespace {

// Steps 21 to 24 index both estimatedRows_ and captureStepWeights(), so a step number has to
// change there as well.
constexpr std::size_t kNotNullStep = 21;
constexpr std::size_t kChecksStep = 22;
constexpr std::size_t kUniqueStep = 23;
constexpr std::size_t kForeignKeysStep = 24;

/// The state columns every constraint query gives.
struct StateColumns {
    // Finds each column's position once per result set, by the aliases that getViewConsColumns and
    // getSysConsColumns give; the row loops then read by position.
    explicit StateColumns(dbi::ResultSet* rs)
        : owner(rs->findColumn(L"OWNER")), table(rs->findColumn(L"TABLE_NAME")),
          name(rs->findColumn(L"CONSTRAINT_NAME")), generated(rs->findColumn(L"GENERATED")),
          enabled(rs->findColumn(L"ENABLED")), deferState(rs->findColumn(L"DEFER_STATE")),
          validated(rs->findColumn(L"VALIDATED")), bad(rs->findColumn(L"BAD")), rely(rs->findColumn(L"RELY")),
          ownerByNumber(dbi::isNumberColumn(rs, owner))
    {
    }
    int owner;
    int table;
    int name;
    int generated;
    int enabled;
    int deferState;
    int validated;
    int bad;
    int rely;
    // Has to stay below owner: members are initialised in the order of declaration, and this one
    // is computed from owner.
    bool ownerByNumber;
};

} // namespace

// emplace does not replace, so when two rows give the same owner and name the first constraint
// stays in the map.
void DbCapture::fetchConstraintsKeep(const sql::Identifier& owner, const sql::Identifier& name,
                                     std::unique_ptr<ConstraintMapItem> item)
{
    constraintMap_.emplace(sql::QualifiedName(owner, name), std::move(item));
}

// The order of the sub-steps matters. Foreign keys look up the keys they reference in the map, so
// keys come before them; column rows need every constraint in the map; and attaching needs the
// columns. Returns false as soon as a sub-step fails or the run is cancelled, leaving the later
// ones undone.
bool DbCapture::fetchConstraints()
{
    const bool nullsFromBaseTables = useBaseTables(CaptureQuery::Constraints);
    // With base tables NOT NULL constraints have a query of their own; otherwise
    // fetchConstraintsChecks has to pick them out of the check rows, which is why the flag goes to
    // it and to fetchConstraintsAttach.
    if (nullsFromBaseTables && !fetchConstraintsNotNull())
        return false;
    if (cancelled_)
        return false;
    if (!fetchConstraintsChecks(nullsFromBaseTables) || cancelled_)
        return false;
    if (!fetchConstraintsKeys() || cancelled_)
        return false;
    if (!fetchConstraintsForeignKeys() || cancelled_)
        return false;
    if (!fetchConstraintsColumns() || cancelled_)
        return false;
    return fetchConstraintsAttach(nullsFromBaseTables);
}

// Turns each row into a NotNullConstraint that waits in the map without its column;
// fetchConstraintsColumns adds the column and fetchConstraintsAttach passes the object to the
// table.
bool DbCapture::fetchConstraintsNotNull()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Not Null Constraints...", buildNotNullQuery(), 100);
    const StateColumns cols(rs);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        // Counted before the leave-out test, so skipped rows move the progress too and are part of
        // the logged total.
        countEstimatedRow(rows, kNotNullStep, 100);
        const sql::Identifier owner = readOwner(rs, cols.owner, cols.ownerByNumber);
        const sql::Identifier table(rs->getString(cols.table));
        const sql::Identifier name(rs->getString(cols.name));
        if (leavesOutConstraintOf(owner, table, name))
            continue;
        auto* constraint = new NotNullConstraint(name, rs->getBoolean(cols.generated), rs->getBoolean(cols.enabled),
                                                 rs->getInt(cols.deferState), rs->getBoolean(cols.validated),
                                                 rs->getBoolean(cols.bad), rs->getBoolean(cols.rely));
        fetchConstraintsKeep(owner, name, std::make_unique<ConstraintMapItem>(table, constraint, false));
    }
    if (cancelled_)
        return false;
    addMissingWeight(kNotNullStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Not-Nulls", rows);
    return true;
}

// Handles corrupt data alone: a truncation error passes through to fetchConstraintsChecks. A true
// result can come with an empty condition, when the user chose to go on; fetchConstraintsAttach
// drops such a check.
bool DbCapture::readCheckCondition(const sql::Identifier& owner, const sql::Identifier& name, dbi::ResultSet* rs,
                                   int column, std::wstring& condition, bool* ignoreAll)
{
    try {
        condition = rs->getString(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        condition.clear();
        const std::wstring objectType = L"CHECK CONSTRAINT [ " + rs->getColumnName(column) + L" ]";
        return reportDataCorruption(error, ignoreAll, L"Retrieve check constraints", objectType.c_str(), owner, name,
                                    sql::Identifier());
    }
}

// Reads check constraints and, in the view form, separates the NOT NULL ones by their text. The
// two kinds are counted apart, because each advances its own share of the progress.
bool DbCapture::fetchConstraintsChecks(bool nullsFromBaseTables)
{
    const std::uint32_t start = tickCount();
    bool ignoreCorruption = false;
    reportProgress(L"Check Constraints...");
    const std::wstring text = buildCheckQuery();
    if (logSqlText_)
        logSql(text);
    dbi::ResultSet* rs = getRunStatement()->executeQuery(text);
    // Just a limit from 1 to 10000 is passed to the result set, before its first row is read. With
    // 0 or a larger value the result set keeps its own settings.
    if (maxCheckExprLength_ >= 1 && maxCheckExprLength_ <= 10000) {
        rs->setFetchRows(100);
        rs->setMaxLongSize(maxCheckExprLength_);
    }
    const StateColumns cols(rs);
    const int searchCondition = rs->findColumn(L"SEARCH_CONDITION");

    // NOT NULL rows of the views count against the NOT NULL estimate, unless that sub-step ran.
    const auto notNullEstimate =
        nullsFromBaseTables ? 0U : static_cast<unsigned>(std::max(estimatedRows_[kNotNullStep], 0));
    // A negative estimate counts as 0: converted to unsigned as it is, it would become a huge
    // number of expected rows.
    const auto checkEstimate = static_cast<unsigned>(std::max(estimatedRows_[kChecksStep], 0));
    unsigned notNullRows = 0;
    unsigned checkRows = 0;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier owner = readOwner(rs, cols.owner, cols.ownerByNumber);
        const sql::Identifier table(rs->getString(cols.table));
        const sql::Identifier name(rs->getString(cols.name));
        if (leavesOutConstraintOf(owner, table, name))
            continue;
        const bool generated = rs->getBoolean(cols.generated);
        const bool enabled = rs->getBoolean(cols.enabled);
        const bool validated = rs->getBoolean(cols.validated);
        const bool bad = rs->getBoolean(cols.bad);
        const bool rely = rs->getBoolean(cols.rely);
        const int deferState = rs->getInt(cols.deferState);
        std::wstring condition;
        // A condition longer than the limit ends the capture instead of leaving a check with a cut
        // text. A limit of 0, which the message offers, is not passed to the result set above.
        try {
            if (!readCheckCondition(owner, name, rs, searchCondition, condition, &ignoreCorruption))
                return false;
        } catch (const dbi::SQLDataTruncation&) {
            showWarning(L"ORVO-71: Length of the search condition for check constraint " + quoteIdentifier(name) +
                            L" in table " + quoteQualifiedName(owner, table) +
                            L" exceeds the current option value of " +
                            std::to_wstring(static_cast<std::uint32_t>(maxCheckExprLength_)) +
                            L".\n\nPlease increase the setting for option \"Max Check Expr Length\". Alternatively "
                            L"you can set it to zero.",
                        kHelpCheckConditionTooLong);
            return false;
        }

        bool notNull = false;
        // A deferrable NOT NULL stays a check constraint, because the NotNullConstraint below is
        // made as not deferrable and the state would be lost.
        if (!nullsFromBaseTables && deferState == deferrability::kNotDeferrable) {
            // SYS takes 1 on every server. For other owners the server decides: below 5 gives 0, 5
            // gives 1 and later ones 2, so an owner APP on 8 gives 2.
            const int quoting = owner == sql::Identifier(L"SYS") ? 1 : serverType_ < 5 ? 0 : serverType_ == 5 ? 1 : 2;
            notNull = isPlainNotNullCheck(condition, quoting);
        }
        TableConstraint* constraint = nullptr;
        if (notNull) {
            constraint =
                new NotNullConstraint(name, generated, enabled, deferrability::kNotDeferrable, validated, bad, rely);
            // Weight is added up to the estimate and no further: with 10 expected and 12 read, the
            // last two add nothing, so this kind cannot use more than its share.
            if (++notNullRows <= notNullEstimate)
                doneWeight_ += captureStepWeights()[kNotNullStep].cost;
        } else {
            constraint = new CheckConstraint(name, generated, enabled, deferState, validated, bad, rely, condition);
            if (++checkRows <= checkEstimate)
                doneWeight_ += captureStepWeights()[kChecksStep].cost;
        }
        // Past both estimates doneWeight_ no longer moves in this loop, so there is nothing new to
        // show.
        if (rows % 100 == 0 && (notNullRows <= notNullEstimate || checkRows <= checkEstimate))
            updateProgress();
        fetchConstraintsKeep(owner, name, std::make_unique<ConstraintMapItem>(table, constraint, false));
    }
    if (cancelled_)
        return false;
    // The other side of the cap: 10 expected and 7 read add three more costs here, so this kind
    // ends with its full weight. With base tables the estimate is 0 and nothing is added.
    if (notNullRows < notNullEstimate)
        doneWeight_ += (notNullEstimate - notNullRows) * captureStepWeights()[kNotNullStep].cost;
    addMissingWeight(kChecksStep, checkRows);
    if (logQueryTimings_)
        logStep(start, L"Checks Constraints", rows);
    return true;
}

// Collects primary and unique keys and settles the supporting index as far as it can before the
// columns are known. Indexes have to be in the model already, since the name is looked up with
// findIndex.
bool DbCapture::fetchConstraintsKeys()
{
    const std::uint32_t start = tickCount();
    bool ignoreMissingIndex = false;
    dbi::ResultSet* rs = runStepQuery(L"Unique Constraints...", buildUniqueQuery(), 100);
    const StateColumns cols(rs);
    const int constraintType = rs->findColumn(L"CONSTRAINT_TYPE");
    const int indexOwner = rs->findColumn(L"INDEX_OWNER");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int flag = rs->findColumn(L"FLAG");
    const bool indexOwnerByNumber = dbi::isNumberColumn(rs, indexOwner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kUniqueStep, 100);
        const sql::Identifier owner = readOwner(rs, cols.owner, cols.ownerByNumber);
        const sql::Identifier table(rs->getString(cols.table));
        const sql::Identifier name(rs->getString(cols.name));
        const int type = rs->getInt(constraintType);
        if (leavesOutConstraintOf(owner, table, name))
            continue;
        const bool generated = rs->getBoolean(cols.generated);
        const int deferState = rs->getInt(cols.deferState);
        const bool validated = rs->getBoolean(cols.validated);
        const bool bad = rs->getBoolean(cols.bad);
        const bool rely = rs->getBoolean(cols.rely);
        // Owns the key until release below, so the early exits in between free it.
        std::unique_ptr<UniqueConstraint> key;
        // 2 and 3 are the codes both query forms give; a row with another type, such as the
        // decode's 0, is skipped.
        if (type == 2)
            key = std::make_unique<PrimaryKey>(nullptr, name, generated, deferState, validated, bad, rely);
        else if (type == 3)
            key = std::make_unique<UniqueKey>(nullptr, name, generated, deferState, validated, bad, rely);
        else
            continue;

        bool findSupportingIndex = false;
        const sql::Identifier nameOfIndex(rs->getString(indexName));
        if (!nameOfIndex.empty()) {
            const sql::Identifier ownerOfIndex = readOwner(rs, indexOwner, indexOwnerByNumber);
            // A named index that is found is recorded by its name. One left out on purpose is
            // passed over. For another the user is asked on servers below 12, and from 12 on the
            // key is kept without an index and without a question.
            if (const Index* index = database_->findIndex(ownerOfIndex, nameOfIndex)) {
                key->setSupportingIndex(index->getQualifiedName());
            } else if (isLeftOutIndex(ownerOfIndex, nameOfIndex)) {
                // The key stands without the index left out.
            } else if (serverType_ < 12 &&
                       !askContinue(L"ORVO-97: Could not find supporting index " +
                                        quoteQualifiedName(ownerOfIndex, nameOfIndex) + L" for primary/unique key " +
                                        quoteQualifiedName(owner, name),
                                    &ignoreMissingIndex, false, kHelpKeyIndexNotFound)) {
                return false;
            }
        } else if (rs->getBoolean(cols.enabled) && !rs->getBoolean(flag)) {
            // The query could not say which index enforces this enabled key. The search compares
            // columns, which are not read yet, so fetchConstraintsAttach does it later.
            findSupportingIndex = true;
        }
        fetchConstraintsKeep(owner, name,
                             std::make_unique<ConstraintMapItem>(table, key.release(), findSupportingIndex));
    }
    if (cancelled_)
        return false;
    addMissingWeight(kUniqueStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Unique Constraints", rows);
    return true;
}

// Links each foreign key to the key it references through the map, so fetchConstraintsKeys has to
// run first. When the referenced key is missing, declining to go on stops the capture; going on
// keeps the foreign key without that link.
bool DbCapture::fetchConstraintsForeignKeys()
{
    const std::uint32_t start = tickCount();
    bool ignoreMissingKey = false;
    bool ignoreNotAKey = false;
    dbi::ResultSet* rs = runStepQuery(L"Foreign Key Constraints...", buildForeignKeyQuery(), 100);
    const StateColumns cols(rs);
    const int deleteAction = rs->findColumn(L"DELETE_ACTION");
    const int refOwner = rs->findColumn(L"R_OWNER");
    const int refName = rs->findColumn(L"R_CONSTRAINT_NAME");
    const bool refOwnerByNumber = dbi::isNumberColumn(rs, refOwner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kForeignKeysStep, 100);
        const sql::Identifier owner = readOwner(rs, cols.owner, cols.ownerByNumber);
        const sql::Identifier table(rs->getString(cols.table));
        const sql::Identifier name(rs->getString(cols.name));
        if (leavesOutConstraintOf(owner, table, name))
            continue;
        auto fk = std::make_unique<ForeignKey>(nullptr, name, rs->getBoolean(cols.generated),
                                               rs->getBoolean(cols.enabled), rs->getInt(cols.deferState),
                                               rs->getBoolean(cols.validated), rs->getBoolean(cols.bad),
                                               rs->getBoolean(cols.rely), 0, rs->getInt(deleteAction), 0);
        const sql::Identifier referencedOwner = readOwner(rs, refOwner, refOwnerByNumber);
        const sql::Identifier referencedName(rs->getString(refName));
        // A foreign key cannot stand without its key, so it is left out too. Recording it matters:
        // its column rows still arrive, and fetchConstraintsColumns asks isLeftOutConstraint
        // before it reports an unknown constraint.
        if (isLeftOutConstraint(referencedOwner, referencedName)) {
            leftOutConstraints_.emplace(owner, name);
            // The model's reason leaves the key's name out: the server may have generated it, per database.
            logLeftOut(L"Constraint", owner, name,
                       L"the key \"" + sql::shownName(referencedOwner) + L"\".\"" + sql::shownName(referencedName) +
                           L"\" that it references is left out.",
                       L"the key that it references is left out.");
            continue;
        }
        const auto found = constraintMap_.find(sql::QualifiedName(referencedOwner, referencedName));
        TableConstraint* referenced = found == constraintMap_.end() ? nullptr : found->second->constraint;
        if (referenced == nullptr) {
            if (!askContinue(L"LOGIC-ERROR-25: Could not find PK/UK " +
                                 quoteQualifiedName(referencedOwner, referencedName) + L" for FK " +
                                 quoteQualifiedName(owner, name),
                             &ignoreMissingKey, false, kHelpObjectNotLinked))
                return false;
        } else if (referenced->getConstraintType() == constrainttype::kPrimaryKey ||
                   referenced->getConstraintType() == constrainttype::kUniqueKey) {
            // The key is given the address of an object that fk still owns; release below hands
            // over the same object, so the address stays valid.
            static_cast<UniqueConstraint*>(referenced)->addReferencingKey(fk.get());
        } else if (!askContinue(L"LOGIC-ERROR-26: FK " + quoteQualifiedName(owner, name) +
                                    L" references a constraint which is not a UK",
                                &ignoreNotAKey, false, kHelpObjectNotLinked)) {
            return false;
        }
        // From here the map item holds the bare pointer until fetchConstraintsAttach gives it to a
        // table or deletes it.
        fetchConstraintsKeep(owner, name, std::make_unique<ConstraintMapItem>(table, fk.release(), false));
    }
    if (cancelled_)
        return false;
    addMissingWeight(kForeignKeysStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Foreign Keys", rows);
    return true;
}

} // namespace orvo::schema
