// The options tree of the compare options page, without widgets: its nodes and their state images.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace orvo {

class CompareOptionsTree {
public:
    struct Node {
        const wchar_t* text;
        /// The index of the parent node, -1 for a top node.
        int parent;
        /// The index into `CommonResources::ilCompareTree`: 1 unchecked, 2 checked; -1 none.
        int stateImage = -1;
    };

    /// The nodes in tree order, parents before their children.
    CompareOptionsTree();

    const std::vector<Node>& nodes() const noexcept { return nodes_; }
    /// The node of that text, searching from the last node backwards; -1 when none.
    int findNode(std::wstring_view text) const noexcept;
    /// Sets the state image of the node found by `findNode`; false when there is none.
    bool setNodeStateImage(std::wstring_view text, int image);

    /// Called with the node's index whenever its state image changes.
    std::function<void(int node)> onStateImageChanged;

private:
    std::vector<Node> nodes_;
};

} // namespace orvo
