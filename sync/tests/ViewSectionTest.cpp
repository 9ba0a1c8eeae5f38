// The view sections and the additional objects of the synchronisation script: views altered in place, the
// links, libraries, synonyms, sequences and tables only the reference has, and the created views.
#include "ScriptBodyCases.h"

#include "ddl/DdlGenerator.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NumericDataType.h"
#include "schema/SchemaDependency.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/RecordingDdlGenerator.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace view_section_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// The one golden file for all the BodyCase parameters below; expectBody gets it together with the
// case.
const char kGoldens[] = "view_sections.txt";
const Identifier kS(L"S");

// Called for both sides it gives the same query and the same columns, so two views of one name
// differ only in what a case changes afterwards.
schema::View& view(ModelBuilder& model, const wchar_t* name = L"V")
{
    return model.view(kS, Identifier(name), L"SELECT 1 A, 2 B, 3 C FROM DUAL", {L"A", L"B", L"C"});
}

// The const is cast away because the cases alter the column of a model they own. The result of
// getColumn is dereferenced unchecked, so the name must be one the view has: A, B or C for those
// made by view().
schema::ViewColumn& column(schema::View& v, const wchar_t* name)
{
    return *const_cast<schema::ViewColumn*>(v.getColumn(Identifier(name)));
}

/// S.V on both sides; the change is made to one of them.
void bothViews(DeltaFixture& f, const std::function<void(schema::View& working, schema::View& reference)>& change)
{
    // Both sides get the schema first, then the two equal views; the callback runs last and sees
    // them complete, the working one as its first argument.
    f.working().schema(kS);
    f.reference().schema(kS);
    change(view(f.working()), view(f.reference()));
}

// A null user leaves out the password too, which gives a link without credentials. With the
// defaults a link has the user HR, the password "secret" and the host "remote", so equal calls on
// both sides make equal links.
schema::DatabaseLink& link(schema::Database& database, const Identifier& owner, const wchar_t* name,
                           const wchar_t* user = L"HR", const wchar_t* host = L"remote")
{
    schema::DatabaseLink& made = *database.createDatabaseLink(owner, Identifier(name));
    made.setHost(host);
    if (user != nullptr) {
        made.setUserName(Identifier(user));
        made.setPassword(L"secret");
    }
    return made;
}

// The owner is fixed to S. Calls that differ in the file alone, as in rebuildsOnly, therefore give
// one library with two file names.
schema::Library& library(schema::Database& database, const wchar_t* name, const wchar_t* file, bool dynamic = true)
{
    schema::Library& made = *database.createLibrary(kS, Identifier(name));
    made.setFileName(file);
    made.setDynamic(dynamic);
    return made;
}

// The target is looked for in S whatever the owner of the synonym is, so a synonym of PUBLIC or
// SCOTT still points to an object of S.
schema::Synonym& synonym(schema::Database& database, const Identifier& owner, const wchar_t* name,
                         const wchar_t* target)
{
    schema::Synonym& made = *database.createSynonym(owner, Identifier(name));
    made.setObjectName(sql::QualifiedName(kS, Identifier(target)));
    return made;
}

// The links exist in the reference only, so the script has to create them. L_PWD carries a user
// and a password and L_PLAIN neither, which shows in one body what the password option changes and
// what it leaves alone.
void createdLinks(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    link(f.referenceDatabase(), kS, L"L_PWD");
    link(f.referenceDatabase(), kS, L"L_PLAIN", nullptr);
}

// Goes into the script options slot of a BodyCase. The link cases come in pairs over the same
// createdLinks model, one with this function and one without, so their golden bodies differ by the
// option alone.
std::function<void(delta::SyncScriptOptions&)> withLinkPasswords()
{
    return [](delta::SyncScriptOptions& options) { options.dbLinkPasswords = true; };
}

class ViewSectionTest : public ::testing::TestWithParam<BodyCase> {};

// The body is compared as a whole with the golden entry, so a statement that moves or appears in
// addition fails the case as well as a missing one.
TEST_P(ViewSectionTest, writesTheGoldenBody)
{
    expectBody(kGoldens, GetParam());
}

// After the name and the model builder, a BodyCase takes the analysis set-up, the script options,
// the profile and a flag. The flag makes the body hold SQL text instead of the recorded
// operations, hence the InText twins of the two link cases. Empty braces leave a slot at its
// default.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewSectionTest,
    ::testing::Values(BodyCase{"columnTypeOnly",
                               [](DeltaFixture& f) {
                                   bothViews(f, [](schema::View&, schema::View& reference) {
                                       // Only the type of one column differs; the query and the
                                       // column names stay equal.
                                       column(reference, L"B")
                                           .setDataType(new schema::NumericDataType(schema::datatype::kNumber, 12, 0,
                                                                                    bdt::NInteger()));
                                   });
                               }},
                      BodyCase{"workingOnlyComment",
                               [](DeltaFixture& f) {
                                   // The comment stands on the working side alone, so the script
                                   // has something to take away and nothing to set.
                                   bothViews(f,
                                             [](schema::View& working, schema::View&) { working.setComment(L"old"); });
                               }},
                      BodyCase{"columnComments",
                               [](DeltaFixture& f) {
                                   bothViews(f, [](schema::View& working, schema::View& reference) {
                                       // C is set before A, so the order of the comments in the
                                       // body cannot be taken for the order of these calls. B has
                                       // its comment on the working side only, which covers the
                                       // removal next to the two additions.
                                       column(reference, L"C").setComment(L"third");
                                       column(reference, L"A").setComment(L"first");
                                       column(working, L"B").setComment(L"gone");
                                   });
                               }},
                      BodyCase{"columnGrants",
                               [](DeltaFixture& f) {
                                   // Grants take part in the comparison only by option, so it is
                                   // set before the views are built. U1 holds the same SELECT on
                                   // both sides, which leaves the UPDATE of U2 on column B as the
                                   // only difference.
                                   f.compareOptions().setViewGrants(true, false);
                                   bothViews(f, [](schema::View& working, schema::View& reference) {
                                       ModelBuilder::grant(working.getGrants(), kS, Identifier(L"U1"), L"SELECT");
                                       ModelBuilder::grant(reference.getGrants(), kS, Identifier(L"U1"), L"SELECT");
                                       ModelBuilder::grant(column(reference, L"B").getGrants(), kS, Identifier(L"U2"),
                                                           L"UPDATE");
                                   });
                               }},
                      BodyCase{"linkPlaceholders", createdLinks},
                      BodyCase{"linkPasswords", createdLinks, {}, withLinkPasswords()},
                      BodyCase{"linkPlaceholdersInText", createdLinks, {}, {}, kOracle92, true},
                      BodyCase{"linkPasswordsInText", createdLinks, {}, withLinkPasswords(), kOracle92, true},
                      // PUBLIC.A before SCOTT.B: owners in code unit order.
                      BodyCase{"publicBeforeScott",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   f.reference().schema(Identifier(L"SCOTT"));
                                   f.reference().schema(sql::PUBLIC());
                                   // SCOTT's synonym is made first, so a script that kept the
                                   // order of creation would fail here.
                                   synonym(f.referenceDatabase(), Identifier(L"SCOTT"), L"B", L"T");
                                   synonym(f.referenceDatabase(), sql::PUBLIC(), L"A", L"T");
                               }},
                      // Each object differs in a property that only a re-build changes.
                      BodyCase{"rebuildsOnly",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   link(f.workingDatabase(), kS, L"L", L"HR", L"old_host");
                                   link(f.referenceDatabase(), kS, L"L", L"HR", L"new_host");
                                   library(f.workingDatabase(), L"LIB", L"/old/lib.so");
                                   library(f.referenceDatabase(), L"LIB", L"/new/lib.so");
                                   synonym(f.workingDatabase(), kS, L"SYN", L"T1");
                                   synonym(f.referenceDatabase(), kS, L"SYN", L"T2");
                               }},
                      // The container table of a created materialized view is the only created table.
                      BodyCase{"matViewContainerOnly",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   // The view is on the reference side only, which makes its
                                   // container table a created one although no case line asks for
                                   // a table.
                                   f.reference().matView(kS, Identifier(L"MV"), L"SELECT 1 A FROM DUAL", {L"A"});
                                   // A link runs under CONTINUE, so the tables' EXIT FAILURE is written.
                                   link(f.referenceDatabase(), kS, L"L", nullptr);
                               }},
                      // The reference schema R is the working S: every object is created connected to S.
                      BodyCase{"mappedOwner",
                               [](DeltaFixture& f) {
                                   const Identifier r(L"R");
                                   f.working().schema(kS);
                                   f.reference().schema(r);
                                   // The mapping pairs the working S with the reference R; without
                                   // it the two sides would have no schema in common. All the
                                   // objects below are made under R, and their statements must
                                   // still run connected to S.
                                   f.mapSchema(kS, r);
                                   link(f.referenceDatabase(), r, L"L", nullptr);
                                   synonym(f.referenceDatabase(), r, L"SYN", L"T");
                                   f.referenceDatabase().createSequence(r, Identifier(L"SQ"));
                                   f.reference().table(r, Identifier(L"T"), {L"ID"});
                                   f.reference().view(r, Identifier(L"W"), L"SELECT 1 A FROM DUAL", {L"A"});
                               }},
                      // Created sequences and tables of two owners, out of order; a created and a re-built view.
                      BodyCase{"additionalObjects",
                               [](DeltaFixture& f) {
                                   const Identifier a(L"A");
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   f.reference().schema(a);
                                   // S comes before A for the sequences and again for the tables,
                                   // so the golden order has to come from sorting by owner and not
                                   // from the order of creation.
                                   f.referenceDatabase().createSequence(kS, Identifier(L"SQ"));
                                   f.referenceDatabase().createSequence(a, Identifier(L"SQ"));
                                   f.reference().table(kS, Identifier(L"T"), {L"ID"});
                                   f.reference().table(a, Identifier(L"T"), {L"ID"});
                                   library(f.referenceDatabase(), L"LIB", L"/lib.so");
                                   view(f.reference(), L"W");
                                   // W is missing on the working side and is created. V exists on
                                   // both sides with the same column names but another query, so
                                   // it has to be created again rather than altered in place.
                                   view(f.working(), L"V").setSubquery(L"SELECT 4 A, 5 B, 6 C FROM DUAL");
                                   view(f.reference(), L"V");
                               }}),
    [](const auto& info) { return info.param.name; });

/// A view of that name on both sides over the objects (owner S) of the type codes; the reference one returned.
schema::View& viewOver(DeltaFixture& f, const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, int>> over)
{
    // Both sides get the same view and the same dependencies, so nothing differs until a caller
    // changes one side. Returning the reference view lets a caller make that change in the same
    // expression, as R_REBUILT and M do below.
    schema::View* made[] = {&view(f.working(), name), &view(f.reference(), name)};
    for (schema::View* each : made) {
        // The dependency comes in a smart pointer, and release passes the bare pointer on to
        // addDependency. A fresh object is made for each view, since the two models must not share
        // one.
        for (const auto& [object, type] : over)
            each->addDependency(ModelBuilder::dependency(kS, Identifier(object), type).release());
    }
    return *made[1];
}

/// The statements of the body that create the table, change its columns, compile or create a view, in script
/// order, by their operation and object.
std::vector<std::wstring> viewStatements(const std::wstring& body)
{
    // Reads the recorded body line by line and keeps what follows the opening bracket up to the
    // end of the object name. Everything else, such as comments and connects, is dropped, so the
    // expected lists stay short and do not depend on it.
    std::vector<std::wstring> statements;
    std::wistringstream lines(body);
    for (std::wstring line; std::getline(lines, line);) {
        // The prefixes that end in a blank match one operation exactly. Those for dropping and
        // adding columns have no blank, so they also take the plural forms writeDropColumns and
        // writeAddColumns.
        if (line.starts_with(L"<writeCompileView ") || line.starts_with(L"<writeCreateView ") ||
            line.starts_with(L"<writeCompileMatView ") || line.starts_with(L"<writeCreateTable ") ||
            line.starts_with(L"<writeDropColumn") || line.starts_with(L"<writeRenameColumn ") ||
            line.starts_with(L"<writeAddColumn") || line.starts_with(L"<writeModifyColumnType ")) {
            // The search starts behind the first blank, so it finds the end of the object and not
            // of the operation. In "<writeCreateView S.V>" the blank is at 16 and the bracket at
            // 20; substr(1, 19) gives "writeCreateView S.V".
            const std::size_t end = line.find_first_of(L" >", line.find(L' ') + 1);
            statements.push_back(line.substr(1, end - 1));
        }
    }
    return statements;
}

// One model and the exact list of statements it must lead to. The last two members have defaults,
// so a case names them only when it needs generator capabilities or another database version.
struct DependentCompileCase {
    const char* name;
    /// Builds S.T and the views over it.
    std::function<void(DeltaFixture&)> build;
    // In the form viewStatements returns, operation and object separated by one blank, and in
    // script order.
    std::vector<std::wstring> statements;
    std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)> setUp = {};
    Profile profile = kOracle92;
};

/// From 11.1 a view depends on the columns it reads.
constexpr Profile kOracle112{L"ORACLE", L"11.2.0"};

// GoogleTest finds this overload by the type's namespace and prints the case by its name;
// otherwise a failure would show the raw bytes of the struct.
void PrintTo(const DependentCompileCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int kTable = schema::objtype::kTable;
constexpr int kView = schema::objtype::kView;

/// S.T (ID, V): V narrows, so the table is rebuilt.
void rebuiltT(DeltaFixture& f)
{
    // V goes from number(12) in the working table to number(10) in the reference. Stored values
    // might not fit the smaller precision, so the cases that use this expect writeCreateTable and
    // no change of the column in place. The opposite direction is the case widenedColumn.
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    f.working().column(*working, Identifier(L"V"), sync::testing::number(12), true);
    f.reference().column(*reference, Identifier(L"V"), sync::testing::number(10), true);
}

void addedColumn(DeltaFixture& f)
{
    // The comment and the column are both new on the reference side, so the table is altered twice
    // without being rebuilt. Two cases share this model and differ in the profile only: on 9.2 the
    // view V must be compiled, on 11.2 it must not.
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    reference->setComment(L"new");
    f.reference().column(*reference, Identifier(L"ADDED"), sync::testing::number(10), true);
    viewOver(f, L"V", {{L"T", kTable}});
}

class DependentViewCompileTest : public ::testing::TestWithParam<DependentCompileCase> {};

// The views the rebuilt, re-created or altered objects leave invalid are compiled once, at the end of the script, a
// view before the views over it; those the script creates are created only, each after the views it reads.
TEST_P(DependentViewCompileTest, compilesTheViewsOverTheTableInDependencyOrder)
{
    // The lambda below refers to c, which belongs to the parameter and outlives the call of
    // writeBody. Both schemas are made before the case's own builder runs, so the builders can add
    // objects to S at once.
    const DependentCompileCase& c = GetParam();
    const std::wstring body = writeBody(BodyCase{c.name,
                                                 [&](DeltaFixture& f) {
                                                     f.working().schema(kS);
                                                     f.reference().schema(kS);
                                                     c.build(f);
                                                 },
                                                 c.setUp,
                                                 {},
                                                 c.profile});
    // The lists are compared whole, so a view compiled twice or one compiled without need fails
    // just like a wrong order. The complete body is printed because the filtered list does not
    // show what surrounds a statement.
    EXPECT_EQ(viewStatements(body), c.statements) << transcode::toUtf8Lenient(body);
}

INSTANTIATE_TEST_SUITE_P(
    Views, DependentViewCompileTest,
    ::testing::Values(
        // A_TOP over B_BASE over the rebuilt T: B_BASE first, against object order. C_OTHER reads an untouched
        // table, D_INVALID is invalid on both sides; N_NEW is created and R_REBUILT rebuilt over T.
        DependentCompileCase{
            "rebuiltTable",
            [](DeltaFixture& f) {
                // A_TOP is made before B_BASE and also sorts before it, so only the dependency
                // puts B_BASE first in the expected list. C_OTHER and D_INVALID must not appear in
                // it at all.
                rebuiltT(f);
                f.bothTables(kS, Identifier(L"U"), {L"ID"});
                viewOver(f, L"A_TOP", {{L"B_BASE", kView}});
                viewOver(f, L"B_BASE", {{L"T", kTable}});
                viewOver(f, L"C_OTHER", {{L"U", kTable}});
                // The view is marked invalid on both sides: viewOver returns the reference one,
                // and the working one has to be looked up. Marked on one side only, it would not
                // be the case described above.
                viewOver(f, L"D_INVALID", {{L"T", kTable}}).setValid(false);
                f.workingDatabase().findView(kS, Identifier(L"D_INVALID"))->setValid(false);
                // Built on the reference side alone, so the view is new; viewOver would have put
                // it on both sides.
                view(f.reference(), L"N_NEW")
                    .addDependency(ModelBuilder::dependency(kS, Identifier(L"T"), kTable).release());
                // The changed query has the view created again after T. That leaves it valid, so
                // it is missing among the compiled views although it reads T too.
                viewOver(f, L"R_REBUILT", {{L"T", kTable}}).setSubquery(L"SELECT 4 A, 5 B, 6 C FROM DUAL");
            },
            {L"writeCreateTable S.T", L"writeCreateView S.N_NEW", L"writeCreateView S.R_REBUILT",
             L"writeCompileView S.B_BASE", L"writeCompileView S.A_TOP"}},
        // Created against their names: each after the view it reads. A_OVER reads the re-created M_MID, which reads
        // the new Z_NEW: A_OVER is compiled after both are created.
        DependentCompileCase{"createdAndRecreatedChain",
                             [](DeltaFixture& f) {
                                 // T is equal on both sides, so no table statement is expected.
                                 // The names sort as A_OVER, M_MID, Z_NEW, exactly the reverse of
                                 // the required order, and a script sorted by name fails.
                                 f.bothTables(kS, Identifier(L"T"), {L"ID"});
                                 view(f.reference(), L"Z_NEW")
                                     .addDependency(ModelBuilder::dependency(kS, Identifier(L"T"), kTable).release());
                                 view(f.working(), L"M_MID").setSubquery(L"SELECT 4 A, 5 B, 6 C FROM DUAL");
                                 // Only the reference M_MID reads Z_NEW, since that view does not
                                 // exist in the working schema. The order of creation must
                                 // therefore follow the reference dependencies.
                                 view(f.reference(), L"M_MID")
                                     .addDependency(
                                         ModelBuilder::dependency(kS, Identifier(L"Z_NEW"), kView).release());
                                 viewOver(f, L"A_OVER", {{L"M_MID", kView}});
                             },
                             {L"writeCreateView S.Z_NEW", L"writeCreateView S.M_MID", L"writeCompileView S.A_OVER"}},
        // The container of MV is not rebuilt: the materialized view over the rebuilt master is compiled.
        DependentCompileCase{"matViewOverRebuiltMaster",
                             [](DeltaFixture& f) {
                                 rebuiltT(f);
                                 // The materialized view is equal on both sides and depends on T
                                 // in each model, so the rebuild of T is the only reason to touch
                                 // it.
                                 for (ModelBuilder* side : {&f.working(), &f.reference()})
                                     side->matView(kS, Identifier(L"MV"), L"SELECT ID FROM T", {L"ID"})
                                         .addDependency(
                                             ModelBuilder::dependency(kS, Identifier(L"T"), kTable).release());
                             },
                             {L"writeCreateTable S.T", L"writeCompileMatView S.MV"}},
        // M reads T's changed column: compiled at the end with the others, once.
        DependentCompileCase{
            "overAViewCompiledInPlace",
            [](DeltaFixture& f) {
                // The chain runs from A_TOP over M and B_BASE to T. M has a reason of its own to
                // be compiled, the changed type of its column B, and a second one through B_BASE.
                // It is still expected once, between the view it reads and the view that reads it.
                rebuiltT(f);
                viewOver(f, L"A_TOP", {{L"M", kView}});
                viewOver(f, L"B_BASE", {{L"T", kTable}});
                column(viewOver(f, L"M", {{L"B_BASE", kView}}), L"B").setDataType(sync::testing::number(8));
            },
            {L"writeCreateTable S.T", L"writeCompileView S.B_BASE", L"writeCompileView S.M",
             L"writeCompileView S.A_TOP"}},
        DependentCompileCase{"droppedColumn",
                             [](DeltaFixture& f) {
                                 // OLD exists in the working table only, so it is dropped, and the
                                 // view over T has to be compiled although the view itself is
                                 // unchanged.
                                 auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
                                 f.working().column(*working, Identifier(L"OLD"), sync::testing::number(10), true);
                                 viewOver(f, L"V", {{L"T", kTable}});
                             },
                             {L"writeDropColumns S.T", L"writeCompileView S.V"},
                             [](delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator& generator) {
                                 // Capabilities of the recording generator decide between altering
                                 // a table and rebuilding it. With these set the case expects a
                                 // single writeDropColumns and no writeCreateTable; it is the only
                                 // one here that needs a set-up.
                                 generator.setCapability(&schema::DdlGenerator::canDropColumn, true);
                                 generator.setCapability(&schema::DdlGenerator::canDropColumns, true);
                                 generator.setCapability(&schema::DdlGenerator::canReorderColumns, true);
                             }},
        DependentCompileCase{"widenedColumn",
                             [](DeltaFixture& f) {
                                 // From number(10) to number(12) all stored values still fit, so
                                 // the column is modified in place, unlike in rebuiltT. The view
                                 // over it needs compiling all the same.
                                 auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
                                 f.working().column(*working, Identifier(L"V"), sync::testing::number(10), true);
                                 f.reference().column(*reference, Identifier(L"V"), sync::testing::number(12), true);
                                 viewOver(f, L"V", {{L"T", kTable}});
                             },
                             {L"writeModifyColumnType S.T", L"writeCompileView S.V"}},
        DependentCompileCase{"renamedColumn",
                             [](DeltaFixture& f) {
                                 auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
                                 f.working().column(*working, Identifier(L"OLD"), sync::testing::number(10), true);
                                 f.reference().column(*reference, Identifier(L"NEW"), sync::testing::number(10), true);
                                 // Pairs the two columns as one. They share the type number(10),
                                 // so the new name is the only difference and one
                                 // writeRenameColumn is all the table needs.
                                 f.renameColumn(kS, Identifier(L"T"), Identifier(L"OLD"), Identifier(L"NEW"));
                                 viewOver(f, L"V", {{L"T", kTable}});
                             },
                             {L"writeRenameColumn S.T", L"writeCompileView S.V"}},
        // Before 11.1 any ALTER TABLE leaves the views over the table invalid; from 11.1 a comment and an added
        // column leave them valid.
        DependentCompileCase{"addedColumnOn9_2", addedColumn, {L"writeAddColumns S.T", L"writeCompileView S.V"}},
        DependentCompileCase{"addedColumnOn11_2", addedColumn, {L"writeAddColumns S.T"}, {}, kOracle112}),
    [](const auto& info) { return std::string(info.param.name); });

// Substitution is on for a link that asks for its password: the link alone is left out, the other is written.
TEST(ViewSectionTest, aLinkWhoseTextsHoldAnAmpersandIsLeftOutWhenSubstitutionIsOn)
{
    // Three links cover the three outcomes: L_AMP is new and left out, L_PLAIN is new and written,
    // and L_MOVED exists on both sides with different hosts and stays as it is.
    DeltaFixture fixture;
    fixture.working().schema(kS);
    fixture.reference().schema(kS);
    link(fixture.referenceDatabase(), kS, L"L_AMP", L"HR", L"host&name");
    link(fixture.referenceDatabase(), kS, L"L_PLAIN");
    // A re-build so placed keeps the working link.
    link(fixture.workingDatabase(), kS, L"L_MOVED");
    link(fixture.referenceDatabase(), kS, L"L_MOVED", L"HR", L"other&host");
    const auto analysis = analyse(fixture, kOracle92, {});
    // The options keep their defaults, without withLinkPasswords, so the links with a user ask for
    // their password through a substitution variable.
    delta::SyncScriptOptions options;
    std::wostringstream out;
    // A link that cannot be written must lead to a warning in the script and not end the whole run
    // with an exception.
    ASSERT_NO_THROW(analysis->object->writeSyncScript(out, options));
    const std::wstring script = out.str();
    // The host text may not turn up anywhere, not even in a warning, since an ampersand in the
    // script could itself be taken for a substitution variable.
    EXPECT_EQ(script.find(L"host&name"), std::wstring::npos) << transcode::toUtf8Lenient(script);
    EXPECT_EQ(script.find(L"writeCreateDatabaseLink S.L_AMP"), std::wstring::npos) << transcode::toUtf8Lenient(script);
    EXPECT_NE(script.find(L"writeCreateDatabaseLink S.L_PLAIN"), std::wstring::npos)
        << transcode::toUtf8Lenient(script);
    EXPECT_NE(script.find(L"WARNING: Database link \"S\".\"L_AMP\" left out: "), std::wstring::npos)
        << transcode::toUtf8Lenient(script);
    EXPECT_NE(script.find(L"WARNING: Database link \"S\".\"L_MOVED\" left out: "), std::wstring::npos)
        << transcode::toUtf8Lenient(script);
    // Searching for the tail "Link S.L_MOVED" covers each operation whose name ends in Link,
    // dropping as well as creating. A drop without the create would lose the working link. The
    // warning above does not match, because it quotes the names.
    EXPECT_EQ(script.find(L"Link S.L_MOVED"), std::wstring::npos) << transcode::toUtf8Lenient(script);
}

// A password and the form it must take in the script: quoted as it is, or replaced by the
// placeholder.
struct LinkPasswordCase {
    const char* name;
    std::wstring password;
    /// Whether the generator writes the placeholder in place of the password.
    bool placeholder;
};

void PrintTo(const LinkPasswordCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkPasswordTest : public ::testing::TestWithParam<LinkPasswordCase> {};

// A password the generator cannot quote is written as the placeholder, a substitution variable, which only
// works between the SET define lines.
TEST_P(LinkPasswordTest, writesTheUnquotableOnesAsThePlaceholderWithSubstitutionOn)
{
    // The link is made with "secret" first and setPassword then replaces it. The options ask for
    // real passwords and the flag for SQL text, so a placeholder in the result can only come from
    // the password's own characters.
    const LinkPasswordCase& c = GetParam();
    const BodyCase body{"linkPassword",
                        [&](DeltaFixture& f) {
                            f.working().schema(kS);
                            f.reference().schema(kS);
                            link(f.referenceDatabase(), kS, L"L_PWD").setPassword(c.password);
                        },
                        {},
                        withLinkPasswords(),
                        kOracle92,
                        true};
    const std::wstring text = writeBody(body);
    const std::size_t create = text.find(L"create database link L_PWD");
    // Stops here when the statement is missing; the position is used in the arithmetic below,
    // which would mean nothing with npos.
    ASSERT_NE(create, std::wstring::npos) << text;
    const std::wstring before = L"SET define ON\n";
    const bool substituted =
        create >= before.size() && text.compare(create - before.size(), before.size(), before) == 0;
    EXPECT_EQ(substituted, c.placeholder) << text;
    // The quoted password must be present exactly when no placeholder is expected, so a script
    // that wrote both or neither fails.
    EXPECT_EQ(text.find(L"\"" + c.password + L"\"") != std::wstring::npos, !c.placeholder) << text;
}

INSTANTIATE_TEST_SUITE_P(Links, LinkPasswordTest,
                         ::testing::Values(LinkPasswordCase{"plain", L"secret", false},
                                           LinkPasswordCase{"noBreakSpace", L"se\u00A0cret", false},
                                           LinkPasswordCase{"doubleQuote", L"se\"cret", true},
                                           LinkPasswordCase{"lineFeed", L"se\ncret", true},
                                           LinkPasswordCase{"delete", L"se\u007Fcret", true},
                                           LinkPasswordCase{"nextLine", L"se\u0085cret", true},
                                           LinkPasswordCase{"lastC1Control", L"se\u009Fcret", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece of script and the line at which the checker must report its first problem.
struct LinkFormCase {
    const char* name;
    std::wstring script;
    /// 0: no problem.
    unsigned line;
};

void PrintTo(const LinkFormCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkSubstitutionCheckTest : public ::testing::TestWithParam<LinkFormCase> {};

TEST_P(LinkSubstitutionCheckTest, acceptsThePlaceholderOnlyBetweenTheTwoSetLines)
{
    const LinkFormCase& c = GetParam();
    testsupport::SqlPlusCheckOptions options;
    options.frameRules = true;
    const auto result = testsupport::checkSqlPlusScript(L"SET define OFF\n\n" + c.script, options);
    if (c.line == 0) {
        EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    } else {
        // Must hold before front() is called on the list. Only the first problem is compared;
        // later ones may follow from it.
        ASSERT_FALSE(result.problems.empty());
        EXPECT_EQ(result.problems.front().line, c.line) << testsupport::describeProblems(result);
    }
}

// Takes up three lines: the create line, the line with the placeholder and an empty one. The line
// numbers of the cases below depend on that.
const std::wstring kLink = L"Create public database link L\n  connect to HR identified by &Zfywy_Tmfy_Itzlgdpr;\n\n";

INSTANTIATE_TEST_SUITE_P(
    Checker, LinkSubstitutionCheckTest,
    ::testing::Values(LinkFormCase{"betweenTheSetLines", L"SET define ON\n" + kLink + L"SET define OFF\n\n", 0},
                      LinkFormCase{"withoutSetDefineOn", L"SET define ON\n\n" + kLink + L"SET define OFF\n", 6},
                      LinkFormCase{"withoutSetDefineOff", L"SET define ON\n" + kLink + L"PROMPT x\n", 7},
                      LinkFormCase{"atTheEndWithoutSetDefineOff", L"SET define ON\n" + kLink, 6},
                      LinkFormCase{"doubleAmpersand",
                                   L"SET define ON\nCreate database link L\n  connect to HR identified by "
                                   L"&&PWD;\n\nSET define OFF\n",
                                   5},
                      LinkFormCase{"ampersandInTheHost",
                                   L"SET define ON\nCreate database link L\n  connect to HR identified by "
                                   L"&Zfywy_Tmfy_Itzlgdpr\n  using 'h&x';\n\nSET define OFF\n",
                                   6},
                      LinkFormCase{"anotherStatement",
                                   L"SET define ON\nCreate view V as select '&X' x from dual;\n\nSET define OFF\n", 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace view_section_test
