// The per-object passes of every kind but tables, and the grants pass.
#include "ddl/DdlObjectPasses.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "ddl/DdlScripter.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/Sequence.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace orvo::schema {

namespace {

// Owner name that marks a database link or synonym as public; it selects the mask bit and
// suppresses the schema switch.
const sql::Identifier kPublic(L"PUBLIC");

// The name goes through the generator's identifier map, so schema switches and the comparison with
// PUBLIC both see the mapped owner. It is returned by reference and must not be kept beyond the
// object and the map.
const sql::Identifier& ownerOf(const SchemaObject& object, const DdlGenerator& generator)
{
    return object.getSchemaName(generator.getIdentMap());
}

// Shared tail of the passes for directories, libraries, sequences and stored programs. They call
// it last and return before it when the object was left out, as a grant on an object that the
// script does not create would fail.
void writeObjectGrants(std::wostream& out, DdlGenerator& generator, const ObjGrants& grants, DdlContentMask mask,
                       SchemaSwitchCallback callback, void* context)
{
    if (has(mask, DdlContentGrants))
        writeGrantsDdl(out, generator, DdlPrivColl::build(grants), mask, callback, context);
}

// Carries over the locale and format flags so that buffered text is formatted as if written
// straight to the target. Precision, fill and width are not copied and start at their defaults.
std::wostringstream scratchFor(const std::wostream& out)
{
    std::wostringstream scratch;
    scratch.imbue(out.getloc());
    scratch.flags(out.flags());
    return scratch;
}

/// Whether the server makes the index itself with the materialized view: the one on the row ids of a ROWID view,
/// the one named after the master's primary key of a PRIMARY KEY view, or one supporting a key of the container.
bool isMadeWithMatView(const MatView& matView, const Table& container, const Index& index)
{
    // A result of 0 means that the name starts with this prefix; searching from position 0 keeps
    // rfind from scanning the rest of the name.
    if (index.getName().toString().rfind(L"I_SNAP$_", 0) == 0)
        return true;
    // Supporting indexes are matched by address, not by name, so the index must be the very object
    // that the container's model holds.
    const PrimaryKey* primaryKey = container.getPrimaryKey();
    if (primaryKey != nullptr && primaryKey->getSupportingIndex() == &index)
        return true;
    for (const UniqueKey* key : container.getUniqueKeys()) {
        if (key->getSupportingIndex() == &index)
            return true;
    }
    constexpr int kPrimaryKeyRefresh = 2;
    const Database* database = container.getDatabase();
    // The name comparison below needs the master table in the same model, so it is given up when
    // the master lies behind a link or the container has no database. A non-unique index cannot be
    // the one made for the primary key.
    if (matView.getRefreshMethod() != kPrimaryKeyRefresh || !index.isUnique() || database == nullptr ||
        !matView.getMasterLink().empty())
        return false;
    const Table* master = database->findTable(matView.getMasterOwner(nullptr), matView.getMasterName());
    // If the master or its primary key is not in the model, the answer is false and the index is
    // scripted like one the user made.
    return master != nullptr && master->getPrimaryKey() != nullptr &&
           master->getPrimaryKey()->getName() == index.getName();
}

/// The indexes made on a materialized view's container table, as the table pass writes a table's own indexes.
void writeContainerIndexes(std::wostream& out, DdlGenerator& generator, const MatView& matView, const Table& container,
                           DdlContentMask mask, SchemaSwitchCallback callback, void* context)
{
    const unsigned flags = ddlPhysicalAttributeFlags(mask);
    for (const Index* index : container.getIndexes(true)) {
        const int type = index->getIndexType();
        const bool ordinary =
            type == Index::kNormal || type == Index::kBitmap || type == Index::kAnsi || type == Index::kDomain;
        // Generated indexes are skipped because their names come from the server, and those made
        // with the view because a second CREATE INDEX would fail.
        if (!ordinary || index->isFunctionBased() || index->isGenerated() ||
            isMadeWithMatView(matView, container, *index))
            continue;
        // The switch is made for each index, since an index may belong to another schema than its
        // table.
        switchDdlSchema(out, generator, index->getSchemaName(generator.getIdentMap()), mask, callback, context);
        generator.writeCreateIndex(out, *index, flags);
    }
}

} // namespace

// Returns whether the object was really written, so that callers can skip grants, comments or an
// ALTER for one that was left out. The generator reports a left-out object only through its
// counter, so the result comes from comparing the count before and after. With a count of 4 before
// and 5 after, the result is false; with 4 and 4 it is true.
bool writeDropAndCreate(std::wostream& out, DdlGenerator& generator, bool drop, const DdlStatementWriter& writeDrop,
                        const DdlStatementWriter& writeCreate, const DdlLeaveOutQuery& leavesOut)
{
    const unsigned before = generator.getLeftOutCount();
    if (!drop) {
        writeCreate(out, generator);
        return generator.getLeftOutCount() == before;
    }
    // With a query that can tell beforehand, the CREATE goes straight to the stream without a
    // buffer. The query must agree with what writeCreate then does, or the DROP and the CREATE
    // would not match.
    if (leavesOut) {
        if (!leavesOut(generator))
            writeDrop(out, generator);
        writeCreate(out, generator);
        return generator.getLeftOutCount() == before;
    }
    // With a DROP the CREATE is written first, so that a left-out object gets no DROP either.
    std::wostringstream create = scratchFor(out);
    writeCreate(create, generator);
    const bool leftOut = generator.getLeftOutCount() != before;
    if (!leftOut)
        writeDrop(out, generator);
    // The buffered text is written in either case: after the DROP as the normal statement, or
    // alone as whatever the generator wrote when leaving the object out.
    out << create.str();
    return !leftOut;
}

// Used by passes whose object is not selected itself while its grants, comments, triggers or
// indexes are. It tries the CREATE on a clone, so the caller's generator is not the one that does
// the writing. The caller must stop when it returns true.
bool leavesOutObject(std::wostream& out, const DdlGenerator& generator, const DdlStatementWriter& writeCreate,
                     const DdlLeaveOutQuery& leavesOut)
{
    // A query that says no settles the matter without the cost of a clone and a trial CREATE. A
    // query that says yes still leads to the trial, which supplies the text to show.
    if (leavesOut && !leavesOut(generator))
        return false;
    const std::unique_ptr<DdlGenerator> probe(generator.clone());
    // The trial run must not log, since its statement does not belong to the script.
    probe->setLogStream(nullptr);
    std::wostringstream create = scratchFor(out);
    const unsigned before = probe->getLeftOutCount();
    writeCreate(create, *probe);
    if (probe->getLeftOutCount() == before)
        return false;
    // Only a left-out object's text reaches the script; the trial CREATE of an object that can be
    // written is thrown away.
    out << create.str();
    return true;
}

// Passes call this freely before each statement: the callback, which the caller supplies to write
// the switch, runs only when setCurrentSchema returns true.
void switchDdlSchema(std::wostream& out, DdlGenerator& generator, const sql::Identifier& schema, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    if (!has(mask, DdlContentSwitchSchema))
        return;
    // setCurrentSchema has to stand first in the condition, so that the generator is told of the
    // schema even when there is no callback.
    if (generator.setCurrentSchema(schema) && callback != nullptr)
        callback(out, schema, context);
}

// No mask bit selects triggers here; the caller has decided that already, as the view pass does.
// The switch goes to the trigger's own schema, which may differ from that of its table or view.
void writeTriggerDdl(std::wostream& out, DdlGenerator& generator, const Trigger& trigger, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    switchDdlSchema(out, generator, ownerOf(trigger, generator), mask, callback, context);
    const bool written = writeDropAndCreate(
        out, generator, has(mask, DdlContentDrop),
        [&](std::wostream& o, DdlGenerator& g) { g.writeDropTrigger(o, trigger); },
        [&](std::wostream& o, DdlGenerator& g) { g.writeCreateTrigger(o, trigger, has(mask, DdlContentOrReplace)); });
    // The server creates a trigger enabled.
    if (written && !trigger.isEnabled())
        generator.writeEnableTrigger(out, trigger, false);
}

// Public and private links have separate mask bits, chosen by the mapped owner.
void writeDatabaseLinkDdl(std::wostream& out, DdlGenerator& generator, const DatabaseLink& link, DdlContentMask mask,
                          SchemaSwitchCallback callback, void* context)
{
    const sql::Identifier& owner = ownerOf(link, generator);
    const bool isPublic = owner == kPublic;
    if (!has(mask, isPublic ? DdlContentPublicDbLinks : DdlContentPrivateDbLinks))
        return;
    // PUBLIC is not a user that a script can connect as, so a public link is written under
    // whatever schema is current.
    if (!isPublic)
        switchDdlSchema(out, generator, owner, mask, callback, context);
    writeDropAndCreate(
        out, generator, has(mask, DdlContentDrop),
        [&](std::wostream& o, DdlGenerator& g) { g.writeDropDatabaseLink(o, link); },
        [&](std::wostream& o, DdlGenerator& g) {
            g.writeCreateDatabaseLink(o, link, has(mask, DdlContentOmitLinkPasswords));
        });
}

// Follows the same course as database links: the owner picks the mask bit, and a public synonym
// causes no schema switch. Nothing depends on the synonym afterwards, so the result of the writing
// is not needed.
void writeSynonymDdl(std::wostream& out, DdlGenerator& generator, const Synonym& synonym, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    const sql::Identifier& owner = ownerOf(synonym, generator);
    const bool isPublic = owner == kPublic;
    if (!has(mask, isPublic ? DdlContentPublicSynonyms : DdlContentPrivateSynonyms))
        return;
    if (!isPublic)
        switchDdlSchema(out, generator, owner, mask, callback, context);
    writeDropAndCreate(
        out, generator, has(mask, DdlContentDrop),
        [&](std::wostream& o, DdlGenerator& g) { g.writeDropSynonym(o, synonym); },
        [&](std::wostream& o, DdlGenerator& g) { g.writeCreateSynonym(o, synonym); });
}

void writeDirectoryDdl(std::wostream& out, DdlGenerator& generator, const Directory& directory, DdlContentMask mask,
                       SchemaSwitchCallback callback, void* context)
{
    // One writer serves both the real statement and the trial in leavesOutObject, so both judge
    // the object by the same CREATE.
    const auto create = [&](std::wostream& o, DdlGenerator& g) {
        g.writeCreateDirectory(o, directory, has(mask, DdlContentOrReplace));
    };
    if (has(mask, DdlContentDirectories)) {
        switchDdlSchema(out, generator, ownerOf(directory, generator), mask, callback, context);
        // A directory left out ends the pass here, before its grants.
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropDirectory(o, directory); }, create))
            return;
    } else if (has(mask, DdlContentGrants) && leavesOutObject(out, generator, create)) {
        return;
    }
    writeObjectGrants(out, generator, directory.getGrants(), mask, callback, context);
}

void writeLibraryDdl(std::wostream& out, DdlGenerator& generator, const Library& library, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    const auto create = [&](std::wostream& o, DdlGenerator& g) {
        g.writeCreateLibrary(o, library, has(mask, DdlContentOrReplace));
    };
    // A library without a file name gets no CREATE and no trial either, yet its grants are still
    // written if they are selected.
    if (has(mask, DdlContentLibraries) && !library.getFileName().empty()) {
        switchDdlSchema(out, generator, ownerOf(library, generator), mask, callback, context);
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropLibrary(o, library); }, create))
            return;
    } else if (has(mask, DdlContentGrants) && !library.getFileName().empty() &&
               leavesOutObject(out, generator, create)) {
        return;
    }
    writeObjectGrants(out, generator, library.getGrants(), mask, callback, context);
}

// A given start value takes precedence over the mask's choice of starting number. The pointer may
// be null and is read only during this call.
void writeSequenceDdl(std::wostream& out, DdlGenerator& generator, const Sequence& sequence, DdlContentMask mask,
                      SchemaSwitchCallback callback, void* context, const dbi::Number* startValue)
{
    const auto create = [&](std::wostream& o, DdlGenerator& g) {
        if (startValue != nullptr)
            g.writeCreateSequenceStartingAt(o, sequence, *startValue);
        else
            g.writeCreateSequenceFromModel(o, sequence, has(mask, DdlContentStartWithLastNumber) ? 1 : 0);
    };
    if (has(mask, DdlContentSequences)) {
        switchDdlSchema(out, generator, ownerOf(sequence, generator), mask, callback, context);
        // A sequence left out gets neither its DROP nor its grants.
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropSequence(o, sequence); }, create))
            return;
    } else if (has(mask, DdlContentGrants) && leavesOutObject(out, generator, create)) {
        return;
    }
    writeObjectGrants(out, generator, sequence.getGrants(), mask, callback, context);
}

void writeClusterDdl(std::wostream& out, DdlGenerator& generator, const Cluster& cluster, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    const unsigned flags = ddlPhysicalAttributeFlags(mask);
    if (has(mask, DdlContentClusters)) {
        switchDdlSchema(out, generator, ownerOf(cluster, generator), mask, callback, context);
        // A cluster left out takes its index with it.
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropCluster(o, cluster); },
                [&](std::wostream& o, DdlGenerator& g) { g.writeCreateCluster(o, cluster, flags); }))
            return;
    }
    // When clusters are not selected, the index is written without asking whether the cluster
    // could be. It never gets a DROP of its own here.
    const Index* index = cluster.getIndex();
    if (has(mask, DdlContentClusterIndexes) && index != nullptr) {
        switchDdlSchema(out, generator, ownerOf(*index, generator), mask, callback, context);
        generator.writeCreateIndex(out, *index, flags);
    }
}

void writeIndexDdl(std::wostream& out, DdlGenerator& generator, const Index& index, DdlContentMask mask,
                   SchemaSwitchCallback callback, void* context)
{
    // A generated index has a name from the server and comes into being with its key, so it is not
    // scripted by itself.
    if (index.isGenerated())
        return;
    // Exactly one bit decides. The bitmap join test comes first, so a bitmap join index that is
    // also function-based goes by the bitmap join bit; whatever matches neither test counts as an
    // ordinary table index.
    DdlContentMask gate = DdlContentTableIndexes;
    if (index.getIndexType() == Index::kBitmapJoin)
        gate = DdlContentBitmapJoinIndexes;
    else if (index.isFunctionBased())
        gate = DdlContentFunctionIndexes;
    if (!has(mask, gate))
        return;
    switchDdlSchema(out, generator, ownerOf(index, generator), mask, callback, context);
    writeDropAndCreate(
        out, generator, has(mask, DdlContentDrop),
        [&](std::wostream& o, DdlGenerator& g) { g.writeDropIndex(o, index); },
        [&](std::wostream& o, DdlGenerator& g) { g.writeCreateIndex(o, index, ddlPhysicalAttributeFlags(mask)); });
}

// The order matters: the view first, then its comments while its owner is current, then grants,
// which may switch to other grantors, and last the triggers, which switch to their own schemas.
void writeViewDdl(std::wostream& out, DdlGenerator& generator, const View& view, DdlContentMask mask,
                  SchemaSwitchCallback callback, void* context)
{
    const sql::Identifier& owner = ownerOf(view, generator);
    const auto create = [&](std::wostream& o, DdlGenerator& g) {
        g.writeCreateView(o, view, has(mask, DdlContentOrReplace), has(mask, DdlContentForceViews));
    };
    if (has(mask, DdlContentViews)) {
        switchDdlSchema(out, generator, owner, mask, callback, context);
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropView(o, view); }, create))
            return;
    } else if (has(mask, DdlContentComments | DdlContentGrants | DdlContentObjectTriggers) &&
               leavesOutObject(out, generator, create)) {
        return;
    }
    if (has(mask, DdlContentComments)) {
        // Repeated because the switch above is not reached when views themselves are not selected.
        switchDdlSchema(out, generator, owner, mask, callback, context);
        generator.writeViewComment(out, view, false);
        // Column positions count from 1, so the last one equals the column count.
        for (unsigned position = 1; position <= view.getColumnCount(); ++position)
            generator.writeViewColumnComment(out, view, position, false);
    }
    if (has(mask, DdlContentGrants))
        writeGrantsDdl(out, generator, DdlPrivColl::build(view), mask, callback, context);
    if (has(mask, DdlContentObjectTriggers)) {
        // The DROP bit is cleared because dropping a view takes its triggers along, and a DROP
        // TRIGGER after the new CREATE VIEW would fail.
        for (const Trigger* trigger : view.getTriggers())
            writeTriggerDdl(out, generator, *trigger, mask & ~DdlContentDrop, callback, context);
    }
}

void writeMatViewDdl(std::wostream& out, DdlGenerator& generator, const MatView& matView, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context)
{
    const auto create = [&](std::wostream& o, DdlGenerator& g) { g.writeCreateMatView(o, matView); };
    // A prebuilt container is a table that exists independently of the materialized view, so it is
    // treated as absent here and nothing is written for it.
    const Table* container = matView.isPrebuilt() ? nullptr : matView.getContainerTable();
    const bool withContainer =
        container != nullptr && has(mask, DdlContentGrants | DdlContentComments | DdlContentTableIndexes);
    if (has(mask, DdlContentMatViews)) {
        switchDdlSchema(out, generator, ownerOf(matView, generator), mask, callback, context);
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropMatView(o, matView); }, create))
            return;
    } else if (withContainer && leavesOutObject(out, generator, create)) {
        return;
    }
    if (!withContainer)
        return;
    // Only the container table's comments and grants: the materialized view creates the table itself.
    DdlContentMask tableMask = mask & (DdlContentGrants | DdlContentComments);
    // The test precedes the adding of the schema switch bit, so that bit alone does not start a
    // table pass. For a mask of materialized views, grants and schema switch, the table pass
    // receives grants and schema switch only.
    if (tableMask != 0)
        writeTableDdl(out, generator, *container, tableMask | (mask & DdlContentSwitchSchema), callback, context);
    // Indexes are written here and not through the table pass, because those that come with the
    // materialized view must be filtered out.
    if (has(mask, DdlContentTableIndexes))
        writeContainerIndexes(out, generator, matView, *container, mask, callback, context);
}

void writeStoredProgramDdl(std::wostream& out, DdlGenerator& generator, const StoredProgram& program,
                           DdlContentMask mask, SchemaSwitchCallback callback, void* context)
{
    const auto create = [&](std::wostream& o, DdlGenerator& g) {
        g.writeCreateProgramUnit(o, program, has(mask, DdlContentOrReplace));
    };
    // The bits are not compared with the program's own kind, so the caller must pass a program
    // whose kind the mask selects.
    if (has(mask, DdlContentProcedures | DdlContentPackages | DdlContentTypes)) {
        switchDdlSchema(out, generator, ownerOf(program, generator), mask, callback, context);
        if (!writeDropAndCreate(
                out, generator, has(mask, DdlContentDrop),
                [&](std::wostream& o, DdlGenerator& g) { g.writeDropProgramUnit(o, program); }, create))
            return;
    } else if (has(mask, DdlContentGrants) && leavesOutObject(out, generator, create)) {
        return;
    }
    writeObjectGrants(out, generator, program.getGrants(), mask, callback, context);
}

// Bodies have no grants step, since privileges belong to the package or type specification. The
// result of the writing is therefore not used.
void writeProgramBodyDdl(std::wostream& out, DdlGenerator& generator, const ProgramUnit& body, DdlContentMask mask,
                         SchemaSwitchCallback callback, void* context)
{
    if (!has(mask, DdlContentPackageBodies | DdlContentTypeBodies))
        return;
    switchDdlSchema(out, generator, ownerOf(body, generator), mask, callback, context);
    writeDropAndCreate(
        out, generator, has(mask, DdlContentDrop),
        [&](std::wostream& o, DdlGenerator& g) { g.writeDropProgramUnit(o, body); },
        [&](std::wostream& o, DdlGenerator& g) { g.writeCreateProgramUnit(o, body, has(mask, DdlContentOrReplace)); });
}

// Each entry pairs a privilege with a second value that goes to writeGrant unchanged. The grantor
// changes from entry to entry, so the last one stays the current schema afterwards, and later
// statements must switch for themselves.
void writeGrantsDdl(std::wostream& out, DdlGenerator& generator, const DdlPrivColl& grants, DdlContentMask mask,
                    SchemaSwitchCallback callback, void* context)
{
    for (const DdlPrivColl::Entry& entry : grants) {
        const sql::Identifier& grantor = entry.first->getGrantor(generator.getIdentMap());
        // The name matters only when schemas are switched; without that bit no CONNECT is needed
        // and the grant is written whoever the grantor is.
        if (has(mask, DdlContentSwitchSchema) && !isConnectableSchemaName(grantor)) {
            // The grant is made by connecting as its grantor; a name CONNECT cannot hold leaves it out.
            if (auto* base = dynamic_cast<DdlGen_Base*>(&generator))
                base->writeWarning(out, L"Grant by \"" + shownSchemaName(grantor.toString()) +
                                            L"\" left out: the grantor's name cannot be written in a CONNECT line.");
            // Only this grant is skipped and the loop goes on with the others. A generator not
            // derived from DdlGen_Base skips it without a warning.
            continue;
        }
        switchDdlSchema(out, generator, grantor, mask, callback, context);
        generator.writeGrant(out, *entry.first, entry.second);
    }
}

} // namespace orvo::schema
