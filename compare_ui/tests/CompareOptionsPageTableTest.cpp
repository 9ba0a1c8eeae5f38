// The page table against the compare settings: every setting has its control, every name is one control's.
#include "compare_ui/CompareOptionsPageTable.h"
#include "delta/CompareOptionDesc.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using orvo::OptionControlDesc;
using orvo::OptionValueKind;
using orvo::delta::CompareOptionKind;

/// The setting kind a control's value kind must map.
bool fits(const OptionControlDesc& control, const orvo::delta::CompareOptionDesc& option)
{
    // Kinds are listed without a default, so a compiler that warns on unhandled enumerators points
    // out a new one here.
    switch (control.value.kind) {
    case OptionValueKind::Flag:
        // Polarity must agree on both sides: a Flag control on an inverted setting fails, as does
        // a NegatedFlag control on a plain one.
        return option.kind == CompareOptionKind::Flag && !option.inverted;
    case OptionValueKind::NegatedFlag:
        return option.kind == CompareOptionKind::Flag && option.inverted;
    case OptionValueKind::Grants:
    // Two controls, the grants box and its grant option box, are folded into one setting of kind
    // Grants. The constraint and index pairs below work the same way.
    case OptionValueKind::GrantOption:
        return option.kind == CompareOptionKind::Grants;
    case OptionValueKind::ConstraintInclude:
    case OptionValueKind::ConstraintOrphans:
        return option.kind == CompareOptionKind::Level;
    case OptionValueKind::TableIndexes:
    case OptionValueKind::IndexOrphans:
        return option.kind == CompareOptionKind::TableIndexes;
    case OptionValueKind::BitSetMaster:
    case OptionValueKind::BitSetBit:
        // Either bit set setting passes here, since the control kind does not tell them apart; the
        // bit masks per stem are checked in the last test.
        return option.kind == CompareOptionKind::Storage || option.kind == CompareOptionKind::BlockAttributes;
    case OptionValueKind::CodeCompareMode:
        return option.kind == CompareOptionKind::Mode;
    case OptionValueKind::CodeCompareSpaces:
        return option.kind == CompareOptionKind::Spaces;
    case OptionValueKind::None:
        return false;
    }
    // Reached only by a value outside the listed kinds, which then counts as a mismatch.
    return false;
}

// Checks both directions: each control with a value must name a known setting of a fitting kind,
// and afterwards each setting must have been named by some control.
TEST(CompareOptionsPageTable, reachesEverySettingThroughControlsOfTheMatchingKind)
{
    // The map keeps pointers to the descriptions, so these must outlive the loop that collects
    // them.
    std::map<std::wstring, const orvo::delta::CompareOptionDesc*> options;
    for (const auto& desc : orvo::delta::getCompareOptionDescs())
        options.emplace(desc.stem, &desc);

    std::set<std::wstring> reached;
    std::map<std::wstring, std::wstring> plainFlagOwner;
    for (const OptionControlDesc& control : orvo::getOptionControlDescs()) {
        // A control that holds no setting must leave its stem null, so a forgotten kind shows up
        // as a stem without a use.
        if (control.value.kind == OptionValueKind::None) {
            EXPECT_EQ(control.value.stem, nullptr) << control.name;
            continue;
        }
        // Asserted rather than expected, because the next line builds a string from the pointer.
        ASSERT_NE(control.value.stem, nullptr) << control.name;
        const auto found = options.find(control.value.stem);
        ASSERT_NE(found, options.end()) << control.name << " maps the unknown " << control.value.stem;
        EXPECT_TRUE(fits(control, *found->second)) << control.name;
        reached.insert(control.value.stem);
        // Only plain flags need a single owner; grants, levels and bit sets share a stem between
        // several controls by design.
        if (control.value.kind == OptionValueKind::Flag || control.value.kind == OptionValueKind::NegatedFlag) {
            // On a duplicate, emplace keeps the first entry, so owner still names the earlier
            // control for the message.
            const auto [owner, fresh] = plainFlagOwner.emplace(control.value.stem, control.name);
            EXPECT_TRUE(fresh) << control.name << " and " << owner->second << " both map " << control.value.stem;
        }
        // The second stem of a control is checked for existence and counted as reached, but its
        // kind is not compared.
        if (control.value.alsoStem != nullptr) {
            ASSERT_TRUE(options.contains(control.value.alsoStem)) << control.name;
            reached.insert(control.value.alsoStem);
        }
    }
    for (const auto& [stem, option] : options)
        EXPECT_TRUE(reached.contains(stem)) << "no control maps " << stem;
    EXPECT_EQ(std::wstring(orvo::getOptionControlDescs().front().name), L"cbEnforceSyncOptions");
}

TEST(CompareOptionsPageTable, namesEachControlAndPanelOnceAndPlacesItInAPanelOfItsPage)
{
    // Maps each possible container to its page. Panels enter in table order, so a panel listed
    // before its container fails the lookup.
    std::map<std::wstring, orvo::OptionsPageId> containers;
    std::set<std::wstring> names;
    for (const auto& panel : orvo::getOptionPanelDescs()) {
        EXPECT_TRUE(names.insert(panel.name).second) << panel.name;
        if (panel.container != nullptr) {
            const auto parent = containers.find(panel.container);
            ASSERT_NE(parent, containers.end()) << panel.name << " comes before its container";
            EXPECT_EQ(parent->second, panel.page) << panel.name;
        }
        // Comparing the two truth values checks both ways: a Tab without these marks fails, and so
        // does another panel type that has them all.
        EXPECT_EQ(panel.type == orvo::OptionPanelType::Tab,
                  panel.container != nullptr && panel.caption != nullptr && std::wstring(panel.name).starts_with(L"ts"))
            << panel.name;
        // Added after the lookup above, so a panel cannot pass as its own container.
        containers.emplace(panel.name, panel.page);
    }
    // Radio groups hold their items and are containers too. They are gathered before the controls
    // are checked, so an item may precede its group.
    for (const auto& control : orvo::getOptionControlDescs())
        if (control.type == orvo::OptionControlType::RadioGroup)
            containers.emplace(control.name, control.page);

    std::set<std::tuple<std::wstring, int, int>> cells;
    for (const auto& control : orvo::getOptionControlDescs()) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        const std::wstring container = control.container == nullptr ? L"page " : control.container;
        if (control.container != nullptr) {
            const auto found = containers.find(control.container);
            ASSERT_NE(found, containers.end()) << control.name;
            EXPECT_EQ(found->second, control.page) << control.name;
        }
        // A control placed directly on page 3 gets the key "page 3"; the page number keeps equal
        // rows and columns of different pages apart.
        const auto pageKey = container + std::to_wstring(static_cast<int>(control.page));
        EXPECT_TRUE(cells.emplace(pageKey, control.row, control.column).second)
            << control.name << " shares its place with another control";
    }
}

TEST(CompareOptionsPageTable, pairsEveryCombinedControlWithItsPartner)
{
    const auto controls = orvo::getOptionControlDescs();
    const auto count = [&controls](OptionValueKind kind, const wchar_t* stem) {
        int found = 0;
        // The kind is compared first, so the null stem of a control without a value is never
        // turned into a string.
        for (const auto& control : controls)
            if (control.value.kind == kind && std::wstring(control.value.stem) == stem)
                ++found;
        return found;
    };
    std::map<std::wstring, int> bits;
    for (const auto& control : controls) {
        switch (control.value.kind) {
        case OptionValueKind::Grants:
            EXPECT_EQ(count(OptionValueKind::GrantOption, control.value.stem), 1) << control.name;
            break;
        case OptionValueKind::ConstraintInclude:
            EXPECT_EQ(count(OptionValueKind::ConstraintOrphans, control.value.stem), 1) << control.name;
            break;
        case OptionValueKind::TableIndexes:
            EXPECT_EQ(count(OptionValueKind::IndexOrphans, control.value.stem), 1) << control.name;
            break;
        case OptionValueKind::BitSetMaster:
            // The count includes the control itself, so 1 means that no second master shares the
            // stem.
            EXPECT_EQ(count(OptionValueKind::BitSetMaster, control.value.stem), 1) << control.name;
            break;
        case OptionValueKind::BitSetBit: {
            // A new stem starts at 0. Arguments 1 and 2 take it to 1 and then 3; another 2 would
            // give 3 & 2 = 2 and fail the overlap check.
            int& seen = bits[control.value.stem];
            EXPECT_EQ(seen & control.value.arg, 0) << control.name;
            seen |= control.value.arg;
            EXPECT_EQ(count(OptionValueKind::BitSetMaster, control.value.stem), 1) << control.name;
            break;
        }
        default:
            break;
        }
    }
    // With overlaps refused above, a full mask means that each of the low eight bits belongs to
    // exactly one control; for the block attributes it is the low four.
    EXPECT_EQ(bits[L"PhysicalStorage"], 0xFF);
    EXPECT_EQ(bits[L"PhysicalBlockAttributes"], 0x0F);
}

} // namespace
