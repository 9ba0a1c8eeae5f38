/*
 * Builds a table of small two-model cases, one pair of schema objects per case, and checks the
 * action that the synchronisation analysis picks for the pair against a golden file. A case first
 * fills the working and reference models and keeps pointers to its two objects. It then compares
 * those two by themselves and hands the delta to the matching determine method, whose verdict
 * becomes text. Both steps share the pointers, so building has to come before deciding. One static
 * list feeds the parameterised test and the check of the golden file as a whole.
 */
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "delta/ClusterDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/bdt/Long.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace object_decision_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;
using Setup = std::function<void(delta::SyncAnalysisOptions&, RecordingDdlGenerator&)>;

// Owner of both objects in each pair below, so a case never differs by owner.
const Identifier kS(L"S");

// Two objects made in the models, compared directly (so that a pair of different names is a delta too),
// and the verdict of the decision on their delta.
template <class D, class Obj>
DecisionCase objectCase(std::string name, std::function<std::pair<Obj*, Obj*>(DeltaFixture&)> make,
                        std::function<std::string(const DbBrenix&, D&)> decide, Setup setUp = nullptr,
                        Profile profile = kOracle92)
{
    // Both lambdas below capture this shared pointer by value and so reach the same pair. It holds
    // two null pointers until the building lambda has stored the result of make, so the deciding
    // lambda must run after it, while the fixture whose models own the objects is still alive.
    auto made = std::make_shared<std::pair<Obj*, Obj*>>();
    return {std::move(name), profile,
            [=](DeltaFixture& f) {
                // Both schemas are set up before make runs, because the factories below put their
                // objects under S.
                f.working().schema(kS);
                f.reference().schema(kS);
                *made = make(f);
                // The models always differ, whatever the pair does.
                f.working().table(kS, Identifier(L"ONLY_WORKING"), {L"ID"});
            },
            setUp,
            [=](const DbBrenix& analysis, const DeltaFixture& f) {
                // The result is released into a base-class pointer owned by this lambda and is
                // deleted on return. The decision therefore has to hand back a string of its own,
                // not anything that points into the delta.
                std::unique_ptr<delta::Delta> result(D::compare(made->first, made->second, f.deltaOptions()).release());
                // The cast gives null when compare returned nothing and also when it returned
                // another kind of delta. Either way the case ends in the exception, since two
                // equal objects would leave no decision to test.
                auto* delta = dynamic_cast<D*>(result.get());
                if (delta == nullptr) {
                    throw std::logic_error("the two objects do not differ");
                }
                return decide(analysis, *delta);
            }};
}

// Makes a setup step that fixes the answer of one generator capability, named by a pointer to a
// DdlGenerator member function. The options parameter stays unnamed because only the generator is
// changed.
Setup capability(RecordingDdlGenerator::Capability which, bool answer)
{
    return
        [=](delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator) { generator.setCapability(which, answer); };
}

// ---- database links, libraries, synonyms, views

std::pair<schema::DatabaseLink*, schema::DatabaseLink*> links(DeltaFixture& f)
{
    // The host is the same on both sides, so the names L1 and L2 are the one difference set here.
    // Matching by name plays no part, as the two objects are compared directly.
    schema::DatabaseLink* working = f.workingDatabase().createDatabaseLink(kS, Identifier(L"L1"));
    schema::DatabaseLink* reference = f.referenceDatabase().createDatabaseLink(kS, Identifier(L"L2"));
    working->setHost(L"remote");
    reference->setHost(L"remote");
    return {working, reference};
}

// Shared by two cases over the same pair of links, one with the generator as it comes and one
// where renaming a link is answered with true. Their verdicts can thus differ only through that
// capability.
auto decideLink = [](const DbBrenix& analysis, delta::DbLinkDelta& delta) {
    return verdict(analysis.determineDbLinkAction(delta));
};

// The attributes in which the two libraries of a case may differ. The file name is a bare pointer
// that is read only when the case runs, so it must live as long as the table does, which string
// literals do.
struct LibrarySide {
    bool dynamic;
    const wchar_t* file;
};

// Returns a factory instead of a pair, because the models exist only once a case runs. The two
// sides are captured by value. With {false, a.so} against {true, a.so} only the dynamic flag
// changes; with {true, a.so} against {true, b.so} only the file does.
std::function<std::pair<schema::Library*, schema::Library*>(DeltaFixture&)> libraries(LibrarySide working,
                                                                                      LibrarySide reference)
{
    return [=](DeltaFixture& f) {
        auto make = [](schema::Database& db, const LibrarySide& side) {
            schema::Library* library = db.createLibrary(kS, Identifier(L"LIB"));
            library->setDynamic(side.dynamic);
            library->setFileName(side.file);
            // Set alike on both sides, so that validity cannot be what differs.
            library->setValid(true);
            return library;
        };
        return std::pair{make(f.workingDatabase(), working), make(f.referenceDatabase(), reference)};
    };
}

// Used by all three library cases, so their verdicts vary with the pair alone.
auto decideLibrary = [](const DbBrenix& analysis, delta::LibraryDelta& delta) {
    return verdict(analysis.determineLibraryAction(delta));
};

std::pair<schema::Synonym*, schema::Synonym*> synonymTargets(DeltaFixture& f)
{
    schema::Synonym* working = f.workingDatabase().createSynonym(kS, Identifier(L"SYN"));
    schema::Synonym* reference = f.referenceDatabase().createSynonym(kS, Identifier(L"SYN"));
    // The synonym keeps its name and the schema of its target; only the target object changes,
    // from EMP to EMPLOYEES. Neither target is created here, as the pair needs just the names.
    working->setObjectName(QualifiedName(kS, Identifier(L"EMP")));
    reference->setObjectName(QualifiedName(kS, Identifier(L"EMPLOYEES")));
    return {working, reference};
}

std::pair<schema::View*, schema::View*> viewQueries(DeltaFixture& f)
{
    // Name and column list are equal, so the query text is the only difference: it selects 1 on
    // one side and 2 on the other.
    return {&f.working().view(kS, Identifier(L"V"), L"SELECT 1 ID FROM DUAL", {L"ID"}),
            &f.reference().view(kS, Identifier(L"V"), L"SELECT 2 ID FROM DUAL", {L"ID"})};
}

// ---- sequences: ascending by 1 from MINVALUE 1 to MAXVALUE 1000, last number 100 on both sides

struct SequenceSide {
    // The defaults describe the common sequence, so a case names only what it changes. For
    // example, {} against {.minimum = 150} differs in MINVALUE alone, 1 against 150.
    int minimum = 1;
    int maximum = 1000;
    int increment = 1;
    int cache = 20;
};

std::function<std::pair<schema::Sequence*, schema::Sequence*>(DeltaFixture&)> sequences(SequenceSide working,
                                                                                        SequenceSide reference)
{
    // The sides are copied into the factory, which applies the same steps to both databases;
    // whatever SequenceSide does not hold is therefore equal in the two sequences.
    return [=](DeltaFixture& f) {
        auto make = [](schema::Database& db, const SequenceSide& side) {
            schema::Sequence* sequence = db.createSequence(kS, Identifier(L"SEQ"));
            sequence->setMinValue(dbi::Number(side.minimum));
            sequence->setMaxValue(dbi::Number(side.maximum));
            sequence->setIncrement(dbi::Number(side.increment));
            sequence->setCacheSize(side.cache);
            // The shared position that the live MINVALUE cases are measured against: 150 lies
            // above 100 and 50 lies below it, while both are raised from 1.
            sequence->setLastNumber(dbi::Number(100));
            return sequence;
        };
        return std::pair{make(f.workingDatabase(), working), make(f.referenceDatabase(), reference)};
    };
}

// The verdict and the alteration mask.
auto decideSequence = [](const DbBrenix& analysis, delta::SequenceDelta& delta) {
    // The text is the verdict, a space and the mask, so a golden entry also catches a change in
    // the chosen alterations when the action itself stays the same.
    return verdict(analysis.determineSequenceAction(delta)) + " " + mask(analysis.getSequenceAlterations(delta));
};

// Each sequence case uses either this setup or live(), so none of them rests on the default value
// of the option.
Setup offline()
{
    return [](delta::SyncAnalysisOptions& options, RecordingDdlGenerator&) { options.workingDbIsLive = false; };
}

Setup live()
{
    return [](delta::SyncAnalysisOptions& options, RecordingDdlGenerator&) { options.workingDbIsLive = true; };
}

// ---- clusters, triggers, program units

std::pair<schema::Cluster*, schema::Cluster*> clusterKeySizes(DeltaFixture& f)
{
    // Both clusters have the name C and the key column K; the key size, 512 against 1024, is the
    // only difference set.
    schema::Cluster& working = f.working().cluster(kS, Identifier(L"C"), {L"K"});
    schema::Cluster& reference = f.reference().cluster(kS, Identifier(L"C"), {L"K"});
    working.setKeySize(bdt::Long(512));
    reference.setKeySize(bdt::Long(1024));
    return {&working, &reference};
}

// An AFTER LOGON trigger of S, on the schema S in the working model and on the database in the reference.
std::pair<schema::Trigger*, schema::Trigger*> triggerMovedToDatabase(DeltaFixture& f)
{
    // The working trigger must be made first, because the reference one takes its type and body
    // from it. Copying them keeps the difference to what the trigger is based on, not what it
    // runs.
    schema::Trigger& working = f.working().schemaTrigger(kS, Identifier(L"TRG"), kS);
    schema::Trigger* reference = f.referenceDatabase().createEventTrigger(kS, Identifier(L"TRG"));
    reference->setBaseObjectType(schema::Trigger::kBaseDatabase);
    reference->setTableOwner(kS);
    reference->setTriggerType(working.getTriggerType());
    reference->setFiringEvents(L"LOGON", nullptr);
    reference->setBody(working.getBody());
    return {&working, reference};
}

std::pair<schema::StoredProgram*, schema::StoredProgram*> renamedProcedure(DeltaFixture& f)
{
    schema::StoredProcedure* working = f.workingDatabase().createProcedure(kS, Identifier(L"P1"));
    schema::StoredProcedure* reference = f.referenceDatabase().createProcedure(kS, Identifier(L"P2"));
    // Both sources are the same text, P1 included, so the difference lies in the object names P1
    // and P2. The pair is returned as StoredProgram pointers, the type the case instantiates its
    // comparison with.
    working->setSource(L"PROCEDURE P1 IS BEGIN NULL; END;", false);
    reference->setSource(L"PROCEDURE P1 IS BEGIN NULL; END;", false);
    return {working, reference};
}

// A package with a specification and a body in the working model, with the body only in the reference.
std::pair<schema::StoredPackage*, schema::StoredPackage*> packageLosingItsSpecification(DeltaFixture& f)
{
    schema::StoredPackage* working = f.workingDatabase().createPackage(kS, Identifier(L"PKG"));
    schema::StoredPackage* reference = f.referenceDatabase().createPackage(kS, Identifier(L"PKG"));
    // Only the working package gets a specification; none is set on the reference. The loop then
    // gives each package a body object of its own with equal text, so the body adds no difference.
    working->setDecl(new schema::PackageDecl());
    working->getDecl()->setSource(L"PACKAGE PKG IS END;", false);
    for (schema::StoredPackage* package : {working, reference}) {
        package->setBody(new schema::PackageBody());
        package->getBody()->setSource(L"PACKAGE BODY PKG IS END;", false);
    }
    return {working, reference};
}

// A type whose body alone changes.
std::pair<schema::UDT*, schema::UDT*> typeWithChangedBody(DeltaFixture& f)
{
    schema::UDT* working = f.workingDatabase().createUDT(kS, Identifier(L"T_ADDR"));
    schema::UDT* reference = f.referenceDatabase().createUDT(kS, Identifier(L"T_ADDR"));
    // The loop gives both types the same declaration text and a body without source. The sources
    // follow separately and differ only in the returned constant, 1 against 2.
    for (schema::UDT* type : {working, reference}) {
        type->setDecl(new schema::UDTDecl());
        type->getDecl()->setSource(L"TYPE T_ADDR AS OBJECT (N NUMBER, MEMBER FUNCTION F RETURN NUMBER);", false);
        type->setBody(new schema::UDTBody());
    }
    working->getBody()->setSource(L"TYPE BODY T_ADDR IS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END; END;",
                                  false);
    reference->getBody()->setSource(L"TYPE BODY T_ADDR IS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN 2; END; END;",
                                    false);
    return {working, reference};
}

const std::vector<DecisionCase>& objectCases()
{
    using delta::SequenceDelta;
    // Built once, on the first call, and returned by reference, so the parameterised suite and the
    // table test see the same cases. A new case also needs an entry in the golden file.
    static const std::vector<DecisionCase> cases = {
        objectCase<delta::DbLinkDelta, schema::DatabaseLink>("linkNameOnly", links, decideLink),
        objectCase<delta::DbLinkDelta, schema::DatabaseLink>(
            "linkNameOnlyOnATargetThatRenamesLinks", links, decideLink,
            capability(&schema::DdlGenerator::canRenameDatabaseLink, true)),
        objectCase<delta::LibraryDelta, schema::Library>(
            "staticLibraryWithAnotherFile", libraries({false, L"/lib/a.so"}, {false, L"/lib/b.so"}), decideLibrary),
        objectCase<delta::LibraryDelta, schema::Library>(
            "libraryTurningDynamic", libraries({false, L"/lib/a.so"}, {true, L"/lib/a.so"}), decideLibrary),
        objectCase<delta::LibraryDelta, schema::Library>(
            "dynamicLibraryWithAnotherFile", libraries({true, L"/lib/a.so"}, {true, L"/lib/b.so"}), decideLibrary),
        objectCase<delta::SynonymDelta, schema::Synonym>("synonymTarget", synonymTargets,
                                                         [](const DbBrenix& analysis, delta::SynonymDelta& delta) {
                                                             return verdict(analysis.determineSynonymAction(delta));
                                                         }),
        objectCase<delta::ViewDelta, schema::View>("viewQuery", viewQueries,
                                                   [](const DbBrenix& analysis, delta::ViewDelta& delta) {
                                                       return verdict(analysis.determineViewAction(delta));
                                                   }),
        objectCase<SequenceDelta, schema::Sequence>("liveMinValueAboveTheLastNumber", sequences({}, {.minimum = 150}),
                                                    decideSequence, live()),
        objectCase<SequenceDelta, schema::Sequence>("liveMinValueBelowTheLastNumber", sequences({}, {.minimum = 50}),
                                                    decideSequence, live()),
        objectCase<SequenceDelta, schema::Sequence>("offlineMinValueRaised", sequences({}, {.minimum = 150}),
                                                    decideSequence, offline()),
        objectCase<SequenceDelta, schema::Sequence>("offlineMinValueLowered", sequences({}, {.minimum = 0}),
                                                    decideSequence, offline()),
        objectCase<SequenceDelta, schema::Sequence>("liveIncrementReversed", sequences({}, {.increment = -1}),
                                                    decideSequence, live()),
        objectCase<SequenceDelta, schema::Sequence>(
            "liveDescendingIncrementDoubled", sequences({.increment = -1}, {.increment = -2}), decideSequence, live()),
        objectCase<SequenceDelta, schema::Sequence>(
            "resetRequested", sequences({}, {.cache = 50}),
            [](const DbBrenix& analysis, SequenceDelta& delta) {
                // The cache change from 20 to 50 is there so that the comparison yields a delta at
                // all. The request has to be set on that delta before the decision reads it. The
                // cacheOnly case runs the same pair without a request, so the two results show
                // what the request changes.
                delta.setResetRequest(SequenceDelta::ResetToStartWith, dbi::Number());
                return decideSequence(analysis, delta);
            },
            live()),
        objectCase<SequenceDelta, schema::Sequence>("cacheOnly", sequences({}, {.cache = 50}), decideSequence, live()),
        objectCase<delta::ClusterDelta, schema::Cluster>("clusterKeySizeOnly", clusterKeySizes,
                                                         [](const DbBrenix& analysis, delta::ClusterDelta& delta) {
                                                             // As with sequences, the mask follows the verdict,
                                                             // so the golden text also records which alterations
                                                             // were found.
                                                             return verdict(analysis.determineClusterAction(delta)) +
                                                                    " " + mask(analysis.getClusterAlterations(delta));
                                                         }),
        objectCase<delta::TrgDelta, schema::Trigger>("triggerMovedFromSchemaToDatabase", triggerMovedToDatabase,
                                                     [](const DbBrenix& analysis, delta::TrgDelta& delta) {
                                                         return verdict(analysis.determineTriggerAction(delta));
                                                     }),
        objectCase<delta::ProcDelta, schema::StoredProgram>("procedureRenamed", renamedProcedure,
                                                            [](const DbBrenix& analysis, delta::ProcDelta& delta) {
                                                                return verdict(
                                                                    analysis.determineStoredProcAction(delta));
                                                            }),
        objectCase<delta::PkgDelta, schema::StoredPackage>("packageSpecificationOnlyInTheWorkingModel",
                                                           packageLosingItsSpecification,
                                                           [](const DbBrenix& analysis, delta::PkgDelta& delta) {
                                                               return verdict(analysis.determinePackageAction(delta));
                                                           }),
        objectCase<delta::UDTDelta, schema::UDT>("typeBodyOnly", typeWithChangedBody,
                                                 [](const DbBrenix& analysis, delta::UDTDelta& delta) {
                                                     return verdict(analysis.determineUDTAction(delta));
                                                 }),
    };
    return cases;
}

// Needs no members, as the case passed as parameter carries the models, the setup and the
// decision.
class ObjectDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(ObjectDecisionTest, logsTheReasonAndVerdict)
{
    expectCase("object_decisions.txt", GetParam());
}

// The case name becomes part of the test name, so it must be unique in the list and use only
// letters, digits and underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(Objects, ObjectDecisionTest, ::testing::ValuesIn(objectCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// Takes the whole list at once, which a parameterised test cannot do as it sees one case at a
// time. The file name must stay the same as in the test above.
TEST(ObjectDecisionTableTest, everyGoldenCaseIsRun)
{
    expectEveryGoldenCaseListed("object_decisions.txt", objectCases());
}

} // namespace
} // namespace object_decision_test
