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

void OptionBoxModel::SetCheckStateQuietly(Box& box, int state, Box* origin)
{
    if (box.state == state)
        return;
    changeState(box, state);
    if (origin != nullptr)
        runRule(box, *origin);
}

void OptionBoxModel::PropagateCheckState(Box& origin, Box& parent, std::span<Box* const> children)
{
    if (!parent.enabled || parent.state == kGrayed)
        return;
    const int state = parent.state;
    for (Box* child : children)
        if (child != nullptr)
            SetCheckStateQuietly(*child, state, &origin);
}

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

void OptionBoxModel::UpdateGrantsSummary(Box& origin)
{
    if (is(origin, L"cbGrants"))
        return;
    std::vector<Box*> children;
    for (const GrantBoxes& kind : kGrantBoxes)
        if (box(kind.include).state != kUnchecked)
            children.push_back(&box(kind.grants));
    AggregateCheckState(nullptr, box(L"cbGrants"), children);
}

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

void OptionBoxModel::UpdateConstraintSummaries()
{
    for (const ConstraintAttribute& attribute : kConstraintAttributes) {
        Box& check = box(attribute.perKind[kCheckKind]);
        runRule(check, check);
    }
}

} // namespace orvo
