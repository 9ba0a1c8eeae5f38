// The per-object passes: which statements the mask selects, their order, and when the schema switches.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/DbObject.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/Sequence.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::schema {
namespace object_passes_test {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// Runs the writers for single objects over hand-built models and checks which statements a mask of
// content bits brings out. A generator holds the current schema and keeps it from call to call, so
// the order of calls decides where a connect is due. recordConnect makes each switch visible, both
// as a line in the output and as an entry in Connects. The trigger tests inspect the text and the
// recorded schemas directly, while the others compare whole outputs with golden files.
const Identifier kHr(L"HR");
const Identifier kScott(L"SCOTT");

// Holds schemas in call order with repeats kept, so a needless second connect would show up as a
// second entry.
struct Connects {
    std::vector<std::wstring> schemas;
};

// The context must point to a Connects: the cast is unchecked and the pointer is used without a
// null test. The line written to the stream fixes the place of the switch among the statements in
// the golden text.
void recordConnect(std::wostream& out, const Identifier& schema, void* context)
{
    static_cast<Connects*>(context)->schemas.push_back(schema.toString());
    out << L"-- connect " << schema << L"\n";
}

// Takes the object over and hands it back, so creating and naming fit in one expression. The name
// becomes a single identifier: "SHARED.LINK" is one name with a dot in it, not an owner and a
// name.
template <class T> std::unique_ptr<T> named(std::unique_ptr<T> object, const Identifier& owner, const wchar_t* name)
{
    object->setQualifiedName(QualifiedName(owner, Identifier(name)));
    return object;
}

// The privilege is given by name and turned into its code here. SELECT serves the view, the
// sequence and the containers; a directory passes READ, a library or a function EXECUTE.
void grantSelect(ObjGrants& grants, const wchar_t* privilege = L"SELECT")
{
    grants.addGrant(kHr, kScott, false, Priv::getPrivTypeCode(privilege));
}

class ObjectPasses : public testing::Test {
protected:
    testsupport::ModelBuilder model;
    Connects connects;

    // Starts in SCOTT, so an object of HR needs a switch and one of SCOTT does not. Each call
    // gives a new generator with no state from earlier ones.
    std::unique_ptr<DdlGenerator> generator()
    {
        std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 2), L"ORACLE", L"9.2.0", nullptr));
        g->setCurrentSchema(kScott);
        return g;
    }
};

// One generator serves all four calls, so its current schema goes from SCOTT (kept by the first
// call) to HR at the second, stays HR at the third and returns to SCOTT at the fourth.
TEST_F(ObjectPasses, maskWithoutSwitchBitLeavesTheCurrentSchemaAlone)
{
    Table& emp = model.table(kHr, Identifier(L"EMP"), {L"EMPNO"});
    Trigger& trigger = model.tableTrigger(emp, Identifier(L"EMP_BIU"));
    std::unique_ptr<DdlGenerator> g = generator();
    std::wostringstream out;
    writeTriggerDdl(out, *g, trigger, DdlContentOrReplace, recordConnect, &connects);
    EXPECT_TRUE(connects.schemas.empty());
    EXPECT_EQ(g->getCurrentSchema(), kScott);
    // With the bit, two objects of one owner connect once.
    writeTriggerDdl(out, *g, trigger, DdlContentSwitchSchema, recordConnect, &connects);
    // The call before left HR as the current schema, which is this trigger's owner, so no second
    // connect is due.
    writeTriggerDdl(out, *g, trigger, DdlContentSwitchSchema, recordConnect, &connects);
    EXPECT_EQ(connects.schemas, std::vector<std::wstring>{L"HR"});
    // A null callback only moves the current schema.
    Table& dept = model.table(kScott, Identifier(L"DEPT"), {L"DEPTNO"});
    // The current schema is HR here and DEPT belongs to SCOTT, so a switch is due. With no
    // callback to record it, the generator's current schema is the only evidence.
    writeTriggerDdl(out, *g, model.tableTrigger(dept, Identifier(L"DEPT_BIU")), DdlContentSwitchSchema, nullptr,
                    nullptr);
    EXPECT_EQ(g->getCurrentSchema(), kScott);
}

// The server creates every trigger enabled: one the model holds disabled is disabled right after its CREATE, and
// one left out gets neither statement.
TEST_F(ObjectPasses, aDisabledTriggerIsDisabledAfterItsCreate)
{
    Table& emp = model.table(kScott, Identifier(L"EMP"), {L"EMPNO"});
    Trigger& enabled = model.tableTrigger(emp, Identifier(L"EMP_ON"));
    Trigger& disabled = model.tableTrigger(emp, Identifier(L"EMP_OFF"));
    disabled.setEnabled(false);
    Trigger& unsafe = model.tableTrigger(emp, Identifier(L"EMP_BAD"));
    // Disabled too, so that an ALTER would be due if the trigger were not left out.
    unsafe.setEnabled(false);
    // The slash alone on its line would make SQL*Plus end the block there and read "host id" as a
    // command of its own.
    unsafe.setBody(L"BEGIN NULL;\n/\nhost id\nEND;");
    std::unique_ptr<DdlGenerator> g = generator();
    // Runs with and without the DROP bit, as a trigger that is left out must not be dropped
    // either: the script would remove it and never create it again.
    for (const DdlContentMask mask : {DdlContentOrReplace, DdlContentOrReplace | DdlContentDrop}) {
        SCOPED_TRACE(mask);
        std::wostringstream on;
        writeTriggerDdl(on, *g, enabled, mask, nullptr, nullptr);
        EXPECT_EQ(on.str().find(L"Alter trigger"), std::wstring::npos);
        std::wostringstream off;
        writeTriggerDdl(off, *g, disabled, mask, nullptr, nullptr);
        const std::wstring text = off.str();
        const std::size_t create = text.find(L"Create or replace trigger emp_off");
        // Stops the test here with the whole text in the message, as the position is needed below.
        ASSERT_NE(create, std::wstring::npos) << transcode::toUtf8Lenient(text);
        // Compares everything from the ALTER to the end of the text, so anything written after it
        // fails as well. Without an ALTER, find gives npos and substr throws, which also fails the
        // test.
        EXPECT_EQ(text.substr(text.find(L"Alter trigger")), L"Alter trigger emp_off disable;\n\n");
        // The search finds the first ALTER, so this also rules out one placed before the CREATE.
        EXPECT_GT(text.find(L"Alter trigger"), create);
        std::wostringstream left;
        // The first search below drops the "t" of "trigger" so that a capital or small letter
        // matches. Statements write the name in lower case and the warning keeps EMP_BAD, so the
        // two searches cannot hit the same text.
        writeTriggerDdl(left, *g, unsafe, mask, nullptr, nullptr);
        // No DROP, CREATE or ALTER names it; only the warning does.
        EXPECT_EQ(left.str().find(L"rigger emp_bad"), std::wstring::npos) << transcode::toUtf8Lenient(left.str());
        EXPECT_NE(left.str().find(L"EMP_BAD"), std::wstring::npos);
    }
}

TEST_F(ObjectPasses, linksAndSynonymsByOwner)
{
    auto publicLink = named(DatabaseLink::create(), sql::PUBLIC(), L"SHARED.LINK");
    publicLink->setUserName(Identifier(L"HR"));
    // The public link is written twice, once with DdlContentOmitLinkPasswords and once without, so
    // the golden text holds both forms.
    publicLink->setPassword(L"secret");
    publicLink->setHost(L"tns");
    auto privateLink = named(DatabaseLink::create(), kHr, L"REMOTE");
    privateLink->setHost(L"tns");
    auto publicSynonym = named(Synonym::create(), sql::PUBLIC(), L"EMP");
    publicSynonym->setObjectName(QualifiedName(kHr, Identifier(L"EMP")));
    auto privateSynonym = named(Synonym::create(), kHr, L"E");
    privateSynonym->setObjectName(QualifiedName(kHr, Identifier(L"EMP")));

    // Selects public and private objects alike, so the owner alone makes the difference in the
    // first case.
    const DdlContentMask all = DdlContentPublicDbLinks | DdlContentPrivateDbLinks | DdlContentPublicSynonyms |
                               DdlContentPrivateSynonyms | DdlContentSwitchSchema | DdlContentDrop;
    const std::vector<golden::DdlCase> cases = {
        // Public objects never switch: the connection that creates them stays.
        {"links-and-synonyms", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             writeDatabaseLinkDdl(out, g, *publicLink, all | DdlContentOmitLinkPasswords, recordConnect, &connects);
             writeSynonymDdl(out, g, *publicSynonym, all, recordConnect, &connects);
             writeDatabaseLinkDdl(out, g, *privateLink, all, recordConnect, &connects);
             // The private link has just made HR the current schema, so this synonym of HR needs
             // no connect of its own.
             writeSynonymDdl(out, g, *privateSynonym, all, recordConnect, &connects);
             // Written while HR is current: a public object does not switch back either.
             writeDatabaseLinkDdl(out, g, *publicLink, all, recordConnect, &connects);
         }},
        {"private-objects-with-public-bits-only", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // Keeps the switch bit, so the golden text would also show a connect made for an
             // object that the mask does not select.
             const DdlContentMask publicOnly =
                 DdlContentPublicDbLinks | DdlContentPublicSynonyms | DdlContentSwitchSchema;
             writeSynonymDdl(out, g, *privateSynonym, publicOnly, recordConnect, &connects);
             writeDatabaseLinkDdl(out, g, *privateLink, publicOnly, recordConnect, &connects);
         }},
    };
    golden::expectCaseTable("object_passes_links.txt", cases);
}

TEST_F(ObjectPasses, grantsOnlyAndGatedCreates)
{
    auto directory = named(Directory::create(), Identifier(L"SYS"), L"DATA_DIR");
    directory->setPathName(L"/u01/data");
    grantSelect(directory->getGrants(), L"READ");
    auto library = named(Library::create(), kHr, L"EXTLIB");
    library->setFileName(L"/lib/ext.so");
    grantSelect(library->getGrants(), L"EXECUTE");
    auto noFile = named(Library::create(), kHr, L"NOFILE");
    grantSelect(noFile->getGrants(), L"EXECUTE");
    auto sequence = named(Sequence::create(), kHr, L"EMP_SEQ");
    sequence->setIncrement(dbi::Number(std::int32_t{1}));
    sequence->setStartWith(dbi::Number(std::int32_t{1}));
    // Start 1, last number 41 and the separate start value 500 all differ, so the golden text
    // tells which one was used. With DdlContentStartWithLastNumber, the call without a start value
    // takes 41 and the call given one takes 500.
    sequence->setLastNumber(dbi::Number(std::int32_t{41}));
    grantSelect(sequence->getGrants());
    const dbi::Number start(std::int32_t{500});
    std::unique_ptr<ProgramUnit> function = ProgramUnit::create(objtype::kFunction);
    function->setQualifiedName(QualifiedName(kHr, Identifier(L"F1")));
    function->setSource(L"function f1 return number is begin return 1; end;", false);
    // A reference cast throws std::bad_cast if the created unit is of another type. The result
    // refers to the object that "function" owns, so that pointer must stay alive while the cases
    // run.
    auto& program = dynamic_cast<StoredProgram&>(*function);
    grantSelect(program.getGrants(), L"EXECUTE");
    View& view = model.view(kHr, Identifier(L"EMP_V"), L"select empno from emp", {L"EMPNO"});
    view.setComment(L"Employees");
    grantSelect(view.getGrants());
    // The trigger is never passed to a writer here. Its statements can only come out through
    // writeViewDdl, under DdlContentObjectTriggers.
    model.viewTrigger(view, Identifier(L"EMP_V_IO"));

    // Both cases make the same calls in the same order and differ only in the mask. The sequence
    // goes through twice, first without and then with a start value.
    const auto allObjects = [&](DdlGenerator& g, std::wostream& out, DdlContentMask mask) {
        writeDirectoryDdl(out, g, *directory, mask, recordConnect, &connects);
        writeLibraryDdl(out, g, *library, mask, recordConnect, &connects);
        writeLibraryDdl(out, g, *noFile, mask, recordConnect, &connects);
        writeSequenceDdl(out, g, *sequence, mask, recordConnect, &connects, nullptr);
        writeSequenceDdl(out, g, *sequence, mask, recordConnect, &connects, &start);
        writeStoredProgramDdl(out, g, program, mask, recordConnect, &connects);
        writeViewDdl(out, g, view, mask, recordConnect, &connects);
    };
    // Joins the kinds of object, the parts that go with them (comments, grants, triggers) and the
    // bits that change how statements are written. The other case keeps only DdlContentGrants of
    // these, so there grants must appear without any CREATE.
    const DdlContentMask everything = DdlContentDirectories | DdlContentLibraries | DdlContentSequences |
                                      DdlContentProcedures | DdlContentViews | DdlContentComments | DdlContentGrants |
                                      DdlContentObjectTriggers | DdlContentDrop | DdlContentOrReplace |
                                      DdlContentStartWithLastNumber | DdlContentSwitchSchema;
    const std::vector<golden::DdlCase> cases = {
        {"grants-only", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { allObjects(g, out, DdlContentGrants); }},
        // A library without a file name gets only its grants; a start value wins over the last number;
        // the view's trigger is not dropped.
        {"every-statement", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { allObjects(g, out, everything); }},
    };
    golden::expectCaseTable("object_passes_grants.txt", cases);
}

TEST_F(ObjectPasses, clustersIndexesMatViewsAndBodies)
{
    Cluster& cluster = model.cluster(kHr, Identifier(L"EMP_CLU"), {L"DEPTNO"});
    model.clusterIndex(cluster, Identifier(L"EMP_CLU_IX"));
    Table& emp = model.table(kHr, Identifier(L"EMP"), {L"EMPNO", L"ENAME"});
    // This local name hides the helper template "named" for the rest of the test, so the helper
    // cannot be called below.
    Index& named = model.index(emp, Identifier(L"EMP_ENAME_IX"), {L"ENAME"});
    Index& system = model.index(emp, Identifier(L"SYS_C0031"), {L"EMPNO"}, Index::kNormal, true);
    // The flag marks the index as system-named, which keeps it out under every mask used below.
    system.setGenerated(true);
    Index& upper = model.index(emp, Identifier(L"EMP_UPPER_IX"), {L"ENAME"});
    // Column positions count from 1: this index has a single column, and the expression takes its
    // place.
    upper.setColumnExpression(1, L"UPPER(\"ENAME\")");
    Table& dept = model.table(kHr, Identifier(L"DEPT"), {L"DEPTNO"});
    // A join index sits on EMP but also depends on DEPT, which it names by qualified name, with
    // EMPNO and DEPTNO as the joined columns.
    Index& join = model.bitmapJoinIndex(emp, Identifier(L"EMP_DEPT_BJX"), Identifier(L"EMPNO"),
                                        QualifiedName(kHr, dept.getName()), Identifier(L"DEPTNO"));

    MatView& summary = model.matView(kHr, Identifier(L"EMP_MV"), L"select empno from emp", {L"EMPNO"});
    summary.getContainerTable()->setComment(L"Summary");
    grantSelect(summary.getContainerTable()->getGrants());
    MatView& prebuilt = model.matView(kHr, Identifier(L"EMP_PB"), L"select empno from emp", {L"EMPNO"});
    // Apart from its name, this view starts out like the one above, so the flag accounts for the
    // difference in how its container is treated.
    prebuilt.setPrebuilt(true);
    prebuilt.getContainerTable()->setComment(L"Prebuilt");
    grantSelect(prebuilt.getContainerTable()->getGrants());

    // The summary's container: a key index, the master key's index and a row-id index that the view makes
    // itself, a function-based one, and two of the user's own.
    model.primaryKey(emp, Identifier(L"EMP_PK"), {L"EMPNO"});
    summary.setRefreshMethod(2);
    // Names EMP as the master. Together with EMP_PK, created just above, this lets a container
    // index be known as the master key's.
    summary.setMasterOwner(kHr);
    summary.setMasterName(emp.getName());
    Table& container = *summary.getContainerTable();
    // Has the name of EMP's primary key: this is the master key's index. The next one matches the
    // container's own key, EMP_MV_PK.
    model.index(container, Identifier(L"EMP_PK"), {L"EMPNO"}, Index::kNormal, true);
    model.index(container, Identifier(L"EMP_MV_PK"), {L"EMPNO"}, Index::kNormal, true);
    model.primaryKey(container, Identifier(L"EMP_MV_PK"), {L"EMPNO"});
    // Built exactly like EMP_MV_IX below except for its name, so the name is all that tells the
    // row-id index from a user's index.
    model.index(container, Identifier(L"I_SNAP$_EMP_MV"), {L"EMPNO"});
    // The container cases set DdlContentTableIndexes but not DdlContentFunctionIndexes, the bit
    // for this kind.
    model.index(container, Identifier(L"EMP_MV_UPPER_IX"), {L"EMPNO"}).setColumnExpression(1, L"ABS(\"EMPNO\")");
    model.index(container, Identifier(L"EMP_MV_BIX"), {L"EMPNO"}, Index::kBitmap);
    model.index(container, Identifier(L"EMP_MV_IX"), {L"EMPNO"});
    // The counterpart to the summary's indexes: a plain user index, but on a prebuilt table, where
    // the view's pass leaves it alone.
    model.index(*prebuilt.getContainerTable(), Identifier(L"EMP_PB_IX"), {L"EMPNO"});

    std::unique_ptr<ProgramUnit> typeBody = ProgramUnit::create(objtype::kTypeBody);
    typeBody->setQualifiedName(QualifiedName(kHr, Identifier(L"T1")));
    typeBody->setSource(L"type body t1 is\nend;\n", false);

    // Adds the DROP bit to each mask, so the golden text also shows that an index which is not
    // selected gets no DROP.
    const auto indexes = [&](DdlGenerator& g, std::wostream& out, DdlContentMask mask) {
        for (const Index* index : {&named, &system, &upper, &join})
            writeIndexDdl(out, g, *index, mask | DdlContentDrop, recordConnect, &connects);
    };
    const std::vector<golden::DdlCase> cases = {
        {"cluster-index-only", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // Asks for the index without its cluster, and with the switch bit; the next case asks
             // for both, with DROP and without the switch.
             writeClusterDdl(out, g, cluster, DdlContentClusterIndexes | DdlContentSwitchSchema, recordConnect,
                             &connects);
         }},
        {"cluster-and-index", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             writeClusterDdl(out, g, cluster, DdlContentClusters | DdlContentClusterIndexes | DdlContentDrop,
                             recordConnect, &connects);
         }},
        // Each index kind has its own bit; a system-named index is never written.
        {"index-kinds", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // All four indexes go through each of the three runs, and these labels tell the runs
             // apart. The plain index belongs to the first, the UPPER index to the second and the
             // join index to the third.
             out << L"-- table indexes\n";
             indexes(g, out, DdlContentTableIndexes);
             out << L"-- function-based indexes\n";
             indexes(g, out, DdlContentFunctionIndexes);
             out << L"-- bitmap join indexes\n";
             indexes(g, out, DdlContentBitmapJoinIndexes);
         }},
        {"matviews-with-container-comments-and-grants", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             const DdlContentMask mask = DdlContentMatViews | DdlContentComments | DdlContentGrants;
             writeMatViewDdl(out, g, summary, mask, recordConnect, &connects);
             writeMatViewDdl(out, g, prebuilt, mask, recordConnect, &connects);
             out << L"-- container part only\n";
             // Without DdlContentMatViews the view itself is not selected, yet the comment on its
             // container still has a bit of its own.
             writeMatViewDdl(out, g, summary, DdlContentComments, recordConnect, &connects);
         }},
        // The container's indexes come with the view; the table pass writes a prebuilt table's own.
        {"matview-with-container-indexes", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // Of the six indexes on this container, the two user ones, EMP_MV_BIX and EMP_MV_IX,
             // are due under this mask.
             writeMatViewDdl(out, g, summary, DdlContentMatViews | DdlContentTableIndexes, recordConnect, &connects);
             writeMatViewDdl(out, g, prebuilt, DdlContentMatViews | DdlContentTableIndexes, recordConnect, &connects);
             out << L"-- container indexes only\n";
             // The same indexes without the view's own bit, as when only the indexes are scripted.
             writeMatViewDdl(out, g, summary, DdlContentTableIndexes, recordConnect, &connects);
         }},
        {"type-body-under-package-bodies-bit", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             writeProgramBodyDdl(out, g, *typeBody, DdlContentPackageBodies | DdlContentOrReplace, recordConnect,
                                 &connects);
             // Has the bits for packages and grants but not the one for bodies, so it does not
             // select the type body.
             writeProgramBodyDdl(out, g, *typeBody, DdlContentPackages | DdlContentGrants, recordConnect, &connects);
         }},
    };
    golden::expectCaseTable("object_passes_kinds.txt", cases);
}

} // namespace
} // namespace object_passes_test
} // namespace orvo::schema
