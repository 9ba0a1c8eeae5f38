// The pages of functions, procedures, packages and types: owner, name and the rows of each program unit.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/DeltaOptions.h"
#include "delta/PUDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/UDTDelta.h"
#include "schema/DbObject.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

#include <utility>

namespace orvo {

namespace {

using namespace pagerows;

/// A function's caption and image, else a procedure's.
std::pair<const wchar_t*, int> procedureHeading(const schema::StoredProgram& working)
{
    // The kind is read from the single program passed in. Both callers pass the old or working
    // side, so that side alone decides between the two captions.
    if (working.getObjectType() == schema::objtype::kFunction)
        return {L"Function properties", niFunction};
    return {L"Procedure properties", niProcedure};
}

// Starts a page with the parent's text, the node's own text, the caption and the image. A node
// without a parent gives an empty first text. Callers run it after their null checks and before
// adding rows, so a refused node leaves the grid untouched.
void initObjectHeading(PropertyGridModel& grid, const NavNode& node, const wchar_t* caption, int image)
{
    grid.InitPropertyGrid(node.parent() != nullptr ? nodeText(*node.parent()) : std::wstring(), nodeText(node), caption,
                          image);
}

/// The owner and name rows of a program object's delta.
template <class D, class Obj> void addOwnerAndName(PropertyGridModel& grid, const D& delta, const Obj& o, const Obj& n)
{
    // The differs flags go to the grid as they are, without the null test that
    // AddProgramUnitDeltaRows makes for its own rows.
    grid.AddIdentifierRow(L"Owner", delta.getOwnerDiffers(), rawOwner(o), rawOwner(n));
    grid.AddIdentifierRow(L"Name", delta.getNameDiffers(), o.getName(), n.getName());
}

} // namespace

// Adds the rows of a part whose delta exists, taking each flag from the delta instead of comparing
// the units here. The prefix names the part, so L"Body" gives "Body Valid?" and "Body Wrapped?".
void PropertyPageBuilder::AddProgramUnitDeltaRows(const delta::PUDelta& puDelta, const std::wstring& prefix)
{
    // An equivalent delta adds nothing, not even rows for properties that were compared and found
    // equal.
    if (puDelta.isEquivalent())
        return;
    const schema::ProgramUnit* oldUnit = puDelta.getOld();
    const schema::ProgramUnit* newUnit = puDelta.getNew();
    // Both units are dereferenced for the cell values below, so a one-sided delta ends here
    // without rows.
    if (oldUnit == nullptr || newUnit == nullptr)
        return;
    // The flag has three states. Null means not compared and drops the row, while a non-null false
    // still gives a row, marked as equal.
    if (const bdt::Boolean valid = puDelta.getValidDiffers(); !valid.isNull())
        grid_.AddBoolRow(prefix + L" Valid?", valid, oldUnit->isValid(), newUnit->isValid());
    if (const bdt::Boolean wrapped = puDelta.getWrappedDiffers(); !wrapped.isNull())
        grid_.AddBoolRow(prefix + L" Wrapped?", wrapped, oldUnit->isWrapped(), newUnit->isWrapped());
}

// Adds rows without a delta by comparing the two units directly. Either pointer may be null, which
// turns the page part into a single "Exists?" row.
void PropertyPageBuilder::AddProgramUnitRows(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                             const std::wstring& prefix, bool showValid, bool showWrapped)
{
    const bool oldExists = oldUnit != nullptr;
    const bool newExists = newUnit != nullptr;
    // The show flags are not consulted here, so this row appears even when both are off. With a
    // body only on the old side the flag is true and the cells are true and false. The return is
    // needed because the code below dereferences both pointers.
    if (!oldExists || !newExists) {
        // Not equal when exactly one unit exists, equal when neither does.
        grid_.AddBoolRow(prefix + L" Exists?", bdt::Boolean(oldExists || newExists), oldExists, newExists);
        return;
    }
    // The flag is worked out on the spot, so it is never null: a requested row appears for equal
    // values too.
    if (showValid)
        grid_.AddBoolRow(prefix + L" Valid?", bdt::Boolean(oldUnit->isValid() != newUnit->isValid()),
                         oldUnit->isValid(), newUnit->isValid());
    if (showWrapped)
        grid_.AddBoolRow(prefix + L" Wrapped?", bdt::Boolean(oldUnit->isWrapped() != newUnit->isWrapped()),
                         oldUnit->isWrapped(), newUnit->isWrapped());
}

// Chooses where one part's rows come from. A NotEqual part is described by its delta, a
// NotCompared part gets no rows, and in the remaining case the units themselves are read, with the
// options deciding which rows appear.
void PropertyPageBuilder::AddProgramUnitPartRows(delta::DeltaState state, const delta::PUDelta* puDelta,
                                                 const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                                 const std::wstring& prefix, bool validOption, bool sourceOption)
{
    // The return sits outside the null test, so a NotEqual part without a delta gets no rows and
    // does not fall through to the direct comparison.
    if (state == delta::DeltaState::NotEqual) {
        if (puDelta != nullptr)
            AddProgramUnitDeltaRows(*puDelta, prefix);
        return;
    }
    if (state == delta::DeltaState::NotCompared)
        return;
    // The source option controls the "Wrapped?" row and the valid option the "Valid?" row. Neither
    // affects the "Exists?" row for a missing unit.
    AddProgramUnitRows(oldUnit, newUnit, prefix, validOption, sourceOption);
}

// Fills the page of a function or procedure from its delta. False means the node holds no usable
// delta, and then nothing has been written to the grid.
bool PropertyPageBuilder::ShowProcedureProperties(const NavNode& node)
{
    const auto* procedure = nodeDelta<delta::ProcDelta>(node);
    // The dereferences below depend on bothObjects: a delta with only one side gets no page here.
    if (procedure == nullptr || !bothObjects(*procedure))
        return false;
    const schema::StoredProgram& oldProgram = *procedure->getOld();
    const schema::StoredProgram& newProgram = *procedure->getNew();
    const auto [caption, image] = procedureHeading(oldProgram);
    initObjectHeading(grid_, node, caption, image);
    addOwnerAndName(grid_, *procedure, oldProgram, newProgram);
    const delta::DeltaOptions* options = context_.options;
    // A procedure has a single part, so the programs themselves are passed as the units. Null
    // options count as both settings off, which leaves a part that is neither NotEqual nor
    // NotCompared without rows.
    AddProgramUnitPartRows(procedure->getDefinitionState(), procedure->getDefinitionDelta(), &oldProgram, &newProgram,
                           L"Definition", options != nullptr && options->getProcedureValidStatus(),
                           options != nullptr && options->getProcedureSource());
    return true;
}

// Fills the same page for a node that carries a pair of equivalent programs instead of a delta.
// There is no delta to ask, so the owner and name flags are fixed at false.
bool PropertyPageBuilder::ShowEqualProcedureProperties(const NavNode& node)
{
    using Pair = delta::EquivalentPairs<schema::StoredProgram>::value_type;
    const auto* ref = std::get_if<EquivalentPairRef>(&node.data());
    // The node's data is a variant whose EquivalentPairRef is itself a variant of pair pointers.
    // Both levels must match, and the pointer found and both of its members must be non-null,
    // before a program is read.
    const Pair* const* pair = ref != nullptr ? std::get_if<const Pair*>(ref) : nullptr;
    if (pair == nullptr || *pair == nullptr || (*pair)->first == nullptr || (*pair)->second == nullptr)
        return false;
    const schema::StoredProgram& working = *(*pair)->first;
    const schema::StoredProgram& reference = *(*pair)->second;
    const auto [caption, image] = procedureHeading(working);
    initObjectHeading(grid_, node, caption, image);
    grid_.AddIdentifierRow(L"Owner", bdt::Boolean(false), rawOwner(working), rawOwner(reference));
    grid_.AddIdentifierRow(L"Name", bdt::Boolean(false), working.getName(), reference.getName());
    // Both rows are requested outright, without consulting the delta options as
    // ShowProcedureProperties does.
    AddProgramUnitRows(&working, &reference, L"Definition", true, true);
    return true;
}

// Fills a package page with two independent parts, specification and body. Each has its own state,
// delta and options, so one may be described by its delta while the other is read directly.
bool PropertyPageBuilder::ShowPackageProperties(const NavNode& node)
{
    const auto* package = nodeDelta<delta::PkgDelta>(node);
    if (package == nullptr || !bothObjects(*package))
        return false;
    const schema::StoredPackage& oldPackage = *package->getOld();
    const schema::StoredPackage& newPackage = *package->getNew();
    initObjectHeading(grid_, node, L"Package properties", niPackage);
    addOwnerAndName(grid_, *package, oldPackage, newPackage);
    const delta::DeltaOptions* options = context_.options;
    const bool on = options != nullptr;
    AddProgramUnitPartRows(package->getSpecState(), package->getSpecDelta(), oldPackage.getDecl(), newPackage.getDecl(),
                           L"Specification", on && options->getPackageDeclValidStatus(),
                           on && options->getPackageDeclSource());
    // A null body is accepted. If neither package has one and the state is neither NotEqual nor
    // NotCompared, the result is one "Body Exists?" row with false on both sides, flagged as
    // equal.
    AddProgramUnitPartRows(package->getBodyState(), package->getBodyDelta(), oldPackage.getBody(), newPackage.getBody(),
                           L"Body", on && options->getPackageBodyValidStatus(), on && options->getPackageBodySource());
    return true;
}

// Follows the same steps as ShowPackageProperties for a user defined type, with the type's own
// options for specification and body.
bool PropertyPageBuilder::ShowTypeProperties(const NavNode& node)
{
    const auto* type = nodeDelta<delta::UDTDelta>(node);
    if (type == nullptr || !bothObjects(*type))
        return false;
    const schema::UDT& oldType = *type->getOld();
    const schema::UDT& newType = *type->getNew();
    initObjectHeading(grid_, node, L"User defined type properties", niType);
    addOwnerAndName(grid_, *type, oldType, newType);
    const delta::DeltaOptions* options = context_.options;
    const bool on = options != nullptr;
    // The unit pointers are passed on unchecked, because AddProgramUnitPartRows and the functions
    // it calls handle null units.
    AddProgramUnitPartRows(type->getSpecState(), type->getSpecDelta(), oldType.getDecl(), newType.getDecl(),
                           L"Specification", on && options->getUdtDeclValidStatus(), on && options->getUdtDeclSource());
    AddProgramUnitPartRows(type->getBodyState(), type->getBodyDelta(), oldType.getBody(), newType.getBody(), L"Body",
                           on && options->getUdtBodyValidStatus(), on && options->getUdtBodySource());
    return true;
}

} // namespace orvo
