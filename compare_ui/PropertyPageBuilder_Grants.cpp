// The grants page of an object or a column, in the grant layout of the property grid.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/DeltaOptions.h"
#include "delta/ObjGrantsDelta.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"

namespace orvo {

namespace {

// Fills the grants layout of the property grid, either with one list of grants for an equivalent
// node or with a comparison of two sides. ShowGrants finds the schema and the object among the
// node's ancestors, then passes an ObjGrants or an ObjGrantsDelta to the matching method. Both
// methods size the grid first and then add rows through AddGrantRow, which accepts a working
// grant, a reference grant or both. A counter passed by reference carries the row number from one
// call to the next, so the order of the calls is the order of the rows.
constexpr int kGrantTextLimit = 250;
constexpr int kPrivilegeLimit = 150;
// Stands beside 0 (without grant option) and 1 (with it) for a side that has no value to show.
constexpr int kNoGrantOption = -1;

/// a alone when both are equal, else a, "  <==>  ", b.
std::wstring pairText(const sql::Identifier& a, const sql::Identifier& b)
{
    if (a == b)
        return a.toString();
    return a.toString() + L"  <==>  " + b.toString();
}

/// The key of the first entry, in the table's order, whose mapped name is name; name itself when none is.
const sql::Identifier& reverseMapped(const IdentMap* mapping, const sql::Identifier& name)
{
    // The map leads from reference names to working names, so the way back is a scan over its
    // values. The result refers into the map or to the argument itself, so both must outlive it.
    if (mapping != nullptr)
        for (const auto& [key, value] : *mapping)
            if (value == name)
                return key;
    return name;
}

std::wstring privilegeText(const schema::Priv& grant)
{
    // The name may be null, and building a std::wstring from a null pointer is undefined, hence
    // the empty text.
    const wchar_t* name = grant.getPrivTypeName();
    return name != nullptr ? name : L"";
}

/// The grant-option setting of the object kind of a grants node's object.
bool grantOptionOf(const delta::DeltaOptions* options, int kindImage)
{
    if (options == nullptr)
        return false;
    // The tree image serves as the object kind. Functions and procedures share one setting, and an
    // image without a case counts as not compared.
    switch (kindImage) {
    case niDirectory:
        return options->getDirectoryGrantOption();
    case niLibrary:
        return options->getLibraryGrantOption();
    case niSequence:
        return options->getSequenceGrantOption();
    case niTable:
        return options->getTableGrantOption();
    case niView:
        return options->getViewGrantOption();
    case niMatView:
        return options->getMatViewGrantOption();
    case niFunction:
    case niProcedure:
        return options->getProcedureGrantOption();
    case niPackage:
        return options->getPackageGrantOption();
    case niType:
        return options->getUdtGrantOption();
    default:
        return false;
    }
}

} // namespace

// Returns false with the grid untouched when the ancestors or the node's data do not fit; the grid
// is set up only after all of these checks.
bool PropertyPageBuilder::ShowGrants(const NavNode& node)
{
    const bool equal = node.state() == NavState::Equivalent;
    std::wstring caption = equal ? L"Grants" : L"Changed grants";
    const NavNode* objectNode = node.parent();
    // For a column the walk goes on two levels, past the node that groups the columns, to the
    // owning object. From there on names and settings are the object's, and only the caption still
    // tells the column.
    if (objectNode != nullptr && objectNode->image() == niColumn) {
        caption += L" for column " + nodeText(*objectNode);
        objectNode = objectNode->parent() != nullptr ? objectNode->parent()->parent() : nullptr;
    }
    // The object's parent supplies the schema name, so an object node without one cannot be shown.
    if (objectNode == nullptr || objectNode->parent() == nullptr)
        return false;
    const std::wstring schemaName = nodeText(*objectNode->parent());
    const std::wstring objectName = nodeText(*objectNode);
    const bool grantOptionCompared = grantOptionOf(context_.options, objectNode->image());
    if (equal) {
        // Two checks are needed: get_if gives null when the variant holds another type, and the
        // pointer it holds may itself be null.
        const auto* grants = std::get_if<const schema::ObjGrants*>(&node.data());
        if (grants == nullptr || *grants == nullptr)
            return false;
        ShowObjectGrants(schemaName, objectName, grantOptionCompared, **grants, caption);
        return true;
    }
    // A node that is not equivalent must carry a delta instead of a plain grants object.
    const auto* grantsDelta = pagerows::nodeDelta<delta::ObjGrantsDelta>(node);
    if (grantsDelta == nullptr)
        return false;
    ShowGrantsDelta(schemaName, objectName, grantOptionCompared, *grantsDelta, caption);
    return true;
}

// Adds the rows in the order equal, extra, absent, changed. Extra grants go in as the reference
// side, equal and absent ones as the working side, and changed ones as both.
void PropertyPageBuilder::ShowGrantsDelta(const std::wstring& schemaName, const std::wstring& objectName,
                                          bool grantOptionCompared, const delta::ObjGrantsDelta& grantsDelta,
                                          const std::wstring& caption)
{
    const bool showEqual = context_.showsEquivalentProperties();
    // Must count just the lists that are added below. With 4 equal, 1 extra, 2 absent and 3
    // changed grants this gives 10 rows, or 6 when equal ones are not shown.
    const std::size_t rowCount = (showEqual ? grantsDelta.getEquivalentGrants().size() : 0) +
                                 grantsDelta.getExtraGrants().size() + grantsDelta.getAbsentGrants().size() +
                                 grantsDelta.getGrantDeltas().size();
    InitGrantsGrid(schemaName, objectName, static_cast<int>(rowCount), caption);
    const bool showMappings = context_.showsMappingsForGrants();
    int counter = 0;
    if (showEqual)
        for (const schema::Priv* grant : grantsDelta.getEquivalentGrants())
            AddGrantRow(counter, delta::DeltaState::Equal, showMappings, grantOptionCompared, grant, nullptr);
    for (const schema::Priv* grant : grantsDelta.getExtraGrants())
        AddGrantRow(counter, delta::DeltaState::Extra, showMappings, grantOptionCompared, nullptr, grant);
    for (const schema::Priv* grant : grantsDelta.getAbsentGrants())
        AddGrantRow(counter, delta::DeltaState::Absent, showMappings, grantOptionCompared, grant, nullptr);
    for (const auto& changed : grantsDelta.getGrantDeltas())
        AddGrantRow(counter, delta::DeltaState::NotEqual, showMappings, grantOptionCompared, changed->getOldGrant(),
                    changed->getNewGrant());
}

// Passes each grant as the working side with no reference, so a reference name shown beside it
// comes from the reverse lookup in the schema mapping.
void PropertyPageBuilder::ShowObjectGrants(const std::wstring& schemaName, const std::wstring& objectName,
                                           bool grantOptionCompared, const schema::ObjGrants& grants,
                                           const std::wstring& caption)
{
    InitGrantsGrid(schemaName, objectName, static_cast<int>(grants.getCount()), caption);
    const bool showMappings = context_.showsMappingsForGrants();
    int counter = 0;
    for (const schema::Priv& grant : grants)
        AddGrantRow(counter, delta::DeltaState::Equal, showMappings, grantOptionCompared, &grant, nullptr);
}

void PropertyPageBuilder::InitGrantsGrid(const std::wstring& schemaName, const std::wstring& objectName, int rowCount,
                                         const std::wstring& caption)
{
    grid_.InitGrantsGrid(schemaName, objectName, caption, niGrants, rowCount);
}

// The pointers that are set choose the branch: both for a changed grant, one for a grant known
// from a single side.
void PropertyPageBuilder::AddGrantRow(int& counter, delta::DeltaState state, bool showMappings,
                                      bool grantOptionCompared, const schema::Priv* working,
                                      const schema::Priv* reference)
{
    const IdentMap* mapping = context_.schemaMappings();
    std::wstring grantor;
    std::wstring grantee;
    std::wstring privilege;
    int oldOption = kNoGrantOption;
    int newOption = kNoGrantOption;
    // Both options are shown here whatever grantOptionCompared says, and the privilege is read
    // from the working side alone.
    if (working != nullptr && reference != nullptr) {
        privilege = privilegeText(*working);
        oldOption = working->hasGrantOption() ? 1 : 0;
        newOption = reference->hasGrantOption() ? 1 : 0;
        grantee =
            showMappings ? pairText(working->getGrantee(), reference->getGrantee()) : working->getGrantee().toString();
        grantor =
            showMappings ? pairText(working->getGrantor(), reference->getGrantor()) : working->getGrantor().toString();
    } else if (working != nullptr) {
        privilege = privilegeText(*working);
        // This relies on the order of the DeltaState enumerators. An equal grant stands for both
        // sides, so its option is copied: a compared one with grant option gives 1 and 1.
        if (grantOptionCompared || state >= delta::DeltaState::Extra) {
            oldOption = working->hasGrantOption() ? 1 : 0;
            if (state == delta::DeltaState::Equal)
                newOption = oldOption;
        }
        const sql::Identifier& workingGrantee = working->getGrantee();
        const sql::Identifier& workingGrantor = working->getGrantor();
        grantee =
            showMappings ? pairText(workingGrantee, reverseMapped(mapping, workingGrantee)) : workingGrantee.toString();
        grantor =
            showMappings ? pairText(workingGrantor, reverseMapped(mapping, workingGrantor)) : workingGrantor.toString();
    } else if (reference != nullptr) {
        privilege = privilegeText(*reference);
        newOption = reference->hasGrantOption() ? 1 : 0;
        // The mapped name stands left and the grant's own name right, the same
        // working-then-reference order as in the other branches.
        grantee = showMappings ? pairText(reference->getGrantee(mapping), reference->getGrantee())
                               : reference->getGrantee(mapping).toString();
        grantor = showMappings ? pairText(reference->getGrantor(mapping), reference->getGrantor())
                               : reference->getGrantor(mapping).toString();
    } else {
        // Leaves before the counter moves, so a call without grants uses up no row number.
        return;
    }
    // Callers start at 0, so the first grant lands in row 1.
    ++counter;
    grid_.SetGrantRow(counter, state, grantor, grantee, privilege, oldOption, newOption);
    grid_.WidenColumn(2, grantee, kGrantTextLimit);
    grid_.WidenColumn(1, grantor, kGrantTextLimit);
    grid_.WidenColumn(3, privilege, kPrivilegeLimit);
}

} // namespace orvo
