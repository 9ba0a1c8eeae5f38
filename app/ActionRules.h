// Which actions the main window enables and shows, from the state of its pages.
#pragma once

#include <array>
#include <optional>

namespace orvo {

enum class PageKind { Schema, Differences };

/// The actions whose state follows the active page.
enum class RuleAction {
    OpenSnapshotFile,
    Capture,
    SaveSnapshot,
    SaveSnapshotAs,
    GenerateDDL,
    CreateSchemaReport,
    ClearSnapshot,
    CreateDDLArchive,
    CreateDiffsReport,
    ExpandNode,
    CollapseNode,
    DeltaPresentation,
    SwapDBs,
    Compare,
    Synchronize,
    Count
};

struct ActionRuleInput {
    PageKind page = PageKind::Schema;
    /// The browser of the active schema page holds a model.
    bool model = false;
    /// The differences view holds a comparison.
    bool delta = false;
    bool workingModel = false;
    bool referenceModel = false;
    bool compareWizardExists = false;
    /// The comparison shown was made with synchronization compatible options.
    bool syncCompatibleComparison = false;
};

/// An empty field leaves that property as it is.
struct ActionState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    bool operator==(const ActionState&) const = default;
};

using ActionStates = std::array<ActionState, static_cast<std::size_t>(RuleAction::Count)>;

ActionStates actionRules(const ActionRuleInput& input);

} // namespace orvo
