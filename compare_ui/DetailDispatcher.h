// Which detail page the differences view shows for the node selected in its navigator.
#pragma once

#include "compare_ui/DeltaViewModel.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo {

class NavNode;

/// The page operations a node can lead to.
enum class DetailPageOp {
    None,
    ObjectSummary,
    ObjectsList,
    IndexProperties,
    Grants,
    DirectoryProperties,
    LibraryProperties,
    DbLinkProperties,
    SynonymProperties,
    SequenceProperties,
    ClusterProperties,
    TableProperties,
    ViewProperties,
    MatViewProperties,
    ProcedureProperties,
    PackageProperties,
    TypeProperties,
    TriggerProperties,
    ColumnProperties,
    NotNullProperties,
    CheckProperties,
    UniqueKeyProperties,
    ForeignKeyProperties,
    CommentNode,
    SourceText,
    LobStorageProperties,
    EqualProcedureProperties,
};

/// The page operation for a node: first by its image, then by its data and state.
DetailPageOp chooseDetailPage(const NavNode& node);

/// Builds the page of an operation and says which page it filled; an operation without a page gives dpNone.
class DetailPageBuilder {
public:
    virtual ~DetailPageBuilder() = default;
    virtual DetailPage buildPage(DetailPageOp op, const NavNode& node);
};

class DetailDispatcher {
public:
    using MessageBoxFn = std::function<void(const QString& text, const QString& caption)>;

    DetailDispatcher(DetailPageBuilder& builder, MessageBoxFn messageBox);

    /// The page to show for node; a null node shows the assertion box and gives no page.
    std::optional<DetailPage> tvNavigatorChange(const NavNode* node);

private:
    DetailPageBuilder& builder_;
    MessageBoxFn messageBox_;
};

} // namespace orvo
