/*
 * Builds, orders and prints a tree in which each node owns its children and points back to its
 * parent without owning it. Every child also stores its own position, so the methods that append,
 * sort or move children must keep that number and the parent pointer in step with the vector.
 * Captions are ordered through compareListTexts. The text dump walks the same tree from a given
 * node down and turns each node's variant data into a short label.
 */
#include "compare_ui/NavNode.h"
#include "compare_ui/ListTextOrder.h"

#include "delta/CkDelta.h"
#include "delta/ClusterColDelta.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/DirectoryDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexColDelta.h"
#include "delta/IndexDelta.h"
#include "delta/LOBStorageDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/NNDelta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PUDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/UkDelta.h"
#include "delta/ViewColDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Index.h"

#include <algorithm>

namespace orvo {

// A property's state is shown with the node state one above it.
static_assert(navStateOf(delta::DeltaState::NotCompared) == NavState::None &&
              navStateOf(delta::DeltaState::Equal) == NavState::Equivalent &&
              navStateOf(delta::DeltaState::Extra) == NavState::Extra &&
              navStateOf(delta::DeltaState::Absent) == NavState::Absent &&
              navStateOf(delta::DeltaState::NotEqual) == NavState::Different);

// A new node has no parent and row 0; add() on the future parent sets both.
NavNode::NavNode(QString text, int image, int selectedImage, NavState state, NavData data)
    : text_(std::move(text)), image_(image), selectedImage_(selectedImage), state_(state), data_(data)
{
}

// Destroys the whole subtree, so references to descendants obtained from add() or child() end with
// it.
NavNode::~NavNode() = default;

// The returned reference survives later additions and sorting, because the vector holds pointers
// and moves only those, not the nodes. It stays valid as long as the node's owner lives.
NavNode& NavNode::add(QString text, int image, int selectedImage, NavState state, NavData data)
{
    auto& node = children_.emplace_back(std::make_unique<NavNode>(std::move(text), image, selectedImage, state, data));
    node->parent_ = this;
    node->row_ = static_cast<int>(children_.size()) - 1;
    return *node;
}

void NavNode::sortChildren()
{
    // The comparison yields 0 only for identical captions, so stability matters just for those:
    // they keep the order in which they were added.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::unique_ptr<NavNode>& lhs, const std::unique_ptr<NavNode>& rhs) {
                         return compareCaptions(lhs->text_, rhs->text_) < 0;
                     });
    // Sorting moves the pointers but leaves the stored rows as they were, so they are renumbered
    // from 0.
    int row = 0;
    for (auto& node : children_)
        node->row_ = row++;
}

// Appends without sorting, so call sortChildren() afterwards if caption order is needed. The
// source must be a different node, since the loop appends to one vector while it iterates over the
// other. The children mark of both nodes stays unchanged.
void NavNode::takeChildren(NavNode& from)
{
    // With the room reserved up front, no push_back below has to reallocate, so the move cannot
    // stop halfway for lack of memory.
    children_.reserve(children_.size() + from.children_.size());
    for (auto& node : from.children_) {
        node->parent_ = this;
        // The size before the push is the new position: a node with 2 children that takes 3 gives
        // them rows 2, 3 and 4.
        node->row_ = static_cast<int>(children_.size());
        children_.push_back(std::move(node));
    }
    // The moved-from entries are null pointers, which child() would dereference, so they are
    // dropped.
    from.children_.clear();
}

// Counts the steps up to the root on each call, so the result stays right after takeChildren()
// moves a subtree to another depth.
int NavNode::level() const noexcept
{
    int depth = 0;
    for (const NavNode* up = parent_; up != nullptr; up = up->parent_)
        ++depth;
    return depth;
}

namespace {

const char* deltaClassName(const delta::Delta* delta)
{
    using namespace delta;
    // A dynamic_cast of null gives null, so without this test a missing delta would fall through
    // every case and read as "Delta".
    if (delta == nullptr)
        return "null";
    // Most derived first: PkgDelta and UDTDelta share a base, as the constraint deltas do.
    if (dynamic_cast<const TableDelta*>(delta))
        return "TableDelta";
    if (dynamic_cast<const ViewDelta*>(delta))
        return "ViewDelta";
    if (dynamic_cast<const ClusterDelta*>(delta))
        return "ClusterDelta";
    if (dynamic_cast<const IndexDelta*>(delta))
        return "IndexDelta";
    if (dynamic_cast<const TableColDelta*>(delta))
        return "TableColDelta";
    if (dynamic_cast<const ViewColDelta*>(delta))
        return "ViewColDelta";
    if (dynamic_cast<const IndexColDelta*>(delta))
        return "IndexColDelta";
    if (dynamic_cast<const ClusterColDelta*>(delta))
        return "ClusterColDelta";
    if (dynamic_cast<const NNDelta*>(delta))
        return "NNDelta";
    if (dynamic_cast<const CkDelta*>(delta))
        return "CkDelta";
    if (dynamic_cast<const UkDelta*>(delta))
        return "UkDelta";
    if (dynamic_cast<const FkDelta*>(delta))
        return "FkDelta";
    if (dynamic_cast<const TrgDelta*>(delta))
        return "TrgDelta";
    if (dynamic_cast<const LOBStorageDelta*>(delta))
        return "LOBStorageDelta";
    if (dynamic_cast<const ProcDelta*>(delta))
        return "ProcDelta";
    if (dynamic_cast<const PkgDelta*>(delta))
        return "PkgDelta";
    if (dynamic_cast<const UDTDelta*>(delta))
        return "UDTDelta";
    if (dynamic_cast<const PUDelta*>(delta))
        return "PUDelta";
    if (dynamic_cast<const MatViewDelta*>(delta))
        return "MatViewDelta";
    if (dynamic_cast<const ObjGrantsDelta*>(delta))
        return "ObjGrantsDelta";
    if (dynamic_cast<const SequenceDelta*>(delta))
        return "SequenceDelta";
    if (dynamic_cast<const DirectoryDelta*>(delta))
        return "DirectoryDelta";
    if (dynamic_cast<const LibraryDelta*>(delta))
        return "LibraryDelta";
    if (dynamic_cast<const DbLinkDelta*>(delta))
        return "DbLinkDelta";
    if (dynamic_cast<const SynonymDelta*>(delta))
        return "SynonymDelta";
    // Reached by a delta that matches none of the types tested above.
    return "Delta";
}

std::string dataText(const NavData& data)
{
    // One overload for each kind of node data; std::visit does not compile if an alternative of
    // NavData has no overload that accepts it.
    struct Describe {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const delta::DatabaseDelta* database) const
        {
            return database != nullptr ? "DatabaseDelta" : "null";
        }
        std::string operator()(NavKindCode kind) const { return "kind " + std::to_string(kind.code); }
        std::string operator()(const delta::Delta* delta) const { return deltaClassName(delta); }
        // The pair reference is itself a variant, but it is not visited further, so the dump does
        // not tell which object type the pair holds.
        std::string operator()(const EquivalentPairRef&) const { return "pair"; }
        std::string operator()(const schema::ObjGrants*) const { return "grants"; }
        std::string operator()(NavIndexRef ref) const
        {
            if (ref.index == nullptr)
                return "index null";
            return "index " + QString::fromStdWString(ref.index->getSchemaName().toString()).toStdString() + "." +
                   QString::fromStdWString(ref.index->getName().toString()).toStdString();
        }
    };
    return std::visit(Describe{}, data);
}

// Writes the node before its children, in row order. At depth 1, images 0 and 1, state value 2,
// caption "Tables" and kind code 13 give "  0/1/2 Tables [kind 13]".
void dumpInto(const NavNode& node, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += std::to_string(node.image()) + "/" + std::to_string(node.selectedImage()) + "/" +
           std::to_string(static_cast<int>(node.state())) + " " + node.text().toStdString() + " [" +
           dataText(node.data()) + "]\n";
    for (std::size_t at = 0; at < node.childCount(); ++at)
        dumpInto(node.child(at), depth + 1, out);
}

} // namespace

int compareCaptions(const QString& lhs, const QString& rhs) noexcept
{
    // QString already stores UTF-16 and its size counts code units, so the texts are viewed in
    // place without a copy.
    return compareListTexts(
        std::u16string_view(reinterpret_cast<const char16_t*>(lhs.constData()), static_cast<std::size_t>(lhs.size())),
        std::u16string_view(reinterpret_cast<const char16_t*>(rhs.constData()), static_cast<std::size_t>(rhs.size())));
}

std::string dumpNavTree(const NavNode& node)
{
    std::string out;
    // Depth starts at 0 for the node passed in, whatever its level in the tree, so a subtree dumps
    // without leading blanks.
    dumpInto(node, 0, out);
    return out;
}

} // namespace orvo
