// The program sections of the synchronisation script: type drops, stored programs and bodies, triggers and
// function-based indexes. The old object is the working one, the new one the reference one.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "delta/Delta.h"
#include "delta/IndexDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace orvo::delta {

namespace {

// Sorts what the comparison found into work lists, then writes the script sections that drop,
// create or alter those objects. buildProgramLists fills the lists of program units and triggers,
// so it has to run before the sections that read them. Specifications and standalone programs go
// to one list and bodies to another, since separate sections write them. The section writers share
// one generator and set its identifier map before their first statement: null for working names,
// schemaMappings_ for reference names. They connect to the owning schema ahead of each object.
// addUnit passes over null, so callers may hand in a part that does not exist.
void addUnit(std::vector<const schema::SchemaObject*>& list, const schema::SchemaObject* unit)
{
    if (unit != nullptr)
        list.push_back(unit);
}

/// Whether a part in the given state is to be written again: new, or changed in its wrapping or source.
bool partChanged(DeltaState state, bdt::Boolean wrappedDiffers, bdt::Boolean sourceDiffers)
{
    // A NotEqual part with neither flag true differs in something that needs no new source, so it
    // gives false. Absent gives false too, which is why a caller that must drop such a part tests
    // for it first.
    return state == DeltaState::Extra ||
           (state == DeltaState::NotEqual && (wrappedDiffers.isTrue() || sourceDiffers.isTrue()));
}

/// A dropped type goes with its specification, which takes the body along; without one, its body.
void addTypeDrop(std::vector<const schema::SchemaObject*>& list, const schema::UDT& type)
{
    // A type with neither part adds nothing, because addUnit passes over the null body.
    if (type.getDecl() != nullptr)
        list.push_back(type.getDecl());
    else
        addUnit(list, type.getBody());
}

template <class T> void sortByName(std::vector<const T*>& list)
{
    // std::sort does not keep the order of entries the comparator holds equal, so nothing may rely
    // on the order in which they were added.
    std::sort(list.begin(), list.end(), schema::SchemaObjectNameLess());
}

// The cast is not checked at run time, so whatever goes into programUnitsToDrop or bodiesToCreate
// has to derive from ProgramUnit.
const schema::ProgramUnit& asUnit(const schema::SchemaObject* object)
{
    // The program lists hold program units only.
    return *static_cast<const schema::ProgramUnit*>(object);
}

} // namespace

// Except for triggersToCreate, the lists are appended to: entries already there stay, and a second
// call on the same context would add the same objects twice.
void DbBrenix::buildProgramLists(SyncScriptContext& context)
{
    SyncWorkLists& w = context.lists;
    const SyncAnalysisLists& l = lists_;

    for (const schema::UDT* type : l.dropUDTs)
        addTypeDrop(w.programUnitsToDrop, *type);
    for (const schema::UDT* type : l.createUDTs) {
        addUnit(w.storedProgramsToCreate, type->getDecl());
        addUnit(w.bodiesToCreate, type->getBody());
    }
    for (const UDTDelta* delta : l.rebuildUDTs) {
        const schema::UDT& working = *delta->getOld();
        const schema::UDT& reference = *delta->getNew();
        // No target renames a type: one re-built under another name leaves the old one to drop.
        if (working.getQualifiedName() != reference.getQualifiedName(schemaMappings_)) {
            addTypeDrop(w.programUnitsToDrop, working);
        } else {
            // Under an unchanged name only a part the reference lacks is dropped. With a
            // specification and a body in the working type but only a specification in the
            // reference, the body goes to the drop list and the specification to the create list.
            if (reference.getDecl() == nullptr)
                addUnit(w.programUnitsToDrop, working.getDecl());
            if (reference.getBody() == nullptr)
                addUnit(w.programUnitsToDrop, working.getBody());
        }
        addUnit(w.storedProgramsToCreate, reference.getDecl());
        addUnit(w.bodiesToCreate, reference.getBody());
    }
    for (const UDTDelta* delta : l.modifyUDTs) {
        const schema::UDT& working = *delta->getOld();
        const schema::UDT& reference = *delta->getNew();
        // Specification and body are judged separately: if only the body's source differs, the
        // body alone is written again.
        if (delta->getSpecState() == DeltaState::Absent)
            addUnit(w.programUnitsToDrop, working.getDecl());
        else if (partChanged(delta->getSpecState(), delta->getSpecWrappedDiffers(), delta->getSpecSourceDiffers()))
            addUnit(w.storedProgramsToCreate, reference.getDecl());
        if (delta->getBodyState() == DeltaState::Absent)
            addUnit(w.programUnitsToDrop, working.getBody());
        else if (partChanged(delta->getBodyState(), delta->getBodyWrappedDiffers(), delta->getBodySourceDiffers()))
            addUnit(w.bodiesToCreate, reference.getBody());
    }
    // The three procedure lists read here are work lists of the context, not analysis lists, so
    // they must be filled before this method runs.
    for (const schema::StoredProgram* program : w.storedProcsToCreate)
        addUnit(w.storedProgramsToCreate, program);
    for (const ProcDelta* delta : w.storedProcDeltasToRebuild)
        addUnit(w.storedProgramsToCreate, delta->getNew());
    for (const ProcDelta* delta : w.storedProcDeltasToModify) {
        // A difference in validity alone re-creates nothing.
        if (delta->getDefinitionWrappedDiffers().isTrue() || delta->getDefinitionSourceDiffers().isTrue())
            addUnit(w.storedProgramsToCreate, delta->getNew());
    }
    for (const schema::StoredPackage* package : l.createPackages) {
        addUnit(w.storedProgramsToCreate, package->getDecl());
        addUnit(w.bodiesToCreate, package->getBody());
    }
    // Both parts of a rebuilt package are written whatever their states, and no drop is added for
    // the old package here.
    for (const PkgDelta* delta : l.rebuildPackages) {
        addUnit(w.storedProgramsToCreate, delta->getNew()->getDecl());
        addUnit(w.bodiesToCreate, delta->getNew()->getBody());
    }
    for (const PkgDelta* delta : l.modifyPackages) {
        // A body only the working side has is dropped by the drop phase.
        const schema::StoredPackage& reference = *delta->getNew();
        if (partChanged(delta->getSpecState(), delta->getSpecWrappedDiffers(), delta->getSpecSourceDiffers()))
            addUnit(w.storedProgramsToCreate, reference.getDecl());
        if (partChanged(delta->getBodyState(), delta->getBodyWrappedDiffers(), delta->getBodySourceDiffers()))
            addUnit(w.bodiesToCreate, reference.getBody());
    }

    // This assignment discards what the list held before; the rebuilt triggers are then added
    // behind the new ones.
    w.triggersToCreate = l.createSchemaTriggers;
    for (const TrgDelta* delta : l.rebuildSchemaTriggers)
        w.triggersToCreate.push_back(delta->getNew());
    for (const TrgDelta* delta : l.modifySchemaTriggers) {
        // A modified trigger is only switched on or off here. A new name is dealt with by
        // writeRenameSection, which reads the same list of deltas.
        if (delta->getEnabledDiffers().isTrue())
            w.triggersToAlter.push_back(delta->getNew());
    }
}

void DbBrenix::writeProgramUnitDropSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    // Working objects: no mapping.
    generator_->setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    std::vector<const schema::SchemaObject*>& units = context.lists.programUnitsToDrop;
    sortByName(units);
    for (const schema::SchemaObject* unit : units) {
        connectToSchema(out, unit->getSchemaName(), *generator_);
        generator_->writeDropProgramUnit(out, asUnit(unit));
    }
}

void DbBrenix::writeStoredProgramCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    std::vector<const schema::SchemaObject*>& programs = context.lists.storedProgramsToCreate;
    sortByName(programs);
    for (const schema::SchemaObject* object : programs) {
        // The cast goes to StoredProgram instead of through asUnit, so type specifications,
        // package specifications and standalone programs in this list all have to derive from that
        // class.
        const auto& program = *static_cast<const schema::StoredProgram*>(object);
        connectToSchema(out, program.getSchemaName(schemaMappings_), *generator_);
        writeWheneverSqlError(out, context.whenever, false, false);
        // The count is taken before the write so that a rise shows the program was left out: 3
        // before and 4 after means no grants, 3 and 3 means they follow.
        const unsigned leftOut = generator_->getLeftOutCount();
        generator_->writeCreateProgramUnit(out, program, true);
        // A program left out gets no grants either.
        if (generator_->getLeftOutCount() == leftOut)
            writeObjectGrants(out, schema::DdlPrivColl::build(program.getGrants()));
    }
}

void DbBrenix::writeBodyCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    // A body is compiled against its specification, so this section belongs after
    // writeStoredProgramCreateSection. No grants are written here, as they go with the
    // specification.
    std::vector<const schema::SchemaObject*>& bodies = context.lists.bodiesToCreate;
    sortByName(bodies);
    for (const schema::SchemaObject* body : bodies) {
        connectToSchema(out, body->getSchemaName(schemaMappings_), *generator_);
        writeWheneverSqlError(out, context.whenever, false, false);
        generator_->writeCreateProgramUnit(out, asUnit(body), true);
    }
}

void DbBrenix::writeTriggerCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    std::vector<const schema::Trigger*>& triggers = context.lists.triggersToCreate;
    sortByName(triggers);
    for (const schema::Trigger* trigger : triggers) {
        connectToSchema(out, trigger->getSchemaName(schemaMappings_), *generator_);
        writeWheneverSqlError(out, context.whenever, false, false);
        // Without this count, a disabled trigger that the generator left out would still get a
        // disable statement, naming a trigger the script had not created.
        const unsigned leftOut = generator_->getLeftOutCount();
        generator_->writeCreateTrigger(out, *trigger, true);
        // A trigger is created enabled: one the reference holds disabled is disabled after it.
        if (!trigger->isEnabled() && generator_->getLeftOutCount() == leftOut)
            generator_->writeEnableTrigger(out, *trigger, false);
    }
}

void DbBrenix::writeTriggerAlterSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    std::vector<const schema::Trigger*>& triggers = context.lists.triggersToAlter;
    sortByName(triggers);
    for (const schema::Trigger* trigger : triggers) {
        connectToSchema(out, trigger->getSchemaName(schemaMappings_), *generator_);
        writeWheneverSqlError(out, context.whenever, false, false);
        // The last argument is the wanted state, taken from the reference trigger: true enables
        // it, false disables it.
        generator_->writeEnableTrigger(out, *trigger, trigger->isEnabled());
    }
    // The list is emptied once written, so a later call writes no statements. clear alone would
    // keep the storage; shrink_to_fit asks for its release.
    triggers.clear();
    triggers.shrink_to_fit();
}

void DbBrenix::writeFunctionBasedIndexAlterSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    bool started = false;
    for (const IndexDelta* delta : context.lists.functionBasedIndexDeltas) {
        const unsigned bits = getIndexAlterations(*delta);
        if (bits == 0)
            continue;
        // The heading and settings wait for the first index with something to alter, so a list
        // whose deltas all give 0 leaves no empty section in the script.
        if (!started) {
            writeSectionBanner(out, L"-- Altering function-based indexes --");
            out << L'\n';
            generator_->setIdentMap(schemaMappings_);
            writeWheneverSqlError(out, context.whenever, true, false);
            started = true;
        }
        const schema::Index& index = *delta->getNew();
        connectToSchema(out, index.getSchemaName(schemaMappings_), *generator_);
        // A generated name is the server's: only the working index's name reaches the index.
        const sql::Identifier* name = &index.getName();
        if (index.isGenerated()) {
            name = &delta->getOld()->getName();
            warnGeneratedName(out, context.options.nonPortableCounter);
        }
        // The owner goes in unmapped, unlike in the connect above, since the generator has been
        // handed schemaMappings_ itself.
        generator_->writeAlterIndex(out, index.getSchemaName(), *name, index, bits);
    }
}

void DbBrenix::writeFunctionBasedIndexCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    // The partitioning bit is only ever added: with the option off, a mask that already holds it
    // keeps it.
    const unsigned attributes =
        context.attributeMask | (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);
    generator_->setIdentMap(schemaMappings_);
    std::vector<const schema::Index*>& indexes = context.lists.functionBasedIndexesToCreate;
    sortByName(indexes);
    for (const schema::Index* index : indexes) {
        connectToSchema(out, index->getSchemaName(schemaMappings_), *generator_);
        writeWheneverSqlError(out, context.whenever, false, false);
        generator_->writeCreateIndex(out, *index, attributes);
    }
}

} // namespace orvo::delta
