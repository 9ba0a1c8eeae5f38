/*
 * Works out, for each action of the main window, whether it is enabled and whether it is shown.
 * The page kind picks one of two branches, and each writes its answers into an array indexed by
 * action. The Schema branch sets every action; the other leaves ClearSnapshot empty, so that
 * action keeps whatever state it had.
 */
#include "app/ActionRules.h"

namespace orvo {

ActionStates actionRules(const ActionRuleInput& in)
{
    ActionStates states;
    // Takes enabled first and visible second. Passing std::nullopt leaves that property untouched,
    // which differs from passing false.
    auto set = [&states](RuleAction action, std::optional<bool> enabled, std::optional<bool> visible) {
        states[static_cast<std::size_t>(action)] = ActionState{enabled, visible};
    };
    const bool schema = in.page == PageKind::Schema;
    const bool any = in.workingModel || in.referenceModel;
    const bool both = in.workingModel && in.referenceModel;
    if (schema) {
        set(RuleAction::OpenSnapshotFile, std::nullopt, true);
        set(RuleAction::Capture, std::nullopt, true);
        // These stay visible without a model and are only greyed out, whereas CreateDDLArchive
        // below is hidden as well.
        for (RuleAction action : {RuleAction::SaveSnapshot, RuleAction::SaveSnapshotAs, RuleAction::GenerateDDL,
                                  RuleAction::CreateSchemaReport})
            set(action, in.model, true);
        set(RuleAction::ClearSnapshot, in.model, std::nullopt);
        set(RuleAction::CreateDDLArchive, in.model, in.model);
        set(RuleAction::CreateDiffsReport, std::nullopt, false);
        set(RuleAction::ExpandNode, in.model, std::nullopt);
        set(RuleAction::CollapseNode, in.model, std::nullopt);
        set(RuleAction::DeltaPresentation, std::nullopt, false);
        set(RuleAction::SwapDBs, any, std::nullopt);
        set(RuleAction::Compare, both, std::nullopt);
        set(RuleAction::Synchronize, in.delta, std::nullopt);
    } else {
        // Hidden without touching enabled, so the earlier enabled state survives until a schema
        // page sets it again.
        for (RuleAction action :
             {RuleAction::OpenSnapshotFile, RuleAction::Capture, RuleAction::SaveSnapshot, RuleAction::SaveSnapshotAs,
              RuleAction::GenerateDDL, RuleAction::CreateSchemaReport, RuleAction::CreateDDLArchive})
            set(action, std::nullopt, false);
        set(RuleAction::CreateDiffsReport, in.delta, true);
        set(RuleAction::ExpandNode, in.delta, std::nullopt);
        set(RuleAction::CollapseNode, in.delta, std::nullopt);
        set(RuleAction::DeltaPresentation, std::nullopt, true);
        set(RuleAction::SwapDBs, any, std::nullopt);
        set(RuleAction::Compare, in.delta || both, std::nullopt);
        set(RuleAction::Synchronize, in.delta && in.compareWizardExists && in.syncCompatibleComparison, std::nullopt);
    }
    return states;
}

} // namespace orvo
