// The revokes and grants of objects altered in place, and the grant and revoke writers the other sections share.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "delta/LibraryDelta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewColDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Priv.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <ostream>
#include <vector>

namespace orvo::delta {

namespace {

using PrivList = std::vector<const schema::Priv*>;

/// The revokes of an object and of its columns: a revoke on the object takes the privilege from every
/// column too, so a column grant is revoked only where the object list has no such privilege.
template <class Delta> void collectObjectAndColumnRevokes(PrivList& objectList, const Delta& delta)
{
    if (const ObjGrantsDelta* grants = delta.getGrantsDelta())
        collectPrivilegesToRevoke(objectList, *grants);
    PrivList columnList;
    for (const auto& column : delta.getColumnDeltas()) {
        if (const ObjGrantsDelta* grants = column->getGrantsDelta())
            collectPrivilegesToRevoke(columnList, *grants);
    }
    if (!columnList.empty())
        appendMissingPrivileges(objectList, columnList);
}

} // namespace

void DbBrenix::writeObjectGrants(std::wostream& out, const schema::DdlPrivColl& grants)
{
    if (grants.empty())
        return;
    generator_->setIdentMap(schemaMappings_);
    for (const auto& [privilege, column] : grants) {
        if (leavesOutGrantor(out, privilege->getGrantor(schemaMappings_)))
            continue;
        connectToSchema(out, privilege->getGrantor(schemaMappings_), *generator_);
        generator_->writeGrant(out, *privilege, column);
    }
}

void DbBrenix::writeObjectRevokes(std::wostream& out, const ObjGrantsDelta& grants)
{
    if (grants.isEquivalent())
        return;
    PrivList list;
    collectPrivilegesToRevoke(list, grants);
    if (!list.empty())
        writeRevokes(out, *generator_, list);
}

void DbBrenix::writeTableRevokes(std::wostream& out, const TableDelta& delta)
{
    PrivList list;
    collectObjectAndColumnRevokes(list, delta);
    if (!list.empty())
        writeRevokes(out, *generator_, list);
}

void DbBrenix::writeViewRevokes(std::wostream& out, const ViewDelta& delta)
{
    PrivList list;
    collectObjectAndColumnRevokes(list, delta);
    if (!list.empty())
        writeRevokes(out, *generator_, list);
}

void DbBrenix::writeRevokeSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    // Revoking a privilege that is already gone must not stop the script.
    writeWheneverSqlError(out, context.whenever, false, false);
    const auto revokeEach = [&](const auto& deltas) {
        for (const auto* delta : deltas) {
            if (const ObjGrantsDelta* grants = delta->getGrantsDelta())
                writeObjectRevokes(out, *grants);
        }
    };
    revokeEach(lists_.modifyLibraries);
    revokeEach(lists_.modifySequences);
    for (const ViewDelta* delta : lists_.modifyViews)
        writeViewRevokes(out, *delta);
    for (const TableDelta* delta : lists_.modifyTables)
        writeTableRevokes(out, *delta);
    revokeEach(context.lists.storedProcDeltasToModify);
    revokeEach(lists_.modifyPackages);
    revokeEach(lists_.modifyUDTs);
}

void DbBrenix::writeGrantSection(SyncScriptContext& context)
{
    // Runs in the mode the renames left; every privilege of the reference object is granted again, so a
    // grant option that was revoked comes back without it.
    const auto grantEach = [&](const auto& deltas) {
        for (const auto* delta : deltas) {
            const ObjGrantsDelta* grants = delta->getGrantsDelta();
            if (grants != nullptr && grants->getNewGrants() != nullptr)
                writeObjectGrants(context.out, schema::DdlPrivColl::build(*grants->getNewGrants()));
        }
    };
    grantEach(lists_.modifyLibraries);
    grantEach(context.lists.storedProcDeltasToModify);
    grantEach(lists_.modifyPackages);
    grantEach(lists_.modifyUDTs);
}

} // namespace orvo::delta
