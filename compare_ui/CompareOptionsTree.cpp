/*
 * Holds the fixed tree of option categories as a flat list in which each node names its parent by
 * index. The constructor fills the list once; afterwards only the state images change, and a
 * listener hears of each real change.
 */
#include "compare_ui/CompareOptionsTree.h"

namespace orvo {

CompareOptionsTree::CompareOptionsTree()
{
    // Returns the index of the new node for use as a parent, so a parent has to be added before
    // its children.
    const auto add = [this](const wchar_t* text, int parent) {
        nodes_.push_back(Node{text, parent});
        return static_cast<int>(nodes_.size()) - 1;
    };
    add(L"Common Properties", -1);
    const int linkage = add(L"Linkage Types", -1);
    for (const wchar_t* text : {L"Directories", L"Libraries", L"Database Links", L"Synonyms", L"Sequences"})
        add(text, linkage);
    const int programUnits = add(L"Program Units", -1);
    for (const wchar_t* text : {L"User Defined Types", L"Packages", L"Functions & Procedures", L"Triggers"})
        add(text, programUnits);
    const int datasets = add(L"Dataset Types", -1);
    for (const wchar_t* text : {L"Tables", L"Views", L"Materialized Views"})
        add(text, datasets);
    const int dependent = add(L"Dependent Types", datasets);
    add(L"Constraints", dependent);
}

int CompareOptionsTree::findNode(std::wstring_view text) const noexcept
{
    for (int node = static_cast<int>(nodes_.size()) - 1; node >= 0; --node)
        if (text == nodes_[static_cast<std::size_t>(node)].text)
            return node;
    return -1;
}

bool CompareOptionsTree::setNodeStateImage(std::wstring_view text, int image)
{
    const int node = findNode(text);
    if (node < 0)
        return false;
    Node& target = nodes_[static_cast<std::size_t>(node)];
    // Setting the same image again still succeeds but does not call the listener.
    if (target.stateImage != image) {
        target.stateImage = image;
        if (onStateImageChanged)
            onStateImageChanged(node);
    }
    return true;
}

} // namespace orvo
