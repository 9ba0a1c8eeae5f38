/*
 * Holds the compare options page as records built from the control and panel tables, and moves
 * them between the user's clicks and a CompareOptions. Clicks and programmatic sets both end in
 * changeState, which stores and reports the new value; runRule may then let the box's rule change
 * other boxes, whose rules can run in turn. Reading and writing options pair a main box with the
 * boxes that complete it by value kind and stem. Boxes and panels must be filled before rules are
 * installed or sub-options shown, since those steps look boxes up by name.
 */
#include "compare_ui/OptionBoxModel.h"

#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"
#include "foundation/transcode/LenientUtf8.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace orvo {
namespace {

const delta::CompareOptionDesc* findOption(const wchar_t* stem) noexcept
{
    // A control without a stem maps no option; the test must come first because a string view
    // cannot be built from a null pointer.
    if (stem == nullptr)
        return nullptr;
    for (const delta::CompareOptionDesc& desc : delta::getCompareOptionDescs())
        if (std::wstring_view(desc.stem) == stem)
            return &desc;
    return nullptr;
}

bool sameStem(const wchar_t* left, const wchar_t* right) noexcept
{
    // Two missing stems do not count as equal, so boxes that map nothing are not paired with each
    // other.
    return left != nullptr && right != nullptr && std::wstring_view(left) == right;
}

bool isRadio(const OptionControlDesc& desc) noexcept
{
    return desc.type == OptionControlType::RadioButton || desc.type == OptionControlType::RadioItem;
}

bool sameContainer(const OptionControlDesc& left, const OptionControlDesc& right) noexcept
{
    // Controls without a container form one group per page. If only one side has a container, the
    // pointer comparison is already false. Two named containers are compared by text alone,
    // without the page.
    if (left.container == nullptr || right.container == nullptr)
        return left.container == right.container && left.page == right.page;
    return std::wstring_view(left.container) == right.container;
}

[[noreturn]] void unknown(const char* what, std::wstring_view name)
{
    throw std::invalid_argument(std::string("No ") + what + " named " + transcode::toUtf8Lenient(name) +
                                " on the compare options page");
}

} // namespace

OptionBoxModel::OptionBoxModel()
{
    const auto controls = getOptionControlDescs();
    boxes_.reserve(controls.size());
    for (const OptionControlDesc& desc : controls) {
        // The record points at its table entry, so the table must outlive the model. The index
        // equals the position in boxes_, which the name map and the sibling search rely on.
        Box box{&desc, boxes_.size(), desc.initial, !desc.disabled, !desc.hidden, {}};
        box.option = findOption(desc.value.stem);
        box.alsoOption = findOption(desc.value.alsoStem);
        boxIndex_.emplace(desc.name, box.index);
        boxes_.push_back(std::move(box));
    }
    const auto panels = getOptionPanelDescs();
    panels_.reserve(panels.size());
    for (const OptionPanelDesc& desc : panels) {
        panelIndex_.emplace(desc.name, panels_.size());
        panels_.push_back(Panel{&desc, panels_.size(), desc.shown});
    }

    // The sub-options of a code comparison mode are shown only while their mode is selected.
    for (const Box& radio : boxes_)
        if (radio.desc->value.kind == OptionValueKind::CodeCompareMode) {
            const int mode = radio.desc->value.arg;
            // The rule captures this model's address, so it is valid only for this instance. It
            // ignores the origin, as the mode alone decides what is shown.
            boxes_[radio.index].rule = [this, mode](Box&) { showCodeCompareOptions(mode); };
        }
    // Initial states are copied from the table without running a rule, so the visibility that fits
    // the preselected mode has to be applied here once.
    for (const Box& radio : boxes_)
        if (radio.desc->value.kind == OptionValueKind::CodeCompareMode && radio.isChecked())
            showCodeCompareOptions(radio.desc->value.arg);
    installRules();
}

OptionBoxModel::~OptionBoxModel() = default;

OptionBoxModel::Box* OptionBoxModel::findBox(std::wstring_view name) noexcept
{
    const auto found = boxIndex_.find(name);
    return found == boxIndex_.end() ? nullptr : &boxes_[found->second];
}

const OptionBoxModel::Box* OptionBoxModel::findBox(std::wstring_view name) const noexcept
{
    const auto found = boxIndex_.find(name);
    return found == boxIndex_.end() ? nullptr : &boxes_[found->second];
}

OptionBoxModel::Box& OptionBoxModel::box(std::wstring_view name)
{
    if (Box* found = findBox(name))
        return *found;
    unknown("box", name);
}

const OptionBoxModel::Box& OptionBoxModel::box(std::wstring_view name) const
{
    if (const Box* found = findBox(name))
        return *found;
    unknown("box", name);
}

OptionBoxModel::Panel& OptionBoxModel::panel(std::wstring_view name)
{
    const auto found = panelIndex_.find(name);
    if (found == panelIndex_.end())
        unknown("panel", name);
    return panels_[found->second];
}

const OptionBoxModel::Panel& OptionBoxModel::panel(std::wstring_view name) const
{
    const auto found = panelIndex_.find(name);
    if (found == panelIndex_.end())
        unknown("panel", name);
    return panels_[found->second];
}

void OptionBoxModel::notify(const Box& box)
{
    if (onBoxChanged)
        onBoxChanged(box);
}

void OptionBoxModel::runRule(Box& box, Box& origin)
{
    // Assigning to box.rule during the call would destroy the function being executed; the local
    // copy keeps it alive until it returns.
    if (box.rule) {
        // A copy, so that a rule may replace rules while it runs.
        const ClickRule rule = box.rule;
#ifndef NDEBUG
        // The depth counts nested rules across all boxes. With 64 already running, the next one
        // aborts and names its box, which turns an endless chain into a readable message before
        // the stack runs out.
        constexpr int kMaxRuleDepth = 64;
        if (ruleDepth_ >= kMaxRuleDepth) {
            std::fprintf(stderr, "The rules of the compare options page loop at %s\n",
                         transcode::toUtf8Lenient(box.name()).c_str());
            std::abort();
        }
#endif
        ++ruleDepth_;
        // The counter must drop on an exception too, or each throwing rule would permanently use
        // up one level of the debug limit.
        try {
            rule(origin);
        } catch (...) {
            --ruleDepth_;
            throw;
        }
        --ruleDepth_;
    }
}

void OptionBoxModel::changeState(Box& box, int state)
{
    if (box.state == state)
        return;
    box.state = state;
    notify(box);
}

void OptionBoxModel::setState(Box& box, int state)
{
    // Giving a radio button any state but checked only stores and reports it: no sibling is
    // selected instead and no rule runs, so the group may end up with nothing selected.
    if (isRadio(*box.desc)) {
        if (state == kChecked)
            select(box);
        else
            changeState(box, state);
        return;
    }
    // changeState makes the same test, but it cannot stop the rule below. Returning here lets
    // rules that set each other's boxes come to rest once the states agree.
    if (box.state == state)
        return;
    changeState(box, state);
    runRule(box, box);
}

void OptionBoxModel::click(Box& box)
{
    if (!box.enabled)
        return;
    if (isRadio(*box.desc)) {
        select(box);
        return;
    }
    // A radio group's own box is neither a radio nor a check box, so clicking it does nothing; its
    // items take the clicks.
    if (box.desc->type != OptionControlType::CheckBox)
        return;
    // This step always changes the state, so the rule can run without a further test: 1 becomes 0,
    // while 0 and grayed 2 become 1.
    changeState(box, box.state == kChecked ? kUnchecked : kChecked);
    runRule(box, box);
}

std::vector<OptionBoxModel::Box*> OptionBoxModel::radioSiblings(const Box& radio)
{
    std::vector<Box*> siblings;
    // The type must match as well as the container, so a plain radio button and a radio-group item
    // do not unselect each other.
    for (Box& other : boxes_)
        if (other.index != radio.index && other.desc->type == radio.desc->type &&
            sameContainer(*other.desc, *radio.desc))
            siblings.push_back(&other);
    return siblings;
}

void OptionBoxModel::select(Box& radio)
{
    if (radio.state == kChecked)
        return;
    // Siblings are cleared before the new button is checked, so a listener may briefly see none
    // selected but not the old and new one together. Their rules do not run; only the selected
    // button's rule does, once the group is settled.
    for (Box* sibling : radioSiblings(radio))
        changeState(*sibling, kUnchecked);
    changeState(radio, kChecked);
    runRule(radio, radio);
}

void OptionBoxModel::setEnabled(Box& box, bool enabled)
{
    if (box.enabled == enabled)
        return;
    box.enabled = enabled;
    notify(box);
}

void OptionBoxModel::setVisible(Box& box, bool visible)
{
    if (box.visible == visible)
        return;
    box.visible = visible;
    notify(box);
}

void OptionBoxModel::setPanelShown(Panel& panel, bool shown)
{
    if (panel.shown == shown)
        return;
    panel.shown = shown;
    if (onPanelChanged)
        onPanelChanged(panel);
}

void OptionBoxModel::setActiveTab(Panel& tab)
{
    if (tab.desc->type != OptionPanelType::Tab || tab.desc->container == nullptr)
        return;
    // The current tab is stored under the index of its page control, found by name; a container
    // that names no panel makes panel() throw.
    const std::size_t control = panel(tab.desc->container).index;
    const auto found = activeTabs_.find(control);
    // Before the first call there is no entry, so activating even the tab already showing is
    // recorded and reported once.
    if (found != activeTabs_.end() && found->second == tab.index)
        return;
    activeTabs_[control] = tab.index;
    if (onActiveTabChanged)
        onActiveTabChanged(tab);
}

const OptionBoxModel::Panel* OptionBoxModel::activeTab(const Panel& tabControl) const noexcept
{
    const auto found = activeTabs_.find(tabControl.index);
    return found == activeTabs_.end() ? nullptr : &panels_[found->second];
}

int OptionBoxModel::radioGroupIndex(const Box& group) const noexcept
{
    // Counts the group's items in table order up to the checked one: if the third item is checked,
    // two are passed and the result is 2.
    int item = 0;
    for (const Box& other : boxes_) {
        if (other.desc->type != OptionControlType::RadioItem || other.desc->container == nullptr ||
            group.name() != other.desc->container)
            continue;
        if (other.isChecked())
            return item;
        ++item;
    }
    return -1;
}

void OptionBoxModel::showCodeCompareOptions(int mode)
{
    // Mode 1 shows the first three boxes, mode 2 only the last, and any other mode hides all four.
    // Check states are kept, and ReadOptionsPage reads hidden boxes as well.
    setVisible(box(L"cbIgnoreCaseInCode"), mode == 1);
    setVisible(box(L"cbIgnoreBlankLinesInCode"), mode == 1);
    setVisible(box(L"rgSpacesInCode"), mode == 1);
    setVisible(box(L"cbIgnoreCommentsInSQL"), mode == 2);
}

OptionBoxModel::NodeSelection OptionBoxModel::selectTreeNode(int node) const
{
    const auto& nodes = tree_.nodes();
    if (node < 0 || static_cast<std::size_t>(node) >= nodes.size())
        return {NodeAction::KeepPage, OptionsPageId::CommonProperties};
    // Node and page are matched by caption text, not by position, so a node's text must equal its
    // page's caption exactly to open it.
    const std::wstring_view text = nodes[static_cast<std::size_t>(node)].text;
    for (int page = 0; page < kOptionsPageCount; ++page) {
        const auto id = static_cast<OptionsPageId>(page);
        if (text != optionsPageCaption(id))
            continue;
        if (id == OptionsPageId::Constraints && !box(L"cbTables").isChecked())
            return {NodeAction::RefuseConstraints, id};
        return {NodeAction::ShowPage, id};
    }
    return {NodeAction::KeepPage, OptionsPageId::CommonProperties};
}

const OptionBoxModel::Box* OptionBoxModel::valueBox(OptionValueKind kind, const wchar_t* stem) const noexcept
{
    // The first match in table order wins, and a null stem finds nothing.
    for (const Box& other : boxes_)
        if (other.desc->value.kind == kind && sameStem(other.desc->value.stem, stem))
            return &other;
    return nullptr;
}

void OptionBoxModel::ReadOptionsPage(delta::CompareOptions& options) const
{
    // A completing box missing from the page counts as unchecked.
    const auto checked = [](const Box* box) { return box != nullptr && box->isChecked(); };
    for (const Box& box : boxes_) {
        if (box.option == nullptr)
            continue;
        const OptionValueDesc& value = box.desc->value;
        switch (value.kind) {
        case OptionValueKind::None:
        case OptionValueKind::GrantOption:
        case OptionValueKind::ConstraintOrphans:
        case OptionValueKind::IndexOrphans:
        case OptionValueKind::BitSetBit:
            // Read with the box they complete.
            break;
        case OptionValueKind::Flag:
        case OptionValueKind::NegatedFlag:
            // isChecked accepts only state 1, so a grayed box is read as 0 here.
            box.option->set(options, box.isChecked() ? 1 : 0);
            break;
        case OptionValueKind::Grants:
            // Three values carry two boxes: 0 when Grants is unchecked, whatever the grant option
            // says, 1 when both are checked, and -1 for grants without the grant option.
            box.option->set(options, !box.isChecked()                                              ? 0
                                     : checked(valueBox(OptionValueKind::GrantOption, value.stem)) ? 1
                                                                                                   : -1);
            break;
        case OptionValueKind::ConstraintInclude:
        case OptionValueKind::TableIndexes: {
            const OptionValueKind orphans = value.kind == OptionValueKind::TableIndexes
                                                ? OptionValueKind::IndexOrphans
                                                : OptionValueKind::ConstraintOrphans;
            // Unchecked gives 0, checked gives 1, and checked together with its orphans box gives
            // 2. The second option, where there is one, receives only the plain 0 or 1.
            box.option->set(options, !box.isChecked() ? 0 : checked(valueBox(orphans, value.stem)) ? 2 : 1);
            if (box.alsoOption != nullptr)
                box.alsoOption->set(options, box.isChecked() ? 1 : 0);
            break;
        }
        case OptionValueKind::BitSetMaster: {
            // Checked bit boxes with the master's stem are combined: arguments 1 and 4 give 5. An
            // unchecked master writes 0 whatever its bits show.
            int bits = 0;
            if (box.isChecked())
                for (const Box& bit : boxes_)
                    if (bit.desc->value.kind == OptionValueKind::BitSetBit &&
                        sameStem(bit.desc->value.stem, value.stem) && bit.isChecked())
                        bits |= bit.desc->value.arg;
            box.option->set(options, bits);
            break;
        }
        case OptionValueKind::CodeCompareMode:
            // The first mode button reads the mode for all three.
            if (value.arg == 0) {
                const Box* inexact = nullptr;
                for (const Box& other : boxes_)
                    if (other.desc->value.kind == OptionValueKind::CodeCompareMode && other.desc->value.arg == 1)
                        inexact = &other;
                // Exact mode gives 0, otherwise the button with argument 1 gives 1, and anything
                // else gives 2, including no selection at all.
                box.option->set(options, box.isChecked() ? 0 : checked(inexact) ? 1 : 2);
            }
            break;
        case OptionValueKind::CodeCompareSpaces: {
            const int item = radioGroupIndex(box);
            // With no item selected the index is -1, which is stored as 0.
            box.option->set(options, item >= 0 && item <= 2 ? item : 0);
            break;
        }
        }
    }
}

void OptionBoxModel::WriteOptionsPage(const delta::CompareOptions& options)
{
    for (Box& box : boxes_) {
        if (box.option == nullptr)
            continue;
        const OptionValueDesc& value = box.desc->value;
        // The value comes from the options rather than the page, so a box changed by an earlier
        // box's rule is still set to its own value when its turn comes. A box already passed is
        // not visited again.
        const int setting = box.option->get(options);
        const auto put = [this, &box](bool on) { setState(box, on ? kChecked : kUnchecked); };
        switch (value.kind) {
        case OptionValueKind::None:
            break;
        case OptionValueKind::Flag:
        case OptionValueKind::NegatedFlag:
        case OptionValueKind::Grants:
        case OptionValueKind::ConstraintInclude:
        case OptionValueKind::TableIndexes:
        case OptionValueKind::BitSetMaster:
            put(setting != 0);
            break;
        case OptionValueKind::GrantOption:
            // Mirrors the reading side: -1 checks the Grants box but not this one, while 1 checks
            // both.
            put(setting > 0);
            break;
        case OptionValueKind::ConstraintOrphans:
        case OptionValueKind::IndexOrphans:
            // A setting of 1 checks only the main box; 2 checks this one too.
            put(setting == 2);
            break;
        case OptionValueKind::BitSetBit:
            // With a setting of 5, the box with argument 4 is checked and the one with argument 2
            // is not.
            put((setting & value.arg) != 0);
            break;
        case OptionValueKind::CodeCompareMode:
            // Only the matching button acts, since selecting it clears the others. A setting that
            // matches no button leaves the selection unchanged.
            if (setting == value.arg)
                select(box);
            break;
        case OptionValueKind::CodeCompareSpaces: {
            const std::size_t item = setting >= 0 && setting <= 2 ? static_cast<std::size_t>(setting) : 0;
            std::size_t seen = 0;
            // The counter stands last in the condition, so it advances only for items of this
            // group. A setting of 2 passes over two items and selects the third; a setting outside
            // 0 to 2 selects the first.
            for (Box& other : boxes_)
                if (other.desc->type == OptionControlType::RadioItem && other.desc->container != nullptr &&
                    box.name() == other.desc->container && seen++ == item) {
                    select(other);
                    break;
                }
            break;
        }
        }
    }
}

} // namespace orvo
