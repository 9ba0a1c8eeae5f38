/*
 * Checks which detail page a navigation node leads to, both as the bare choice and through the
 * dispatcher. A table pairs a node's image, state, data and place in the tree with the operation
 * expected for it. For each row a small tree is built, the node goes to a dispatcher whose builder
 * records what it is asked for, and the record is compared with the row. Two further tests cover a
 * builder that builds no page and a null node, whose only visible effect is a message box.
 */
#include "compare_ui/DetailDispatcher.h"

#include "compare_ui/NavNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvo;

// Records the operation it is asked for and claims the properties page.
class RecordingBuilder : public DetailPageBuilder {
public:
    // The answer is the same for each operation, so a dpProperties coming out of the dispatcher
    // shows that the builder was asked and its answer passed on. Nodes are kept by address and are
    // valid only while the test's tree lives.
    DetailPage buildPage(DetailPageOp op, const NavNode& node) override
    {
        ops.push_back(op);
        nodes.push_back(&node);
        return DetailPage::dpProperties;
    }
    std::vector<DetailPageOp> ops;
    std::vector<const NavNode*> nodes;
};

// Place of the node under test: on its own, directly below the root, or below a folder that is
// itself below the root. The distinction matters for folders, whose operation depends on it.
enum class Parent { None, Root, Deeper };

struct DispatchCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int image;
    NavState state;
    bool data;
    Parent parent;
    DetailPageOp expected;
};

// GoogleTest finds this through the parameter's namespace and prints the name in a failure;
// without it the raw bytes of the struct would appear.
void PrintTo(const DispatchCase& param, std::ostream* out)
{
    *out << param.name;
}

std::vector<DispatchCase> dispatchCases()
{
    // These rows fix the exceptions. A folder below the root asks for the summary, the same folder
    // one level deeper for the list. An equal node gets a page only as function, procedure,
    // comment or text, and an equal function asks for a different operation than a changed one. A
    // changed node without data, or with an image that has no page, asks for nothing.
    std::vector<DispatchCase> cases{
        {"FolderWithoutParent", niFolder, NavState::None, false, Parent::None, DetailPageOp::None},
        {"FolderUnderRoot", niFolder, NavState::None, true, Parent::Root, DetailPageOp::ObjectSummary},
        {"OpenFolderUnderRoot", niFolderOpen, NavState::None, true, Parent::Root, DetailPageOp::ObjectSummary},
        {"FolderDeeper", niFolder, NavState::None, true, Parent::Deeper, DetailPageOp::ObjectsList},
        {"Root", niRoot, NavState::Different, true, Parent::None, DetailPageOp::ObjectSummary},
        {"Schema", niSchema, NavState::None, false, Parent::Root, DetailPageOp::ObjectsList},
        {"ChangedWithoutData", niTable, NavState::Different, false, Parent::Deeper, DetailPageOp::None},
        {"ExtraTable", niTable, NavState::Extra, true, Parent::Deeper, DetailPageOp::None},
        {"AbsentTable", niTable, NavState::Absent, true, Parent::Deeper, DetailPageOp::None},
        {"EqualTable", niTable, NavState::Equivalent, true, Parent::Deeper, DetailPageOp::None},
        {"EqualFunction", niFunction, NavState::Equivalent, true, Parent::Deeper,
         DetailPageOp::EqualProcedureProperties},
        {"EqualProcedure", niProcedure, NavState::Equivalent, true, Parent::Deeper,
         DetailPageOp::EqualProcedureProperties},
        {"EqualComment", niComment, NavState::Equivalent, true, Parent::Deeper, DetailPageOp::CommentNode},
        {"EqualText", niTextPart, NavState::Equivalent, true, Parent::Deeper, DetailPageOp::SourceText},
        {"ChangedUnlistedImage", 3, NavState::Different, true, Parent::Deeper, DetailPageOp::None},
    };
    // 21 and 29 whatever the state and data.
    const char* indexNames[] = {"IndexNone", "IndexEqual", "IndexExtra", "IndexAbsent", "IndexChanged", "IndexRoot"};
    const char* grantNames[] = {"GrantsNone",   "GrantsEqual",   "GrantsExtra",
                                "GrantsAbsent", "GrantsChanged", "GrantsRoot"};
    // The state's number is the index into both name arrays, so NoDifferences may be at most 5 and
    // a further state needs a further name in each. Data alternates with the number: state 0 has
    // it, state 1 has not, and the expected operation stays the same.
    for (int at = 0; at <= static_cast<int>(NavState::NoDifferences); ++at) {
        const auto state = static_cast<NavState>(at);
        cases.push_back({indexNames[at], niIndex, state, at % 2 == 0, Parent::Deeper, DetailPageOp::IndexProperties});
        cases.push_back({grantNames[at], niGrants, state, at % 2 == 0, Parent::Deeper, DetailPageOp::Grants});
    }
    const std::pair<const char*, std::pair<int, DetailPageOp>> changed[] = {
        {"ChangedDirectory", {niDirectory, DetailPageOp::DirectoryProperties}},
        {"ChangedLibrary", {niLibrary, DetailPageOp::LibraryProperties}},
        {"ChangedDbLink", {niDatabaseLink, DetailPageOp::DbLinkProperties}},
        {"ChangedSynonym", {niSynonym, DetailPageOp::SynonymProperties}},
        {"ChangedSequence", {niSequence, DetailPageOp::SequenceProperties}},
        {"ChangedCluster", {niCluster, DetailPageOp::ClusterProperties}},
        {"ChangedTable", {niTable, DetailPageOp::TableProperties}},
        {"ChangedView", {niView, DetailPageOp::ViewProperties}},
        {"ChangedMatView", {niMatView, DetailPageOp::MatViewProperties}},
        {"ChangedFunction", {niFunction, DetailPageOp::ProcedureProperties}},
        {"ChangedProcedure", {niProcedure, DetailPageOp::ProcedureProperties}},
        {"ChangedPackage", {niPackage, DetailPageOp::PackageProperties}},
        {"ChangedType", {niType, DetailPageOp::TypeProperties}},
        {"ChangedTrigger", {niTrigger, DetailPageOp::TriggerProperties}},
        {"ChangedColumn", {niColumn, DetailPageOp::ColumnProperties}},
        {"ChangedNotNull", {niNotNull, DetailPageOp::NotNullProperties}},
        {"ChangedCheck", {niCheck, DetailPageOp::CheckProperties}},
        {"ChangedUniqueKey", {niUniqueKey, DetailPageOp::UniqueKeyProperties}},
        {"ChangedForeignKey", {niForeignKey, DetailPageOp::ForeignKeyProperties}},
        {"ChangedComment", {niComment, DetailPageOp::CommentNode}},
        {"ChangedText", {niTextPart, DetailPageOp::SourceText}},
        {"ChangedLobSegment", {niLobSegment, DetailPageOp::LobStorageProperties}},
    };
    // All these rows share the state Different, data and the deeper place, so only the image
    // decides the operation.
    for (const auto& [name, entry] : changed)
        cases.push_back({name, entry.first, NavState::Different, true, Parent::Deeper, entry.second});
    return cases;
}

class DetailDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DetailDispatchTest, choosesThePageOperation)
{
    const DispatchCase& param = GetParam();
    NavNode root(QStringLiteral("root"), niRoot, niRoot, NavState::Different);
    NavNode& folder = root.add(QStringLiteral("Tables"), niFolder, niFolderOpen, NavState::None, NavKindCode{13});
    // Data with code 0 still counts as data; only a default NavData stands for a node without any.
    const NavData data = param.data ? NavData(NavKindCode{0}) : NavData();
    NavNode alone(QStringLiteral("n"), param.image, param.image, param.state, data);
    NavNode* parent = param.parent == Parent::Root ? &root : &folder;
    NavNode& node = param.parent == Parent::None
                        ? alone
                        : parent->add(QStringLiteral("n"), param.image, param.image, param.state, data);
    RecordingBuilder builder;
    int boxes = 0;
    DetailDispatcher dispatcher(builder, [&](const QString&, const QString&) { ++boxes; });
    // The node's address is passed on, and the same address is expected back in the builder's
    // record below.
    const auto page = dispatcher.tvNavigatorChange(&node);
    EXPECT_EQ(chooseDetailPage(node), param.expected);
    if (param.expected == DetailPageOp::None) {
        EXPECT_EQ(page, DetailPage::dpNone);
        // The returned page alone would not show that the builder was left out, so its record has
        // to be empty too.
        EXPECT_TRUE(builder.ops.empty());
    } else {
        EXPECT_EQ(page, DetailPage::dpProperties);
        EXPECT_EQ(builder.ops, std::vector<DetailPageOp>{param.expected});
        EXPECT_EQ(builder.nodes.front(), &node);
    }
    EXPECT_EQ(boxes, 0);
}

INSTANTIATE_TEST_SUITE_P(Nodes, DetailDispatchTest, ::testing::ValuesIn(dispatchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The dispatcher shows only what the builder built: a builder that builds no page, as the base one, leaves no
// page shown for a node that asks for one.
TEST(DetailDispatcher, aPageTheBuilderDoesNotBuildLeavesNoPageShown)
{
    DetailPageBuilder builder;
    DetailDispatcher dispatcher(builder, [](const QString&, const QString&) {});
    NavNode table(QStringLiteral("EMP"), niTable, niTable, NavState::Different, NavKindCode{0});
    EXPECT_EQ(dispatcher.tvNavigatorChange(&table), DetailPage::dpNone);
}

TEST(DetailDispatcher, nullNodeShowsTheAssertionBoxOnly)
{
    RecordingBuilder builder;
    std::vector<std::pair<QString, QString>> boxes;
    DetailDispatcher dispatcher(
        builder, [&](const QString& text, const QString& caption) { boxes.emplace_back(text, caption); });
    // A null node gives no value at all, which differs from dpNone, the answer for a real node
    // that has no page.
    EXPECT_EQ(dispatcher.tvNavigatorChange(nullptr), std::nullopt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("TDeltaViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("ASSERTION"));
    EXPECT_TRUE(builder.ops.empty());
}

} // namespace
