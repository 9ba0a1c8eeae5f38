// The pages of materialized views and triggers.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "dbi/Timestamp.h"
#include "delta/MatViewDelta.h"
#include "delta/TrgDelta.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/MatView.h"
#include "schema/Trigger.h"

namespace orvo {

namespace {

using namespace pagerows;
using delta::MatViewDelta;
using delta::TrgDelta;
using schema::MatView;
using schema::Trigger;

/// The materialized view delta's plain flags as row flags: never null, so every row is compared.
struct MatViewFlags {
    // Held by reference, so the delta must outlive this adapter; ShowMatViewProperties creates it
    // on the stack for the time of one page.
    const MatViewDelta& changes;

    // The delta method is a template argument, so each one yields a member function of the same
    // signature, which a Row can hold. Wrapping a plain bool is what makes the flag non-null.
    template <bool (MatViewDelta::*Flag)() const> bdt::Boolean flag() const { return bdt::Boolean((changes.*Flag)()); }
};

// Gives the pointer for a row's flag column. For example kFlag<&MatViewDelta::getNameDiffers>
// points to a function that calls getNameDiffers on the wrapped delta.
template <bool (MatViewDelta::*Flag)() const> constexpr auto kFlag = &MatViewFlags::flag<Flag>;

// The two timestamp rows are code: their getters return copies.
const Row<MatViewFlags, MatView> kMatViewHeadRows[] = {
    {L"Owner", pagerows::Identifier<MatView>{&rawOwner<MatView>}, kFlag<&MatViewDelta::getOwnerDiffers>},
    {L"Name", pagerows::Identifier<MatView>{&objectName<MatView>}, kFlag<&MatViewDelta::getNameDiffers>},
    {L"Refresh Method", Text<MatView>{[](const MatView& m) { return m.getRefreshMethodText(); }},
     kFlag<&MatViewDelta::getRefreshMethodDiffers>},
    {L"Refresh Type", Text<MatView>{[](const MatView& m) { return m.getRefreshTypeText(); }},
     kFlag<&MatViewDelta::getRefreshTypeDiffers>},
    {L"Refresh Mode", Text<MatView>{[](const MatView& m) { return m.getRefreshModeText(); }},
     kFlag<&MatViewDelta::getRefreshModeDiffers>},
    {L"Master View",
     pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& { return m.getMasterView(); }},
     kFlag<&MatViewDelta::getMasterViewDiffers>},
    {L"Master Owner", pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& {
         // Both sides get a null mapping, so the page's schema mapping plays no part in the owner
         // shown here.
         return m.getMasterOwner(nullptr);
     }},
     kFlag<&MatViewDelta::getMasterOwnerDiffers>},
    {L"Master Name",
     pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& { return m.getMasterName(); }},
     kFlag<&MatViewDelta::getMasterNameDiffers>},
    {L"Master Link", WString<MatView>{[](const MatView& m) { return m.getMasterLink(); }},
     kFlag<&MatViewDelta::getMasterLinkDiffers>},
    {L"Can Use Log?", Bool<MatView>{[](const MatView& m) { return m.canUseLog(); }},
     kFlag<&MatViewDelta::getCanUseLogDiffers>},
    {L"Updatable?", Bool<MatView>{[](const MatView& m) { return m.isUpdatable(); }},
     kFlag<&MatViewDelta::getUpdatableDiffers>},
};

// These rows stand between "Last Refresh Time" and "Start With Time", which is why the view's rows
// are split into three tables.
const Row<MatViewFlags, MatView> kMatViewRefreshRows[] = {
    {L"Error Count", LongValue<MatView>{[](const MatView& m) -> long { return m.getRefreshErrors(); }},
     kFlag<&MatViewDelta::getErrorCountDiffers>},
    {L"Fast Refreshed?", Bool<MatView>{[](const MatView& m) { return m.isFastRefreshed(); }},
     kFlag<&MatViewDelta::getFastRefreshedDiffers>},
    {L"Complete Refreshed?", Bool<MatView>{[](const MatView& m) { return m.isCompleteRefreshed(); }},
     kFlag<&MatViewDelta::getCompleteRefreshedDiffers>},
    {L"Next Expression", WString<MatView>{[](const MatView& m) { return m.getNextExpression(); }},
     kFlag<&MatViewDelta::getNextExpressionDiffers>},
};

// Follows "Start With Time". The identifier getters spell out a reference as their result because
// a lambda's deduced type drops the reference and would hand back a copy.
const Row<MatViewFlags, MatView> kMatViewTailRows[] = {
    {L"Refresh Group",
     pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& { return m.getRefreshGroup(); }},
     kFlag<&MatViewDelta::getRefreshGroupDiffers>},
    {L"Update Trigger",
     pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& { return m.getUpdateTrigger(); }},
     kFlag<&MatViewDelta::getUpdateTriggerDiffers>},
    {L"Update Log",
     pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& { return m.getUpdateLog(); }},
     kFlag<&MatViewDelta::getUpdateLogDiffers>},
    {L"Master Rollback Segment", pagerows::Identifier<MatView>{[](const MatView& m) -> const sql::Identifier& {
         return m.getMasterRollbackSegment();
     }},
     kFlag<&MatViewDelta::getMasterRollbackSegmentDiffers>},
    {L"Prebuilt?", Bool<MatView>{[](const MatView& m) { return m.isPrebuilt(); }},
     kFlag<&MatViewDelta::getPrebuiltDiffers>},
    {L"Valid?", Bool<MatView>{[](const MatView& m) { return m.isValid(); }}, kFlag<&MatViewDelta::getValidDiffers>},
};

// "Base Object Owner" and "Base Object Name" are code: both sides follow the old trigger's base type.
const Row<TrgDelta, Trigger> kTriggerHeadRows[] = {
    {L"Owner", pagerows::Identifier<Trigger>{&rawOwner<Trigger>}, &TrgDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Trigger>{&objectName<Trigger>}, &TrgDelta::getNameDiffers},
    {L"Base Object Type", Text<Trigger>{[](const Trigger& t) { return t.getBaseTypeName(); }},
     &TrgDelta::getBaseObjectTypeDiffers},
};

// Comes after the two base object rows and before "Firing Events", both of which are added in
// code.
const Row<TrgDelta, Trigger> kTriggerReferenceRows[] = {
    {L"Nested Column",
     pagerows::Identifier<Trigger>{[](const Trigger& t) -> const sql::Identifier& { return t.getColumnName(); }},
     &TrgDelta::getNestedColumnDiffers},
    {L"Ref Old Name",
     pagerows::Identifier<Trigger>{[](const Trigger& t) -> const sql::Identifier& { return t.getRefOld(); }},
     &TrgDelta::getRefOldNameDiffers},
    {L"Ref New Name",
     pagerows::Identifier<Trigger>{[](const Trigger& t) -> const sql::Identifier& { return t.getRefNew(); }},
     &TrgDelta::getRefNewNameDiffers},
    {L"Ref Parent Name",
     pagerows::Identifier<Trigger>{[](const Trigger& t) -> const sql::Identifier& { return t.getRefParent(); }},
     &TrgDelta::getRefParentNameDiffers},
};

// Ends the page, after the firing events.
const Row<TrgDelta, Trigger> kTriggerTailRows[] = {
    {L"Trigger Type", Text<Trigger>{[](const Trigger& t) { return t.getTypeName(); }},
     &TrgDelta::getTriggerTypeDiffers},
    {L"Action Type", Text<Trigger>{[](const Trigger& t) { return t.getActionTypeName(); }},
     &TrgDelta::getActionTypeDiffers},
    {L"Enabled?", Bool<Trigger>{[](const Trigger& t) { return t.isEnabled(); }}, &TrgDelta::getEnabledDiffers},
    {L"Valid?", Bool<Trigger>{[](const Trigger& t) { return t.isValid(); }}, &TrgDelta::getValidDiffers},
};

// Accepts null, since a trigger near the root may lack some of the ancestors its heading asks for;
// the heading part is then empty.
std::wstring textOf(const NavNode* node)
{
    return node != nullptr ? node->text().toStdWString() : std::wstring();
}

} // namespace

// Returns false when startObjectPage yields no delta. The rows alternate between tables and
// hand-written timestamp rows, and moving a call moves its rows on the page.
bool PropertyPageBuilder::ShowMatViewProperties(const NavNode& node)
{
    // This call receives the grid, the heading and the icon, so no separate initialisation
    // follows. The code below relies on a non-null result having both an old and a new view.
    const auto* matView = startObjectPage<MatViewDelta>(grid_, node, L"Materialized view properties", niMatView);
    if (matView == nullptr)
        return false;
    // Takes the delta's place in the addPropertyRows calls, because the view tables hold pointers
    // to members of MatViewFlags and not of the delta.
    const MatViewFlags flags{*matView};
    const MatView& oldView = *matView->getOld();
    const MatView& newView = *matView->getNew();
    addPropertyRows(grid_, kMatViewHeadRows, flags, oldView, newView);
    // The plain bool is wrapped by hand here, as the adapter does for the table rows, so this row
    // is also a compared one.
    grid_.AddTimestampRow(L"Last Refresh Time", bdt::Boolean(matView->getLastRefreshTimeDiffers()),
                          oldView.getLastRefreshTime(), newView.getLastRefreshTime());
    addPropertyRows(grid_, kMatViewRefreshRows, flags, oldView, newView);
    grid_.AddTimestampRow(L"Start With Time", bdt::Boolean(matView->getStartWithTimeDiffers()),
                          oldView.getStartWithTime(), newView.getStartWithTime());
    addPropertyRows(grid_, kMatViewTailRows, flags, oldView, newView);
    return true;
}

// Returns false with the grid untouched unless the node holds a trigger delta with both triggers.
// The heading is derived from the node's place in the tree, the rows from the delta.
bool PropertyPageBuilder::ShowTriggerProperties(const NavNode& node)
{
    const auto* trigger = nodeDelta<TrgDelta>(node);
    if (trigger == nullptr || !bothObjects(*trigger))
        return false;
    // A schema trigger hangs under its schema node; a table's or a view's under the object's "Triggers" folder.
    const NavNode* parent = node.parent();
    // Without a parent this is false, and the heading then falls back to the empty texts of
    // missing ancestors.
    const bool schemaLevel = parent != nullptr && parent->image() == niSchema;
    // These two ancestors matter only for a trigger below an object: the folder's parent is the
    // table or view, and the parent of that is the schema. For a schema trigger they are computed
    // but not read.
    const NavNode* object = parent != nullptr ? parent->parent() : nullptr;
    const NavNode* schemaNode = object != nullptr ? object->parent() : nullptr;
    // A trigger under a table gets the schema's and the table's names. A schema trigger gets its
    // parent's name and a fixed text in place of an object.
    grid_.InitPropertyGrid(schemaLevel ? textOf(parent) : textOf(schemaNode),
                           schemaLevel ? std::wstring(L"Schema Level Trigger") : textOf(object),
                           L"Trigger properties (" + nodeText(node) + L")", niTrigger);

    const Trigger& oldTrigger = *trigger->getOld();
    const Trigger& newTrigger = *trigger->getNew();
    addPropertyRows(grid_, kTriggerHeadRows, *trigger, oldTrigger, newTrigger);
    // Held as local values for the rest of the method, because the owner row and the name row both
    // read from them. No schema mapping is applied on either side.
    const sql::QualifiedName oldBase = oldTrigger.getBaseObject(nullptr);
    const sql::QualifiedName newBase = newTrigger.getBaseObject(nullptr);
    // Only the old trigger's type is asked. If the old one is on a table and the new one on
    // something else, both owners still come from the qualified base name, so the two cells are
    // read in the same way.
    const int oldBaseType = oldTrigger.getBaseObjectType();
    if (oldBaseType == Trigger::kBaseTable || oldBaseType == Trigger::kBaseView)
        grid_.AddIdentifierRow(L"Base Object Owner", trigger->getBaseObjectOwnerDiffers(), oldBase.getSchema(),
                               newBase.getSchema());
    else
        grid_.AddIdentifierRow(L"Base Object Owner", trigger->getBaseObjectOwnerDiffers(),
                               oldTrigger.getTableOwner(nullptr), newTrigger.getTableOwner(nullptr));
    // The name needs no such choice and comes from the qualified base object for every base type.
    grid_.AddIdentifierRow(L"Base Object Name", trigger->getBaseObjectNameDiffers(), oldBase.getName(),
                           newBase.getName());
    addPropertyRows(grid_, kTriggerReferenceRows, *trigger, oldTrigger, newTrigger);
    // The flag first: the event texts are built only for a compared row.
    if (const bdt::Boolean differs = trigger->getFiringEventsDiffers(); !differs.isNull())
        grid_.AddWStringRow(L"Firing Events", differs, oldTrigger.getFiringEventsText(L" OR "),
                            newTrigger.getFiringEventsText(L" OR "));
    addPropertyRows(grid_, kTriggerTailRows, *trigger, oldTrigger, newTrigger);
    return true;
}

} // namespace orvo
