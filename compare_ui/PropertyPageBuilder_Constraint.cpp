// The pages of NOT NULL constraints, check constraints, primary and unique keys and foreign keys.
#include "compare_ui/PropertyPageBuilder.h"

#include "app/UiText.h"
#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/CkDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/FkDelta.h"
#include "delta/NNDelta.h"
#include "delta/UkDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnList.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NestedColumnNameList.h"
#include "schema/TableConstraint.h"
#include "schema/UniqueConstraint.h"

#include <stdexcept>

namespace orvo {

namespace {

using namespace pagerows;
using schema::TableConstraint;

// Typed on the base delta and base constraint, so AddConstraintRows can use this one table for
// every constraint kind. A property that exists for a single kind belongs in that kind's page
// instead.
const Row<delta::ConstraintDelta, TableConstraint> kDeferRows[] = {
    {L"Deferrable?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isDeferrable(); }},
     &delta::ConstraintDelta::getDeferrableDiffers},
    {L"Initially Deferred?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isInitiallyDeferred(); }},
     &delta::ConstraintDelta::getInitiallyDeferredDiffers},
    {L"Validated?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isValidated(); }},
     &delta::ConstraintDelta::getValidatedDiffers},
    {L"Bad?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isBad(); }},
     &delta::ConstraintDelta::getBadDiffers},
    {L"Rely?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isRely(); }},
     &delta::ConstraintDelta::getRelyDiffers},
    {L"Enabled?", Bool<TableConstraint>{[](const TableConstraint& c) { return c.isEnabled(); }},
     &delta::ConstraintDelta::getEnabledDiffers},
};

// Typed on FkDelta because only foreign keys have these rules; ShowForeignKeyProperties adds them
// at the end of its page.
const Row<delta::FkDelta, schema::ForeignKey> kRuleRows[] = {
    {L"Update Rule", Text<schema::ForeignKey>{[](const schema::ForeignKey& k) { return k.getUpdateActionText(); }},
     &delta::FkDelta::getUpdateRuleDiffers},
    {L"Delete Rule", Text<schema::ForeignKey>{[](const schema::ForeignKey& k) { return k.getDeleteActionText(); }},
     &delta::FkDelta::getDeleteRuleDiffers},
    {L"Match Type", Text<schema::ForeignKey>{[](const schema::ForeignKey& k) { return k.getMatchTypeText(); }},
     &delta::FkDelta::getMatchTypeDiffers},
};

/// The text of the node's ancestor that many levels up; empty above the root.
std::wstring constraintAncestorText(const NavNode& node, int levels)
{
    // Zero levels gives the node's own text. A tree that is too shallow produces an empty heading
    // text, whereas the column page refuses to build in that case.
    const NavNode* at = &node;
    for (; levels > 0 && at != nullptr; --levels)
        at = at->parent();
    return at != nullptr ? nodeText(*at) : std::wstring();
}

std::string namesText(const schema::ColumnList& columns)
{
    return util::columnNamesText(columns).toStdString();
}

/// The supporting index's column names, empty without one.
std::string indexColumnsText(const schema::UniqueConstraint& key)
{
    // A key need not have a supporting index, so one side can show columns while the other is
    // empty.
    const schema::Index* index = key.getSupportingIndex();
    return index != nullptr ? namesText(index->getColumns()) : std::string();
}

const sql::Identifier& refTableOwner(const schema::UniqueConstraint* key)
{
    // The function returns a reference, so the empty identifier must outlive the call; a plain
    // local would leave the caller with a dangling reference.
    static const sql::Identifier kNone;
    return key != nullptr ? key->getSchemaName() : kNone;
}

const sql::Identifier& refTableName(const schema::UniqueConstraint* key)
{
    // Static for the same reason as in refTableOwner.
    static const sql::Identifier kNone;
    return key != nullptr ? key->getTableName() : kNone;
}

/// The referenced key's column names joined by "," alone; empty without a key, and for a list still missing a
/// column (a crafted snapshot) rather than an error.
std::wstring refColumnsText(const schema::UniqueConstraint* key)
{
    if (key == nullptr)
        return {};
    // Only std::runtime_error is turned into an empty cell, which lets the rest of the foreign key
    // page be built. Other exception types still reach the caller.
    try {
        return key->getColumns().getNamesText(nullptr);
    } catch (const std::runtime_error&) {
        return {};
    }
}

/// The kind's delta of the node with both constraints, or null.
template <class D> const D* constraintDelta(const NavNode& node)
{
    // The class test and both null checks are done here once, so the page methods can dereference
    // the old and new constraint of a non-null result without testing again.
    const D* constraint = nodeDelta<D>(node);
    if (constraint == nullptr || constraint->getOldConstraint() == nullptr || constraint->getNewConstraint() == nullptr)
        return nullptr;
    return constraint;
}

/// Steps 1 and 2 of the pages in a constraint folder of a table.
template <class D>
const D* startFolderConstraintPage(PropertyGridModel& grid, const NavNode& node, const wchar_t* captionStart, int image)
{
    // The heading is written only for a usable delta, so a null result means the grid was not
    // touched. The schema name is taken three levels up and the table name two levels up. The
    // caption start ends with an open bracket: a check node named CK_AGE gives "Check constraint
    // properties (CK_AGE)".
    const D* constraint = constraintDelta<D>(node);
    if (constraint != nullptr)
        grid.InitPropertyGrid(constraintAncestorText(node, 3), constraintAncestorText(node, 2),
                              captionStart + nodeText(node) + L")", image);
    return constraint;
}

} // namespace

// Adds the name, the column list and then the state flags. Each page calls it after writing its
// heading and before its own rows. It is public and takes any delta, so it checks both constraints
// itself and adds nothing if one is missing.
void PropertyPageBuilder::AddConstraintRows(const delta::ConstraintDelta& constraintDelta)
{
    const TableConstraint* oldConstraint = constraintDelta.getOldConstraint();
    const TableConstraint* newConstraint = constraintDelta.getNewConstraint();
    if (oldConstraint == nullptr || newConstraint == nullptr)
        return;
    // Each name travels with its own generated flag, because one side may have a generated name
    // and the other a chosen one.
    grid_.AddMarkedIdentifierRow(L"Constraint Name", constraintDelta.getNameDiffers(), oldConstraint->getName(),
                                 oldConstraint->isGenerated(), newConstraint->getName(), newConstraint->isGenerated());

    // The column option of the old constraint's kind decides whether the row is considered at all.
    const delta::DeltaOptions* options = context_.options;
    // Stays false without options and for NOT NULL constraints, so neither case produces a
    // "Columns" row.
    bool columnsOption = false;
    if (options != nullptr) {
        // Only the old constraint's type is consulted. Every type code without a case of its own
        // falls to the unique key option, so a new constraint kind would silently follow that
        // option until it gets a case.
        switch (oldConstraint->getConstraintType()) {
        case schema::constrainttype::kNotNull:
            break;
        case schema::constrainttype::kCheck:
            columnsOption = options->getCheckColumns();
            break;
        case schema::constrainttype::kForeignKey:
            columnsOption = options->getForeignKeyColumns();
            break;
        default:
            columnsOption = options->getUniqueKeyColumns();
            break;
        }
    }
    // The option comes first: with it off, even differing columns give no row. With it on,
    // differing columns are shown, and the rest only if equal properties are displayed.
    const bdt::Boolean columns = constraintDelta.getColumnsDiffer();
    if (columnsOption && (columns.isTrue() || context_.showsEquivalentProperties()))
        grid_.AddStringRow(L"Columns", columns, namesText(oldConstraint->getColumns()),
                           namesText(newConstraint->getColumns()));

    addPropertyRows(grid_, kDeferRows, constraintDelta, *oldConstraint, *newConstraint);
}

// Uses constraintDelta directly instead of startFolderConstraintPage, whose fixed levels do not
// fit here. The caption names the column, taken from the parent node, rather than the constraint.
bool PropertyPageBuilder::ShowNotNullProperties(const NavNode& node)
{
    const auto* notNull = constraintDelta<delta::NNDelta>(node);
    if (notNull == nullptr)
        return false;
    // One level deeper than the other kinds: below the column's node in the table's "Columns" folder.
    grid_.InitPropertyGrid(constraintAncestorText(node, 4), constraintAncestorText(node, 3),
                           L"Not-null constraint properties (on column " + constraintAncestorText(node, 1) + L")",
                           niNotNull);
    AddConstraintRows(*notNull);
    return true;
}

bool PropertyPageBuilder::ShowCheckProperties(const NavNode& node)
{
    const auto* check =
        startFolderConstraintPage<delta::CkDelta>(grid_, node, L"Check constraint properties (", niCheck);
    if (check == nullptr)
        return false;
    AddConstraintRows(*check);
    // The delta hands out its constraints as base pointers. The static casts make no run-time
    // test; they rely on a CkDelta holding check constraints on both sides.
    grid_.AddWStringRow(L"Search Condition", check->getSearchConditionDiffers(),
                        static_cast<const schema::CheckConstraint*>(check->getOldConstraint())->getSearchCondition(),
                        static_cast<const schema::CheckConstraint*>(check->getNewConstraint())->getSearchCondition());
    return true;
}

bool PropertyPageBuilder::ShowUniqueKeyProperties(const NavNode& node)
{
    const auto* key =
        startFolderConstraintPage<delta::UkDelta>(grid_, node, L"Unique key constraint properties (", niUniqueKey);
    if (key == nullptr)
        return false;
    AddConstraintRows(*key);
    // As on the check page, these casts rest on the class of the delta: a UkDelta is taken to hold
    // unique constraints on both sides.
    const auto& oldKey = static_cast<const schema::UniqueConstraint&>(*key->getOldConstraint());
    const auto& newKey = static_cast<const schema::UniqueConstraint&>(*key->getNewConstraint());
    grid_.AddTextRow(L"Constraint Type", key->getConstraintTypeDiffers(), oldKey.getConstraintTypeText(),
                     newKey.getConstraintTypeText());
    // A null flag leaves the row out, while a false one is still handed to the grid together with
    // both column lists.
    if (const bdt::Boolean indexColumns = key->getIndexColumnOrderDiffers(); !indexColumns.isNull())
        grid_.AddStringRow(L"Index Columns", indexColumns, indexColumnsText(oldKey), indexColumnsText(newKey));
    return true;
}

// The shared rows come first, then the referenced table and columns, then the rules. The heading
// is already written once the delta is known to be usable, so nothing after that point returns
// false.
bool PropertyPageBuilder::ShowForeignKeyProperties(const NavNode& node)
{
    const auto* foreignKey =
        startFolderConstraintPage<delta::FkDelta>(grid_, node, L"Foreign key constraint properties (", niForeignKey);
    if (foreignKey == nullptr)
        return false;
    AddConstraintRows(*foreignKey);
    const auto& oldKey = static_cast<const schema::ForeignKey&>(*foreignKey->getOldConstraint());
    const auto& newKey = static_cast<const schema::ForeignKey&>(*foreignKey->getNewConstraint());
    // Null when the reference is not resolved: that side shows empty values.
    const schema::UniqueConstraint* oldReferenced = oldKey.getReferencedKey();
    // Either side can be unresolved on its own. If only the new key is, the rows below show the
    // old owner, table and columns against empty cells.
    const schema::UniqueConstraint* newReferenced = newKey.getReferencedKey();
    // The three reference rows are tested separately, so a null flag for the owner does not hide
    // the table name or the columns.
    if (const bdt::Boolean owner = foreignKey->getRefTableOwnerDiffers(); !owner.isNull())
        grid_.AddIdentifierRow(L"Ref'd Table Owner", owner, refTableOwner(oldReferenced), refTableOwner(newReferenced));
    if (const bdt::Boolean table = foreignKey->getRefTableNameDiffers(); !table.isNull())
        grid_.AddIdentifierRow(L"Ref'd Table Name", table, refTableName(oldReferenced), refTableName(newReferenced));
    if (const bdt::Boolean columns = foreignKey->getRefColumnsDiffers(); !columns.isNull())
        grid_.AddWStringRow(L"Ref'd Columns", columns, refColumnsText(oldReferenced), refColumnsText(newReferenced));
    addPropertyRows(grid_, kRuleRows, *foreignKey, oldKey, newKey);
    return true;
}

} // namespace orvo
