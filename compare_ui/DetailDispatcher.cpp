/*
 * Maps the selected navigator node to a page operation and passes that to the page builder, which
 * answers with the page it filled. The choice looks at the node's image first, and only then at
 * its data and state. Operation None skips the builder.
 */
#include "compare_ui/DetailDispatcher.h"

#include "compare_ui/NavNode.h"

#include <variant>

namespace orvo {

namespace {

// Covers nodes in state Different. Functions and procedures share one page; an image not listed
// gives None.
DetailPageOp changedNodePage(int image)
{
    switch (image) {
    case niDirectory:
        return DetailPageOp::DirectoryProperties;
    case niLibrary:
        return DetailPageOp::LibraryProperties;
    case niDatabaseLink:
        return DetailPageOp::DbLinkProperties;
    case niSynonym:
        return DetailPageOp::SynonymProperties;
    case niSequence:
        return DetailPageOp::SequenceProperties;
    case niCluster:
        return DetailPageOp::ClusterProperties;
    case niTable:
        return DetailPageOp::TableProperties;
    case niView:
        return DetailPageOp::ViewProperties;
    case niMatView:
        return DetailPageOp::MatViewProperties;
    case niFunction:
    case niProcedure:
        return DetailPageOp::ProcedureProperties;
    case niPackage:
        return DetailPageOp::PackageProperties;
    case niType:
        return DetailPageOp::TypeProperties;
    case niTrigger:
        return DetailPageOp::TriggerProperties;
    case niColumn:
        return DetailPageOp::ColumnProperties;
    case niNotNull:
        return DetailPageOp::NotNullProperties;
    case niCheck:
        return DetailPageOp::CheckProperties;
    case niUniqueKey:
        return DetailPageOp::UniqueKeyProperties;
    case niForeignKey:
        return DetailPageOp::ForeignKeyProperties;
    case niComment:
        return DetailPageOp::CommentNode;
    case niTextPart:
        return DetailPageOp::SourceText;
    case niLobSegment:
        return DetailPageOp::LobStorageProperties;
    default:
        return DetailPageOp::None;
    }
}

} // namespace

// Images settled in this first switch ignore state and data, so an index or grants node has a page
// whatever its state.
DetailPageOp chooseDetailPage(const NavNode& node)
{
    switch (node.image()) {
    case niIndex:
        return DetailPageOp::IndexProperties;
    case niGrants:
        return DetailPageOp::Grants;
    case niSchema:
        return DetailPageOp::ObjectsList;
    case niFolder:
    case niFolderOpen:
        if (!node.parent())
            return DetailPageOp::None;
        // A folder directly below the root shows the summary, a deeper one the list of its
        // objects.
        return node.parent()->image() == niRoot ? DetailPageOp::ObjectSummary : DetailPageOp::ObjectsList;
    case niRoot:
        return DetailPageOp::ObjectSummary;
    default:
        break;
    }
    if (std::holds_alternative<std::monostate>(node.data()))
        return DetailPageOp::None;
    // A table in state Different gets its properties page, while an equivalent one gets None.
    // Among equivalent nodes only functions, procedures, comments and text parts have a page, and
    // procedures use a different operation than when changed. Extra and absent nodes end in the
    // default.
    switch (node.state()) {
    case NavState::Different:
        return changedNodePage(node.image());
    case NavState::Equivalent:
        switch (node.image()) {
        case niFunction:
        case niProcedure:
            return DetailPageOp::EqualProcedureProperties;
        case niComment:
            return DetailPageOp::CommentNode;
        case niTextPart:
            return DetailPageOp::SourceText;
        default:
            return DetailPageOp::None;
        }
    default:
        return DetailPageOp::None;
    }
}

// The base builder fills nothing; a derived builder overrides this to supply real pages.
DetailPage DetailPageBuilder::buildPage(DetailPageOp, const NavNode&)
{
    return DetailPage::dpNone;
}

DetailDispatcher::DetailDispatcher(DetailPageBuilder& builder, MessageBoxFn messageBox)
    : builder_(builder), messageBox_(std::move(messageBox))
{
}

std::optional<DetailPage> DetailDispatcher::tvNavigatorChange(const NavNode* node)
{
    // A null node gives no value, which callers can tell from dpNone, the answer for a valid node
    // without a page.
    if (!node) {
        messageBox_(QStringLiteral("TDeltaViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"),
                    QStringLiteral("ASSERTION"));
        return std::nullopt;
    }
    const DetailPageOp op = chooseDetailPage(*node);
    if (op == DetailPageOp::None)
        return DetailPage::dpNone;
    return builder_.buildPage(op, *node);
}

} // namespace orvo
