// The navigator's nodes from small comparisons, dumped and compared with the golden case tables.
#include "compare_ui/NavTreeBuilder.h"
#include "compare_ui/DeltaViewModel.h"
#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeModel.h"

#include "delta/DatabaseDelta.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/NumericDataType.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;

// The case names below speak of flag 1 for pfShowEquivalentObjects and flag 16 for
// pfShowEquivalentProperties. The default set drops just the first of them.
constexpr int kAllFlags = pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects |
                          pfShowEquivalentProperties;
constexpr int kDefaultFlags = kAllFlags & ~pfShowEquivalentObjects;

/// The tree with every lazy level built.
std::unique_ptr<NavNode> buildAll(const delta::DatabaseDelta* delta, int flags)
{
    // The delta may be null, as the test without differences passes it; the root then has no
    // children mark and is returned alone.
    const NavTreeBuilder builder(delta, flags);
    std::unique_ptr<NavNode> root = builder.BuildRootNode();
    if (!root->hasChildrenMark())
        return root;
    builder.AddKindFolders(*root);
    // Expanding a folder adds nodes below that folder and not to the root, so the index and the
    // count of this loop stay valid.
    for (std::size_t at = 0; at < root->childCount(); ++at)
        if (root->child(at).hasChildrenMark())
            builder.ExpandKindFolder(root->child(at));
    return root;
}

// Changing the type on one side is what makes a pair of otherwise equal tables differ. The column
// must exist, since the result of the lookup is dereferenced unchecked. The cast is needed because
// getColumn gives a const column.
void widen(schema::Table& table, const wchar_t* column)
{
    const_cast<schema::TableColumn*>(table.getColumn(Identifier(column)))
        ->setDataType(new schema::NumericDataType(schema::datatype::kNumber, 12, 2, bdt::NInteger()));
}

// The cases call this for the reference database alone, so the sequence has no counterpart in the
// working one.
void sequence(schema::Database& database, const wchar_t* owner, const wchar_t* name)
{
    database.createSequence(Identifier(owner), Identifier(name))->setCacheSize(20);
}

// The owner is fixed to APP. The sources are the same text whatever the package is called, so two
// packages made here differ only when the body flag differs.
void package(schema::Database& database, const wchar_t* name, bool body)
{
    schema::StoredPackage& made = *database.createPackage(Identifier(L"APP"), Identifier(name));
    auto* decl = new schema::PackageDecl();
    made.setDecl(decl);
    decl->setSource(L"PACKAGE P IS\nEND;\n", false);
    if (body) {
        auto* text = new schema::PackageBody();
        made.setBody(text);
        text->setSource(L"PACKAGE BODY P IS\nEND;\n", false);
    }
}

// One row feeds both parameterised tests: build fills a fresh fixture, flags choose what the tree
// shows, and name finds the golden in the case table.
struct TreeCase {
    // Used unchanged as the GoogleTest parameter name and as the key in the case table, so it must
    // be unique and hold only letters, digits and underscores.
    std::string name;
    /// The case table in data/navigator/.
    std::string file;
    int flags;
    // Must leave some difference between the two databases, because both tests assert that the
    // comparison returns a delta.
    std::function<void(DeltaFixture&)> build;
};

// GoogleTest finds this by the namespace of its argument. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.name;
}

// A changed table: the reference one has an extra check constraint.
void changedTable(DeltaFixture& f, const wchar_t* owner, const wchar_t* name)
{
    // A case may call this more than once for the same owner, so these two lines also run when the
    // schema is already there.
    f.working().schema(Identifier(owner));
    f.reference().schema(Identifier(owner));
    f.working().table(Identifier(owner), Identifier(name), {L"C1", L"C2"});
    schema::Table& reference = f.reference().table(Identifier(owner), Identifier(name), {L"C1", L"C2"});
    // The constraint name is built from the table name, so CHANGED gets CHANGED_CK and two changed
    // tables in one schema do not clash.
    f.reference().check(reference, Identifier(std::wstring(name) + L"_CK"), L"C1 > 0");
}

// Adds no difference of its own, so a case made of equal tables alone would fail the assertion on
// the comparison.
void equalTable(DeltaFixture& f, const wchar_t* owner, const wchar_t* name)
{
    f.bothTables(Identifier(owner), Identifier(name), {L"C1"});
}

std::vector<TreeCase> treeCases()
{
    return {
        {"only_equivalent_objects_and_flag_1_off", "objects.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             equalTable(f, L"APP", L"T1");
             equalTable(f, L"APP", L"T2");
             // The one difference of this case. Without it the databases would be equal and there
             // would be no tree to dump.
             sequence(f.referenceDatabase(), L"APP", L"S_EXTRA");
         }},
        {"schema_of_equivalent_objects_while_only_changed_shown", "objects.txt", pfShowChangedObjects,
         [](DeltaFixture& f) {
             // APP mixes a changed and an equal table while QUIET holds an equal one alone, so the
             // golden shows what becomes of each schema when only changed objects are wanted.
             changedTable(f, L"APP", L"CHANGED");
             equalTable(f, L"APP", L"SAME");
             equalTable(f, L"QUIET", L"SAME");
         }},
        {"changed_objects_mapped_and_renamed", "objects.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             // The first of three ways to pair tables whose full names differ: by a mapping of the
             // whole schema, by a rename within one schema, and by a rename that also moves the
             // table to another schema.
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             f.working().schema(Identifier(L"WORK"));
             f.reference().schema(Identifier(L"REF"));
             f.working().table(Identifier(L"WORK"), Identifier(L"MAPPED"), {L"C1"});
             schema::Table& mapped = f.reference().table(Identifier(L"REF"), Identifier(L"MAPPED"), {L"C1"});
             // The pairing alone is not relied on to make a change. Each of the three reference
             // tables also gets another column type.
             widen(mapped, L"C1");
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             f.working().table(Identifier(L"APP"), Identifier(L"OLD_NAME"), {L"C1"});
             schema::Table& renamed = f.reference().table(Identifier(L"APP"), Identifier(L"NEW_NAME"), {L"C1"});
             widen(renamed, L"C1");
             f.renameTable(Identifier(L"APP"), Identifier(L"OLD_NAME"), Identifier(L"NEW_NAME"));
             f.working().schema(Identifier(L"OTHER"));
             f.working().table(Identifier(L"OTHER"), Identifier(L"MOVED"), {L"C1"});
             f.reference().schema(Identifier(L"ELSEWHERE"));
             schema::Table& moved = f.reference().table(Identifier(L"ELSEWHERE"), Identifier(L"MOVED"), {L"C1"});
             widen(moved, L"C1");
             // This overload takes qualified names because the owner changes too. OTHER exists
             // just in the working database and ELSEWHERE just in the reference one, and no schema
             // mapping joins them.
             f.renameTable(QualifiedName(Identifier(L"OTHER"), Identifier(L"MOVED")),
                           QualifiedName(Identifier(L"ELSEWHERE"), Identifier(L"MOVED")));
         }},
        {"two_mapped_schemas_in_one_schema_node", "objects.txt", kAllFlags,
         [](DeltaFixture& f) {
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             f.working().schema(Identifier(L"WORK"));
             f.reference().schema(Identifier(L"REF"));
             // The four tables give one object each that is extra, absent, changed and equivalent.
             // Their mixed case matters for the order: ignoring case gives ABSENT, changed, Equal,
             // EXTRA, while plain code units would put changed last.
             f.reference().table(Identifier(L"REF"), Identifier(L"EXTRA"), {L"C1"});
             f.working().table(Identifier(L"WORK"), Identifier(L"ABSENT"), {L"C1"});
             f.working().table(Identifier(L"WORK"), Identifier(L"changed"), {L"C1"});
             widen(f.reference().table(Identifier(L"REF"), Identifier(L"changed"), {L"C1"}), L"C1");
             f.working().table(Identifier(L"WORK"), Identifier(L"Equal"), {L"C1"});
             f.reference().table(Identifier(L"REF"), Identifier(L"Equal"), {L"C1"});
         }},
        {"changed_table_with_flag_16", "parts.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             changedTable(f, L"APP", L"COMMENTED");
             // Both sides get the same comment, so it is an equal property of a table that is
             // changed by its check constraint. The next case builds this table again without
             // pfShowEquivalentProperties, and the two goldens differ by that flag.
             f.workingDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"COMMENTED"))->setComment(L"c");
             f.referenceDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"COMMENTED"))->setComment(L"c");
             changedTable(f, L"APP", L"PLAIN");
             // The second table has an equal grant on both sides and no comment, so each of the
             // two tables carries one kind of equal property.
             testsupport::ModelBuilder::grant(
                 f.workingDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"PLAIN"))->getGrants(),
                 Identifier(L"APP"), Identifier(L"SCOTT"), L"SELECT");
             testsupport::ModelBuilder::grant(
                 f.referenceDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"PLAIN"))->getGrants(),
                 Identifier(L"APP"), Identifier(L"SCOTT"), L"SELECT");
         }},
        {"changed_table_without_flag_16", "parts.txt", kDefaultFlags & ~pfShowEquivalentProperties,
         [](DeltaFixture& f) {
             changedTable(f, L"APP", L"COMMENTED");
             f.workingDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"COMMENTED"))->setComment(L"c");
             f.referenceDatabase().getSchema(Identifier(L"APP"))->findTable(Identifier(L"COMMENTED"))->setComment(L"c");
         }},
        {"equal_not_null_with_flag_1", "parts.txt", kAllFlags,
         [](DeltaFixture& f) {
             // The not-null constraint on C2 is equal on both sides, while the widened type of the
             // same column makes the table a changed one. The next case has the same build and
             // drops pfShowEquivalentObjects from the flags.
             auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"C1", L"C2"});
             f.working().notNull(*working, Identifier(L"T_C2_NN"), L"C2");
             f.reference().notNull(*reference, Identifier(L"T_C2_NN"), L"C2");
             widen(*reference, L"C2");
         }},
        {"equal_not_null_with_flag_16_only", "parts.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"C1", L"C2"});
             f.working().notNull(*working, Identifier(L"T_C2_NN"), L"C2");
             f.reference().notNull(*reference, Identifier(L"T_C2_NN"), L"C2");
             widen(*reference, L"C2");
         }},
        {"positional_cluster_and_index_columns", "parts.txt", kAllFlags,
         [](DeltaFixture& f) {
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             // Position 1 agrees, position 2 is K2 against KEY_2, and position 3 exists in the
             // reference cluster alone.
             schema::Cluster& working = f.working().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1", L"K2"});
             f.working().clusterIndex(working, Identifier(L"CL_IX"));
             schema::Cluster& reference =
                 f.reference().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1", L"KEY_2", L"K3"});
             f.reference().clusterIndex(reference, Identifier(L"CL_IX"));
             // The index turns the cluster's case round: here the working side is the longer one,
             // with Z at position 3. Position 2 holds UPPER in the working index and LOWER in the
             // reference one. Positions count from one, so 2 is the column Y.
             auto [table, referenceTable] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"X", L"Y", L"Z"});
             // Both function-based, so that their columns are compared position by position.
             f.working().index(*table, Identifier(L"T_IX"), {L"X", L"Y", L"Z"}).setColumnExpression(2, L"UPPER(\"Y\")");
             f.reference()
                 .index(*referenceTable, Identifier(L"T_IX"), {L"X", L"Y"})
                 .setColumnExpression(2, L"LOWER(\"Y\")");
         }},
        {"package_whose_body_only_the_reference_has", "parts.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             // The declarations have the same source on both sides, which leaves the body as the
             // single difference.
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             package(f.workingDatabase(), L"PKG", false);
             package(f.referenceDatabase(), L"PKG", true);
         }},
        {"trigger_whose_when_clauses_are_empty", "parts.txt", kDefaultFlags,
         [](DeltaFixture& f) {
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             // Neither trigger is given a when clause. The difference comes from the body, which
             // is set on the reference trigger alone.
             f.working().schemaTrigger(Identifier(L"APP"), Identifier(L"ON_LOGON"), Identifier(L"APP"));
             f.reference()
                 .schemaTrigger(Identifier(L"APP"), Identifier(L"ON_LOGON"), Identifier(L"APP"))
                 .setBody(L"BEGIN\n  audit_logon;\nEND;");
         }},
    };
}

// Both tests below run over the same cases, once with the builder directly and once through the
// model.
class NavigatorTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(NavigatorTree, dumpMatchesItsGolden)
{
    const TreeCase& c = GetParam();
    DeltaFixture fixture;
    c.build(fixture);
    // The comparison has to run before delta() is used below, and a null result means the case
    // built two equal databases.
    ASSERT_NE(fixture.compare(), nullptr) << "the fixture must differ";
    // The dump is made before the golden is looked up, so that a case without a golden can print
    // the text it produced.
    const std::string dump = dumpNavTree(*buildAll(&fixture.delta(), c.flags));
    const auto goldens = testsupport::readCaseTable("navigator/" + c.file);
    const auto golden = goldens.find(c.name);
    ASSERT_NE(golden, goldens.end()) << "no golden for " << c.name << ":\n" << dump;
    EXPECT_EQ(dump, golden->second);
}

/// Fetches every lazy level below the index, as the view does when it expands it; counts the changed objects
/// whose parts were still to build.
int fetchAll(NavTreeModel& model, const QModelIndex& index)
{
    int lazyObjects = 0;
    // The node is examined before fetchMore, because fetching fills in its children and it would
    // no longer count as unbuilt.
    if (model.canFetchMore(index)) {
        const NavNode* node = model.node(index);
        if (node->level() == 3 && node->childCount() == 0)
            ++lazyObjects;
        model.fetchMore(index);
    }
    // The row count is read after the fetch, so rows that have just been built are walked too.
    // Each call returns its own count plus those of its subtrees.
    for (int row = 0; row < model.rowCount(index); ++row)
        lazyObjects += fetchAll(model, model.index(row, 0, index));
    return lazyObjects;
}

// The model builds a changed object's parts when it is opened, and the whole tree is the builder's at once.
TEST_P(NavigatorTree, theModelBuildsTheSameTreeLevelByLevel)
{
    const TreeCase& c = GetParam();
    DeltaFixture fixture;
    c.build(fixture);
    ASSERT_NE(fixture.compare(), nullptr);
    NavTreeModel model(nullptr);
    model.setWaitCursorFactory({});
    // The fixture is declared before the model and so is destroyed after it, which keeps the delta
    // alive while levels are still being fetched.
    model.rebuild(&fixture.delta(), c.flags);
    const int lazyObjects = fetchAll(model, model.rootIndex());
    // Dumped after fetchAll, since the levels not yet fetched would be absent from the text.
    const std::string dump = dumpNavTree(*model.node(model.rootIndex()));
    EXPECT_EQ(dump, dumpNavTree(*buildAll(&fixture.delta(), c.flags)));
    // A changed object with parts shows them four levels down: it was built lazily.
    const bool objectParts = dump.find("\n        ") != std::string::npos;
    // Checked in both directions: deep lines need a lazily built object, and a lazily built object
    // must produce deep lines. The search looks for a line indented by eight spaces, two for each
    // of the four levels.
    EXPECT_EQ(lazyObjects > 0, objectParts);
}

// The name is passed on as it stands, with no replacement of characters.
INSTANTIATE_TEST_SUITE_P(Cases, NavigatorTree, ::testing::ValuesIn(treeCases()),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST(NavigatorBuilder, withoutDifferencesIsOneRootOfState5)
{
    // With no delta the flags make no difference to the expected text, even though all of them are
    // set.
    const std::unique_ptr<NavNode> root = buildAll(nullptr, kAllFlags);
    EXPECT_EQ(dumpNavTree(*root), "2/2/5 No differences []\n");
    EXPECT_FALSE(root->hasChildrenMark());
}

TEST(NavigatorBuilder, kindFoldersHaveNoChildrenUntilExpanded)
{
    DeltaFixture fixture;
    changedTable(fixture, L"APP", L"T");
    // A second kind of object, so that there are two folders and one can be expanded while the
    // other is watched.
    sequence(fixture.referenceDatabase(), L"APP", L"S");
    ASSERT_NE(fixture.compare(), nullptr);
    const NavTreeBuilder builder(&fixture.delta(), kDefaultFlags);
    std::unique_ptr<NavNode> root = builder.BuildRootNode();
    // Building the root creates no folders; that is the separate step of AddKindFolders.
    EXPECT_EQ(root->childCount(), 0u);
    builder.AddKindFolders(*root);
    ASSERT_EQ(root->childCount(), 2u);
    // Sequences come first although the table was added to the fixture before the sequence.
    EXPECT_EQ(root->child(0).text(), QStringLiteral("Sequences"));
    EXPECT_EQ(root->child(1).text(), QStringLiteral("Tables"));
    // The mark promises children that are not built yet, so a true mark together with a child
    // count of zero is the expected state here.
    for (std::size_t at = 0; at < root->childCount(); ++at) {
        EXPECT_TRUE(root->child(at).hasChildrenMark());
        EXPECT_EQ(root->child(at).childCount(), 0u);
    }
    // The number of objects is available while the folder is still empty, so it does not come from
    // childCount().
    EXPECT_EQ(builder.KindObjectCount(root->child(1)), 1u);
    builder.ExpandKindFolder(root->child(1));
    EXPECT_EQ(root->child(1).childCount(), 1u);
    // Expanding one folder must not build the other.
    EXPECT_EQ(root->child(0).childCount(), 0u);
}

TEST(NavigatorBuilder, captionsJoinOnlyDifferentTexts)
{
    EXPECT_EQ(NavTreeBuilder::JoinCaptions(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("A"));
    // The comparison is exact: a difference in letter case is enough to show both texts.
    EXPECT_EQ(NavTreeBuilder::JoinCaptions(QStringLiteral("A"), QStringLiteral("a")), QStringLiteral("A  <==>  a"));
    EXPECT_EQ(NavTreeBuilder::JoinNameCaptions(Identifier(L"X"), Identifier(L"X")), QStringLiteral("X"));
    EXPECT_EQ(NavTreeBuilder::JoinNameCaptions(std::wstring(L"X"), std::wstring(L"Y")), QStringLiteral("X  <==>  Y"));
}

TEST(NavigatorBuilder, sortsCaseInsensitivelyByCodeUnitsThenExactly)
{
    NavNode folder(QStringLiteral("Tables"), niFolder, niFolderOpen, NavState::Different);
    // The texts are added out of order, with pairs that differ in case alone, so that both the
    // folded order and the tie rule are needed.
    for (const char16_t* text : {u"b", u"B", u"A_1", u"a", u"AB", u"\u00e9", u"\u00c9", u"Z"})
        folder.add(QString::fromUtf16(text), niTable, niTable, NavState::Equivalent);
    folder.sortChildren();
    QStringList order;
    for (std::size_t at = 0; at < folder.childCount(); ++at) {
        order << folder.child(at).text();
        // Sorting must also renumber the nodes, so that row() agrees with the new position and not
        // with the order of adding.
        EXPECT_EQ(folder.child(at).row(), static_cast<int>(at));
    }
    // '_' folds below the letters; ties order upper case (lower code unit) first.
    EXPECT_EQ(order, (QStringList{QStringLiteral("a"), QStringLiteral("A_1"), QStringLiteral("AB"), QStringLiteral("B"),
                                  QStringLiteral("b"), QStringLiteral("Z"), QString::fromUtf16(u"\u00c9"),
                                  QString::fromUtf16(u"\u00e9")}));
}

} // namespace
} // namespace orvo::test
