// The re-builds whose new object the generator would leave out as unsafe: decided before the drop phase, so
// that the working object is neither dropped nor followed by statements that depend on the new one.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace orvo::delta {

template <class Write> bool DbBrenix::probeLeavesOut(Write write)
{
    if (!probe_) {
        probe_.reset(generator_->clone());
        probe_->setLogStream(nullptr);
        probe_->setIdentMap(schemaMappings_);
    }
    std::wostringstream scratch;
    const unsigned before = probe_->getLeftOutCount();
    try {
        write(scratch, *probe_);
    } catch (const std::invalid_argument&) {
        // A refused name is the writer's own error, raised where the object is written.
        return false;
    }
    return probe_->getLeftOutCount() != before;
}

bool DbBrenix::leavesOutUnit(const schema::ProgramUnit* unit)
{
    return unit != nullptr && probeLeavesOut([unit](std::wostream& out, schema::DdlGenerator& generator) {
               generator.writeCreateProgramUnit(out, *unit, true);
           });
}

bool DbBrenix::leavesOutCheck(const schema::CheckConstraint& check)
{
    return probeLeavesOut([&check](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeAddCheckConstraint(out, check, 0);
    });
}

bool DbBrenix::leavesOutIndex(const schema::Index& index, unsigned flags)
{
    return probeLeavesOut([&index, flags](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeCreateIndex(out, index, flags);
    });
}

bool DbBrenix::leavesOutTrigger(const schema::Trigger& trigger)
{
    return probeLeavesOut([&trigger](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeCreateTrigger(out, trigger, true);
    });
}

void DbBrenix::noteRebuildLeftOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name)
{
    std::wstring text = std::wstring(kind) + L" \"" + owner.toString() + L"\".\"" + name.toString() +
                        L"\" is not re-built: the new definition holds a text that SQL*Plus would read as a command.";
    *log_ << L"WARNING: " << text << L'\n';
    leftOutRebuilds_.push_back(std::move(text));
}

template <class Delta, class LeavesOut>
void DbBrenix::dropLeftOutRebuilds(std::vector<const Delta*>& rebuilds, const wchar_t* kind, LeavesOut leavesOut)
{
    std::erase_if(rebuilds, [&](const Delta* delta) {
        if (!leavesOut(*delta->getNew()))
            return false;
        noteRebuildLeftOut(kind, delta->getOld()->getSchemaName(), delta->getOld()->getName());
        return true;
    });
}

void DbBrenix::leaveOutUnwritableRebuilds()
{
    SyncAnalysisLists& l = lists_;
    dropLeftOutRebuilds(l.rebuildViews, L"View", [this](const schema::View& view) {
        return probeLeavesOut([&view](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateView(out, view, true, true);
        });
    });
    leaveOutUnwritableTriggerRebuilds();
    dropLeftOutRebuilds(l.rebuildDbLinks, L"Database link", [this](const schema::SchemaObject& object) {
        const auto& link = static_cast<const schema::DatabaseLink&>(object);
        return probeLeavesOut([&link](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateDatabaseLink(out, link, true);
        });
    });
    dropLeftOutRebuilds(l.rebuildLibraries, L"Library", [this](const schema::Library& library) {
        return probeLeavesOut([&library](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateLibrary(out, library, true);
        });
    });
    dropLeftOutRebuilds(l.rebuildFunctions, L"Function",
                        [this](const schema::StoredProgram& program) { return leavesOutUnit(&program); });
    dropLeftOutRebuilds(l.rebuildProcedures, L"Procedure",
                        [this](const schema::StoredProgram& program) { return leavesOutUnit(&program); });
    // The drop takes the specification and the body: either one left out keeps both.
    dropLeftOutRebuilds(l.rebuildPackages, L"Package", [this](const schema::StoredPackage& package) {
        return leavesOutUnit(package.getDecl()) || leavesOutUnit(package.getBody());
    });
    dropLeftOutRebuilds(l.rebuildUDTs, L"Type", [this](const schema::UDT& type) {
        return leavesOutUnit(type.getDecl()) || leavesOutUnit(type.getBody());
    });
}

void DbBrenix::leaveOutUnwritableTriggerRebuilds()
{
    dropLeftOutRebuilds(lists_.rebuildSchemaTriggers, L"Trigger",
                        [this](const schema::Trigger& trigger) { return leavesOutTrigger(trigger); });
}

void DbBrenix::writeLeftOutRebuilds(std::wostream& out) const
{
    for (const std::wstring& text : leftOutRebuilds_) {
        // A captured name must not end the comment early.
        out << L"/* WARNING: ";
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            out << text[pos];
            if (text[pos] == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/')
                out << L' ';
        }
        out << L" */\n";
    }
    if (!leftOutRebuilds_.empty())
        out << L'\n';
}

} // namespace orvo::delta
