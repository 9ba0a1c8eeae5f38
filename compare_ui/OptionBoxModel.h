// The state of the compare options page without widgets: one record per box, the panels, the tree, and the
// conversions between the page and a CompareOptions.
#pragma once

#include "compare_ui/CompareOptionsPageTable.h"
#include "compare_ui/CompareOptionsTree.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::delta {
class CompareOptions;
struct CompareOptionDesc;
} // namespace orvo::delta

namespace orvo {

class OptionBoxModel {
public:
    static constexpr int kUnchecked = 0;
    static constexpr int kChecked = 1;
    static constexpr int kGrayed = 2;

    struct Box;
    /// A box's click rule, run with the box from which the change started.
    using ClickRule = std::function<void(Box& origin)>;

    /// A check box, radio button, radio group or radio-group item.
    struct Box {
        const OptionControlDesc* desc;
        std::size_t index;
        /// 0 unchecked, 1 checked (a radio button: selected), 2 grayed.
        int state;
        bool enabled;
        bool visible;
        /// Empty: the box has no rule.
        ClickRule rule;
        /// The options the box maps; null when it maps none.
        const delta::CompareOptionDesc* option = nullptr;
        const delta::CompareOptionDesc* alsoOption = nullptr;

        std::wstring_view name() const noexcept { return desc->name; }
        bool isChecked() const noexcept { return state == kChecked; }
    };

    struct Panel {
        const OptionPanelDesc* desc;
        std::size_t index;
        bool shown;
    };

    enum class NodeAction {
        /// Show the notebook page `page`.
        ShowPage,
        /// Leave the page shown as it is.
        KeepPage,
        /// Constraints without tables: show `kConstraintsNeedTables` and select the first node.
        RefuseConstraints,
    };
    struct NodeSelection {
        NodeAction action;
        OptionsPageId page;
    };

    static constexpr const wchar_t* kConstraintsNeedTables =
        L"You must select tables in order to compare table constraints.";

    /// Every box and panel in its initial state; the code comparison sub-options as the exact mode shows them.
    OptionBoxModel();
    ~OptionBoxModel();
    OptionBoxModel(const OptionBoxModel&) = delete;
    OptionBoxModel& operator=(const OptionBoxModel&) = delete;

    std::vector<Box>& boxes() noexcept { return boxes_; }
    const std::vector<Box>& boxes() const noexcept { return boxes_; }
    std::vector<Panel>& panels() noexcept { return panels_; }
    const std::vector<Panel>& panels() const noexcept { return panels_; }
    CompareOptionsTree& tree() noexcept { return tree_; }
    const CompareOptionsTree& tree() const noexcept { return tree_; }

    /// Null when no box has that name.
    Box* findBox(std::wstring_view name) noexcept;
    const Box* findBox(std::wstring_view name) const noexcept;
    /// Throws std::invalid_argument naming the box when there is none.
    Box& box(std::wstring_view name);
    const Box& box(std::wstring_view name) const;
    Panel& panel(std::wstring_view name);
    const Panel& panel(std::wstring_view name) const;

    /// Runs the box's rule, if it has one, with the origin.
    void runRule(Box& box, Box& origin);
    /// A state set by the program: when it changes, the box's rule runs with the box as origin. A radio
    /// button or item given 1 is selected (`select`).
    void setState(Box& box, int state);
    /// Changes the state without running any rule.
    void changeState(Box& box, int state);
    /// The user's click: a radio button or item is selected; a check box goes from checked to unchecked and
    /// otherwise to checked, never to grayed; then its rule runs with itself as origin. A disabled box ignores it.
    void click(Box& box);
    /// Selects a radio button or item and unselects the others of its group; when it was not selected, its rule
    /// runs with itself as origin.
    void select(Box& radio);
    void setEnabled(Box& box, bool enabled);
    void setVisible(Box& box, bool visible);

    void setPanelShown(Panel& panel, bool shown);
    /// Makes the tab the current tab of its page control.
    void setActiveTab(Panel& tab);
    /// The current tab of a page control; null before any tab was made current (the first tab shows).
    const Panel* activeTab(const Panel& tabControl) const noexcept;

    /// The selected item of a radio group, -1 when none.
    int radioGroupIndex(const Box& group) const noexcept;

    /// What selecting the tree node of that index does.
    NodeSelection selectTreeNode(int node) const;

    /// Fills every option from the page.
    void ReadOptionsPage(delta::CompareOptions& options) const;
    /// Puts the options on the page in table order, beginning with `cbEnforceSyncOptions`; every box whose
    /// state changes runs its rule.
    void WriteOptionsPage(const delta::CompareOptions& options);

    /// Gives the box the state without running its rule for that change; then, when the state changed and an
    /// origin is given, runs the box's rule with that origin.
    void SetCheckStateQuietly(Box& box, int state, Box* origin);
    /// From an enabled parent that is not grayed, sets every present child quietly to the parent's state.
    void PropagateCheckState(Box& origin, Box& parent, std::span<Box* const> children);
    /// Sets the parent quietly to the summary of the present children: grayed when any is grayed or some but
    /// not all are checked. Without a present child the parent stays as it is.
    void AggregateCheckState(Box* origin, Box& parent, std::span<Box* const> children);
    /// `cbGrants` over the Grants boxes of the included kinds; nothing when the origin is `cbGrants`.
    void UpdateGrantsSummary(Box& origin);
    /// `cbGrantOption` over the Grant Option boxes of the included kinds whose Grants box is checked.
    void UpdateGrantOptionSummary(Box& origin);
    /// Runs the rule of each attribute's box on the "Check" tab, which aggregates the attribute's summary.
    void UpdateConstraintSummaries();
    /// Gives each kind's tree node the state image its box's rule gives it, so that a page whose rules never ran
    /// shows its unchecked kinds too.
    void ShowStateImages();

    /// The rule of `cbEnforceSyncOptions`: while it is checked, snapshots the page once and forces and disables
    /// the boxes synchronisation needs; when it is not, restores the forced options from the snapshot.
    void ApplySyncEnforcement();
    /// The snapshot the enforcement keeps; by default the model's own.
    void bindEnforcementSnapshot(std::unique_ptr<delta::CompareOptions>& snapshot) noexcept { snapshot_ = &snapshot; }
    const delta::CompareOptions* enforcementSnapshot() const noexcept { return snapshot_->get(); }
    /// The options to save: the page, with the snapshot's values of the forced options when there is one.
    void GetOptionsToSave(delta::CompareOptions& options) const;
    /// Copies the options of the forced boxes.
    static void CopyForcedOptions(const delta::CompareOptions& from, delta::CompareOptions& to);

    /// Called after a box's state, enabled or visible flag changed.
    std::function<void(const Box&)> onBoxChanged;
    /// Called after a panel was shown or hidden.
    std::function<void(const Panel&)> onPanelChanged;
    /// Called after a page control's current tab changed; with the new tab.
    std::function<void(const Panel&)> onActiveTabChanged;

private:
    /// The box of that value kind mapping the stem, null when none.
    const Box* valueBox(OptionValueKind kind, const wchar_t* stem) const noexcept;
    std::vector<Box*> radioSiblings(const Box& radio);
    void showCodeCompareOptions(int mode);
    void notify(const Box& box);
    void installRules();
    void installKindRules();
    void installPropertyRules();
    void setForcedBoxesEnabled(bool enabled);

    std::vector<Box> boxes_;
    std::vector<Panel> panels_;
    std::map<std::wstring, std::size_t, std::less<>> boxIndex_;
    std::map<std::wstring, std::size_t, std::less<>> panelIndex_;
    /// Page control index to the index of its current tab.
    std::map<std::size_t, std::size_t> activeTabs_;
    CompareOptionsTree tree_;
    std::unique_ptr<delta::CompareOptions> ownSnapshot_;
    std::unique_ptr<delta::CompareOptions>* snapshot_ = &ownSnapshot_;
    /// Nesting of running rules; a debug build stops when a chain of rules does not end.
    int ruleDepth_ = 0;
};

} // namespace orvo
