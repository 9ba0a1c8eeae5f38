// Builds the nodes of the differences navigator from a delta: the root, the kind folders, the schema and
// object nodes, and at once the parts below each changed object.
#pragma once

#include "compare_ui/NavNode.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
class ObjGrants;
class SchemaObject;
} // namespace orvo::schema

namespace orvo::delta {
class ClusterDelta;
class ColumnDelta;
class DatabaseDelta;
class DeltaOptions;
class IndexDelta;
class ObjGrantsDelta;
class PUDelta;
class TableColDelta;
class TrgDelta;
class ViewColDelta;
} // namespace orvo::delta

namespace orvo {

/// A kind folder of more objects than this fills under the wait cursor.
inline constexpr std::size_t kNavWaitCursorObjects = 500;

class NavTreeBuilder {
public:
    /// Over the delta (null: a comparison without differences) and the presentation flags. The schema
    /// mapping and the compare options are those of the delta's options.
    NavTreeBuilder(const delta::DatabaseDelta* delta, int flags);

    /// The root: "Working  <==>  Reference" with its kind folders still to build, or "No differences".
    std::unique_ptr<NavNode> BuildRootNode() const;
    /// The kind folders below the root, in their fixed order.
    void AddKindFolders(NavNode& root) const;
    /// Fills a kind folder with its schema nodes and their objects; with lazy object children, a changed object's
    /// parts are left for AddObjectChildren and the object only marked as having children.
    void ExpandKindFolder(NavNode& folder) const;
    /// Set before the kind folders fill.
    void setLazyObjectChildren(bool lazy) noexcept { lazyObjectChildren_ = lazy; }
    /// A changed object marked by ExpandKindFolder whose parts are still to build.
    bool HasObjectChildrenToBuild(const NavNode& node) const;
    /// The parts below a changed object of a kind folder, as ExpandKindFolder adds them at once; they are added
    /// to `into`, which may be another node than `object`.
    void AddObjectChildren(const NavNode& object, NavNode& into) const;
    /// The objects in the four lists of the kind folder's kind; 0 for any other node.
    std::size_t KindObjectCount(const NavNode& folder) const;

    /// The first text alone when both are equal, else first, "  <==>  ", second.
    static QString JoinCaptions(const QString& first, const QString& second);
    static QString JoinNameCaptions(const sql::Identifier& first, const sql::Identifier& second);
    static QString JoinNameCaptions(const std::wstring& first, const std::wstring& second);

private:
    struct KindRow;
    struct ObjectPair {
        const schema::SchemaObject* working = nullptr;
        const schema::SchemaObject* reference = nullptr;
    };
    using SchemaMap = std::map<sql::Identifier, NavNode*>;
    /// The caption of the working (false) or reference (true) column at a position from 1.
    using PositionCaption = std::function<QString(bool reference, unsigned position)>;

    static const KindRow kKindRows[14];
    static const KindRow* findKindRow(int code);

    bool shows(int flag) const noexcept { return (flags_ & flag) != 0; }

    void AddFolderNode(NavNode& root, const KindRow& row) const;
    void AddSchemaObjectNodes(NavNode& folder, const KindRow& row) const;
    NavNode& GetSchemaNode(SchemaMap& map, NavNode& parent, NavState state, const sql::Identifier& key,
                           const sql::Identifier& other) const;
    QString changedObjectCaption(const schema::SchemaObject& working, const schema::SchemaObject& reference) const;

    void AddCommentNode(NavNode& parent, delta::DeltaState state, const std::wstring& working,
                        const std::wstring& reference, const delta::Delta& owner) const;
    void AddGrantsNode(NavNode& parent, const schema::ObjGrants& working, const schema::ObjGrants& reference,
                       const delta::ObjGrantsDelta* grants, bool compared) const;
    void AddSourceTextNode(NavNode& parent, const QString& caption, const delta::PUDelta& holder) const;
    void AddTextStateNode(NavNode& parent, const QString& caption, delta::DeltaState state, bool compared,
                          const delta::Delta& owner) const;
    void AddStoredTextNode(NavNode& parent, const QString& caption, delta::DeltaState state,
                           const delta::PUDelta* holder, bool compared, const delta::Delta& owner) const;
    void AddFlagTextNode(NavNode& parent, const QString& caption, bdt::Boolean differs, bool equalShown,
                         const delta::Delta& owner) const;
    template <class Obj, class D, class Equivalent>
    void AddKindNodes(NavNode& parent, const QString& caption, int memberImage, const std::vector<const Obj*>& extra,
                      const std::vector<const Obj*>& absent, const Equivalent& equivalent,
                      const std::vector<std::unique_ptr<D>>& changed,
                      void (NavTreeBuilder::*children)(NavNode&, const D&) const) const;
    template <class Obj>
    void AddComponentNodes(NavNode& folder, const std::vector<const Obj*>& members, int image, NavState state) const;
    template <class Obj>
    void AddComponentNodes(NavNode& folder, const delta::EquivalentPairs<Obj>& members, int image) const;
    template <class D>
    void AddObjectNodes(NavNode& folder, const std::vector<std::unique_ptr<D>>& changed, int image,
                        void (NavTreeBuilder::*children)(NavNode&, const D&) const) const;
    void AddPositionalColumnFolder(NavNode& parent, bool compared,
                                   const std::vector<std::unique_ptr<delta::ColumnDelta>>& positions,
                                   unsigned workingCount, unsigned referenceCount, const PositionCaption& captionOf,
                                   bool indexColumns) const;
    void AddNotNullNode(NavNode& parent, const delta::TableColDelta& column) const;
    void AddClusterIndexNode(NavNode& parent, const delta::ClusterDelta& cluster) const;
    void AddIndexColumnFolder(NavNode& parent, const delta::IndexDelta& index) const;

    // The child builders of a changed object, by kind.
    void AddDirectoryChildren(NavNode& node, const delta::Delta& changed) const;
    void AddLibraryChildren(NavNode& node, const delta::Delta& changed) const;
    void AddSequenceChildren(NavNode& node, const delta::Delta& changed) const;
    void AddClusterChildren(NavNode& node, const delta::Delta& changed) const;
    void AddTableChildren(NavNode& node, const delta::Delta& changed) const;
    void AddViewChildren(NavNode& node, const delta::Delta& changed) const;
    void AddMatViewChildren(NavNode& node, const delta::Delta& changed) const;
    void AddProcChildren(NavNode& node, const delta::Delta& changed) const;
    void AddPackageChildren(NavNode& node, const delta::Delta& changed) const;
    void AddTypeChildren(NavNode& node, const delta::Delta& changed) const;
    void AddTriggerChildren(NavNode& node, const delta::Delta& changed) const;
    // The child builders of a changed component.
    void AddTableColumnChildren(NavNode& node, const delta::TableColDelta& column) const;
    void AddViewColumnChildren(NavNode& node, const delta::ViewColDelta& column) const;
    void AddIndexChildren(NavNode& node, const delta::IndexDelta& index) const;
    void AddTriggerTextNodes(NavNode& node, const delta::TrgDelta& trigger) const;

    const delta::DatabaseDelta* delta_;
    int flags_;
    const delta::DeltaOptions& options_;
    const IdentMap* mapping_;
    bool lazyObjectChildren_ = false;
};

} // namespace orvo
