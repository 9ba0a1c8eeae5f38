/*
 * Turns the final state of the DDL wizard into the values a run needs, without touching widgets.
 * BuildContentMask picks the boxes that count for the chosen script type and combines their bits
 * into one mask. TargetVersionText maps a list position to a version, and EditorQuestion decides
 * whether the user is asked before the editor opens. The functions keep no state, so equal input
 * gives an equal answer.
 */
#include "workspace/DdlGenerateRules.h"

#include "app/FileUtils.h"
#include "workspace/DdlWizardState.h"

namespace orvo {

namespace {

using S = DdlWizardState;
using namespace schema;

constexpr std::int64_t kMebibyte = 1048576;

std::wstring ruleFileName(const std::wstring& path)
{
    // "/out/hr.sql" gives "hr.sql"; without a slash the whole text is used.
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

/// A box and the bit that its checked state sets.
struct BoxBit {
    S::BoxId box;
    // May hold several bits: the views box, for example, sets DdlContentViews and
    // DdlContentForceViews together.
    DdlContentMask bit;
};

DdlContentMask checkedBits(const DdlWizardState& state, std::initializer_list<BoxBit> table)
{
    // Looks at the checked state alone. A box that is checked but disabled still adds its bits, so
    // a rule that depends on the enabled state cannot go through this table.
    DdlContentMask mask = 0;
    for (const BoxBit& entry : table)
        if (state.box(entry.box).checked)
            mask |= entry.bit;
    return mask;
}

DdlContentMask fullScriptBits(const DdlWizardState& state)
{
    // "on" ignores whether the box is enabled, while "live" needs it enabled as well. Choosing the
    // wrong one changes what a checked but greyed box contributes.
    const auto on = [&state](S::BoxId id) { return state.box(id).checked; };
    const auto live = [&state](S::BoxId id) { return state.box(id).enabled && state.box(id).checked; };
    // Starts with the boxes whose bits depend on nothing else; the rules below add the bits that
    // need a second box, an enabled box or a list position. DdlContentOrReplace is set for every
    // full script.
    DdlContentMask mask =
        DdlContentOrReplace | checkedBits(state, {
                                                     {S::cbPubDbLinks, DdlContentPublicDbLinks},
                                                     {S::cbPteDbLinks, DdlContentPrivateDbLinks},
                                                     {S::cbPubSynonyms, DdlContentPublicSynonyms},
                                                     {S::cbPteSynonyms, DdlContentPrivateSynonyms},
                                                     {S::cbDatabaseTriggers, DdlContentDatabaseTriggers},
                                                     {S::cbSchemaTriggers, DdlContentSchemaTriggers},
                                                     {S::cbObjectTriggers, DdlContentObjectTriggers},
                                                     {S::cbSequences, DdlContentSequences},
                                                     {S::cbClusters, DdlContentClusters},
                                                     {S::cbTables, DdlContentTables},
                                                     {S::cbViews, DdlContentViews | DdlContentForceViews},
                                                     {S::cbMatViews, DdlContentMatViews},
                                                     {S::cbProcedures, DdlContentProcedures},
                                                     {S::cbPackages, DdlContentPackages},
                                                     {S::cbTypes, DdlContentTypes},
                                                     {S::cbNotNulls, DdlContentNotNulls},
                                                     {S::cbChecks, DdlContentChecks},
                                                     {S::cbUniqueKeys, DdlContentUniqueKeys},
                                                     {S::cbForeignKeys, DdlContentForeignKeys},
                                                     {S::cbDirectories, DdlContentDirectories},
                                                     {S::cbLibraries, DdlContentLibraries},
                                                     {S::cbBlockAttributes, DdlContentBlockAttributes},
                                                     {S::cbSegStorage, DdlContentSegmentStorage},
                                                     {S::cbPlacement, DdlContentPlacement},
                                                     {S::cbPartitioning, DdlContentPartitioning},
                                                 });
    // Adds the bit only when the owning box is checked too. With cbPackages off and
    // cbPackageBodies still checked, no body bit is set, so a leftover check on a dependent box
    // does no harm.
    const auto both = [&](S::BoxId first, S::BoxId second, DdlContentMask bit) {
        if (on(first) && on(second))
            mask |= bit;
    };
    both(S::cbMatViews, S::cbMatViewLogs, DdlContentMatViewLogs);
    both(S::cbPackages, S::cbPackageBodies, DdlContentPackageBodies);
    both(S::cbTypes, S::cbTypeBodies, DdlContentTypeBodies);
    // One index box serves two owners. With tables checked and clusters not, the three table index
    // bits are set and DdlContentClusterIndexes stays clear; with both checked, all four are set.
    both(S::cbTables, S::cbIndexes, DdlContentTableIndexes | DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes);
    both(S::cbClusters, S::cbIndexes, DdlContentClusterIndexes);
    both(S::cbNotNulls, S::cbEnableNotNulls, DdlContentEnableNotNulls);
    both(S::cbChecks, S::cbEnableChecks, DdlContentEnableChecks);
    both(S::cbUniqueKeys, S::cbEnableUniqueKeys, DdlContentEnableUniqueKeys);
    both(S::cbForeignKeys, S::cbEnableForeignKeys, DdlContentEnableForeignKeys);
    both(S::cbTables, S::cbLOBStorage, DdlContentLobStorage);
    // Inline NOT NULL needs three boxes, since the constraint is then written as part of the table
    // and both must be in the script.
    if (on(S::cbNotNulls) && on(S::cbTables) && on(S::cbNotNullsInLine))
        mask |= DdlContentNotNullsInline;
    // Grants and comments count only while their boxes are enabled, unlike the boxes in the table
    // above.
    if (live(S::cbGrants))
        mask |= DdlContentGrants;
    if (live(S::cbComments))
        mask |= DdlContentComments;
    // The bit has the opposite sense to the box: it is set when the box is enabled but unchecked.
    // A disabled box adds nothing, whatever its check mark.
    if (state.box(S::cbLnkPasswords).enabled && !on(S::cbLnkPasswords))
        mask |= DdlContentOmitLinkPasswords;
    // Items "Never", "As defined", "Always".
    if (state.validateConstraintsEnabled && state.validateConstraintsIndex >= 1)
        mask |= DdlContentValidateAsDefined;
    // "Always" sets both validate bits, because index 2 has also passed the test for 1 or more.
    // Index 1 sets DdlContentValidateAsDefined alone, and index 0 neither.
    if (state.validateConstraintsEnabled && state.validateConstraintsIndex == 2)
        mask |= DdlContentValidateAlways;
    // Items "As defined", "Last number".
    if (on(S::cbSequences) && state.startWithIndex == 1)
        mask |= DdlContentStartWithLastNumber;
    return mask;
}

DdlContentMask constraintBits(const DdlWizardState& state)
{
    const auto on = [&state](S::BoxId id) { return state.box(id).checked; };
    DdlContentMask mask = 0;
    // The enable box matters only inside its constraint's own condition. Checks on with enable off
    // gives DdlContentChecks alone; checks off gives neither bit, even if enable is checked.
    if (on(S::cbChecks4))
        mask |= DdlContentChecks | (on(S::cbEnableChecks4) ? DdlContentEnableChecks : 0);
    if (on(S::cbForeignKeys4))
        mask |= DdlContentForeignKeys | (on(S::cbEnableForeignKeys4) ? DdlContentEnableForeignKeys : 0);
    return mask;
}

} // namespace

DdlContentMask BuildContentMask(const DdlWizardState& state)
{
    // Every script type gets the schema switch bit; a type without a case below gets nothing else.
    DdlContentMask mask = DdlContentSwitchSchema;
    // Each page of the wizard has its own boxes, with the suffix 2, 3 or 4 for the partial
    // scripts. Only the boxes of the chosen type are read, so choices left on another page cannot
    // leak into the mask.
    switch (state.scriptType) {
    case S::kSingle:
    case S::kPair:
        mask |= fullScriptBits(state);
        break;
    case S::kGrants:
        // The grants bit is fixed here; the boxes choose the kinds of object by setting the same
        // bits as a full script does.
        mask |= DdlContentGrants | checkedBits(state, {
                                                          {S::cbSequences2, DdlContentSequences},
                                                          {S::cbTables2, DdlContentTables},
                                                          {S::cbViews2, DdlContentViews},
                                                          {S::cbMatViews2, DdlContentMatViews},
                                                          {S::cbProcedures2, DdlContentProcedures},
                                                          {S::cbPackages2, DdlContentPackages},
                                                          {S::cbTypes2, DdlContentTypes},
                                                          {S::cbDirectories2, DdlContentDirectories},
                                                          {S::cbLibraries2, DdlContentLibraries},
                                                      });
        break;
    case S::kIndexes:
        // The index kinds are independent in this type: cluster indexes need no cluster box and
        // table indexes no table box.
        mask |= checkedBits(state, {
                                       {S::cbNormalTableIndexes3, DdlContentTableIndexes},
                                       {S::cbBitmapJoinIndexes3, DdlContentBitmapJoinIndexes},
                                       {S::cbFunctionIndexes3, DdlContentFunctionIndexes},
                                       {S::cbClusterIndexes3, DdlContentClusterIndexes},
                                       {S::cbBlockAttributes3, DdlContentBlockAttributes},
                                       {S::cbSegStorage3, DdlContentSegmentStorage},
                                       {S::cbPlacement3, DdlContentPlacement},
                                       {S::cbPartitioning3, DdlContentPartitioning},
                                   });
        break;
    case S::kConstraints:
        mask |= constraintBits(state);
        break;
    default:
        break;
    }
    return mask;
}

std::wstring TargetVersionText(int index)
{
    // The cases follow the order of the list items, so a change to the list must be made here too.
    // The bare "8" gets its ".0" later, in the script worker. Index 0 and -1 both reach the
    // default.
    switch (index) {
    case 1:
        return L"7.3";
    case 2:
        return L"8";
    case 3:
        return L"8.1";
    case 4:
        return L"9.0";
    case 5:
        return L"9.2";
    case 6:
        return L"10.1";
    default:
        return L"";
    }
}

std::optional<std::wstring> EditorQuestion(const EditorLaunch& launch)
{
    // Zero wins over the sizes: even a huge file opens without a question.
    if (launch.confirm == 0)
        return std::nullopt;
    // Widened before the multiplication. A threshold of 2048 gives 2147483648, one more than a
    // 32-bit int can hold.
    const std::int64_t threshold = static_cast<std::int64_t>(launch.thresholdMiB) * kMebibyte;
    const bool always = launch.confirm == 2;
    if (launch.secondFile.empty()) {
        // The threshold itself counts as reached. With 1 MiB, a file of 1048575 bytes opens at
        // once and one of 1048576 bytes brings the question.
        if (!always && launch.firstSize < threshold)
            return std::nullopt;
        return L"File \"" + ruleFileName(launch.firstFile) + L"\" created successfully.  Size is " +
               FormatByteSize(launch.firstSize) + L".  Open in editor?";
    }
    // One large file of the pair is enough to ask. The question is skipped only when both sizes
    // lie below the threshold.
    if (!always && launch.firstSize < threshold && launch.secondSize < threshold)
        return std::nullopt;
    // The text for a pair gives the two sizes without names, first file first.
    return L"Files created successfully.  Sizes are " + FormatByteSize(launch.firstSize) + L" and " +
           FormatByteSize(launch.secondSize) + L".  Open files in editor?";
}

} // namespace orvo
