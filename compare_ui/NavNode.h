// One node of the differences navigator: caption, images, delta state, data and owned children.
#pragma once

#include "compare_ui/NavState.h"
#include "delta/Delta.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orvo::schema {
class CheckConstraint;
class Cluster;
class DatabaseLink;
class Directory;
class ForeignKey;
class Index;
class LOBStorage;
class Library;
class MatView;
class ObjGrants;
class Sequence;
class StoredPackage;
class StoredProgram;
class Synonym;
class Table;
class Trigger;
class UDT;
class UniqueConstraint;
class View;
} // namespace orvo::schema

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

/// The image codes of the navigator: folders, root, schema, the 14 object kinds and the member kinds.
enum NavImage : int {
    niFolder = 0,
    niFolderOpen = 1,
    niRoot = 2,
    niSchema = 6,
    niDirectory = 7,
    niLibrary = 8,
    niDatabaseLink = 9,
    niSynonym = 10,
    niSequence = 11,
    niCluster = 12,
    niTable = 13,
    niView = 14,
    niMatView = 15,
    niFunction = 16,
    niProcedure = 17,
    niPackage = 18,
    niType = 19,
    niTrigger = 20,
    niIndex = 21,
    niColumn = 22,
    niNotNull = 23,
    niCheck = 24,
    niUniqueKey = 25,
    niForeignKey = 26,
    niComment = 27,
    niTextPart = 28,
    niGrants = 29,
    niLobSegment = 30,
};

/// A pointer to a (working, reference) pair in one of the delta's equivalent lists.
using EquivalentPairRef = std::variant<
    const delta::EquivalentPairs<schema::Directory>::value_type*,
    const delta::EquivalentPairs<schema::Library>::value_type*,
    const delta::EquivalentPairs<schema::DatabaseLink>::value_type*,
    const delta::EquivalentPairs<schema::Synonym>::value_type*,
    const delta::EquivalentPairs<schema::Sequence>::value_type*,
    const delta::EquivalentPairs<schema::Cluster>::value_type*,
    const delta::EquivalentPairs<schema::Table>::value_type*, const delta::EquivalentPairs<schema::View>::value_type*,
    const delta::EquivalentPairs<schema::MatView>::value_type*,
    const delta::EquivalentPairs<schema::StoredProgram>::value_type*,
    const delta::EquivalentPairs<schema::StoredPackage>::value_type*,
    const delta::EquivalentPairs<schema::UDT>::value_type*, const delta::EquivalentPairs<schema::Trigger>::value_type*,
    const delta::EquivalentPairs<schema::Index>::value_type*,
    const delta::EquivalentPairs<schema::CheckConstraint>::value_type*,
    const delta::EquivalentPairs<schema::UniqueConstraint>::value_type*,
    const delta::EquivalentPairs<schema::ForeignKey>::value_type*,
    const delta::EquivalentPairs<schema::LOBStorage>::value_type*>;

/// The kind code of a kind folder, or the member image of a component or positional folder.
struct NavKindCode {
    int code;
};

/// The working or the reference index of a cluster-index node.
struct NavIndexRef {
    const schema::Index* index;
};

/// What a node shows; none for schema nodes, equivalent and one-sided members without a pair.
using NavData = std::variant<std::monostate, const delta::DatabaseDelta*, NavKindCode, const delta::Delta*,
                             EquivalentPairRef, const schema::ObjGrants*, NavIndexRef>;

class NavNode {
public:
    NavNode(QString text, int image, int selectedImage, NavState state, NavData data = {});
    ~NavNode();
    NavNode(const NavNode&) = delete;
    NavNode& operator=(const NavNode&) = delete;

    /// Appends a child and returns it.
    NavNode& add(QString text, int image, int selectedImage, NavState state, NavData data = {});
    /// Orders the children by caption (compareCaptions), stable, and renumbers them.
    void sortChildren();

    const QString& text() const noexcept { return text_; }
    int image() const noexcept { return image_; }
    int selectedImage() const noexcept { return selectedImage_; }
    NavState state() const noexcept { return state_; }
    const NavData& data() const noexcept { return data_; }
    /// Set on the root and on kind folders that are filled when first expanded.
    bool hasChildrenMark() const noexcept { return hasChildren_; }
    void setHasChildrenMark(bool mark) noexcept { hasChildren_ = mark; }
    NavNode* parent() const noexcept { return parent_; }
    /// The position among the parent's children.
    int row() const noexcept { return row_; }
    /// 0 for the root.
    int level() const noexcept;
    std::size_t childCount() const noexcept { return children_.size(); }
    NavNode& child(std::size_t at) const { return *children_[at]; }
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    /// Moves the other node's children to the end of this node's, in order.
    void takeChildren(NavNode& from);

private:
    QString text_;
    int image_;
    int selectedImage_;
    NavState state_;
    NavData data_;
    bool hasChildren_ = false;
    NavNode* parent_ = nullptr;
    int row_ = 0;
    std::vector<std::unique_ptr<NavNode>> children_;
};

/// The navigator's sort: case-insensitive by UTF-16 code units (each folded to lower case), ties by the
/// exact code units. <0, 0 or >0.
int compareCaptions(const QString& lhs, const QString& rhs) noexcept;

/// The subtree as text, one line per node "image/selected/state text [data]", two blanks per level.
std::string dumpNavTree(const NavNode& node);

} // namespace orvo
