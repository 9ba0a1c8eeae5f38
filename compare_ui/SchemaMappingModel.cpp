/*
 * Keeps the state behind a dialog that pairs schemas of a working database with those of a
 * reference database: two lists of unpaired schemas and one list of pairs. Filling pairs what can
 * be matched automatically, and adding or removing then moves schemas between the lists through
 * their selected flags. BuildSchemaMapping finally writes the pairs into the delta options. The
 * lists hold plain pointers to the schemas, so the databases must outlive the model's contents.
 * Filling appends, so a refill needs ResetSchemaMappings first.
 */
#include "compare_ui/SchemaMappingModel.h"

#include "app/MessageService.h"
#include "compare_ui/ListTextOrder.h"
#include "delta/DeltaOptions.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/Schema.h"

#include <algorithm>

namespace orvo {

namespace {

// The function-local static is built on the first call and lives until the program ends, so the
// returned reference can be kept. The two functions below work the same way.
const sql::Identifier& publicName()
{
    static const sql::Identifier name(L"PUBLIC");
    return name;
}

const sql::Identifier& sysName()
{
    static const sql::Identifier name(L"SYS");
    return name;
}

const sql::Identifier& systemName()
{
    static const sql::Identifier name(L"SYSTEM");
    return name;
}

std::wstring typeText(int type)
{
    switch (type) {
    case schema::Schema::kCore:
        return L"core schema";
    case schema::Schema::kReferenced:
        return L"ref schema";
    case schema::Schema::kRole:
        return L"role";
    // An unlisted type yields an empty text, so SchemaItemText would show the name followed by
    // empty brackets.
    default:
        return std::wstring();
    }
}

// A missing schema is shown by the name assigned to it, marked as such.
std::wstring sideText(const schema::Schema* schema, const sql::Identifier& name)
{
    return schema != nullptr ? SchemaMappingModel::SchemaItemText(*schema) : name.toString() + L" (assigned name)";
}

// Only a pair without a working schema qualifies, because its working name is an assigned one. A
// pair that lacks the reference side also has an assigned name but cannot be renamed.
bool isRenamable(const MappedPair& pair)
{
    return pair.working == nullptr && pair.reference != nullptr && !pair.fixed;
}

template <typename Item> int countSelected(const std::vector<Item>& items)
{
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Item& item) { return item.selected; }));
}

template <typename Item> void clearSelected(std::vector<Item>& items)
{
    for (Item& item : items)
        item.selected = false;
}

// Serves both the sorting and the insertion search. The two must use the same order, or
// upper_bound would look in a list sorted by another rule.
bool textBefore(const SchemaMappingModel::SchemaItem& lhs, const SchemaMappingModel::SchemaItem& rhs)
{
    return compareListTexts(lhs.text, rhs.text) < 0;
}

} // namespace

SchemaMappingModel::SchemaMappingModel(MessageService& messages) : messages_(messages) {}

SchemaMappingModel::~SchemaMappingModel() = default;

// A core schema HR becomes "HR (core schema)", while PUBLIC and SYS appear as the bare name.
// SYSTEM gets its kind like other schemas.
std::wstring SchemaMappingModel::SchemaItemText(const schema::Schema& schema)
{
    const sql::Identifier& name = schema.getName();
    if (name == publicName() || name == sysName())
        return name.toString();
    return name.toString() + L" (" + typeText(schema.getType()) + L")";
}

// A pair with no working schema, the assigned name HR1 and the reference core schema HR reads "HR1
// (assigned name)  <==>  HR (core schema)". A fixed pair shows its name on both sides, even if one
// schema is absent.
std::wstring SchemaMappingModel::PairItemText(const MappedPair& pair)
{
    if (pair.fixed)
        return pair.name.toString() + L"  <==>  " + pair.name.toString();
    return sideText(pair.working, pair.name) + L"  <==>  " + sideText(pair.reference, pair.name);
}

// Sets or clears one item's flag and ignores an index outside the list. The left list holds at
// most one selected item, while the other two let selections add up.
void SchemaMappingModel::Select(MappingList list, int index, bool selected)
{
    if (list == MappingList::Mapped) {
        if (index >= 0 && static_cast<std::size_t>(index) < mapped_.size())
            mapped_[index].selected = selected;
        return;
    }
    std::vector<SchemaItem>& items = schemaList(list);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return;
    // Runs after the range check, so a bad index leaves the current selection alone. MapSelection
    // relies on this rule, since it takes the first selected left item as the only one.
    if (selected && list == MappingList::Left)
        clearSelected(items);
    items[index].selected = selected;
}

void SchemaMappingModel::ClearSelection(MappingList list)
{
    if (list == MappingList::Mapped)
        clearSelected(mapped_);
    else
        clearSelected(schemaList(list));
}

int SchemaMappingModel::SelectedCount(MappingList list) const
{
    switch (list) {
    case MappingList::Left:
        return countSelected(left_);
    case MappingList::Right:
        return countSelected(right_);
    case MappingList::Mapped:
        return countSelected(mapped_);
    }
    // Reached only for a value outside the three listed enumerators.
    return 0;
}

// Adds an unselected item. While the lists are being filled it appends; afterwards it inserts at
// the sorted place, behind items with an equal text.
void SchemaMappingModel::addSchemaItem(std::vector<SchemaItem>& list, const schema::Schema& schema)
{
    SchemaItem item{SchemaItemText(schema), &schema, false};
    if (!sorted_) {
        list.push_back(std::move(item));
        return;
    }
    // The binary search needs an ordered list, which is what sorted_ vouches for.
    const auto at = std::upper_bound(list.begin(), list.end(), item, textBefore);
    list.insert(at, std::move(item));
}

void SchemaMappingModel::sortLists()
{
    std::stable_sort(left_.begin(), left_.end(), textBefore);
    std::stable_sort(right_.begin(), right_.end(), textBefore);
    sorted_ = true;
}

// Works in stages: set aside the three special schemas, pair them, pair a sole core schema on each
// side, pair by name and kind, and finally sort. What remains unpaired stays in the left and right
// lists for the user.
void SchemaMappingModel::FillSchemaLists(const schema::Database* working, const schema::Database* reference)
{
    // Makes addSchemaItem append during the fill, so the lists are sorted once at the end.
    sorted_ = false;
    struct SetAside {
        const schema::Schema* publicSchema = nullptr;
        const schema::Schema* sys = nullptr;
        const schema::Schema* system = nullptr;
    };
    // Puts ordinary schemas in the list and returns the special ones. A null database gives an
    // empty list and three null pointers, which the pairing below accepts.
    auto fill = [this](const schema::Database* database, std::vector<SchemaItem>& list) {
        SetAside aside;
        if (database == nullptr)
            return aside;
        for (const auto& [key, schema] : database->getSchemas()) {
            if (schema == nullptr)
                continue;
            const sql::Identifier& name = schema->getName();
            if (name == publicName())
                aside.publicSchema = schema;
            else if (name == sysName())
                aside.sys = schema;
            else if (name == systemName())
                aside.system = schema;
            else
                addSchemaItem(list, *schema);
        }
        return aside;
    };
    const SetAside workingAside = fill(working, left_);
    const SetAside referenceAside = fill(reference, right_);

    // PUBLIC and SYS are fixed pairs, which can be neither removed nor renamed. One is created
    // even when a single side has the schema.
    AddMappedPair(workingAside.publicSchema, referenceAside.publicSchema, true, publicName());
    AddMappedPair(workingAside.sys, referenceAside.sys, true, sysName());
    // SYSTEM is paired automatically unless it is of a different kind in each database. In that
    // case both go to the lists and the user decides.
    if (workingAside.system != nullptr && referenceAside.system != nullptr &&
        workingAside.system->getType() != referenceAside.system->getType()) {
        addSchemaItem(left_, *workingAside.system);
        addSchemaItem(right_, *referenceAside.system);
    } else {
        // If one side lacks SYSTEM, the name passed here stands in for the missing schema. The
        // pair is not fixed, so it can be removed.
        AddMappedPair(workingAside.system, referenceAside.system, false, systemName());
    }

    // A sole core schema on each side is paired whatever the names are, so HR alone on the left
    // and HR_TEST alone on the right belong together. With two on either side this step is
    // skipped.
    auto isCore = [](const SchemaItem& item) { return item.schema->getType() == schema::Schema::kCore; };
    if (std::count_if(left_.begin(), left_.end(), isCore) == 1 &&
        std::count_if(right_.begin(), right_.end(), isCore) == 1) {
        ClearSelection(MappingList::Left);
        ClearSelection(MappingList::Right);
        std::find_if(left_.begin(), left_.end(), isCore)->selected = true;
        std::find_if(right_.begin(), right_.end(), isCore)->selected = true;
        MapSelection(false);
    }

    // Runs from the end because MapSelection erases the right item just paired. That shifts only
    // the items above the index, which have been visited already.
    for (int index = static_cast<int>(right_.size()) - 1; index >= 0; --index) {
        if (static_cast<std::size_t>(index) >= right_.size())
            continue;
        const schema::Schema* candidate = right_[index].schema;
        const auto match = std::find_if(left_.rbegin(), left_.rend(), [candidate](const SchemaItem& item) {
            return item.schema->getName() == candidate->getName();
        });
        // An equal name with a different kind is not paired automatically, since pairing different
        // kinds calls for the user's confirmation.
        if (match == left_.rend() || match->schema->getType() != candidate->getType())
            continue;
        // MapSelection works on the selected flags, so earlier selections must go before the two
        // matching items are marked.
        ClearSelection(MappingList::Left);
        ClearSelection(MappingList::Right);
        match->selected = true;
        right_[index].selected = true;
        MapSelection(false);
    }

    // With nothing left to pair on the working side and no core schema remaining on the right,
    // each reference schema is mapped to an assigned name. MapSelection takes its branch for an
    // empty left selection and removes the item, hence the loop from the end.
    if (left_.empty() && !right_.empty() && std::none_of(right_.begin(), right_.end(), isCore)) {
        for (int index = static_cast<int>(right_.size()) - 1; index >= 0; --index) {
            ClearSelection(MappingList::Right);
            right_[index].selected = true;
            MapSelection(false);
        }
    }
    sortLists();
}

// Adds a pair with its display text built in advance. Nothing is added if both schemas are null.
// The name stands for whichever side is missing.
void SchemaMappingModel::AddMappedPair(const schema::Schema* working, const schema::Schema* reference, bool fixed,
                                       const sql::Identifier& name)
{
    if (working == nullptr && reference == nullptr)
        return;
    // The pair is held by pointer, so its address stays the same when the list grows or other
    // items are erased. RenameTarget and RenamePair depend on that.
    auto pair = std::make_unique<MappedPair>(MappedPair{working, reference, name, fixed});
    std::wstring text = PairItemText(*pair);
    mapped_.push_back(PairItem{std::move(text), std::move(pair), false});
}

// Looks at the working side only: the names of mapped working schemas, the assigned names where
// there is none, and the schemas still in the left list.
bool SchemaMappingModel::IsWorkingNameInUse(const sql::Identifier& name) const
{
    for (const PairItem& item : mapped_) {
        const MappedPair& pair = *item.pair;
        if ((pair.working != nullptr ? pair.working->getName() : pair.name) == name)
            return true;
    }
    return std::any_of(left_.begin(), left_.end(),
                       [&name](const SchemaItem& item) { return item.schema->getName() == name; });
}

// Pairs the selected items. With a left item selected it makes one pair; without one, each
// selected right item is paired with an assigned working name. No selection on the right means
// nothing happens.
void SchemaMappingModel::MapSelection(bool confirm)
{
    const auto leftSelected =
        std::find_if(left_.begin(), left_.end(), [](const SchemaItem& item) { return item.selected; });
    const auto rightSelected =
        std::find_if(right_.begin(), right_.end(), [](const SchemaItem& item) { return item.selected; });
    if (rightSelected == right_.end())
        return;

    if (leftSelected == left_.end()) {
        std::vector<const schema::Schema*> chosen;
        for (const SchemaItem& item : right_)
            if (item.selected)
                chosen.push_back(item.schema);
        for (const schema::Schema* schema : chosen) {
            const std::wstring own = schema->getName().toString();
            sql::Identifier name(own);
            // The suffix is attached to the original name, not to the last attempt: if HR and HR1
            // are in use, the result is HR2. Each pair is added before the next name is chosen, so
            // names within one run differ too.
            for (unsigned suffix = 1; IsWorkingNameInUse(name); ++suffix)
                name = sql::Identifier(own + std::to_wstring(suffix));
            AddMappedPair(nullptr, schema, false, name);
        }
        std::erase_if(right_, [](const SchemaItem& item) { return item.selected; });
        return;
    }

    // The schema pointers are copied out because the erasing below invalidates the iterators.
    const schema::Schema* working = leftSelected->schema;
    const schema::Schema* reference = rightSelected->schema;
    if (confirm && working->getType() != reference->getType()) {
        const std::wstring question = L"You have mapped a \"" + typeText(working->getType()) + L"\" to a \"" +
                                      typeText(reference->getType()) + L"\". Are you sure you wish to do this?";
        // Anything but OK leaves the lists and the selection as they were.
        if (messages_.show(MessageType::Confirmation, question, mbOK | mbCancel | mbHelp, kHelpMapDifferentKinds) !=
            mbOK)
            return;
    }
    // Both schemas exist, so the name is not used: the display text and the mapping take the
    // schemas' own names.
    AddMappedPair(working, reference, false, sql::Identifier());
    // Only the two mapped items leave their lists; Add lets no second reference item be selected.
    left_.erase(
        std::find_if(left_.begin(), left_.end(), [working](const SchemaItem& i) { return i.schema == working; }));
    right_.erase(
        std::find_if(right_.begin(), right_.end(), [reference](const SchemaItem& i) { return i.schema == reference; }));
}

// Checks the selection before mapping and reports combinations that cannot be paired. Several
// right items are accepted only with no left item selected, since each then gets its own assigned
// name. True means the mapping was attempted, even if the user declined the confirmation.
bool SchemaMappingModel::btnAddSchemaMappingClick()
{
    const int leftCount = SelectedCount(MappingList::Left);
    const int rightCount = SelectedCount(MappingList::Right);
    if (leftCount > 0 && rightCount == 0) {
        messages_.show(MessageType::Error,
                       L"You must select an entry in your reference database to map to the selected entry in your "
                       L"working database.",
                       mbOK | mbHelp, kHelpMapNoReference);
        return false;
    }
    if (leftCount > 0 && rightCount > 1) {
        messages_.show(MessageType::Error,
                       L"You cannot map multiple entries in your reference database to a single entry in your "
                       L"working database.",
                       mbOK | mbHelp, kHelpMapSeveralReferences);
        return false;
    }
    // An empty selection is ignored without a message.
    if (leftCount == 0 && rightCount == 0)
        return false;
    MapSelection(true);
    return true;
}

// Dissolves the selected pairs and returns their schemas to the lists at their sorted places. An
// assigned name disappears with its pair. The result tells whether a pair was removed.
bool SchemaMappingModel::btnRemoveSchemaMappingClick()
{
    bool removed = false;
    for (PairItem& item : mapped_) {
        if (!item.selected)
            continue;
        // Clearing the flag keeps a fixed pair out of the erase below, which goes by the flag
        // alone.
        if (item.pair->fixed) {
            item.selected = false;
            continue;
        }
        if (item.pair->working != nullptr)
            addSchemaItem(left_, *item.pair->working);
        if (item.pair->reference != nullptr)
            addSchemaItem(right_, *item.pair->reference);
        removed = true;
    }
    // Erasing waits until the loop is done, because removing items inside it would invalidate the
    // iteration.
    if (removed)
        std::erase_if(mapped_, [](const PairItem& item) { return item.selected; });
    return removed;
}

// Adjusts the selection for a mouse press; a negative hit means no item was struck. The result is
// true for another button on an item, which selects it, and for the left button on empty space,
// which clears the list. A left press on an item returns false and does not select it here.
bool SchemaMappingModel::MouseDown(MappingList list, MappingMouseButton button, int hit)
{
    bool handled = false;
    if (button != MappingMouseButton::Left && hit >= 0) {
        Select(list, hit, true);
        handled = true;
    } else if (button == MappingMouseButton::Left && hit < 0) {
        ClearSelection(list);
        handled = true;
    }
    // Selections in the mapped list and in the two schema lists exclude each other, so a press in
    // one clears the other. This happens whether or not the press was handled.
    if (list == MappingList::Mapped) {
        ClearSelection(MappingList::Left);
        ClearSelection(MappingList::Right);
    } else {
        ClearSelection(MappingList::Mapped);
    }
    return handled;
}

// Works out which menu entries are enabled. Renaming needs exactly one selected pair, and that
// pair must be renamable. Removing is offered for a fixed pair too, although
// btnRemoveSchemaMappingClick then only deselects it.
MappedItemsMenu SchemaMappingModel::menuMappedItemsPopup() const
{
    MappedItemsMenu menu;
    const int selected = SelectedCount(MappingList::Mapped);
    menu.selectAll = !mapped_.empty();
    menu.remove = selected > 0;
    if (selected == 1) {
        const auto item =
            std::find_if(mapped_.begin(), mapped_.end(), [](const PairItem& pair) { return pair.selected; });
        menu.rename = isRenamable(*item->pair);
    }
    return menu;
}

// Clears the schema lists first, as MouseDown does for a press in the mapped list. Fixed pairs are
// selected as well.
void SchemaMappingModel::miSelectAll1Click()
{
    ClearSelection(MappingList::Left);
    ClearSelection(MappingList::Right);
    for (PairItem& item : mapped_)
        item.selected = true;
}

// Returns the one selected pair if it can be renamed. Without exactly one selection it returns
// null silently; for a pair that is not renamable it shows an error first. The model keeps
// ownership, so the pointer is valid only while the pair stays in the list.
MappedPair* SchemaMappingModel::RenameTarget()
{
    if (SelectedCount(MappingList::Mapped) != 1)
        return nullptr;
    const auto item = std::find_if(mapped_.begin(), mapped_.end(), [](const PairItem& pair) { return pair.selected; });
    if (!isRenamable(*item->pair)) {
        messages_.show(MessageType::Error, L"You cannot re-name this mapping.", mbOK | mbHelp, kHelpMapCannotRename);
        return nullptr;
    }
    return item->pair.get();
}

// Finds the pair by address, not by content, and does nothing if it is not in the list. The
// display text is cached in the item, so it must be rebuilt together with the name.
void SchemaMappingModel::RenamePair(const MappedPair& pair, const sql::Identifier& name)
{
    for (PairItem& item : mapped_) {
        if (item.pair.get() == &pair) {
            item.pair->name = name;
            item.text = PairItemText(*item.pair);
            return;
        }
    }
}

// Replaces the mappings in the options with the current pairs and logs each pair. Where a schema
// is missing, the assigned name takes its place.
void SchemaMappingModel::BuildSchemaMapping(delta::DeltaOptions& options, std::wostream& log) const
{
    options.clearSchemaMappings();
    int differing = 0;
    for (const PairItem& item : mapped_) {
        const MappedPair& pair = *item.pair;
        const sql::Identifier& working = pair.working != nullptr ? pair.working->getName() : pair.name;
        const sql::Identifier& reference = pair.reference != nullptr ? pair.reference->getName() : pair.name;
        if (working != reference)
            ++differing;
        options.addSchemaMapping(working, reference);
        log << working.toString() << L" <==> " << reference.toString() << L'\n';
    }
    // If each pair has the same name on both sides, the mappings say nothing and are dropped
    // again. HR to HR and SYS to SYS leave the options empty, while adding HR1 to HR2 keeps all
    // three. The log lists the pairs in either case.
    if (differing == 0)
        options.clearSchemaMappings();
}

// Empties the three lists and releases the pairs, so pointers from RenameTarget are no longer
// valid. Empty lists count as sorted, so later single additions are inserted in order.
void SchemaMappingModel::ResetSchemaMappings()
{
    left_.clear();
    right_.clear();
    mapped_.clear();
    sorted_ = true;
}

} // namespace orvo
