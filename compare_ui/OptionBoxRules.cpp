// The click rules of the compare options page and the enforcement of synchronisation-compatible options.
#include "compare_ui/OptionBoxRules.h"
#include "compare_ui/OptionBoxModel.h"

#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace orvo {
namespace {

using namespace option_rules;

bool is(const OptionBoxModel::Box& box, const wchar_t* name) noexcept
{
    return name != nullptr && box.name() == name;
}

} // namespace

// Passes the origin on unchanged, so each rule can tell which box started the run; a null origin
// changes the state without running the rule. The equality test ends a chain: a box already in the
// wanted state triggers nothing more.
void OptionBoxModel::SetCheckStateQuietly(Box& box, int state, Box* origin)
{
    if (box.state == state)
        return;
    changeState(box, state);
    if (origin != nullptr)
        runRule(box, *origin);
}

// A grayed parent has no single state to hand down and a disabled one does not drive, so both
// leave the children alone. Whether a child is enabled is not looked at.
void OptionBoxModel::PropagateCheckState(Box& origin, Box& parent, std::span<Box* const> children)
{
    if (!parent.enabled || parent.state == kGrayed)
        return;
    const int state = parent.state;
    for (Box* child : children)
        if (child != nullptr)
            SetCheckStateQuietly(*child, state, &origin);
}

// Null children are left out of the count, which is how callers drop hidden boxes; with none left
// the parent keeps its state. Of three children present, two checked give grayed and three give
// checked; one grayed child is enough to gray the parent.
void OptionBoxModel::AggregateCheckState(Box* origin, Box& parent, std::span<Box* const> children)
{
    int present = 0;
    int checked = 0;
    int grayed = 0;
    for (const Box* child : children) {
        if (child == nullptr)
            continue;
        ++present;
        checked += child->state == kChecked ? 1 : 0;
        grayed += child->state == kGrayed ? 1 : 0;
    }
    if (present == 0)
        return;
    const int state = grayed > 0 || (checked > 0 && checked < present) ? kGrayed
                      : checked == present                             ? kChecked
                                                                       : kUnchecked;
    SetCheckStateQuietly(parent, state, origin);
}

// Counts the grants boxes of included kinds, grayed ones among them. While cbGrants itself is
// driving, it returns at once, as a recount halfway through could gray the summary.
void OptionBoxModel::UpdateGrantsSummary(Box& origin)
{
    if (is(origin, L"cbGrants"))
        return;
    std::vector<Box*> children;
    for (const GrantBoxes& kind : kGrantBoxes)
        if (box(kind.include).state != kUnchecked)
            children.push_back(&box(kind.grants));
    // The null origin keeps the summary's own rule from running and pushing its state back onto
    // the kinds.
    AggregateCheckState(nullptr, box(L"cbGrants"), children);
}

// A kind counts only if it is included and its grants box is checked, which matches the rule that
// hides the other grant option boxes.
void OptionBoxModel::UpdateGrantOptionSummary(Box& origin)
{
    if (is(origin, L"cbGrants") || is(origin, L"cbGrantOption"))
        return;
    std::vector<Box*> children;
    for (const GrantBoxes& kind : kGrantBoxes)
        if (box(kind.include).state != kUnchecked && box(kind.grants).isChecked())
            children.push_back(&box(kind.grantOption));
    AggregateCheckState(nullptr, box(L"cbGrantOption"), children);
}

// One box per attribute is enough, because the rule shared by the four kinds recounts all of them.
// That rule ignores foreign origins, hence the box is passed as its own origin.
void OptionBoxModel::UpdateConstraintSummaries()
{
    for (const ConstraintAttribute& attribute : kConstraintAttributes) {
        Box& check = box(attribute.perKind[kCheckKind]);
        runRule(check, check);
    }
}

void OptionBoxModel::ShowStateImages()
{
    for (const IncludeBox& kind : kIncludeBoxes)
        tree_.setNodeStateImage(kind.node, box(kind.include).state != kUnchecked ? 2 : 1);
    tree_.setNodeStateImage(L"Constraints",
                            box(L"cbTables").isChecked() && box(L"cbConstraints").state != kUnchecked ? 2 : 1);
}

// A box holds one rule, so a second assignment replaces the first. The rules capture boxes and
// panels by reference, so these must stay in place for as long as a rule can run.
void OptionBoxModel::installRules()
{
    installKindRules();
    installPropertyRules();
    box(L"cbEnforceSyncOptions").rule = [this](Box&) { ApplySyncEnforcement(); };
}

// Links master, group box, include box and sub-kinds so that a click travels both up, by
// aggregating, and down, by propagating; the origin tells each rule which direction to skip.
// Clicking an include box sets its group box, which recounts the master, and then sets the
// sub-kinds.
void OptionBoxModel::installKindRules()
{
    for (const KindGroup& group : kKindGroups) {
        Box& master = box(group.master);
        std::vector<Box*> groupBoxes;
        for (std::size_t i = 0; i < group.count; ++i)
            groupBoxes.push_back(&box(group.groupBoxes[i]));
        master.rule = [this, &master, groupBoxes](Box& origin) { PropagateCheckState(origin, master, groupBoxes); };

        for (std::size_t i = 0; i < group.count; ++i) {
            Box& groupBox = box(group.groupBoxes[i]);
            Box& include = box(group.includeBoxes[i]);
            groupBox.rule = [this, &master, &groupBox, &include, groupBoxes](Box& origin) {
                // A master that is driving is not recounted. Otherwise the null origin stops it
                // from driving the other groups in turn.
                if (&origin != &master)
                    AggregateCheckState(nullptr, master, groupBoxes);
                if ((&origin == &master || &origin == &groupBox) && include.state != groupBox.state)
                    SetCheckStateQuietly(include, groupBox.state, &origin);
            };

            // Every include box named in kKindGroups needs a row in kIncludeBoxes, because the
            // iterator is used directly, here and later in the rule.
            const auto kind = std::find_if(kIncludeBoxes.begin(), kIncludeBoxes.end(),
                                           [&](const IncludeBox& desc) { return include.name() == desc.include; });
            std::vector<Box*> subKinds;
            for (std::size_t k = 0; k < kind->subKindCount; ++k)
                subKinds.push_back(&box(kind->subKinds[k]));
            Panel& propertyGroup = panel(kind->propertyGroup);
            include.rule = [this, &master, &groupBox, &include, &propertyGroup, kind, subKinds](Box& origin) {
                if (&origin != &master && &origin != &groupBox)
                    SetCheckStateQuietly(groupBox, include.state, &origin);
                // A run started by a sub-kind does not go back down, as the include box then only
                // sums up its sub-kinds.
                if (!subKinds.empty() && (&origin == &master || &origin == &groupBox || &origin == &include))
                    PropagateCheckState(origin, include, subKinds);
                tree_.setNodeStateImage(kind->node, include.state != kUnchecked ? 2 : 1);
                // Kinds with sub-kinds can be grayed by a partial choice and still keep their
                // panel; the others show it only while checked.
                setPanelShown(propertyGroup,
                              kind->showWhileIncluded ? include.state != kUnchecked : include.isChecked());
                if (kind->grants) {
                    UpdateGrantsSummary(origin);
                    UpdateGrantOptionSummary(origin);
                }
                if (is(include, L"cbTables")) {
                    Box& tableTriggers = box(L"cbTableTriggers");
                    setVisible(tableTriggers, include.isChecked());
                    // Showing or hiding this box changes what cbTriggers adds up, so its rule runs
                    // as if it had been clicked. If it was the only unchecked one of four counted
                    // boxes, hiding it turns cbTriggers from grayed to checked, three of three.
                    runRule(tableTriggers, tableTriggers);
                    tree_.setNodeStateImage(L"Constraints",
                                            include.isChecked() && box(L"cbConstraints").state != kUnchecked ? 2 : 1);
                } else if (is(include, L"cbViews")) {
                    Box& viewTriggers = box(L"cbViewTriggers");
                    setVisible(viewTriggers, include.isChecked());
                    runRule(viewTriggers, viewTriggers);
                }
            };

            for (Box* subKind : subKinds)
                subKind->rule = [this, &include, subKinds](Box& origin) {
                    if (std::find(subKinds.begin(), subKinds.end(), &origin) == subKinds.end())
                        return;
                    std::vector<Box*> counted;
                    for (Box* other : subKinds) {
                        const bool hideable = is(*other, L"cbTableTriggers") || is(*other, L"cbViewTriggers");
                        // Passed as null, a hidden trigger box no longer influences the state of
                        // cbTriggers.
                        counted.push_back(hideable && !other->visible ? nullptr : other);
                    }
                    // Unlike the grant summaries, this passes the origin on, so the include box
                    // runs its rule and carries the change up to the master.
                    AggregateCheckState(&origin, include, counted);
                };
        }
    }
}

void OptionBoxModel::installPropertyRules()
{
    // Grants.
    std::vector<Box*> grants;
    std::vector<Box*> grantOptions;
    for (const GrantBoxes& kind : kGrantBoxes) {
        Box& grant = box(kind.grants);
        Box& grantOption = box(kind.grantOption);
        grants.push_back(&grant);
        grantOptions.push_back(&grantOption);
        grant.rule = [this, &grant, &grantOption](Box& origin) {
            setVisible(grantOption, grant.isChecked());
            UpdateGrantsSummary(origin);
            UpdateGrantOptionSummary(origin);
        };
        grantOption.rule = [this](Box& origin) { UpdateGrantOptionSummary(origin); };
    }
    Box& grantsSummary = box(L"cbGrants");
    // Drives the grants boxes of all nine kinds, included or not, whereas the recount looks at
    // included kinds only.
    grantsSummary.rule = [this, &grantsSummary, grants](Box& origin) {
        PropagateCheckState(origin, grantsSummary, grants);
    };
    Box& grantOptionSummary = box(L"cbGrantOption");
    grantOptionSummary.rule = [this, &grantOptionSummary, grantOptions](Box& origin) {
        PropagateCheckState(origin, grantOptionSummary, grantOptions);
    };

    // Constraints.
    Box& constraints = box(L"cbConstraints");
    std::array<Box*, 4> kinds{};
    for (std::size_t k = 0; k < kinds.size(); ++k)
        kinds[k] = &box(kConstraintKindBoxes[k]);
    Box& notNulls = *kinds[0];
    constraints.rule = [this, &constraints, kinds](Box& origin) {
        if (&origin == &constraints) {
            // Not null, referential, unique, check: the order of the page's own rule.
            const std::array<Box*, 4> driven{kinds[0], kinds[3], kinds[2], kinds[1]};
            PropagateCheckState(origin, constraints, driven);
        }
        tree_.setNodeStateImage(L"Constraints",
                                box(L"cbTables").isChecked() && constraints.state != kUnchecked ? 2 : 1);
        setPanelShown(panel(L"pcConstraints"), constraints.state != kUnchecked);
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        Box& kind = *kinds[k];
        Panel& tab = panel(kConstraintKindTabs[k]);
        // A kind's own run recounts cbConstraints and picks the active tab; when cbConstraints
        // drives the kind, only the tab's visibility and the attribute summaries follow.
        kind.rule = [this, &kind, &tab, &constraints, &notNulls, kinds](Box& origin) {
            if (&origin == &kind) {
                std::array<Box*, 4> counted = kinds;
                // The not-null box is hidden while cbTabColumns is not checked, and then neither
                // counts nor shows its tab.
                if (!notNulls.visible)
                    counted[0] = nullptr;
                AggregateCheckState(&origin, constraints, counted);
            }
            const bool shown = kind.isChecked() && (&kind != &notNulls || notNulls.visible);
            setPanelShown(tab, shown);
            if (&origin == &kind)
                setActiveTab(shown ? tab : panel(L"tsConCommon"));
            // Has to come after setPanelShown, because the attribute rules count only the kinds
            // whose tab is shown.
            UpdateConstraintSummaries();
        };
    }
    Box& tabColumns = box(L"cbTabColumns");
    tabColumns.rule = [this, &tabColumns, &notNulls](Box&) {
        setPanelShown(panel(L"gbTabColumnProperties"), tabColumns.isChecked());
        setVisible(notNulls, tabColumns.isChecked());
        // Visibility is set first, since the not-null rule reads it to recount cbConstraints and
        // to show or hide its tab.
        runRule(notNulls, notNulls);
    };
    for (const ConstraintAttribute& attribute : kConstraintAttributes) {
        Box& summary = box(attribute.summary);
        std::array<Box*, 4> perKind{};
        for (std::size_t k = 0; k < perKind.size(); ++k)
            perKind[k] = &box(attribute.perKind[k]);
        // This copy is for driving alone: perKind still counts the not-null columns box. With all
        // four tabs shown, that box checked and the other three clear, a recount gives a grayed
        // summary.
        std::array<Box*, 4> driven = perKind;
        // The not-null columns box stays checked.
        if (is(summary, L"cbConColumns"))
            driven[0] = nullptr;
        summary.rule = [this, &summary, driven](Box& origin) { PropagateCheckState(origin, summary, driven); };
        for (Box* own : perKind)
            own->rule = [this, &summary, perKind](Box& origin) {
                if (std::find(perKind.begin(), perKind.end(), &origin) == perKind.end())
                    return;
                std::array<Box*, 4> counted{};
                for (std::size_t k = 0; k < perKind.size(); ++k)
                    counted[k] = panel(kConstraintKindTabs[k]).shown ? perKind[k] : nullptr;
                AggregateCheckState(nullptr, summary, counted);
            };
    }

    // Comments, analyzed and monitoring.
    for (const SummaryPair& pair : kSummaryPairs) {
        Box& summary = box(pair.summary);
        const std::array<Box*, 2> driven{&box(pair.driven[0]), &box(pair.driven[1])};
        // The summary drives its pair only when it started the run, and the pair recounts it with
        // a null origin, so neither direction sets off the other.
        summary.rule = [this, &summary, driven](Box& origin) {
            if (&origin == &summary)
                PropagateCheckState(origin, summary, driven);
        };
        for (Box* own : driven)
            own->rule = [this, &summary, driven](Box& origin) {
                if (&origin == driven[0] || &origin == driven[1])
                    AggregateCheckState(nullptr, summary, driven);
            };
    }

    // Boxes that show what belongs to them while checked; the layout closes the gaps of hidden rows.
    for (const ShowWhileChecked& show : kShowWhileChecked) {
        Box& owner = box(show.box);
        Panel* shownPanel = show.panel != nullptr ? &panel(show.panel) : nullptr;
        std::vector<Box*> shownBoxes;
        for (const wchar_t* name : show.boxes)
            if (name != nullptr)
                shownBoxes.push_back(&box(name));
        // A grayed owner counts as not checked and hides what belongs to it. Without a panel, only
        // the listed boxes are switched.
        owner.rule = [this, &owner, shownPanel, shownBoxes](Box&) {
            if (shownPanel != nullptr)
                setPanelShown(*shownPanel, owner.isChecked());
            for (Box* shown : shownBoxes)
                setVisible(*shown, owner.isChecked());
        };
    }
}

void OptionBoxModel::setForcedBoxesEnabled(bool enabled)
{
    setEnabled(box(kClustersBox), enabled);
    for (const wchar_t* name : kForcedCheckedBoxes)
        setEnabled(box(name), enabled);
    // These summaries drive forced boxes, and PropagateCheckState is stopped by a disabled parent
    // but not by a disabled child, so they are disabled too.
    for (const wchar_t* name : kEnforcementSummaryBoxes)
        setEnabled(box(name), enabled);
}

// Switching on keeps a snapshot of the page, then forces and disables the boxes; switching off
// enables them and puts back only the options they stand for.
void OptionBoxModel::ApplySyncEnforcement()
{
    std::unique_ptr<delta::CompareOptions>& snapshot = *snapshot_;
    if (box(L"cbEnforceSyncOptions").isChecked()) {
        // Taken before anything is forced and not replaced while it exists, since a repeated run
        // would record the forced values as the user's choice.
        if (!snapshot) {
            snapshot = std::make_unique<delta::CompareOptions>();
            ReadOptionsPage(*snapshot);
        }
        setState(box(kClustersBox), box(L"cbTables").isChecked() ? kChecked : kUnchecked);
        for (const wchar_t* name : kForcedCheckedBoxes)
            setState(box(name), kChecked);
        setForcedBoxesEnabled(false);
        return;
    }
    setForcedBoxesEnabled(true);
    if (snapshot) {
        delta::CompareOptions restored;
        // Starting from the current page keeps changes made to the other options while enforcement
        // was on.
        ReadOptionsPage(restored);
        CopyForcedOptions(*snapshot, restored);
        // Taken first: writing the page may run this rule again.
        const std::unique_ptr<delta::CompareOptions> before = std::move(snapshot);
        WriteOptionsPage(restored);
    }
}

// Goes from box names to option stems: a box may stand for two stems, a null stem is skipped, and
// every option with a matching stem is copied.
void OptionBoxModel::CopyForcedOptions(const delta::CompareOptions& from, delta::CompareOptions& to)
{
    const auto copy = [&](const wchar_t* stem) {
        if (stem == nullptr)
            return;
        for (const delta::CompareOptionDesc& option : delta::getCompareOptionDescs())
            if (std::wstring_view(option.stem) == stem)
                option.set(to, option.get(from));
    };
    for (const OptionControlDesc& control : getOptionControlDescs()) {
        const std::wstring_view name = control.name;
        if (name == kClustersBox ||
            std::find(kForcedCheckedBoxes.begin(), kForcedCheckedBoxes.end(), name) != kForcedCheckedBoxes.end()) {
            copy(control.value.stem);
            copy(control.value.alsoStem);
        }
    }
}

// While a snapshot exists, the forced boxes contribute the values they had before enforcement, not
// the ones the page shows.
void OptionBoxModel::GetOptionsToSave(delta::CompareOptions& options) const
{
    ReadOptionsPage(options);
    if (*snapshot_)
        CopyForcedOptions(**snapshot_, options);
}

} // namespace orvo
