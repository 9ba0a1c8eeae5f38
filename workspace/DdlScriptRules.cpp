/*
 * Turns the option boxes of a script page into a content mask, and an object plus that mask into
 * DDL text. The boxes travel as bit sets: scriptStartStates gives the first state, the cb... rules
 * change a ScriptBoxStates in place after a click, and scriptMask reads just the checked bits. The
 * resulting mask goes to writeScriptDdl, which picks the pass for the object's type and hands it
 * ScriptConnectComment as callback. Nothing is kept between calls, so the caller owns the box
 * states and the generator.
 */
#include "workspace/DdlScriptRules.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "foundation/sql/Identifier.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/DbObject.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProc.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"

#include <ostream>

namespace orvo {

namespace {

using Box = ScriptOptionBox;
using schema::DdlContentMask;

// Part of every mask that scriptMask returns, even for a type code it does not know.
constexpr DdlContentMask kStartMask = schema::DdlContentSwitchSchema;

// The kinds that one box selects together.
constexpr DdlContentMask kDatabaseLinks = schema::DdlContentPublicDbLinks | schema::DdlContentPrivateDbLinks;
// The asserts in this block pin the bit values of the groups, so renumbering a content flag stops
// the build here instead of silently changing what a box selects.
static_assert(kDatabaseLinks == 0x0000000000000003ULL);
constexpr DdlContentMask kSynonyms = schema::DdlContentPublicSynonyms | schema::DdlContentPrivateSynonyms;
static_assert(kSynonyms == 0x000000000000000CULL);
constexpr DdlContentMask kPackages = schema::DdlContentPackages | schema::DdlContentPackageBodies;
static_assert(kPackages == 0x000000000000C000ULL);
constexpr DdlContentMask kTypes = schema::DdlContentTypes | schema::DdlContentTypeBodies;
static_assert(kTypes == 0x0000000000030000ULL);
constexpr DdlContentMask kTriggers =
    schema::DdlContentDatabaseTriggers | schema::DdlContentSchemaTriggers | schema::DdlContentObjectTriggers;
static_assert(kTriggers == 0x0000000000000070ULL);
/// The indexes of a table or a materialized view.
constexpr DdlContentMask kTableIndexes =
    schema::DdlContentTableIndexes | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes;
// Bits 18, 31 and 32. Bit 32 is the function index flag, which the cluster group below holds too.
static_assert(kTableIndexes == 0x0000000180040000ULL);
/// The indexes of a cluster.
constexpr DdlContentMask kClusterIndexes = schema::DdlContentFunctionIndexes | schema::DdlContentClusterIndexes;
static_assert(kClusterIndexes == 0x0000000300000000ULL);
/// Every index kind.
constexpr DdlContentMask kIndexes = kTableIndexes | schema::DdlContentClusterIndexes;
// The union of both groups: bits 18, 31, 32 and 33.
static_assert(kIndexes == 0x0000000380040000ULL);

// The physical clauses shared by clusters, tables, materialized views and indexes.
DdlContentMask physicalFlags(std::uint32_t checked)
{
    // The four boxes are independent of each other. In the start state Placement, Storage and
    // BlockAttributes are unchecked, so just the partitioning flag comes back.
    DdlContentMask mask = 0;
    if ((checked & bitOf(Box::Placement)) != 0)
        mask |= schema::DdlContentPlacement;
    if ((checked & bitOf(Box::Storage)) != 0)
        mask |= schema::DdlContentSegmentStorage;
    if ((checked & bitOf(Box::BlockAttributes)) != 0)
        mask |= schema::DdlContentBlockAttributes;
    if ((checked & bitOf(Box::Partitioning)) != 0)
        mask |= schema::DdlContentPartitioning;
    return mask;
}

DdlContentMask tableFlags(std::uint32_t checked)
{
    struct Flag {
        Box box;
        DdlContentMask value;
    };
    // One row per box, so a further table option needs a row here and no new branch. A row may
    // carry several flags: Indexes adds all three bits of kTableIndexes.
    static constexpr Flag kFlags[] = {
        {Box::Comments, schema::DdlContentComments},
        {Box::NotNulls, schema::DdlContentNotNulls},
        {Box::InlineNN, schema::DdlContentNotNullsInline},
        {Box::EnabledNN, schema::DdlContentEnableNotNulls},
        {Box::Checks, schema::DdlContentChecks},
        {Box::EnabledCK, schema::DdlContentEnableChecks},
        {Box::UKs, schema::DdlContentUniqueKeys},
        {Box::EnabledUK, schema::DdlContentEnableUniqueKeys},
        {Box::FKs, schema::DdlContentForeignKeys},
        {Box::EnabledFK, schema::DdlContentEnableForeignKeys},
        {Box::Indexes, kTableIndexes},
        {Box::Triggers, schema::DdlContentObjectTriggers},
        {Box::LOBStorage, schema::DdlContentLobStorage},
    };
    // ValidateAsDefined has no box and goes into every table and materialized view mask. The
    // "Enabled" rows below are tested on their own: EnabledCK adds its flag even while Checks is
    // unchecked.
    DdlContentMask mask = schema::DdlContentValidateAsDefined | physicalFlags(checked);
    for (const Flag& flag : kFlags)
        if ((checked & bitOf(flag.box)) != 0)
            mask |= flag.value;
    return mask;
}

} // namespace

void ScriptBoxStates::setChecked(ScriptOptionBox box, bool on)
{
    // Touches the checked bits alone; whether the box is enabled is a separate set, and neither
    // setter adjusts the other.
    checked = on ? (checked | bitOf(box)) : (checked & ~bitOf(box));
}

void ScriptBoxStates::setEnabled(ScriptOptionBox box, bool on)
{
    enabled = on ? (enabled | bitOf(box)) : (enabled & ~bitOf(box));
}

ScriptBoxStates scriptStartStates()
{
    ScriptBoxStates states;
    // Sets the lowest kScriptOptionBoxCount bits; a count of 5 would give 31. The count must stay
    // below 32, because shifting a 32-bit one by 32 is undefined.
    states.enabled = (1U << kScriptOptionBoxCount) - 1;
    states.checked = states.enabled;
    // These boxes start unchecked but stay enabled, since setChecked leaves the enabled bits
    // alone.
    for (Box off : {Box::Drop, Box::AlwaysQualify, Box::Triggers, Box::BlockAttributes, Box::Storage, Box::Placement})
        states.setChecked(off, false);
    return states;
}

DdlContentMask scriptMask(int objectTypeCode, std::uint32_t checked)
{
    namespace objtype = schema::objtype;
    const auto on = [checked](Box box) { return (checked & bitOf(box)) != 0; };
    // Decides whether the flag of the object's own kind joins the mask. Without it the mask still
    // carries the drop, replace, grant and clause flags of the checked boxes.
    const bool create = on(Box::Create);
    DdlContentMask mask = kStartMask;
    if (on(Box::Drop))
        mask |= schema::DdlContentDrop;
    if (on(Box::Replace))
        mask |= schema::DdlContentOrReplace;
    if (on(Box::Grants))
        mask |= schema::DdlContentGrants;

    switch (objectTypeCode) {
    case objtype::kDirectory:
        return create ? mask | schema::DdlContentDirectories : mask;
    case objtype::kLibrary:
        return create ? mask | schema::DdlContentLibraries : mask;
    case objtype::kDatabaseLink:
        // Added for links whatever the boxes say, so no choice on the page can switch it off.
        mask |= schema::DdlContentOmitLinkPasswords;
        return create ? mask | kDatabaseLinks : mask;
    case objtype::kSynonym:
        return create ? mask | kSynonyms : mask;
    case objtype::kSequence:
        return create ? mask | schema::DdlContentSequences : mask;
    case objtype::kCluster:
        mask |= physicalFlags(checked);
        // Clusters take their own index group, not the one that tableFlags adds for tables.
        if (on(Box::Indexes))
            mask |= kClusterIndexes;
        return create ? mask | schema::DdlContentClusters : mask;
    case objtype::kView:
        if (on(Box::Force))
            mask |= schema::DdlContentForceViews;
        if (on(Box::Comments))
            mask |= schema::DdlContentComments;
        if (on(Box::Triggers))
            mask |= schema::DdlContentObjectTriggers;
        return create ? mask | schema::DdlContentViews : mask;
    case objtype::kTable:
        mask |= tableFlags(checked);
        return create ? mask | schema::DdlContentTables : mask;
    case objtype::kMatView:
        mask |= tableFlags(checked);
        return create ? mask | schema::DdlContentMatViews : mask;
    case objtype::kFunction:
    case objtype::kProcedure:
        return create ? mask | schema::DdlContentProcedures : mask;
    case objtype::kPackage:
        return create ? mask | kPackages : mask;
    case objtype::kType:
        return create ? mask | kTypes : mask;
    case objtype::kIndex:
        // The type code does not tell the index kinds apart, so with Create checked the mask names
        // all of them.
        mask |= physicalFlags(checked);
        return create ? mask | kIndexes : mask;
    case objtype::kTrigger:
        return create ? mask | kTriggers : mask;
    default:
        // An unknown code gets the start mask with the Drop, Replace and Grants choices.
        return mask;
    }
}

void cbNotNullsRule(ScriptBoxStates& states)
{
    const bool notNulls = states.isChecked(Box::NotNulls);
    const bool create = states.isChecked(Box::Create);
    states.setEnabled(Box::EnabledNN, notNulls);
    states.setEnabled(Box::InlineNN, create && notNulls);
    // Unchecking is one-way: checking Create again enables InlineNN but does not bring its mark
    // back. With NotNulls off the mark is left as it was and just the box is disabled.
    if (!create && notNulls)
        states.setChecked(Box::InlineNN, false);
}

void cbEnabledBoxRule(ScriptBoxStates& states, ScriptOptionBox box)
{
    // Only the enabled bit moves. The mark of the dependent box survives, so it shows its old
    // choice when the leading box is checked again.
    switch (box) {
    case Box::Checks:
        states.setEnabled(Box::EnabledCK, states.isChecked(box));
        break;
    case Box::UKs:
        states.setEnabled(Box::EnabledUK, states.isChecked(box));
        break;
    case Box::FKs:
        states.setEnabled(Box::EnabledFK, states.isChecked(box));
        break;
    // Other boxes have no "Enabled" partner, so the call changes nothing for them.
    default:
        break;
    }
}

void cbCreateRule(ScriptBoxStates& states)
{
    const bool create = states.isChecked(Box::Create);
    states.setEnabled(Box::Drop, create);
    states.setEnabled(Box::Replace, create);
    // InlineNN depends on Create as well as on NotNulls, so a click on Create has to run this rule
    // too.
    cbNotNullsRule(states);
}

// The unnamed pointer is unused; it is there so that the function fits SchemaSwitchCallback.
void ScriptConnectComment(std::wostream& out, const sql::Identifier& schema, void*)
{
    out << L"-- Connect as \"" << schema.c_str() << L"\"\n\n";
}

void writeScriptDdl(std::wostream& out, schema::DdlGenerator& generator, const schema::SchemaObject& object,
                    schema::DdlContentMask mask, void* context)
{
    namespace objtype = schema::objtype;
    using namespace schema;
    // Done before the dispatch because the passes below all work with this same generator.
    generator.setCurrentSchema(object.getSchemaName());
    const SchemaSwitchCallback callback = &ScriptConnectComment;
    // The type code is the sole ground for the static_casts below. An object whose code does not
    // match its class would make them undefined behaviour; functions and procedures must both be
    // StoredProc objects.
    switch (object.getObjectType()) {
    case objtype::kDirectory:
        writeDirectoryDdl(out, generator, static_cast<const Directory&>(object), mask, callback, context);
        break;
    case objtype::kLibrary:
        writeLibraryDdl(out, generator, static_cast<const Library&>(object), mask, callback, context);
        break;
    case objtype::kDatabaseLink:
        writeDatabaseLinkDdl(out, generator, static_cast<const DatabaseLink&>(object), mask, callback, context);
        break;
    case objtype::kSynonym:
        writeSynonymDdl(out, generator, static_cast<const Synonym&>(object), mask, callback, context);
        break;
    case objtype::kSequence:
        writeSequenceDdl(out, generator, static_cast<const Sequence&>(object), mask, callback, context, nullptr);
        break;
    case objtype::kCluster:
        writeClusterDdl(out, generator, static_cast<const Cluster&>(object), mask, callback, context);
        break;
    case objtype::kView:
        writeViewDdl(out, generator, static_cast<const View&>(object), mask, callback, context);
        break;
    case objtype::kTable:
        writeTableDdl(out, generator, static_cast<const Table&>(object), mask, callback, context);
        break;
    case objtype::kMatView:
        writeMatViewDdl(out, generator, static_cast<const MatView&>(object), mask, callback, context);
        break;
    case objtype::kFunction:
    case objtype::kProcedure:
        writeStoredProgramDdl(out, generator, static_cast<const StoredProc&>(object), mask, callback, context);
        break;
    // A package may have either part alone. The declaration is written before the body, and a null
    // part is skipped.
    case objtype::kPackage: {
        const auto& package = static_cast<const StoredPackage&>(object);
        if (package.getDecl() != nullptr)
            writeStoredProgramDdl(out, generator, *package.getDecl(), mask, callback, context);
        if (package.getBody() != nullptr)
            writeProgramBodyDdl(out, generator, *package.getBody(), mask, callback, context);
        break;
    }
    // Handled like a package: declaration first, then body, each only if present.
    case objtype::kType: {
        const auto& type = static_cast<const UDT&>(object);
        if (type.getDecl() != nullptr)
            writeStoredProgramDdl(out, generator, *type.getDecl(), mask, callback, context);
        if (type.getBody() != nullptr)
            writeProgramBodyDdl(out, generator, *type.getBody(), mask, callback, context);
        break;
    }
    case objtype::kIndex:
        writeIndexDdl(out, generator, static_cast<const Index&>(object), mask, callback, context);
        break;
    case objtype::kTrigger:
        writeTriggerDdl(out, generator, static_cast<const Trigger&>(object), mask, callback, context);
        break;
    default:
        break;
    }
}

std::wstring scriptSaveFilter(const std::wstring& extension)
{
    // Upper-cased for the comparison only; the filter text keeps the extension as given. Just the
    // letters a to z are changed.
    std::wstring upper = extension;
    for (wchar_t& ch : upper)
        if (ch >= L'a' && ch <= L'z')
            ch = static_cast<wchar_t>(ch - L'a' + L'A');
    const bool alsoSql = upper != L"SQL";
    // The extension comes without its point. "ddl" gives "SQL scripts
    // (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*", while "sql" or "SQL" names a single pattern.
    std::wstring filter = L"SQL scripts (*." + extension;
    if (alsoSql)
        filter += L",*.sql";
    filter += L")|*." + extension;
    if (alsoSql)
        filter += L";*.sql";
    filter += L"|All files|*.*";
    return filter;
}

} // namespace orvo
